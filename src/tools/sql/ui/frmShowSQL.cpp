/*
 * Runs the SQL console: it shows the opener's statements with their parameters and lets the user
 * write and run SQL of his own. AddDataSet fills the list; selecting a row shows its statement on
 * the script page, and a double click copies it to a new editor tab. Executar hands the current
 * tab's text to FConsole, which also holds the transaction, and the rows come back through
 * cdsResultado to the grid. The transaction buttons are redrawn from FConsole after each change,
 * and done() settles a pending transaction before the window closes.
 */
#include "frmShowSQL.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "MenuGrade.h"
#include "VariaveisSessao.h"
#include "Win1252.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Named as the system-menu command that opens it: the clerk reads
// Portuguese everywhere.
const QString shsql_Titulo = QStringLiteral("Exibir SQL Script");

// The largest script file opened into the editor: statements typed or kept
// by hand, far below this.
constexpr qint64 shsql_TamanhoMaximoScript = qint64(8) * 1024 * 1024;

// Keywords drawn in bold blue on the script page.
const char *const shsql_PalavrasChave =
    "add admin all alter and any as at avg begin between bigint bit_length blob block both by case cast char "
    "char_length character character_length check close coalesce collate column commit connect constraint count "
    "create cross current current_connection current_date current_role current_time current_timestamp "
    "current_transaction current_user cursor date day dec decimal declare default delete disconnect distinct "
    "double drop else end escape execute exists external extract fetch filter float for foreign from full function "
    "gdscode global grant group having hour in index inner insensitive insert int integer into is join leading left "
    "like long lower max maximum_segment merge min minute month national natural nchar no not null nullif numeric "
    "octet_length of on only open or order outer parameter plan position post_event precision primary procedure "
    "rdb$db_key real record_version recreate recursive references release returning_values returns revoke right "
    "rollback row_count rows savepoint second select sensitive set similar smallint some sqlcode sqlstate start sum "
    "table then time timestamp to trailing trigger trim union unique update upper user using value values varchar "
    "variable varying view when where while with year";

// Colours of the parameter grid: the name on light grey, the value on
// white, both in black.
class TDelegadoCorShowSQL : public QStyledItemDelegate
{
public:
    TDelegadoCorShowSQL(const QColor &fundo, QObject *pai)
        : QStyledItemDelegate(pai)
        , FFundo(fundo)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        // The base class fills the option from the model, so it runs first; colours set before it
        // could be overwritten by the model's own.
        QStyledItemDelegate::initStyleOption(opcao, indice);
        opcao->backgroundBrush = FFundo;
        opcao->palette.setColor(QPalette::Text, Qt::black);
    }

private:
    QColor FFundo;
};

// Every text from the mark inicio to the next mark fim in one format; a
// start without its end stops that kind.
void shsql_RealcarEntre(QTextCursor &cursor, const QString &texto, const QString &inicio, const QString &fim,
                        const QTextCharFormat &formato)
{
    // In "a 'b' c" with the quote as both marks, abre is 2 and fecha is 4, so positions 2 to 5 are
    // formatted and the search goes on from 5. A doubled quote inside a literal, as in 'it''s',
    // simply gives two neighbouring ranges, 0 to 4 and 4 to 7.
    qsizetype posicao = 0;
    while (true) {
        const qsizetype abre = texto.indexOf(inicio, posicao);
        if (abre < 0)
            return;
        const qsizetype fecha = texto.indexOf(fim, abre + inicio.size());
        if (fecha < 0)
            return;
        cursor.setPosition(static_cast<int>(abre));
        cursor.setPosition(static_cast<int>(fecha + fim.size()), QTextCursor::KeepAnchor);
        cursor.setCharFormat(formato);
        posicao = fecha + fim.size();
    }
}

// The word shown for a column type of the table list.
QString shsql_TipoColuna(const QString &letra)
{
    // The letter is the second part of an entry given by dbFieldList. Any letter not tested here,
    // and an empty one, ends as "Texto".
    if (letra == u"F") return QStringLiteral("Moeda");
    if (letra == u"I" || letra == u"S") return QStringLiteral("Numérico");
    if (letra == u"D") return QStringLiteral("Data Hora");
    if (letra == u"T" || letra == u"M") return QStringLiteral("Memo");
    return QStringLiteral("Texto");
}

// Runs an action of the console inside the window's error boundary, under
// the title "Erro". The console's clerk writes the SQL himself: a database
// error reaches him as the server's own text, not the program's wording.
bool shsql_Executar(const QWidget *janela, const std::function<void()> &acao)
{
    return ExecutarAcao(
        janela,
        [&] {
            try {
                acao();
            } catch (const EBancoDados &erro) {
                // The database error is thrown again as an EKoltErro so that ExecutarAcao shows
                // this text. The program's own message is used only when the server sent none;
                // other exceptions pass through unchanged.
                throw EKoltErro(erro.TextoServidor().isEmpty() ? erro.Mensagem() : erro.TextoServidor());
            }
        },
        QStringLiteral("Erro"));
}

} // namespace

TfrmShowSQL::TfrmShowSQL(QWidget *pai)
    : QDialog(pai)
{
    setWindowTitle(shsql_Titulo);
    setObjectName(QStringLiteral("frmShowSQL"));
    // The history table is created before the pages that read it are built. An error here leaves
    // the constructor, so whoever creates the window must be ready to catch it.
    TConsoleSQL::CriarTabelaHistorico();

    // Left: the opener's data sets and the selected one's parameters.
    grbDatasets = new QGroupBox(QStringLiteral("Lista de SQL's"), this);
    lstDatasets = new QListWidget(grbDatasets);
    auto *layoutLista = new QVBoxLayout(grbDatasets);
    layoutLista->addWidget(lstDatasets);
    cdsParams = new TConjuntoDados(QStringLiteral("cdsParams"), this);
    cdsParams->AdicionarCampo(NovoCampo(QStringLiteral("PARAM"), QMetaType::QString, QString(), true, 100));
    cdsParams->AdicionarCampo(NovoCampo(QStringLiteral("VALUE"), QMetaType::QString, QString(), true, 255));
    cdsParams->CriarDados();
    grdParams = new TGradeKolt(this);
    grdParams->setObjectName(QStringLiteral("grdParams"));
    grdParams->setModel(cdsParams);
    grdParams->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PadronizaCxGridDBTableView(grdParams);
    // A view does not take ownership of its delegates, so the grid is given as their parent and
    // deletes them with itself. Column 0 is PARAM and column 1 is VALUE, in the order the fields
    // were added above.
    grdParams->setItemDelegateForColumn(0, new TDelegadoCorShowSQL(QColor(211, 213, 206), grdParams));
    grdParams->setItemDelegateForColumn(1, new TDelegadoCorShowSQL(Qt::white, grdParams));
    auto *pgcDetalhe = new QTabWidget(this);
    pgcDetalhe->addTab(grdParams, QStringLiteral("Parâmetros"));
    auto *esquerda = new QSplitter(Qt::Vertical, this);
    esquerda->addWidget(grbDatasets);
    esquerda->addWidget(pgcDetalhe);

    // Main pages.
    rceSQL = new QTextEdit(this);
    rceSQL->setReadOnly(true);
    rceSQL->setFont(QFont(QStringLiteral("Courier New"), 10));
    pgcDBScript = new QTabWidget(this);
    pgcDBScript->setTabPosition(QTabWidget::West);
    pgcDBScript->addTab(CriarPaginaSQL(), QStringLiteral("SQL"));
    pgcDBScript->addTab(CriarPaginaHistorico(), QStringLiteral("Histórico"));
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->addTab(rceSQL, QStringLiteral("Script"));
    pgcPrincipal->addTab(pgcDBScript, QStringLiteral("DB Script"));

    auto *divisor = new QSplitter(Qt::Horizontal, this);
    divisor->addWidget(esquerda);
    divisor->addWidget(pgcPrincipal);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({260, 900});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(divisor);
    resize(1180, 720);

    connect(lstDatasets, &QListWidget::currentRowChanged, this, &TfrmShowSQL::MostrarDataSet);
    connect(lstDatasets, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { CopiarParaEditor(lstDatasets->row(item)); });
    // Page 1 is "Histórico". It is read each time the user comes to it, so statements run since
    // the last visit appear, and opening the console costs no history query.
    connect(pgcDBScript, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == 1)
            CarregarHistorico();
    });

    // The first editor tab and the button states come last: NovaSQL needs pgcMainSQL and
    // AtualizarBotoesTransacao needs the toolbar actions, both created by CriarPaginaSQL.
    NovaSQL();
    AtualizarBotoesTransacao();
}

TfrmShowSQL::~TfrmShowSQL() = default;

void TfrmShowSQL::CriarBarra()
{
    PanelPadrao = new QToolBar(this);
    PanelPadrao->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actExcel = PanelPadrao->addAction(QStringLiteral("Excel"), this, [this] { Exportar(QStringLiteral("XLS")); });
    actHTML = PanelPadrao->addAction(QStringLiteral("HTML"), this, [this] { Exportar(QStringLiteral("html")); });
    actTexto = PanelPadrao->addAction(QStringLiteral("Texto"), this, [this] { Exportar(QStringLiteral("txt")); });
    actImprimir = PanelPadrao->addAction(QStringLiteral("Imprimir"), this, [this] {
        shsql_Executar(this, [this] { PrintGrid(*SQLGrid, QStringLiteral("Relatório avançado"), QString(), true, 30000); });
    });
    PanelPadrao->addSeparator();
    actCommit = PanelPadrao->addAction(QStringLiteral("Commit"), this, &TfrmShowSQL::Commit);
    actRollback = PanelPadrao->addAction(QStringLiteral("Rollback"), this, &TfrmShowSQL::Rollback);
    actTransacao = PanelPadrao->addAction(QStringLiteral("Sem transação"));
    actTransacao->setCheckable(true);
    // The signal is triggered, not toggled: it comes from the user's click and not from
    // setChecked, so AtualizarBotoesTransacao can set the mark without starting this slot again.
    connect(actTransacao, &QAction::triggered, this, &TfrmShowSQL::AlternarTransacao);
    PanelPadrao->addSeparator();
    actAbrir = PanelPadrao->addAction(QStringLiteral("Abrir"), this, &TfrmShowSQL::AbrirArquivo);
    actSalvar = PanelPadrao->addAction(QStringLiteral("Salvar"), this, &TfrmShowSQL::SalvarArquivo);
    actExecutar = PanelPadrao->addAction(QStringLiteral("SQL (F9)"), this, &TfrmShowSQL::Executar);
    actNovaSQL = PanelPadrao->addAction(QStringLiteral("Nova"), this, [this] { NovaSQL(); });
    actNovaSQL->setToolTip(QStringLiteral("Nova consulta SQL"));
}

QWidget *TfrmShowSQL::CriarPaginaSQL()
{
    auto *pagina = new QWidget(this);
    // The toolbar must exist before the layout at the end of this method takes PanelPadrao. Its
    // actions reach the editor and the grid only when clicked, so those may be created later.
    CriarBarra();

    pgcMainSQL = new QTabWidget(pagina);
    pgcMainSQL->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pgcMainSQL, &QWidget::customContextMenuRequested, this, [this](const QPoint &ponto) {
        QMenu menu;
        menu.addAction(QStringLiteral("Renomear SQL"), this, &TfrmShowSQL::RenomearSQL);
        menu.addAction(QStringLiteral("Excluir SQL"), this, &TfrmShowSQL::ExcluirSQL);
        menu.exec(pgcMainSQL->mapToGlobal(ponto));
    });

    // Tables and session variables.
    pgcTabelas = new QTabWidget(pagina);
    auto *paginaTabelas = new QWidget(pgcTabelas);
    edtTabela = new QLineEdit(paginaTabelas);
    edtTabela->setPlaceholderText(QStringLiteral("Tabela"));
    connect(edtTabela, &QLineEdit::textEdited, this, [this](const QString &texto) {
        // setText sends the caret to the end, so its place is kept and put back: typing b between
        // A and C gives ABC with the caret still at 2. setText does not emit textEdited, so the
        // slot does not call itself.
        const int posicao = edtTabela->cursorPosition();
        edtTabela->setText(texto.toUpper());
        edtTabela->setCursorPosition(posicao);
    });
    connect(edtTabela, &QLineEdit::returnPressed, this, &TfrmShowSQL::CarregarTabelas);
    auto *btnAtualizar = new QToolButton(paginaTabelas);
    btnAtualizar->setText(QStringLiteral("Atualizar"));
    connect(btnAtualizar, &QToolButton::clicked, this, &TfrmShowSQL::CarregarTabelas);
    btnExpandir = new QToolButton(paginaTabelas);
    btnExpandir->setText(QStringLiteral("+"));
    auto *btnRecolher = new QToolButton(paginaTabelas);
    btnRecolher->setText(QStringLiteral("-"));
    trvTabelas = new QTreeWidget(paginaTabelas);
    trvTabelas->setHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Tipo")});
    trvTabelas->header()->setStretchLastSection(false);
    trvTabelas->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    trvTabelas->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The columns of a table are read when its item is first expanded, which spares one query per
    // table while the list is loaded.
    connect(trvTabelas, &QTreeWidget::itemExpanded, this, &TfrmShowSQL::ExpandirColunas);
    // expandAll() does not report each item expanded: the columns are read first.
    connect(btnExpandir, &QToolButton::clicked, this, [this] {
        for (int i = 0; i < trvTabelas->topLevelItemCount(); ++i)
            ExpandirColunas(trvTabelas->topLevelItem(i));
        trvTabelas->expandAll();
    });
    connect(btnRecolher, &QToolButton::clicked, trvTabelas, &QTreeWidget::collapseAll);
    auto *linhaBusca = new QHBoxLayout;
    linhaBusca->addWidget(edtTabela, 1);
    linhaBusca->addWidget(btnAtualizar);
    linhaBusca->addWidget(btnExpandir);
    linhaBusca->addWidget(btnRecolher);
    auto *layoutTabelas = new QVBoxLayout(paginaTabelas);
    layoutTabelas->setContentsMargins(2, 2, 2, 2);
    layoutTabelas->addLayout(linhaBusca);
    layoutTabelas->addWidget(trvTabelas);
    lstVariaveis = new QListWidget(pgcTabelas);
    lstVariaveis->addItems(VariaveisSessao());
    connect(lstVariaveis, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { ColarVariavel(lstVariaveis->row(item)); });
    pgcTabelas->addTab(paginaTabelas, QStringLiteral("Tabelas"));
    pgcTabelas->addTab(lstVariaveis, QStringLiteral("Variáveis QELM2000"));

    auto *topo = new QSplitter(Qt::Horizontal, pagina);
    topo->addWidget(pgcMainSQL);
    topo->addWidget(pgcTabelas);
    topo->setStretchFactor(0, 1);
    topo->setSizes({560, 340});

    cdsResultado = new TConjuntoDados(QStringLiteral("cdsResultado"), this);
    SQLGrid = new TGradeKolt(pagina);
    SQLGrid->setObjectName(QStringLiteral("SQLGrid"));
    SQLGrid->setModel(cdsResultado);
    SQLGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PadronizaCxGridDBTableView(SQLGrid);

    auto *divisor = new QSplitter(Qt::Vertical, pagina);
    divisor->addWidget(topo);
    divisor->addWidget(SQLGrid);
    divisor->setSizes({300, 300});
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelPadrao);
    layout->addWidget(divisor, 1);
    return pagina;
}

QWidget *TfrmShowSQL::CriarPaginaHistorico()
{
    auto *pagina = new QWidget(this);
    cdsHistorico = new TConjuntoDados(QStringLiteral("cdsHistorico"), this);
    // Only the statement is set here. The data set stays closed until CarregarHistorico gives it
    // the "modulo" parameter and opens it.
    cdsHistorico->DefinirSQL(TConsoleSQL::SQLHistorico());
    grdHistorico = new TGradeKolt(pagina);
    grdHistorico->setObjectName(QStringLiteral("grdHistorico"));
    grdHistorico->setModel(cdsHistorico);
    grdHistorico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mmSQLHist = new QTextEdit(pagina);
    mmSQLHist->setReadOnly(true);
    mmSQLHist->setFont(QFont(QStringLiteral("Courier New"), 10));
    mmParamHist = new QPlainTextEdit(pagina);
    mmParamHist->setReadOnly(true);
    connect(cdsHistorico, &TConjuntoDados::RegistroMudou, this, &TfrmShowSQL::MostrarLinhaHistorico);
    // This connection must follow setModel, because setting a model gives the view a new selection
    // model and a connection to the earlier one would stay silent.
    connect(grdHistorico->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // The grid's row can differ from the data set's row, so the index is translated
                // first. Moving the data set only when the row differs keeps the two from
                // answering each other; its RegistroMudou then fills the text boxes.
                const QModelIndex origem = grdHistorico->IndiceOrigem(atual);
                if (origem.isValid() && origem.row() != cdsHistorico->Linha())
                    cdsHistorico->IrPara(origem.row());
            });

    auto *baixo = new QSplitter(Qt::Horizontal, pagina);
    baixo->addWidget(mmSQLHist);
    baixo->addWidget(mmParamHist);
    baixo->setSizes({600, 200});
    auto *divisor = new QSplitter(Qt::Vertical, pagina);
    divisor->addWidget(grdHistorico);
    divisor->addWidget(baixo);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(divisor);
    return pagina;
}

// ---- The opener's data sets

void TfrmShowSQL::SetFormName(const QString &Value)
{
    FFormName = Value;
    FConsole.DefinirNomeJanela(Value);
    // The name is appended to the title already there, so this is to be called once per window: a
    // second call would leave both names in the title.
    setWindowTitle(windowTitle() + QStringLiteral(" [") + Value + QLatin1Char(']'));
}

// Keeps the rows of lstDatasets and the entries of FDados in step: both grow together or, on an
// early return, not at all. MostrarDataSet and CopiarParaEditor rely on this to use the list row
// as the index into FDados.
void TfrmShowSQL::AddDataSet(TConjuntoDados *aDataSet, const QString &aName)
{
    if (aDataSet == nullptr)
        return;
    // A blank name gets a number from the present length of the list: with two entries already
    // there it becomes "Runtime DataSet 3".
    const QString nome = aName.trimmed().isEmpty()
        ? QStringLiteral("Runtime DataSet %1").arg(lstDatasets->count() + 1)
        : aName;
    // The first data set with a given name stays; a later one of the same name is left out without
    // a message.
    if (!lstDatasets->findItems(nome, Qt::MatchExactly).isEmpty())
        return;
    auto *item = new QListWidgetItem(nome, lstDatasets);
    // Green marks a data set that was open at the moment it was added. The colour is not refreshed
    // afterwards.
    item->setForeground(aDataSet->Ativo() ? QColor(Qt::darkGreen) : QColor(Qt::black));
    FDados.append(aDataSet);
    grbDatasets->setTitle(QStringLiteral("Lista de SQL's: %1").arg(lstDatasets->count()));
}

void TfrmShowSQL::MostrarDataSet(int linha)
{
    cdsParams->Esvaziar();
    // With no row selected the list reports -1, and value() then gives a null pointer instead of
    // failing. The parameters are emptied before this, so both panes end up blank.
    TConjuntoDados *dados = FDados.value(linha);
    if (dados == nullptr) {
        rceSQL->clear();
        return;
    }
    rceSQL->setPlainText(dados->SQL());
    // The names come from the text of the statement and the values from the data set, one row for
    // each name returned. Each row has to be added, filled and stored before the next begins.
    for (const QString &nome : NomesParametrosSQL(dados->SQL())) {
        cdsParams->Adicionar();
        cdsParams->DefinirValor(0, nome);
        cdsParams->DefinirValor(1, dados->Parametro(nome).toString());
        cdsParams->Gravar();
    }
    cdsParams->Primeiro();
    RealcarScript();
}

void TfrmShowSQL::RealcarScript()
{
    const int caret = rceSQL->textCursor().position();
    // The plain text has one character for each line break, as the document has one position, so
    // the offsets found in it serve directly as cursor positions.
    const QString texto = rceSQL->toPlainText();
    QTextCursor cursor(rceSQL->document());
    cursor.select(QTextCursor::Document);
    // All formatting is cleared first, so that colours of an earlier pass do not remain on text
    // that no longer matches.
    cursor.setCharFormat(QTextCharFormat());

    QTextCharFormat palavra;
    palavra.setForeground(Qt::blue);
    palavra.setFontWeight(QFont::Bold);
    QStringList escapadas;
    // Each keyword is escaped because rdb$db_key holds a "$", which would otherwise mean the end
    // of the text in the pattern.
    for (const QString &chave : QString::fromLatin1(shsql_PalavrasChave).split(u' '))
        escapadas << QRegularExpression::escape(chave);
    // The look-arounds demand a whole word, with "$" counted as part of one. For current_date the
    // choice "current" fails because "_" follows, and the search goes on to the full keyword;
    // "sum" inside sum_total is not marked.
    const QRegularExpression palavras(QStringLiteral("(?<![\\w$])(") + escapadas.join(u'|') + QStringLiteral(")(?![\\w$])"),
                                      QRegularExpression::CaseInsensitiveOption);
    auto achados = palavras.globalMatch(texto);
    while (achados.hasNext()) {
        const auto achado = achados.next();
        cursor.setPosition(static_cast<int>(achado.capturedStart()));
        cursor.setPosition(static_cast<int>(achado.capturedEnd()), QTextCursor::KeepAnchor);
        cursor.setCharFormat(palavra);
    }

    QTextCharFormat literal;
    literal.setForeground(QColor(128, 0, 0));
    literal.setFontWeight(QFont::Normal);
    // The order decides who wins, since each pass replaces the format below it: a keyword inside
    // quotes loses its blue bold, and whatever lies inside a block comment ends green and italic.
    shsql_RealcarEntre(cursor, texto, QStringLiteral("'"), QStringLiteral("'"), literal);
    shsql_RealcarEntre(cursor, texto, QStringLiteral("\""), QStringLiteral("\""), literal);
    QTextCharFormat comentario;
    comentario.setForeground(QColor(0, 128, 0));
    comentario.setFontWeight(QFont::Normal);
    comentario.setFontItalic(true);
    shsql_RealcarEntre(cursor, texto, QStringLiteral("/*"), QStringLiteral("*/"), comentario);

    QTextCursor volta = rceSQL->textCursor();
    // The caret is limited to the text length, because a position beyond the end would be refused
    // by the cursor.
    volta.setPosition(qMin(caret, static_cast<int>(texto.size())));
    rceSQL->setTextCursor(volta);
}

void TfrmShowSQL::CopiarParaEditor(int linha)
{
    if (FDados.value(linha) == nullptr)
        return;
    // The text is taken from the script page, not from the data set: the first click of the double
    // click has already made the row current, and MostrarDataSet has put its statement there.
    NovaSQL(rceSQL->toPlainText());
    // The table list is loaded on the first copy only; a tree that already has items is kept,
    // along with the columns read into it.
    if (trvTabelas->topLevelItemCount() == 0)
        CarregarTabelas();
    pgcPrincipal->setCurrentIndex(1);
    pgcDBScript->setCurrentIndex(0);
}

// ---- Editor tabs

QPlainTextEdit *TfrmShowSQL::NovaSQL(const QString &texto)
{
    // The number is the tab count plus one in two digits, so the first tab is "SQL 01". After a
    // deletion the same number can come up again.
    const QString numero = QStringLiteral("%1").arg(pgcMainSQL->count() + 1, 2, 10, QLatin1Char('0'));
    auto *editor = new QPlainTextEdit(pgcMainSQL);
    editor->setObjectName(QStringLiteral("mmSQL") + numero);
    editor->setFont(QFont(QStringLiteral("Courier New"), 9));
    // This counter only grows, unlike the number in the title, so each editor of the window keeps
    // an identity of its own. Executar passes it to FConsole with the text.
    editor->setProperty("NumeroEditor", ++FNumeroEditor);
    editor->setPlainText(texto);
    pgcMainSQL->addTab(editor, QStringLiteral("SQL ") + numero);
    pgcMainSQL->setCurrentWidget(editor);
    return editor;
}

QPlainTextEdit *TfrmShowSQL::EditorAtual() const
{
    return qobject_cast<QPlainTextEdit *>(pgcMainSQL->currentWidget());
}

void TfrmShowSQL::RenomearSQL()
{
    QString titulo = pgcMainSQL->tabText(pgcMainSQL->currentIndex());
    // The dialog receives the present title and writes the new one into the same variable; the tab
    // changes only when it reports success.
    if (Dialogos().EntrarTexto(QStringLiteral("Renomear SQL"), QStringLiteral("SQL"), titulo))
        pgcMainSQL->setTabText(pgcMainSQL->currentIndex(), titulo);
}

void TfrmShowSQL::ExcluirSQL()
{
    if (pgcMainSQL->count() == 0 || !Dialogos().Pergunta(QStringLiteral("Confirmação"), QStringLiteral("Deseja excluir a SQL?")))
        return;
    // Deleting the page widget also takes its tab out of the QTabWidget. The last tab may go too,
    // which is why users of EditorAtual test for null.
    delete pgcMainSQL->currentWidget();
}

void TfrmShowSQL::AbrirArquivo()
{
    QPlainTextEdit *editor = EditorAtual();
    if (editor == nullptr)
        return;
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Importar Relatórios"), Info.Caminho,
                                                         QStringLiteral("SQL (*.sql)"));
    if (arquivo.isEmpty())
        return;
    QByteArray conteudo;
    // The file is read inside the error boundary into a separate buffer, so a failed read leaves
    // the editor's text and the tab's title as they were.
    if (!ExecutarAcao(
            this, [&] { conteudo = LerArquivoExterno(arquivo, shsql_TamanhoMaximoScript, QStringLiteral("scripts SQL")); },
            QStringLiteral("Erro")))
        return;
    // Script files are read and written in Windows-1252, not UTF-8; AbrirArquivo and SalvarArquivo
    // must keep the same encoding or accented letters would change between saving and opening.
    editor->setPlainText(DeWin1252(conteudo));
    pgcMainSQL->setTabText(pgcMainSQL->currentIndex(), QFileInfo(arquivo).fileName());
}

void TfrmShowSQL::SalvarArquivo()
{
    QPlainTextEdit *editor = EditorAtual();
    if (editor == nullptr)
        return;
    const QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar Relatórios"), Info.Caminho,
                                                         QStringLiteral("SQL (*.sql)"));
    if (arquivo.isEmpty())
        return;
    try {
        GravarArquivoInteiro(arquivo, ParaWin1252(editor->toPlainText()));
    } catch (const EArquivoNaoGravado &erro) {
        Dialogos().Mensagem(QStringLiteral("Erro"), erro.Mensagem(), IDialogos::TIcone::Erro);
    }
}

// ---- Running

void TfrmShowSQL::Executar()
{
    QPlainTextEdit *editor = EditorAtual();
    if (editor == nullptr || editor->toPlainText().trimmed().isEmpty())
        return;
    shsql_Executar(this, [&] {
        // The whole text of the tab is run, not a selection. If this call throws, the lines after
        // it are skipped and the grid keeps its earlier rows and visibility.
        const TResultadoSQL resultado = FConsole.Executar(editor->toPlainText(), editor->property("NumeroEditor").toInt());
        // A statement that gives no result hides the grid, so rows of an earlier query are not
        // taken for its answer.
        SQLGrid->setVisible(resultado.TemResultado);
        if (resultado.TemResultado) {
            CarregarResultado(*cdsResultado, resultado);
            SQLGrid->resizeColumnsToContents();
        }
    });
}

// ---- Transaction switch

void TfrmShowSQL::AlternarTransacao(bool ligar)
{
    // Only switching on is handled here; a transaction ends through Commit, Rollback or the
    // closing of the window.
    if (ligar && !FConsole.ComTransacao())
        shsql_Executar(this, [this] { FConsole.AbrirTransacao(); });
    // The click has already changed the check mark, so it is set again from FConsole. If opening
    // the transaction failed, the button goes back to "Sem transação".
    AtualizarBotoesTransacao();
}

void TfrmShowSQL::Commit()
{
    shsql_Executar(this, [this] { FConsole.Commit(); });
    AtualizarBotoesTransacao();
}

void TfrmShowSQL::Rollback()
{
    shsql_Executar(this, [this] { FConsole.Rollback(); });
    AtualizarBotoesTransacao();
}

void TfrmShowSQL::AtualizarBotoesTransacao()
{
    const bool com = FConsole.ComTransacao();
    actTransacao->setChecked(com);
    actTransacao->setText(com ? QStringLiteral("Com transação") : QStringLiteral("Sem transação"));
    // Once a transaction is open the switch is disabled, which leaves Commit and Rollback as the
    // ways out on the toolbar. The three actions need Info.SysAdmin, and the two groups are never
    // enabled together.
    actTransacao->setEnabled(Info.SysAdmin && !com);
    actCommit->setEnabled(com && Info.SysAdmin);
    actRollback->setEnabled(com && Info.SysAdmin);
}

// QDialog leads accept, reject, Esc and the window's close button through done, so a pending
// transaction is met here whichever way the user leaves.
void TfrmShowSQL::done(int resultado)
{
    // No transaction outlives the console: it would keep every module
    // window from opening.
    shsql_Executar(this, [this] {
        // The question appears only with a transaction open, and its answer goes straight to
        // Encerrar. This has to happen before QDialog::done, while the window still stands behind
        // the message.
        if (FConsole.ComTransacao())
            FConsole.Encerrar(Dialogos().Pergunta(
                QStringLiteral("Transação Pendente"),
                QStringLiteral("Há transação pendente com o banco de dados.\nDeseja gravar as alterações (Commit)?")));
    });
    QDialog::done(resultado);
}

void TfrmShowSQL::keyPressEvent(QKeyEvent *evento)
{
    // F9 works only while the "DB Script" page (index 1) is in front, so a statement is not run
    // from an editor the user cannot see. Other keys keep the dialog's handling, Esc included.
    if (evento->key() == Qt::Key_F9 && pgcPrincipal->currentIndex() == 1) {
        Executar();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmShowSQL::Exportar(const QString &extensao)
{
    shsql_Executar(this, [&] { ExportaGride(*SQLGrid, true, extensao); });
}

// ---- Tables and session variables

void TfrmShowSQL::CarregarTabelas()
{
    // The tree is emptied before the query and filled only after every name has been read, so an
    // error leaves it empty rather than half filled.
    trvTabelas->clear();
    shsql_Executar(this, [this] {
        QStringList tabelas;
        const QString filtro = edtTabela->text().trimmed();
        if (filtro.isEmpty()) {
            // The administration tables, the shared system tables and this
            // module's tables.
            for (const QString &prefixo : {QStringLiteral("UVE_"), QStringLiteral("ROJ_"), Info.Modulo}) {
                QStringList parte;
                dbTableList(AliasPadrao, parte, prefixo);
                tabelas << parte;
            }
            // A table that matches two of the prefixes would appear twice. The three lists were
            // also joined one after another, so they are sorted into a single order.
            tabelas.removeDuplicates();
            tabelas.sort();
        } else {
            dbTableList(AliasPadrao, tabelas, filtro);
        }
        for (const QString &tabela : tabelas) {
            auto *item = new QTreeWidgetItem(trvTabelas, {tabela});
            // The item has no children yet, so the expand mark must be forced; without it the user
            // could not open the item and the columns would never be read.
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
    });
}

void TfrmShowSQL::ExpandirColunas(QTreeWidgetItem *tabela)
{
    // Column items, which have a parent, and tables whose columns are already present are passed
    // over, so expanding again runs no new query.
    if (tabela->parent() != nullptr || tabela->childCount() > 0)
        return;
    QStringList colunas;
    // After an error the item keeps its expand mark and has no children, so expanding it again
    // tries the query again.
    if (!shsql_Executar(this, [&] { dbFieldList(AliasPadrao, tabela->text(0), colunas); }))
        return;
    for (const QString &coluna : colunas) {
        // Each entry holds the name and the type letter divided by a semicolon: "EMISSAO;D"
        // becomes EMISSAO with "Data Hora". With no second part, value(1) is empty and the type
        // shown is "Texto".
        const QStringList partes = coluna.split(u';');
        new QTreeWidgetItem(tabela, {partes.value(0), shsql_TipoColuna(partes.value(1))});
    }
    // From here the mark depends on real children, so a table for which no column was returned
    // loses it.
    tabela->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TfrmShowSQL::ColarVariavel(int linha)
{
    QPlainTextEdit *editor = EditorAtual();
    if (editor == nullptr || linha < 0)
        return;
    // The name travels through the clipboard, so what the user had copied before is replaced.
    // Pasting puts it at the caret or over the selection, and it can be undone in the editor.
    QApplication::clipboard()->setText(lstVariaveis->item(linha)->text());
    editor->paste();
}

// ---- History

void TfrmShowSQL::CarregarHistorico()
{
    shsql_Executar(this, [this] {
        // The data set is closed and opened again so that the query runs anew with the current
        // module and brings in new entries.
        cdsHistorico->Fechar();
        cdsHistorico->DefinirParametro(QStringLiteral("modulo"), Info.Modulo);
        cdsHistorico->Abrir();
        // SQL and PARAM are hidden only in the grid; their values stay in the data set, where
        // MostrarLinhaHistorico reads them for the text boxes below.
        for (const char *oculta : {"ID", "SQL", "PARAM"})
            grdHistorico->setColumnHidden(grdHistorico->IndiceColuna(QLatin1String(oculta)), true);
        grdHistorico->resizeColumnsToContents();
        // Called directly so that the text boxes match the reloaded data even if no record change
        // is signalled, as may happen with an empty history.
        MostrarLinhaHistorico();
    });
}

void TfrmShowSQL::MostrarLinhaHistorico()
{
    // A closed data set or one without a current row clears both boxes, so the text of an earlier
    // entry does not stay on screen.
    if (!cdsHistorico->Ativo() || cdsHistorico->Linha() < 0) {
        mmSQLHist->clear();
        mmParamHist->clear();
        return;
    }
    mmSQLHist->setPlainText(TextoDoCampo(cdsHistorico->Valor(QStringLiteral("SQL"))));
    mmParamHist->setPlainText(TextoDoCampo(cdsHistorico->Valor(QStringLiteral("PARAM"))));
}

#include "moc_frmShowSQL.cpp"
