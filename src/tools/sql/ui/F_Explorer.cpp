/*
 * Drives a tabbed window over a TExploradorTabelas object that FormShow creates, so the handlers
 * depend on the window having been shown. Choosing a table or changing tabs leads to
 * CarregarTabela, which fills the data set and the structure set together and keeps the table's
 * name so that the same table is not read again. Scrolling the data grid to its end then appends
 * pages while FMaisLinhas is true. The query page has its own result set, so running a statement
 * leaves the table pages alone. Printing and exporting act on the tab in front, told apart by its
 * index.
 */
#include "F_Explorer.h"

#include "AcaoJanela.h"
#include "ArquivoIni.h"
#include "F_SQL.h"
#include "FuncoesArquivos.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "ExploradorTabelas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "MenuGrade.h"
#include "TextoFonte.h"
#include "frmEditorParametros.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QHeaderView>
#include <QShortcut>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString fexp_Titulo = QStringLiteral("QELM Explorer");
// Rows of a table read at a time, the next page when the grid's end is
// reached; "Todos os Registros" reads them all at once.
constexpr int fexp_LinhasPorPagina = 500;
// Rows looked at to fit the column widths.
constexpr int fexp_LinhasLargura = 200;

// The first column of the explorer's grids is drawn in bold.
class TDelegadoNegritoExplorer : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call fills the option from the model, fonts included, so bold is set after it; set
    // earlier, a font supplied by the model could undo it.
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        opcao->font.setBold(true);
    }
};

// Builds a read-only grid over a data set that the caller creates and keeps. The delegate gets the
// grid as parent because a Qt view does not take ownership of a delegate handed to it.
TGradeKolt *fexp_NovaGrade(QWidget *dono, const QString &nome, TConjuntoDados *dados)
{
    auto *grade = new TGradeKolt(dono);
    grade->setObjectName(nome);
    grade->setModel(dados);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Odd rows in the button-face colour.
    grade->setAlternatingRowColors(true);
    // The colour is copied from the grid's own palette at creation, so the stripes match the theme
    // in force at that moment.
    QPalette paleta = grade->palette();
    paleta.setColor(QPalette::AlternateBase, paleta.color(QPalette::Button));
    grade->setPalette(paleta);
    grade->setItemDelegateForColumn(0, new TDelegadoNegritoExplorer(grade));
    return grade;
}

// Asks the values of the parameters left in a statement through the
// parameter window, which lists the placeholders of a data set's SQL.
void fexp_PedirParametros(const QStringList &nomes, QHash<QString, QVariant> &valores)
{
    // This data set only carries the names to the window and is not opened here. Its text is
    // nothing but placeholders: the names A and B give ":A :B".
    TConjuntoDados pedido;
    pedido.DefinirSQL(QLatin1Char(':') + nomes.join(QStringLiteral(" :")));
    TfrmEditorParametros::DataSetParametros(pedido);
    // Each name asked for gets an entry in valores, replacing one already stored under that name.
    for (const QString &nome : nomes)
        valores.insert(nome, pedido.Parametro(nome));
}

} // namespace

// Builds the controls and their connections only. Tables are first read in FormShow, and until
// then CarregarTabela returns at once because FExplorador is null.
TF_Explorer::TF_Explorer(QWidget *pai)
    : TF_Padrao(fexp_Titulo, pai)
{
    setObjectName(QStringLiteral("F_Explorer"));
    lstTabelas = new QListWidget(this);
    lstTabelas->setObjectName(QStringLiteral("lstTabelas"));
    auto *rotuloTabelas = new QLabel(QStringLiteral("Tabela"), this);
    auto *esquerda = new QWidget(this);
    auto *layoutEsquerda = new QVBoxLayout(esquerda);
    layoutEsquerda->setContentsMargins(0, 0, 0, 0);
    layoutEsquerda->addWidget(rotuloTabelas);
    layoutEsquerda->addWidget(lstTabelas);

    cdsDados = new TConjuntoDados(QStringLiteral("cdsDados"), this);
    grdDados = fexp_NovaGrade(this, QStringLiteral("grdDados"), cdsDados);
    // Limits the rows measured by resizeColumnsToContents, so fitting the widths does not get
    // slower when the whole table has been read.
    grdDados->horizontalHeader()->setResizeContentsPrecision(fexp_LinhasLargura);
    // The end of the grid is the scroll bar standing at its maximum. CarregarProximaPagina decides
    // by itself whether anything is left to read, so reaching the end repeatedly does no harm.
    connect(grdDados->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int valor) {
        if (valor == grdDados->verticalScrollBar()->maximum())
            CarregarProximaPagina();
    });
    // Must exist before CriarPaginaSQL is called below, because that method binds grdResultado to
    // it.
    cdsResultado = new TConjuntoDados(QStringLiteral("cdsResultado"), this);
    cdsEstrutura = new TConjuntoDados(QStringLiteral("cdsEstrutura"), this);
    // An in-memory set that holds one row for each column of the chosen table. CarregarTabela
    // fills it by these field names, so a name changed here must change there too.
    cdsEstrutura->AdicionarCampo(NovoCampo(QStringLiteral("Campo"), QMetaType::QString, QString(), true, 100));
    cdsEstrutura->AdicionarCampo(NovoCampo(QStringLiteral("Tipo"), QMetaType::QString, QString(), true, 18));
    TCampo tamanho = NovoCampo(QStringLiteral("Tamanho"), QMetaType::Int, QString());
    tamanho.FormatoExibicao = QStringLiteral("0");
    cdsEstrutura->AdicionarCampo(tamanho);
    cdsEstrutura->AdicionarCampo(NovoCampo(QStringLiteral("Nulo"), QMetaType::QString, QString(), true, 3));
    cdsEstrutura->CriarDados();
    grdEstrutura = fexp_NovaGrade(this, QStringLiteral("grdEstrutura"), cdsEstrutura);

    pgcExplorer = new QTabWidget(this);
    // The handlers test these positions as plain numbers: 0 is the data, 1 the query page, 2 the
    // structure. Reordering the tabs means changing those tests.
    pgcExplorer->addTab(grdDados, QStringLiteral("&Dados"));
    pgcExplorer->addTab(CriarPaginaSQL(), QStringLiteral("Pesquisas S&QL"));
    pgcExplorer->addTab(grdEstrutura, QStringLiteral("Es&trutura"));
    // The window opens on the query page. The tab signal is connected further down, so this change
    // starts no load.
    pgcExplorer->setCurrentIndex(1);

    auto *divisor = new QSplitter(Qt::Horizontal, this);
    divisor->addWidget(esquerda);
    divisor->addWidget(pgcExplorer);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({220, 800});

    chkTodos = new QCheckBox(QStringLiteral("Todos os Registros"), this);
    btnExportar = new QPushButton(QStringLiteral("E&xportar"), this);
    btnVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(btnExportar, 23);
    ImgBotao(btnVisualizar, 43);
    ImgBotao(btnFechar, 24);
    auto *barra = new QHBoxLayout;
    barra->addWidget(chkTodos);
    barra->addStretch(1);
    barra->addWidget(btnExportar);
    barra->addWidget(btnVisualizar);
    barra->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(divisor, 1);
    layout->addLayout(barra);
    resize(1000, 620);

    // Moving through the list reads a table only while the data page is in front; on another page
    // the read waits for the next tab change.
    connect(lstTabelas, &QListWidget::currentRowChanged, this, [this] {
        if (pgcExplorer->currentIndex() == 0)
            CarregarTabela();
    });
    // Runs for each tab change, which stays cheap because CarregarTabela returns when the selected
    // table is the one already loaded.
    connect(pgcExplorer, &QTabWidget::currentChanged, this, [this] { CarregarTabela(); });
    connect(chkTodos, &QCheckBox::clicked, this, &TF_Explorer::TodosRegistrosClick);
    connect(btnExportar, &QPushButton::clicked, this, &TF_Explorer::ExportarClick);
    connect(btnVisualizar, &QPushButton::clicked, this, &TF_Explorer::VisualizarClick);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Explorer::FecharJanela);
}

// Defined here and not in the header because unique_ptr needs the complete TExploradorTabelas to
// delete it, and the header only declares that class.
TF_Explorer::~TF_Explorer() = default;

QWidget *TF_Explorer::CriarPaginaSQL()
{
    auto *pagina = new QWidget(this);
    mmSQL = new QPlainTextEdit(pagina);
    mmSQL->setObjectName(QStringLiteral("mmSQL"));
    btnAnterior = new QPushButton(QStringLiteral("&Anterior"), pagina);
    btnPosterior = new QPushButton(QStringLiteral("&Posterior"), pagina);
    btnExecutar = new QPushButton(QStringLiteral("&Executar"), pagina);
    btnArquivo = new QPushButton(QStringLiteral("Arq&uivo"), pagina);
    btnFonte = new QPushButton(QStringLiteral("F&onte"), pagina);
    ImgBotao(btnAnterior, 12);
    ImgBotao(btnPosterior, 16);
    ImgBotao(btnExecutar, 38);
    ImgBotao(btnArquivo, 5);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnAnterior);
    botoes->addWidget(btnPosterior);
    botoes->addStretch(1);
    botoes->addWidget(btnArquivo);
    botoes->addWidget(btnFonte);
    botoes->addWidget(btnExecutar);
    grdResultado = fexp_NovaGrade(pagina, QStringLiteral("grdResultado"), cdsResultado);
    auto *topo = new QWidget(pagina);
    auto *layoutTopo = new QVBoxLayout(topo);
    layoutTopo->setContentsMargins(0, 0, 0, 0);
    layoutTopo->addWidget(mmSQL, 1);
    layoutTopo->addLayout(botoes);
    auto *divisor = new QSplitter(Qt::Vertical, pagina);
    divisor->addWidget(topo);
    divisor->addWidget(grdResultado);
    divisor->setSizes({200, 400});
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(divisor);

    connect(btnAnterior, &QPushButton::clicked, this, &TF_Explorer::AnteriorClick);
    connect(btnPosterior, &QPushButton::clicked, this, &TF_Explorer::PosteriorClick);
    connect(btnExecutar, &QPushButton::clicked, this, &TF_Explorer::ExecutarClick);
    connect(btnArquivo, &QPushButton::clicked, this, &TF_Explorer::ArquivoClick);
    connect(btnFonte, &QPushButton::clicked, this, &TF_Explorer::FonteClick);
    // Both keys run the statement only while the editor itself has the focus, which is what
    // WidgetShortcut means; in the grids they keep their usual effect.
    for (const QKeySequence &tecla : {QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_E)}) {
        auto *atalho = new QShortcut(tecla, mmSQL, nullptr, nullptr, Qt::WidgetShortcut);
        connect(atalho, &QShortcut::activated, this, &TF_Explorer::ExecutarClick);
    }
    return pagina;
}

void TF_Explorer::FormShow()
{
    TF_Padrao::FormShow();
    // Each show builds a new explorer from the two access keys as they stand now, replacing the
    // one of an earlier show.
    FExplorador = std::make_unique<TExploradorTabelas>(ConfAcessos1().ConferirChave(QStringLiteral("UVE_USERS_SUPER")),
                                                       ConfAcessos1().ConferirChave(QStringLiteral("UVE_EXPT_TABELA")));
    // With no table to offer, the window warns and closes before anything is loaded.
    if (FExplorador->TabelasPermitidas().isEmpty()) {
        Dialogos().Mensagem(fexp_Titulo, QStringLiteral("Não existem tabelas disponiveis para este usuário!"),
                            IDialogos::TIcone::Aviso);
        FecharJanela();
        return;
    }
    {
        // Keeps the list silent while it is filled and its first row selected, so the single load
        // is the explicit call after this block.
        const QSignalBlocker bloqueio(lstTabelas);
        lstTabelas->addItems(FExplorador->TabelasPermitidas());
        lstTabelas->setCurrentRow(0);
    }
    // Loads the first table even though another page may be in front, so the data and structure
    // pages are ready when opened.
    CarregarTabela();
    AtualizarHistorico();
    btnExportar->setEnabled(FExplorador->PodeExportar());
    PadronizaCxGridDBTableView(grdResultado);
    const QString fonte = LerIni(ArquivoIniUsuario(), QStringLiteral("QELMExplorer"), QStringLiteral("FONTE"), QString());
    if (!fonte.isEmpty())
        mmSQL->setFont(StrToFont(fonte, mmSQL->font()));
}

QString TF_Explorer::ArquivoIniUsuario() const
{
    // Nothing is put between the folder and the file name, so CaminhoDATA has to end with its
    // separator: "dados/" and "ana" give "dados/ana.ini" when NomeArquivoSeguro leaves the name
    // unchanged.
    return QStringLiteral("%1%2.ini").arg(Info.CaminhoDATA, NomeArquivoSeguro(Info.Usuario));
}

void TF_Explorer::CarregarTabela()
{
    if (!FExplorador || lstTabelas->currentItem() == nullptr)
        return;
    const QString tabela = lstTabelas->currentItem()->text();
    if (tabela == FTabelaCarregada)
        return;
    // Noted before the read, so a table that fails is not tried again at each tab change. Choosing
    // another table or clicking chkTodos allows a new attempt.
    FTabelaCarregada = tabela;
    // A table that cannot be read leaves the tabs as they were.
    try {
        // Cleared first so that a failed read, or a scroll signal during it, does not ask for a
        // next page.
        FMaisLinhas = false;
        FMaisLinhas = FExplorador->CarregarDados(tabela, *cdsDados, chkTodos->isChecked() ? 0 : fexp_LinhasPorPagina);
        grdDados->resizeColumnsToContents();
        cdsEstrutura->Esvaziar();
        for (const TExploradorTabelas::TColuna &coluna : TExploradorTabelas::Estrutura(tabela)) {
            cdsEstrutura->Adicionar();
            cdsEstrutura->DefinirValor(QStringLiteral("Campo"), coluna.Campo);
            cdsEstrutura->DefinirValor(QStringLiteral("Tipo"), coluna.Tipo);
            cdsEstrutura->DefinirValor(QStringLiteral("Tamanho"), coluna.Tamanho);
            cdsEstrutura->DefinirValor(QStringLiteral("Nulo"), coluna.Nulo);
            cdsEstrutura->Gravar();
        }
        cdsEstrutura->Primeiro();
        grdEstrutura->resizeColumnsToContents();
    } catch (const EKoltErro &) {
    }
}

// Appends one page to the rows already shown. A table of 1200 rows comes as 500 on loading, then
// 500 and 200 as the user reaches the end.
void TF_Explorer::CarregarProximaPagina()
{
    if (!FExplorador || !FMaisLinhas || FTabelaCarregada.isEmpty())
        return;
    // Doubles as a guard: new rows can move the scroll bar and call this method again before the
    // read returns. After an error it stays false, which ends the paging.
    FMaisLinhas = false;
    try {
        FMaisLinhas = FExplorador->CarregarMaisDados(FTabelaCarregada, *cdsDados, fexp_LinhasPorPagina);
    } catch (const EKoltErro &) {
        // Like the first page: a table that cannot be read shows what it has.
    }
}

void TF_Explorer::TodosRegistrosClick()
{
    // Forgetting the name makes CarregarTabela read the same table again, now with the new state
    // of the check box.
    FTabelaCarregada.clear();
    CarregarTabela();
}

void TF_Explorer::ExecutarClick()
{
    if (!FExplorador)
        return;
    // Stays false unless Executar finishes and reports rows; a failed statement therefore puts the
    // focus back in the editor, ready to be corrected.
    bool linhas = false;
    ExecutarAcao(this, [this, &linhas] { linhas = FExplorador->Executar(mmSQL->toPlainText(), *cdsResultado, fexp_PedirParametros); },
                 QString(), IDialogos::TIcone::Aviso);
    if (linhas) {
        grdResultado->resizeColumnsToContents();
        grdResultado->setFocus();
    } else {
        mmSQL->setFocus();
    }
    AtualizarHistorico();
}

void TF_Explorer::AnteriorClick()
{
    // Needs the explorer made by FormShow. The text in the editor is replaced whole, and
    // setPlainText also clears its undo history.
    mmSQL->setPlainText(FExplorador->Anterior());
    AtualizarHistorico();
}

void TF_Explorer::PosteriorClick()
{
    mmSQL->setPlainText(FExplorador->Posterior());
    AtualizarHistorico();
}

void TF_Explorer::AtualizarHistorico()
{
    // Both buttons stay off while there is no explorer, and otherwise follow the position in the
    // statement history.
    btnAnterior->setEnabled(FExplorador && FExplorador->PodeVoltar());
    btnPosterior->setEnabled(FExplorador && FExplorador->PodeAvancar());
}

// The stored statements: the text typed here becomes a new one, or a stored
// text comes back into the editor.
void TF_Explorer::ArquivoClick()
{
    mmSQL->setPlainText(TF_SQL::Cria(mmSQL->toPlainText(), true));
}

void TF_Explorer::FonteClick()
{
    bool confirmado = false;
    const QFont fonte = QFontDialog::getFont(&confirmado, mmSQL->font(), this);
    if (!confirmado)
        return;
    // Stored under the same section and key that FormShow reads, so the choice returns the next
    // time the window is shown.
    GravarIni(ArquivoIniUsuario(), QStringLiteral("QELMExplorer"), QStringLiteral("FONTE"), FontToStr(fonte));
    mmSQL->setFont(fonte);
}

void TF_Explorer::VisualizarClick()
{
    // The structure page matches neither branch, so the button prints nothing there.
    ExecutarAcao(nullptr, [&] {
        if (pgcExplorer->currentIndex() == 0)
            PrintCxGrid(*grdDados, QStringLiteral("Dados da tabela ") + FTabelaCarregada, QString(), true, 30000, 0);
        else if (pgcExplorer->currentIndex() == 1)
            PrintCxGrid(*grdResultado, QStringLiteral("Pesquisa SQL"), QString(), true, 30000, 0);
    }, fexp_Titulo);
}

void TF_Explorer::ExportarClick()
{
    // Tests the right again although the button is disabled without it, because this method is
    // public and can be called directly.
    if (!FExplorador || !FExplorador->PodeExportar() || pgcExplorer->currentIndex() == 2)
        return;
    ExecutarAcao(nullptr, [&] {
        TGradeKolt *grade = pgcExplorer->currentIndex() == 0 ? grdDados : grdResultado;
        const QString arquivo = ExportaCxGrid(*grade, true, QStringLiteral("XLS"));
        // An empty name means no file was written, so no export is recorded in the audit.
        if (!arquivo.isEmpty())
            TExploradorTabelas::AuditarExportacao(arquivo);
    }, fexp_Titulo);
}

#include "moc_F_Explorer.cpp"
