/*
 * Runs the dialog that assembles an intermediate court petition and saves it as a draft or sends
 * it for one or more executions. The modal entry points check access, build a window, give it the
 * executions, call Iniciar to load the lists, and then choose a petition kind or show a loaded
 * petition. Button and menu actions that change the model FPeticionamento run through
 * ExecutarAcao; its datasets feed both grids directly, while the boxes are refreshed by hand.
 * Files, layouts, texts and profiles are asked for through the functions in FEscolhas.
 * SalvarOuEnviar hands the model and a copy of the executions to the batch, and the refusals that
 * come back decide whether the window closes.
 */
#include "frmNovoPeticionamentoIntermediario.h"

#include "AberturaArquivo.h"
#include "AcaoJanela.h"
#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "DocumentosDigitalizados.h"
#include "EditoresGrade.h"
#include "ExecucaoLote.h"
#include "Excecoes.h"
#include "F_Impressao_Carne_Escolha.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "PortalTribunal.h"
#include "frmEditor.h"
#include "frmPerfisPeticionamento.h"
#include "frmSelecionarPDF.h"
#include "frmSelecionaFormula.h"
#include "frmVisualizarPDF.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
namespace frmnovopeticionamento {

const QString Titulo = QStringLiteral("Novo Peticionamento Intermediário");
const QString TituloAcesso = QStringLiteral("Peticionamento Intermediário");
const QString TituloValidar = QStringLiteral("Validar Preenchimento");
// First entry of the request box. It carries a null value, which PedidoEscolhido turns into 0, the
// model's value for no request.
const QString SemPedido = QStringLiteral("<Nenhum pedido específico>");

// The category must lead the sort: PreencherClasses starts a new heading each time the category
// text changes, so classes of one category that came apart would get the same heading twice. A
// null EXIBIR counts as shown.
const QString SQLClasses = QStringLiteral(
    "SELECT ID_CATEGORIA, DS_CATEGORIA, ID_CLASSE, DS_CLASSE FROM KOLT_TJSP_CATEGORIASECLASSES "
    "WHERE COALESCE(EXIBIR, 1) = 1 ORDER BY DS_CATEGORIA, ID_CATEGORIA, DS_CLASSE");
const QString SQLTiposDiversos = QStringLiteral(
    "SELECT ID_TIPO, DS_TIPO FROM KOLT_TJSP_TIPOSDIVERSAS WHERE COALESCE(EXIBIR, 1) = 1 ORDER BY DS_TIPO");
// Unlike the other lists there is no COALESCE here, so a row with a null state is left out.
const QString SQLPedidos = QStringLiteral(
    "SELECT ID_TP_PETICIONAMENTO, DS_TP_PETICIONAMENTO FROM KOLT_PETICIONAMENTO_TP "
    "WHERE ST_TP_PETICIONAMENTO = 1 ORDER BY ID_TP_PETICIONAMENTO");
const QString SQLTiposDocumento = QStringLiteral(
    "SELECT ID_TIPO, DS_TIPO FROM KOLT_TJSP_TIPOSDOCDIGITAL WHERE COALESCE(EXIBIR, 1) = 1 ORDER BY DS_TIPO");
// The scanned PDFs of the execution and of its debts.
const QString SQLDigitalizados = QStringLiteral(
    "SELECT AD.ID_DOCUMENTO AS ID, AD.DS_DOCUMENTO AS Documento, "
    "CASE WHEN UPPER(AD.TABELA) = 'KOLT_LDIVIDA' THEN 'Dívida' ELSE 'Execução' END AS Tipo, AD.DOCUMENTO AS PDF "
    "FROM UVE_DOCUMENTO_DIGITALIZADO AD WHERE AD.MODULO = 'KOLT' AND UPPER(AD.EXTENSAO) = '.PDF' AND "
    "((UPPER(AD.TABELA) = 'KOLT_LDIVIDA' AND AD.ID_REG_TABELA IN (SELECT D000 FROM KOLT_LDIVIDA WHERE ID_EXECUCAO = :EXECUCAO)) "
    "OR (UPPER(AD.TABELA) = 'KOLT_EXECUCAO' AND AD.ID_REG_TABELA = :EXECUCAO_DOC))");

// Roles of the class box's items.
constexpr int PapelCodigo = Qt::UserRole + 1;

// The parent owns the button, here and in Botao, so neither result is deleted by hand.
QToolButton *BotaoFerramenta(QWidget *pai, const QString &nome, const QString &dica, int imagem)
{
    auto *botao = new QToolButton(pai);
    botao->setObjectName(nome);
    botao->setToolTip(dica);
    ImgBotao(botao, imagem);
    return botao;
}

QPushButton *Botao(QWidget *pai, const QString &texto, const QString &nome, int imagem)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(nome);
    ImgBotao(botao, imagem);
    return botao;
}

// The party names: the model's names offered, any name typed taken.
class TEditorNomeParte : public QStyledItemDelegate
{
public:
    // Takes a function and not a finished list, so the names are read anew whenever an editor
    // opens and follow the model as it changes.
    TEditorNomeParte(QObject *pai, std::function<QStringList()> nomes)
        : QStyledItemDelegate(pai)
        , FNomes(std::move(nomes))
    {
    }
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *caixa = new QComboBox(pai);
        // An editable box accepts a name that is not in the offered list.
        caixa->setEditable(true);
        caixa->addItems(FNomes());
        return caixa;
    }
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override
    {
        // In an editable combo setCurrentText writes to the text field, so a stored name that is
        // not among the items still shows. The cast holds because createEditor above makes nothing
        // but a QComboBox.
        static_cast<QComboBox *>(editor)->setCurrentText(indice.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override
    {
        // Stores the text and not a list position, which is what lets a freely typed name reach
        // the dataset.
        modelo->setData(indice, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }

private:
    std::function<QStringList()> FNomes;
};

// A read-only column.
class TSemEditor : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // With a null editor the view does not start editing, so the column stays read-only even
    // though the grids turn on all edit triggers.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }
};

// Only the SQL is set here. PreencherListas opens the set and reads its rows, so a list has
// nothing to show before Iniciar has run. The owner given deletes the set.
TConjuntoDados *Lista(QObject *dono, const QString &nome, const QString &sql)
{
    auto *dados = new TConjuntoDados(nome, dono);
    dados->DefinirSQL(sql);
    return dados;
}

} // namespace frmnovopeticionamento
} // namespace


// ---------------------------------------------------------------- Hooks

TEscolhasPeticao TEscolhasPeticao::Padrao()
{
    // The default choices open the real dialogs. Callers read a cancel from the result: an empty
    // list for files, false for a layout or a text, zero or less for a profile.
    TEscolhasPeticao e;
    e.ArquivosPDF = [](QWidget *pai, bool varios) {
        const QString filtro = QStringLiteral("Arquivo PDF (*.pdf)");
        if (varios)
            return QFileDialog::getOpenFileNames(pai, QStringLiteral("Abrir"), QString(), filtro);
        // The single-file dialog returns an empty string on cancel. It becomes an empty list and
        // not a list holding one empty name, so callers test both modes with isEmpty.
        const QString arquivo = QFileDialog::getOpenFileName(pai, QStringLiteral("Abrir"), QString(), filtro);
        return arquivo.isEmpty() ? QStringList() : QStringList{arquivo};
    };
    e.Layout = [](QWidget *pai, int tipo, int &layout, QString &descricao) {
        TF_Impressao_Carne_Escolha escolha(pai);
        escolha.Tributo = QString();
        escolha.xTipoRel = {tipo};
        // Accepting the dialog without a key counts as a cancel. Both output arguments are written
        // only after this test, so on false the caller's values are untouched.
        if (escolha.exec() != QDialog::Accepted || !escolha.Chave().isValid() || escolha.Chave().isNull())
            return false;
        layout = escolha.Chave().toInt();
        descricao = escolha.RxDBLookupCombo2->currentText();
        return true;
    };
    // The text goes in and comes back through the same byte array. The flag novo picks between
    // starting a new text and editing the bytes passed in.
    e.EditorTexto = [](QByteArray &texto, TConjuntoDados *dados, bool novo) {
        return novo ? TfrmEditor::NovoRTF(0, texto, dados) : TfrmEditor::EditarRTF(0, texto, dados);
    };
    e.SelecionarPDF = [](QWidget *pai, const QString &sql, const TValoresSQL &valores) {
        return TfrmSelecionarPDF::Selecionar(QStringLiteral("ID"), QStringLiteral("PDF"), sql, valores, pai);
    };
    e.Perfil = [](QWidget *pai) { return TfrmPerfisPeticionamento::SelecionarPerfilIntermediario(pai); };
    // The parent widget is not used; the picker gets the filter that the petition model defines.
    e.Formula = [](QWidget *) {
        const QVariant formula = TfrmSelecionaFormula::SelecionarFormula(TPeticionamentoIntermediario::FiltroFormula);
        return InteiroOuZero(formula);
    };
    // A function and not a ready value, so the constructor asks for the services once for each
    // window it builds.
    e.Servicos = [] { return TServicosPeticionamento::Padrao(); };
    return e;
}

// One set for the whole program, built on the first call and returned by reference, so a function
// replaced through it is seen by windows created afterwards.
TEscolhasPeticao &TfrmNovoPeticionamentoIntermediario::Escolhas()
{
    static TEscolhasPeticao escolhas = TEscolhasPeticao::Padrao();
    return escolhas;
}

// ---------------------------------------------------------------- Building

TfrmNovoPeticionamentoIntermediario::TfrmNovoPeticionamentoIntermediario(QWidget *pai, bool perfil)
    : QDialog(pai)
    , FEscolhas(Escolhas())
{
    setObjectName(QStringLiteral("frmNovoPeticionamentoIntermediario"));
    setWindowTitle(frmnovopeticionamento::Titulo);
    setMinimumSize(620, 525);
    // The model has to exist before Montar runs, because Montar gives its datasets to the two
    // grids. The perfil flag tells the model that it edits a profile and not a petition for a
    // process.
    FPeticionamento = std::make_unique<TPeticionamentoIntermediario>(perfil, FEscolhas.Servicos());
    // Holds one row for each refused execution of the last attempt. SalvarOuEnviar empties it,
    // fills it and takes its row count as the result; the LOG field is 250 wide, and reasons are
    // cut to that length.
    FLog = new TConjuntoDados(QStringLiteral("cdsLog"), this);
    FLog->AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("ID")));
    FLog->AdicionarCampo(NovoCampo(QStringLiteral("CNJ"), QMetaType::QString, QStringLiteral("CNJ"), true, 25));
    FLog->AdicionarCampo(NovoCampo(QStringLiteral("LOG"), QMetaType::QString, QStringLiteral("Log"), true, 250));
    FLog->CriarDados();
    // The four lists are created before Montar because MontarArquivos already passes
    // FTiposDocumento to the grid's editors, though their rows are read later.
    FClasses = frmnovopeticionamento::Lista(this, QStringLiteral("qryClasses"), frmnovopeticionamento::SQLClasses);
    FTiposDiversos = frmnovopeticionamento::Lista(this, QStringLiteral("qryTiposDiversos"), frmnovopeticionamento::SQLTiposDiversos);
    FPedidos = frmnovopeticionamento::Lista(this, QStringLiteral("qryPedidos"), frmnovopeticionamento::SQLPedidos);
    FTiposDocumento = frmnovopeticionamento::Lista(this, QStringLiteral("qryTiposDocumento"), frmnovopeticionamento::SQLTiposDocumento);
    Montar();
}

// Covers a window destroyed without a close event, such as an embedded one deleted along with its
// parent. After closeEvent the list is empty and there is nothing left to remove here.
TfrmNovoPeticionamentoIntermediario::~TfrmNovoPeticionamentoIntermediario()
{
    for (const QString &arquivo : std::as_const(FTempFiles))
        QFile::remove(arquivo);
}

void TfrmNovoPeticionamentoIntermediario::Montar()
{
    auto *layout = new QVBoxLayout(this);
    auto *tipos = new QHBoxLayout;
    rbIntermediario = new QRadioButton(QStringLiteral("Peticionamento Intermediário"), this);
    rbIntermediario->setObjectName(QStringLiteral("rbIntermediario"));
    rbDiversas = new QRadioButton(QStringLiteral("Peticionamento Intermediário de petições diversas"), this);
    rbDiversas->setObjectName(QStringLiteral("rbDiversas"));
    tipos->addWidget(rbIntermediario);
    tipos->addWidget(rbDiversas);
    tipos->addStretch();
    // The signal is clicked and not toggled, so it fires for the user and not for setChecked. The
    // entry points and MostrarModelo can therefore mark a button without running DefinirTipo,
    // which would clear the class box; where the kind must change too, they call DefinirTipo
    // themselves.
    connect(rbIntermediario, &QRadioButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { DefinirTipo(TTipoPeticionamento::tppIntermediario); }); });
    connect(rbDiversas, &QRadioButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { DefinirTipo(TTipoPeticionamento::tppPeticoesDiversas); }); });
    layout->addLayout(tipos);
    layout->addWidget(MontarPeticao());

    grpPartes = new QGroupBox(QStringLiteral("Partes da Petição"), this);
    grpPartes->setObjectName(QStringLiteral("grpPartes"));
    grdPartes = new TGradeKolt(grpPartes);
    grdPartes->setObjectName(QStringLiteral("grdPartes"));
    // The grid works on the model's own dataset, so names edited here are in the model without any
    // copying back.
    grdPartes->setModel(&FPeticionamento->qryTiposParte());
    // The triggers are open for the whole grid; PreencherListas then closes every column but the
    // party name through its delegates.
    grdPartes->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grdPartes->horizontalHeader()->setStretchLastSection(true);
    (new QVBoxLayout(grpPartes))->addWidget(grdPartes);
    layout->addWidget(grpPartes, 1);

    pnlAvulsa = new QWidget(this);
    pnlAvulsa->setObjectName(QStringLiteral("pnlAvulsa"));
    // The field may stand empty. SalvarOuEnviar reads it through DataDoCampo and insists on a
    // valid date only for a separate petition.
    dteDataPeticao = NovoCampoDataVazia(pnlAvulsa, QStringLiteral("dteDataPeticao"));
    dteDataPeticao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtProtocolo = new QLineEdit(pnlAvulsa);
    edtProtocolo->setObjectName(QStringLiteral("edtProtocolo"));
    edtProtocolo->setMaxLength(20);
    auto *avulsa = new QFormLayout(pnlAvulsa);
    avulsa->setContentsMargins(0, 0, 0, 0);
    avulsa->addRow(QStringLiteral("Data da Petição:"), dteDataPeticao);
    avulsa->addRow(QStringLiteral("Número do Protocolo:"), edtProtocolo);
    // Hidden by default; PeticaoAvulsa is the entry point that shows it.
    pnlAvulsa->hide();
    layout->addWidget(pnlAvulsa);

    // Stretch 2 against the parties' 1 shares out the spare height: of 300 spare pixels the files
    // get about 200 and the parties about 100. When the parties group is hidden the files take it
    // all.
    layout->addWidget(MontarArquivos(), 2);

    pnlBotoes = new QWidget(this);
    btnPerfis = frmnovopeticionamento::Botao(pnlBotoes, QStringLiteral("Perfis"), QStringLiteral("btnPerfis"), 36);
    btnSalvarRascunho = frmnovopeticionamento::Botao(pnlBotoes, QStringLiteral("&Salvar como Rascunho"), QStringLiteral("btnSalvarRascunho"), 42);
    // The tag tells the shared click handler below what to do: 1 on this button saves, 0 on
    // btnPeticionar sends.
    btnSalvarRascunho->setProperty("Tag", 1);
    btnPeticionar = frmnovopeticionamento::Botao(pnlBotoes, QStringLiteral("&Peticionar Eletronicamente"), QStringLiteral("btnPeticionar"), 11);
    btnPeticionar->setProperty("Tag", 0);
    btnFechar = frmnovopeticionamento::Botao(pnlBotoes, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"), 24);
    auto *botoes = new QHBoxLayout(pnlBotoes);
    botoes->setContentsMargins(0, 0, 0, 0);
    botoes->addWidget(btnPerfis);
    botoes->addStretch();
    botoes->addWidget(btnSalvarRascunho);
    botoes->addWidget(btnPeticionar);
    botoes->addWidget(btnFechar);
    layout->addWidget(pnlBotoes);
    connect(btnPerfis, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { EscolherPerfil(); }); });
    for (QPushButton *botao : {btnSalvarRascunho, btnPeticionar})
        connect(botao, &QPushButton::clicked, this, [this, botao] {
            ExecutarAcao(this, [this, botao] { SalvarOuEnviar(botao->property("Tag").toInt() == 1); });
        });
    // Leaving this way does not touch FOK, which is still false from Iniciar or from a failed
    // attempt, so EditarPeticao reports that nothing was finished.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *TfrmNovoPeticionamentoIntermediario::MontarPeticao()
{
    auto *painel = new QWidget(this);
    edtArquivoPeticao = new QLineEdit(painel);
    edtArquivoPeticao->setObjectName(QStringLiteral("edtArquivoPeticao"));
    // The name shown comes from the model by way of AtualizarArquivoPeticao, so it is not to be
    // typed over.
    edtArquivoPeticao->setReadOnly(true);
    btnVisualizarPeticao = frmnovopeticionamento::BotaoFerramenta(painel, QStringLiteral("btnVisualizarPeticao"), QStringLiteral("Visualizar"), 43);
    btnRemoverParametros =
        frmnovopeticionamento::BotaoFerramenta(painel, QStringLiteral("btnRemoverParametros"), QStringLiteral("Remover parâmetros"), 22);
    btnEscolherArquivo = frmnovopeticionamento::BotaoFerramenta(painel, QStringLiteral("btnEscolherArquivo"), QStringLiteral("Escolher"), 8);
    lblTamanho = new QLabel(QStringLiteral("0 KB"), painel);
    lblTamanho->setObjectName(QStringLiteral("lblTamanho"));
    lblClasse = new QLabel(QStringLiteral("Tipo da Petição"), painel);
    cbClasse = new QComboBox(painel);
    cbClasse->setObjectName(QStringLiteral("cbClasse"));
    cbClasse->setMaxVisibleItems(30);
    cbClasse->setMinimumWidth(415);
    // PreencherClasses casts the box's model back to QStandardItemModel without a check, so a
    // model of another type here would break it.
    cbClasse->setModel(new QStandardItemModel(cbClasse));
    cbPedido = new QComboBox(painel);
    cbPedido->setObjectName(QStringLiteral("cbPedido"));
    cbPedido->setMaxVisibleItems(3);
    // The activated signal comes only from a choice by the user, so filling the box or setting its
    // index in code does not run ClasseEscolhida.
    connect(cbClasse, &QComboBox::activated, this, [this] { ExecutarAcao(this, [this] { ClasseEscolhida(); }); });
    // This signal also fires when code changes the index. That is why PreencherListas blocks it
    // while filling the box and MostrarModelo raises FMostrando while setting it.
    connect(cbPedido, &QComboBox::currentIndexChanged, this, [this] { ExecutarAcao(this, [this] { PedidoEscolhido(); }); });
    connect(btnVisualizarPeticao, &QToolButton::clicked, this, [this] { ExecutarAcao(this, [this] { VisualizarPeticao(); }); });
    connect(btnRemoverParametros, &QToolButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { RemoverParametrosPeticao(); }, QStringLiteral("Remover Parâmetros")); });
    connect(btnEscolherArquivo, &QToolButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            // A separate petition takes PDF files only, so the source menu is skipped and the file
            // dialog opens at once.
            if (FAvulsa) {
                AdicionarArquivo(FontePDF, true);
                return;
            }
            // The same menu serves this button and btnAdicionar. It must be prepared right before
            // it opens, or it would show the entries and keep the target of its last use.
            PrepararFontes(true);
            // The menu opens at the lower edge of the file box, 15 pixels in from its right end:
            // with a box 400 wide, at x = 385. QMenu::exec expects screen coordinates, hence the
            // mapping.
            mnuArquivos->exec(edtArquivoPeticao->mapToGlobal(QPoint(edtArquivoPeticao->width() - 15, edtArquivoPeticao->height())));
        });
    });

    auto *arquivo = new QHBoxLayout;
    arquivo->addWidget(edtArquivoPeticao, 1);
    arquivo->addWidget(btnVisualizarPeticao);
    arquivo->addWidget(btnRemoverParametros);
    arquivo->addWidget(btnEscolherArquivo);
    arquivo->addWidget(lblTamanho);
    auto *formulario = new QFormLayout(painel);
    formulario->setContentsMargins(0, 0, 0, 0);
    formulario->addRow(QStringLiteral("Arquivo de Petição"), arquivo);
    formulario->addRow(lblClasse, cbClasse);
    formulario->addRow(QStringLiteral("Tipo de Pedido"), cbPedido);
    return painel;
}

// Builds one menu of file sources. It is called twice, for the menu shared by the two buttons and
// for the submenu of the grid, so both offer the same entries.
QMenu *TfrmNovoPeticionamentoIntermediario::MontarFontes(QWidget *pai)
{
    auto *menu = new QMenu(pai);
    for (const QString &fonte : {FonteLayoutPeticao, FonteLayoutCDA, FonteLayoutPenhora, FonteCertidao, FonteEditor,
                                 FontePDF, FonteDigitalizado}) {
        QAction *acao = menu->addAction(fonte);
        // The source text doubles as the object name, and PrepararFontes recognises the entries by
        // it.
        acao->setObjectName(fonte);
        // The source is fixed when the menu is built, but FFontePeticao is read when the entry is
        // clicked, so the latest PrepararFontes decides whether the file becomes the petition or a
        // further file.
        connect(acao, &QAction::triggered, this, [this, fonte] {
            ExecutarAcao(this, [this, fonte] { AdicionarArquivo(fonte, FFontePeticao); });
        });
    }
    return menu;
}

// Tag 0 (the petition file) offers the petition's sources only; Tag 1 the
// others too, scanned documents only when they may be offered.
void TfrmNovoPeticionamentoIntermediario::PrepararFontes(bool peticao)
{
    FFontePeticao = peticao;
    mnuArquivos->setProperty("Tag", peticao ? 0 : 1);
    // Both menus are adjusted together, whichever is about to open. The submenu is found by the
    // object name that MontarArquivos gives it.
    for (QMenu *menu : {mnuArquivos, mnuGrade->findChild<QMenu *>(QStringLiteral("mnuAdicionarArquivo"))}) {
        if (!menu)
            continue;
        for (QAction *acao : menu->actions()) {
            const QString fonte = acao->objectName();
            if (fonte == FonteLayoutCDA || fonte == FonteLayoutPenhora || fonte == FonteCertidao)
                acao->setVisible(!peticao);
            else if (fonte == FonteDigitalizado) {
                // Two separate conditions: the window's state decides whether the entry is seen,
                // the user's rights whether it can be clicked. A user without the rights sees it
                // greyed out.
                acao->setVisible(!peticao && FDDVisible);
                acao->setEnabled(Acessos().Conferir(QStringLiteral("KOLT_PESQ_DOCOC;UVE_USERS_SUPER")));
            }
        }
    }
}

QWidget *TfrmNovoPeticionamentoIntermediario::MontarArquivos()
{
    auto *painel = new QGroupBox(QStringLiteral("  Demais Arquivos"), this);
    // The window and not the panel is the parent, since the petition file's button opens this menu
    // as well.
    mnuArquivos = MontarFontes(this);
    btnAdicionar = new QToolButton(painel);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnAdicionar->setText(QStringLiteral("&Adicionar"));
    btnAdicionar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ImgBotao(btnAdicionar, 35);
    connect(btnAdicionar, &QToolButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            if (FAvulsa) {
                AdicionarArquivo(FontePDF, false);
                return;
            }
            PrepararFontes(false);
            mnuArquivos->exec(btnAdicionar->mapToGlobal(QPoint(0, btnAdicionar->height())));
        });
    });
    btnRemover = frmnovopeticionamento::Botao(painel, QStringLiteral("&Remover"), QStringLiteral("btnRemover"), 22);
    connect(btnRemover, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { RemoverSelecionados(); }); });

    grdArquivos = new TGradeKolt(painel);
    grdArquivos->setObjectName(QStringLiteral("grdArquivos"));
    TConjuntoDados &arquivos = FPeticionamento->cdsArquivos();
    grdArquivos->setModel(&arquivos);
    grdArquivos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdArquivos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdArquivos->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grdArquivos->horizontalHeader()->setStretchLastSection(true);
    grdArquivos->horizontalHeader()->setMinimumSectionSize(120);
    arquivos.DefinirRotulo(QStringLiteral("TIPO"), QStringLiteral("Tipo de Documento"));
    // The column is hidden but stays in the dataset, because VisualizarArquivo and AbrirExterno
    // read it to decide whether a row can be opened.
    for (const char *oculto : {"TIPO_ARQUIVO"})
        grdArquivos->setColumnHidden(arquivos.IndiceCampo(QLatin1String(oculto)), true);
    auto *editores = new TEditoresGrade(grdArquivos);
    // This is the delegate for the whole grid. In Qt a delegate set for a column takes precedence
    // over it, which is how the three fixed columns below stay read-only.
    grdArquivos->setItemDelegate(editores);
    editores->DefinirListaDados(QStringLiteral("TIPO"), FTiposDocumento, QStringLiteral("ID_TIPO"), QStringLiteral("DS_TIPO"));
    for (const char *fixo : {"ORIGEM", "NOME_ARQUIVO", "TAMANHO"})
        grdArquivos->setItemDelegateForColumn(arquivos.IndiceCampo(QLatin1String(fixo)), new frmnovopeticionamento::TSemEditor(grdArquivos));
    // A double click opens the file, except in the type column, where it belongs to the list
    // editor.
    connect(grdArquivos, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &indice) {
        if (grdArquivos->NomeColuna(indice.column()) == QLatin1String("TIPO"))
            return;
        ExecutarAcao(this, [this] { VisualizarArquivo(); });
    });

    // The grid's menu.
    mnuGrade = new QMenu(grdArquivos);
    QMenu *adicionar = MontarFontes(mnuGrade);
    adicionar->setTitle(QStringLiteral("Adicionar Arquivo"));
    // PrepararFontes and PeticaoAvulsa look the submenu up by this name.
    adicionar->setObjectName(QStringLiteral("mnuAdicionarArquivo"));
    // Sets the target back to the further files each time the submenu opens. Otherwise, after a
    // use of the petition's button, FFontePeticao would still be true and a file added from the
    // grid would replace the petition.
    connect(adicionar, &QMenu::aboutToShow, this, [this] { PrepararFontes(false); });
    mnuGrade->addMenu(adicionar);
    QMenu *remover = mnuGrade->addMenu(QStringLiteral("Remover Arquivo"));
    remover->addAction(QStringLiteral("Selecionados"), this, [this] { ExecutarAcao(this, [this] { RemoverSelecionados(); }); });
    remover->addAction(QStringLiteral("Todos"), this, [this] { ExecutarAcao(this, [this] { RemoverTodos(); }); });
    QMenu *parametros = mnuGrade->addMenu(QStringLiteral("Remover Parâmetros"));
    parametros->setObjectName(QStringLiteral("mnuRemoverParametros"));
    parametros->addAction(QStringLiteral("do arquivo selecionado"), this,
                          [this] { ExecutarAcao(this, [this] { RemoverParametrosArquivos(false); }); });
    parametros->addAction(QStringLiteral("de todos os arquivos"), this,
                          [this] { ExecutarAcao(this, [this] { RemoverParametrosArquivos(true); }); });
    mnuGrade->addAction(QStringLiteral("Abrir com aplicativo externo"), this, [this] { ExecutarAcao(this, [this] { AbrirExterno(); }); });
    grdArquivos->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this point in the coordinates of its viewport, so it is mapped from
    // the viewport; mapping from the grid would shift the menu by the size of the headers.
    connect(grdArquivos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &ponto) { mnuGrade->exec(grdArquivos->viewport()->mapToGlobal(ponto)); });

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnAdicionar);
    botoes->addWidget(btnRemover);
    botoes->addStretch();
    auto *layout = new QVBoxLayout(painel);
    layout->addLayout(botoes);
    layout->addWidget(grdArquivos);
    return painel;
}

// ---------------------------------------------------------------- Opening

void TfrmNovoPeticionamentoIntermediario::PreencherListas()
{
    // Closing before opening makes a repeated call start again from newly opened sets.
    for (TConjuntoDados *dados : {FTiposDiversos, FPedidos, FTiposDocumento, FClasses}) {
        dados->Fechar();
        dados->Abrir();
        dados->LerTodas();
    }
    // The first addItem into an empty combo selects that item by itself. Without the blocker this
    // would run PedidoEscolhido, and the entry for no request could clear one the model already
    // holds.
    QSignalBlocker bloqueio(cbPedido);
    cbPedido->clear();
    cbPedido->addItem(frmnovopeticionamento::SemPedido, QVariant());
    for (FPedidos->Primeiro(); !FPedidos->Fim(); FPedidos->Proximo())
        cbPedido->addItem(FPedidos->Valor(QStringLiteral("DS_TP_PETICIONAMENTO")).toString().trimmed(),
                          FPedidos->Valor(QStringLiteral("ID_TP_PETICIONAMENTO")));
    // Undoes the automatic selection of the first item, so the box stays blank until the user or
    // MostrarModelo picks something.
    cbPedido->setCurrentIndex(-1);
    auto *partes = new frmnovopeticionamento::TEditorNomeParte(grdPartes, [this] { return FPeticionamento->ListaPartes(); });
    TConjuntoDados &tipos = FPeticionamento->qryTiposParte();
    // The whole grid is made read-only first, and then only the name column gets an editor.
    grdPartes->setItemDelegate(new frmnovopeticionamento::TSemEditor(grdPartes));
    grdPartes->setItemDelegateForColumn(tipos.IndiceCampo(QStringLiteral("DS_NOMEPARTE")), partes);
    // These columns are hidden only when the set has them; a negative index means the field is
    // absent.
    for (const char *oculto : {"ID_CLASSE", "ID_PARTE"})
        if (tipos.IndiceCampo(QLatin1String(oculto)) >= 0)
            grdPartes->setColumnHidden(tipos.IndiceCampo(QLatin1String(oculto)), true);
}

// The class box of the kind: the classes under their categories, or the
// miscellaneous petition types.
void TfrmNovoPeticionamentoIntermediario::PreencherClasses()
{
    auto *modelo = static_cast<QStandardItemModel *>(cbClasse->model());
    QSignalBlocker bloqueio(cbClasse);
    modelo->clear();
    if (FPeticionamento->TipoPeticionamento() == TTipoPeticionamento::tppIntermediario) {
        QString categoria;
        for (FClasses->Primeiro(); !FClasses->Fim(); FClasses->Proximo()) {
            const QString atual = FClasses->Valor(QStringLiteral("DS_CATEGORIA")).toString().trimmed();
            // The row count test gives the first class a heading even when its category is blank,
            // which would equal the empty starting value. Two classes of X followed by one of Y
            // give five items: X, its two classes, Y, its class. The comparison is by text, so
            // neighbouring categories with the same description share one heading.
            if (atual != categoria || modelo->rowCount() == 0) {
                categoria = atual;
                auto *grupo = new QStandardItem(categoria);
                // Enabled without selectable keeps the heading in normal colours while it cannot
                // be chosen. It also has no code under PapelCodigo, so ClasseEscolhida would
                // ignore it.
                grupo->setFlags(Qt::ItemIsEnabled);
                QFont fonte = grupo->font();
                fonte.setBold(true);
                grupo->setFont(fonte);
                modelo->appendRow(grupo);
            }
            auto *item = new QStandardItem(QStringLiteral("    ") + FClasses->Valor(QStringLiteral("DS_CLASSE")).toString().trimmed());
            item->setData(FClasses->Valor(QStringLiteral("ID_CLASSE")), frmnovopeticionamento::PapelCodigo);
            modelo->appendRow(item);
        }
    } else {
        for (FTiposDiversos->Primeiro(); !FTiposDiversos->Fim(); FTiposDiversos->Proximo()) {
            auto *item = new QStandardItem(FTiposDiversos->Valor(QStringLiteral("DS_TIPO")).toString().trimmed());
            // The code goes under the same role as for the classes, so ClasseEscolhida and
            // MostrarModelo work alike for both kinds.
            item->setData(FTiposDiversos->Valor(QStringLiteral("ID_TIPO")), frmnovopeticionamento::PapelCodigo);
            modelo->appendRow(item);
        }
    }
    // Refilling always ends with nothing chosen. MostrarModelo then restores the model's class;
    // after DefinirTipo the user has to choose, since SalvarOuEnviar refuses an empty box.
    cbClasse->setCurrentIndex(-1);
}

// Call it after the executions are set, because the title and FDDVisible depend on them, and
// before DefinirTipo or MostrarModelo, because both fill the class box from the lists opened here.
void TfrmNovoPeticionamentoIntermediario::Iniciar()
{
    FOK = false;
    FDDVisible = false;
    FLog->Esvaziar();
    // The suffix is added to the title already there, so an entry point with a title of its own
    // has to set it first. Three executions give "Novo Peticionamento Intermediário - 3 processos
    // selecionados"; a single one without a process number adds nothing.
    if (FExecucoes.size() > 1)
        setWindowTitle(windowTitle() + QStringLiteral(" - %1 processos selecionados").arg(FExecucoes.size()));
    else if (FExecucoes.size() == 1 && !FExecucoes.first().NumeroProcesso.isEmpty())
        setWindowTitle(windowTitle() + QStringLiteral(" - Processo CNJ [%1]").arg(PortalTribunal::CNJFormatado(FExecucoes.first().NumeroProcesso)));
    // Scanned documents belong to one execution, so they are offered neither for several at once
    // nor when a profile is in use or being edited.
    FDDVisible = FExecucoes.size() <= 1 && FPeticionamento->IDPerfil() <= 0 && !FPeticionamento->IsPerfil();
    PreencherListas();
    // Has to follow the assignment of FDDVisible, which it reads.
    PrepararFontes(false);
}

namespace {
namespace frmnovopeticionamento {

// The first execution of the list in the model.
void Primeira(TPeticionamentoIntermediario &modelo, const QList<TLotePeticionamento> &execucoes)
{
    if (execucoes.isEmpty())
        return;
    // The model holds a single execution at a time, so while the user edits the first one stands
    // for the whole list. The batch receives the full list later.
    modelo.setIDExecucao(execucoes.first().Dados.IDExecucao);
    modelo.setIDProcurador(execucoes.first().Dados.IDProcurador);
    modelo.setNumeroProcesso(execucoes.first().NumeroProcesso);
}

// The modal entry points call this before they build a window, so a refused user gets the message
// and neither a window nor a model is created.
bool ConferirAcesso()
{
    if (Acessos().Conferir(TfrmNovoPeticionamentoIntermediario::ChaveAcesso))
        return true;
    Dialogos().Mensagem(frmnovopeticionamento::TituloAcesso, QStringLiteral("Usuário sem acesso para gerenciar peticionamento intermediário!"),
                        IDialogos::TIcone::Aviso);
    return false;
}
} // namespace frmnovopeticionamento
} // namespace

// Returns only after the dialog has closed. That lets the callers keep the window on the stack and
// lets EditarPeticao read FOK afterwards.
void TfrmNovoPeticionamentoIntermediario::ExibirModal()
{
    setWindowModality(Qt::ApplicationModal);
    exec();
}

void TfrmNovoPeticionamentoIntermediario::NovaPeticao(const QList<TLotePeticionamento> &AExecucoes, QWidget *pai)
{
    if (!frmnovopeticionamento::ConferirAcesso())
        return;
    TfrmNovoPeticionamentoIntermediario janela(pai);
    // The list and the model's first execution are set before Iniciar, which builds the title and
    // decides on scanned documents from them.
    janela.FExecucoes = AExecucoes;
    frmnovopeticionamento::Primeira(*janela.FPeticionamento, AExecucoes);
    janela.Iniciar();
    janela.rbDiversas->setChecked(true);
    janela.DefinirTipo(TTipoPeticionamento::tppPeticoesDiversas);
    janela.ExibirModal();
}

bool TfrmNovoPeticionamentoIntermediario::EditarPeticao(int AIDPeticionamento, int AIDExecucao, int AIDProcurador,
                                                        const QString &ANumProcesso, int ARascunho, QWidget *pai)
{
    if (!frmnovopeticionamento::ConferirAcesso())
        return false;
    TfrmNovoPeticionamentoIntermediario janela(pai);
    janela.setWindowTitle(QStringLiteral("Editar Peticionamento Intermediário"));
    // With the send button gone this window can only save; the result is returned through FOK.
    janela.btnPeticionar->hide();
    janela.btnPeticionar->setEnabled(false);
    janela.FExecucoes = {TLotePeticionamento{ANumProcesso, TDadosExecucao(AIDExecucao, AIDProcurador, 0)}};
    frmnovopeticionamento::Primeira(*janela.FPeticionamento, janela.FExecucoes);
    // Only a draft whose origin equals OrigemPeticao::RascunhoIntimacao raises this flag in the
    // model, and it is set before the petition is loaded.
    janela.FPeticionamento->setRascunhoIntimacao(ARascunho == OrigemPeticao::RascunhoIntimacao);
    janela.Iniciar();
    // Loading comes after Iniciar has filled the lists and before MostrarModelo, which looks up
    // the loaded class and request in them.
    janela.FPeticionamento->EditarPeticionamento(AIDPeticionamento);
    janela.MostrarModelo();
    janela.ExibirModal();
    return janela.FOK;
}

void TfrmNovoPeticionamentoIntermediario::RascunhoIntimacao(const QList<TLotePeticionamento> &AExecucoes,
                                                            QStringList &AIntimacoes, QWidget *pai)
{
    if (!frmnovopeticionamento::ConferirAcesso())
        return;
    TfrmNovoPeticionamentoIntermediario janela(pai);
    janela.btnPeticionar->hide();
    janela.btnPeticionar->setEnabled(false);
    janela.FExecucoes = AExecucoes;
    // The caller's list is used both ways. On entry its item i is the id for execution i; after a
    // save one "petition=id" entry is appended per stored petition. With 31 and 32 going in and
    // petitions 900 and 901 stored, it ends as 31, 32, 900=31, 901=32. The pointer stays valid
    // because the modal call ends before the caller's list can go.
    janela.FIntimacoes = &AIntimacoes;
    frmnovopeticionamento::Primeira(*janela.FPeticionamento, AExecucoes);
    janela.FPeticionamento->setRascunhoIntimacao(true);
    janela.Iniciar();
    janela.rbDiversas->setChecked(true);
    janela.DefinirTipo(TTipoPeticionamento::tppPeticoesDiversas);
    janela.ExibirModal();
}

void TfrmNovoPeticionamentoIntermediario::PeticaoAvulsa(int AIDExecucao, int AIDProcurador, const QString &ANrProcesso,
                                                        QWidget *pai)
{
    if (!frmnovopeticionamento::ConferirAcesso())
        return;
    TfrmNovoPeticionamentoIntermediario janela(pai);
    janela.setWindowTitle(QStringLiteral("Adicionar petição avulsa"));
    // This flag sends both add buttons straight to the PDF dialog and makes SalvarOuEnviar demand
    // a date and a protocol number.
    janela.FAvulsa = true;
    janela.btnPeticionar->hide();
    janela.btnPeticionar->setEnabled(false);
    janela.btnSalvarRascunho->setText(QStringLiteral("&Salvar"));
    janela.btnSalvarRascunho->setFixedWidth(75);
    janela.btnPerfis->hide();
    janela.btnAdicionar->setPopupMode(QToolButton::DelayedPopup);
    // A submenu appears in its parent through its menuAction, so that action is what has to be
    // hidden. The submenu itself stays in place, and PrepararFontes still finds it.
    if (QMenu *adicionar = janela.mnuGrade->findChild<QMenu *>(QStringLiteral("mnuAdicionarArquivo")))
        adicionar->menuAction()->setVisible(false);
    if (QMenu *parametros = janela.mnuGrade->findChild<QMenu *>(QStringLiteral("mnuRemoverParametros")))
        parametros->menuAction()->setVisible(false);
    janela.pnlAvulsa->show();
    janela.FExecucoes = {TLotePeticionamento{ANrProcesso, TDadosExecucao(AIDExecucao, AIDProcurador, 0)}};
    frmnovopeticionamento::Primeira(*janela.FPeticionamento, janela.FExecucoes);
    janela.Iniciar();
    janela.rbDiversas->setChecked(true);
    janela.DefinirTipo(TTipoPeticionamento::tppPeticoesDiversas);
    janela.ExibirModal();
}

TfrmNovoPeticionamentoIntermediario *TfrmNovoPeticionamentoIntermediario::Incorporar(QWidget *AOwner, QWidget *AParent,
                                                                                    int AIDPerfil)
{
    // Created on the heap because it outlives this call. AParent owns it; when AOwner is a
    // different widget, its destruction deletes the window too.
    auto *janela = new TfrmNovoPeticionamentoIntermediario(AParent, true);
    if (AOwner && AOwner != AParent)
        connect(AOwner, &QObject::destroyed, janela, &QObject::deleteLater);
    // A QDialog is a top-level window even when it has a parent. Plain widget flags make it a
    // child that the parent's layout can place.
    janela->setWindowFlags(Qt::Widget);
    // Lifts the 620 by 525 minimum set in the constructor, which would otherwise force that size
    // on the host.
    janela->setMinimumSize(0, 0);
    janela->pnlBotoes->hide();
    if (AParent) {
        if (!AParent->layout())
            new QVBoxLayout(AParent);
        AParent->layout()->setContentsMargins(0, 0, 0, 0);
        AParent->layout()->addWidget(janela);
    }
    janela->Iniciar();
    if (AIDPerfil > 0) {
        // The profile is set after Iniciar so that the lists are ready when MostrarModelo looks up
        // its class and request.
        janela->FPeticionamento->setIDPerfil(AIDPerfil);
        // Iniciar worked this out before the profile id was known, so it is settled again here.
        janela->FDDVisible = false;
        janela->MostrarModelo();
    } else {
        janela->rbDiversas->setChecked(true);
        janela->DefinirTipo(TTipoPeticionamento::tppPeticoesDiversas);
    }
    janela->show();
    return janela;
}

void TfrmNovoPeticionamentoIntermediario::closeEvent(QCloseEvent *evento)
{
    for (const QString &arquivo : std::as_const(FTempFiles))
        QFile::remove(arquivo);
    // Emptied so that the destructor does not go through the same paths again.
    FTempFiles.clear();
    QDialog::closeEvent(evento);
}

// ---------------------------------------------------------------- The model shown

void TfrmNovoPeticionamentoIntermediario::MostrarModelo()
{
    const bool diversa = FPeticionamento->TipoPeticionamento() == TTipoPeticionamento::tppPeticoesDiversas;
    const int classe = FPeticionamento->TipoClassePeticao();
    const int pedido = FPeticionamento->PedidoPeticionamento();
    (diversa ? rbDiversas : rbIntermediario)->setChecked(true);
    lblClasse->setText(diversa ? QStringLiteral("Tipo da Petição") : QStringLiteral("Classe da Petição"));
    grpPartes->setVisible(!diversa);
    PreencherClasses();
    AtualizarArquivoPeticao();
    // A class that is not in the list gives -1 and a blank box, although the model keeps its code.
    // SalvarOuEnviar tests the box too, so such a petition is not saved until a class is chosen.
    const int indice = cbClasse->findData(classe, frmnovopeticionamento::PapelCodigo);
    cbClasse->setCurrentIndex(indice);
    // The request box is cleared, then set: clearing changes nothing.
    FMostrando = true;
    cbPedido->setCurrentIndex(-1);
    // A request of 0 leaves the box blank; it does not select the entry for no specific request.
    if (pedido != 0)
        cbPedido->setCurrentIndex(cbPedido->findData(pedido));
    FMostrando = false;
}

void TfrmNovoPeticionamentoIntermediario::DefinirTipo(TTipoPeticionamento tipo)
{
    const bool diversa = tipo == TTipoPeticionamento::tppPeticoesDiversas;
    lblClasse->setText(diversa ? QStringLiteral("Tipo da Petição") : QStringLiteral("Classe da Petição"));
    grpPartes->setVisible(!diversa);
    // The model is told first, because PreencherClasses reads the kind from the model and not from
    // the argument.
    FPeticionamento->setTipoPeticionamento(tipo);
    PreencherClasses();
}

void TfrmNovoPeticionamentoIntermediario::ClasseEscolhida()
{
    // Items without a code, such as the category headings, end here and change nothing.
    const QVariant codigo = cbClasse->currentData(frmnovopeticionamento::PapelCodigo);
    if (!codigo.isValid() || codigo.isNull())
        return;
    // Choosing the class that is already set does not reach the model a second time.
    if (codigo.toInt() != FPeticionamento->TipoClassePeticao())
        FPeticionamento->setTipoClassePeticao(codigo.toInt());
    grdPartes->resizeColumnsToContents();
}

// "<Nenhum pedido específico>" clears the request kind; only clearing the
// box while a loaded petition is shown leaves it alone.
void TfrmNovoPeticionamentoIntermediario::PedidoEscolhido()
{
    if (FMostrando || cbPedido->currentIndex() < 0)
        return;
    const QVariant codigo = cbPedido->currentData();
    const int pedido = codigo.isValid() && !codigo.isNull() ? codigo.toInt() : 0;
    if (pedido != FPeticionamento->PedidoPeticionamento())
        FPeticionamento->setPedidoPeticionamento(pedido);
}

// The petition file's fields are not bound to the model, so this has to run after each change to
// that file. An empty size, as before any file is chosen, shows as 0 KB.
void TfrmNovoPeticionamentoIntermediario::AtualizarArquivoPeticao()
{
    const TArquivoPeticao &arquivo = FPeticionamento->ArquivoPeticao();
    edtArquivoPeticao->setText(arquivo.NomeArquivo());
    lblTamanho->setText(arquivo.Tamanho().isEmpty() ? QStringLiteral("0 KB") : arquivo.Tamanho());
}

void TfrmNovoPeticionamentoIntermediario::EscolherPerfil()
{
    const int perfil = FEscolhas.Perfil(this);
    // Zero or less means that no profile was picked and the window stays as it was. Otherwise
    // kind, class, request and petition file are all redrawn from the model.
    if (perfil <= 0)
        return;
    FPeticionamento->setIDPerfil(perfil);
    MostrarModelo();
}

// ---------------------------------------------------------------- Files

bool TfrmNovoPeticionamentoIntermediario::Avisar(TRetornoArquivo retorno)
{
    // Turns the model's answer into a message and returns true only for success. Size and
    // signature refusals are explained to the user; a cancel gives false in silence, since the
    // user caused it.
    switch (retorno) {
    case TRetornoArquivo::ceSucesso: return true;
    case TRetornoArquivo::ceTamanhoInvalido:
        Dialogos().Mensagem(QStringLiteral("Validar Tamanho"), QStringLiteral("Arquivo excede o tamanho máximo permitido!"),
                            IDialogos::TIcone::Aviso);
        return false;
    case TRetornoArquivo::ceComAssinatura:
        Dialogos().Mensagem(QStringLiteral("Validar Assinatura"), QStringLiteral("Arquivo contém assinatura digital!"),
                            IDialogos::TIcone::Aviso);
        return false;
    case TRetornoArquivo::ceCancelado: return false;
    }
    return false;
}

void TfrmNovoPeticionamentoIntermediario::AdicionarArquivo(const QString &fonte, bool peticao)
{
    TPeticionamentoIntermediario &modelo = *FPeticionamento;
    if (fonte == FontePDF) {
        AdicionarPDFs(peticao);
        return;
    }
    if (fonte == FonteDigitalizado) {
        AdicionarDigitalizados();
        return;
    }
    if (fonte == FonteCertidao) {
        Avisar(modelo.AdicionarLayoutCertidao());
        return;
    }
    if (fonte == FonteEditor) {
        // An existing petition text is reopened for editing. For a further file, or when the
        // petition is of another kind, the text starts empty, and the empty text is what asks the
        // editor for a new document.
        QByteArray texto = peticao && modelo.ArquivoPeticao().TipoArquivo == TipoArquivoPeticao::Modelo
                               ? modelo.ArquivoPeticao().Arquivo()
                               : QByteArray();
        if (!FEscolhas.EditorTexto(texto, &modelo.DadosModelo(), texto.isEmpty()))
            return;
        QString nome;
        // Only a further file needs a name. Cancelling this prompt drops the text just written.
        if (!peticao && !Dialogos().EntrarTexto(QStringLiteral("Nome de Modelo"), QStringLiteral("Defina o nome do arquivo"), nome))
            return;
        const TRetornoArquivo retorno = modelo.AdicionarEditorTexto(texto, peticao, nome);
        Avisar(retorno);
        // The text is kept even when it exceeds the limits.
        if (peticao && retorno != TRetornoArquivo::ceCancelado)
            AtualizarArquivoPeticao();
        return;
    }
    // The code goes to the layout picker as its xTipoRel, so each source asks for its own kind of
    // layout; the petition layout is the remaining case.
    const int tipo = fonte == FonteLayoutCDA ? 1001 : fonte == FonteLayoutPenhora ? 18 : 1000;
    int layout = 0;
    QString descricao;
    if (!FEscolhas.Layout(this, tipo, layout, descricao))
        return;
    // Starts as cancelled, so when a name prompt below is refused Avisar gets a cancel, shows
    // nothing and the petition box is not refreshed.
    TRetornoArquivo retorno = TRetornoArquivo::ceCancelado;
    if (fonte == FonteLayoutCDA) {
        // This text is offered in the prompt and can be changed before the files are added.
        QString prefixo = QStringLiteral("CDA");
        if (Dialogos().EntrarTexto(QStringLiteral("Prefixo de Arquivo"), QStringLiteral("Defina o prefixo do arquivo"), prefixo))
            retorno = modelo.AdicionarLayoutCDA(layout, prefixo);
    } else if (fonte == FonteLayoutPenhora) {
        retorno = modelo.AdicionarLayoutPenhora(descricao, layout, 0, 0);
    } else if (peticao) {
        // The petition takes the layout's description as its name without asking; a further file
        // offers the same description as a name that can be edited.
        retorno = modelo.AdicionarLayoutPeticao(descricao, layout, 0, 0, true);
    } else {
        QString nome = descricao;
        if (Dialogos().EntrarTexto(QStringLiteral("Nome de Arquivo"), QStringLiteral("Defina o nome do arquivo"), nome))
            retorno = modelo.AdicionarLayoutPeticao(nome, layout, 0, 0, false);
    }
    if (Avisar(retorno) && peticao)
        AtualizarArquivoPeticao();
}

void TfrmNovoPeticionamentoIntermediario::AdicionarPDFs(bool peticao)
{
    // The petition is a single file, so several can be picked only for the further files.
    const QStringList arquivos = FEscolhas.ArquivosPDF(this, !peticao);
    if (peticao) {
        if (!arquivos.isEmpty() && Avisar(FPeticionamento->AdicionarArquivoAvulso(arquivos.first(), true)))
            AtualizarArquivoPeticao();
        return;
    }
    // Refused files are collected and named in one message after the loop. If one of three chosen
    // files is too large, the other two are added and a single warning names the third.
    QStringList recusados;
    for (const QString &arquivo : arquivos) {
        // A path that does not exist is skipped without being reported.
        if (!QFileInfo::exists(arquivo))
            continue;
        if (FPeticionamento->AdicionarArquivoAvulso(arquivo, false) != TRetornoArquivo::ceSucesso)
            recusados << QFileInfo(arquivo).fileName();
    }
    if (!recusados.isEmpty())
        Dialogos().Mensagem(QStringLiteral("Validar Tamanho e Assinatura"),
                            QStringLiteral("Arquivo(s) não adicionado(s) por exceder(em) o tamanho máximo ou conter "
                                           "assinatura digital:\n")
                                + recusados.join(QLatin1Char('\n')),
                            IDialogos::TIcone::Aviso);
}

void TfrmNovoPeticionamentoIntermediario::AdicionarDigitalizados()
{
    // Repeats the condition that hides the menu entry, so the query does not run when scanned
    // documents are not offered.
    if (!FDDVisible)
        return;
    const int execucao = FPeticionamento->IDExecucao();
    // The statement names the execution twice under two parameters, and both get the same id.
    const QList<QPair<QString, QByteArray>> escolhidos =
        FEscolhas.SelecionarPDF(this, frmnovopeticionamento::SQLDigitalizados,
                                {{QStringLiteral("EXECUCAO"), execucao}, {QStringLiteral("EXECUCAO_DOC"), execucao}});
    for (const auto &[id, pdf] : escolhidos) {
        // The picker returns only the id and the PDF bytes, so the description that becomes the
        // file name is read here by id.
        const QString descricao = ValorUnicoSQL(AliasPadrao,
                                                QStringLiteral("SELECT DS_DOCUMENTO FROM UVE_DOCUMENTO_DIGITALIZADO "
                                                               "WHERE ID_DOCUMENTO = :ID"),
                                                {{QStringLiteral("ID"), id.toLongLong()}})
                                      .toString()
                                      .trimmed();
        // Documents refused for size or signature are skipped.
        FPeticionamento->AdicionarArquivoAvulso(pdf, descricao + QStringLiteral(".pdf"), false, 0);
    }
}

// IndiceOrigem maps each grid row to its row in the dataset, which is what IrPara needs when the
// two differ. The set drops repeats and the sort gives dataset order, so rows picked as 4 and then
// 1 come back as 1, 4.
QList<int> TfrmNovoPeticionamentoIntermediario::LinhasSelecionadas() const
{
    QSet<int> linhas;
    for (const QModelIndex &indice : grdArquivos->selectionModel()->selectedRows()) {
        const QModelIndex origem = grdArquivos->IndiceOrigem(indice);
        if (origem.isValid())
            linhas.insert(origem.row());
    }
    QList<int> lista(linhas.begin(), linhas.end());
    std::sort(lista.begin(), lista.end());
    return lista;
}

void TfrmNovoPeticionamentoIntermediario::RemoverSelecionados()
{
    TConjuntoDados &arquivos = FPeticionamento->cdsArquivos();
    // The ids are gathered before anything is removed, because each removal shifts the rows below
    // it. With rows 1 and 2 selected, removing row 1 first would turn row 2 into row 1, and the
    // second step would hit the wrong file.
    QList<int> ids;
    for (int linha : LinhasSelecionadas()) {
        arquivos.IrPara(linha);
        ids << arquivos.Valor(QStringLiteral("ID")).toInt();
    }
    for (int id : ids)
        FPeticionamento->RemoverArquivoAcessorio(id);
}

void TfrmNovoPeticionamentoIntermediario::RemoverTodos()
{
    FPeticionamento->cdsArquivos().Esvaziar();
}

void TfrmNovoPeticionamentoIntermediario::RemoverParametrosPeticao()
{
    const TArquivoPeticao &arquivo = FPeticionamento->ArquivoPeticao();
    // Only a layout goes on to the question; for other kinds, or with no file shown, the button
    // does nothing.
    if (arquivo.TipoArquivo != TipoArquivoPeticao::Layout || edtArquivoPeticao->text().isEmpty())
        return;
    if (Dialogos().Pergunta(QStringLiteral("Remover Parâmetros"), QStringLiteral("Deseja realmente remover os parâmetros da petição?")))
        FPeticionamento->RemoverParamsArquivos(arquivo.NomeArquivo());
}

void TfrmNovoPeticionamentoIntermediario::RemoverParametrosArquivos(bool todos)
{
    const QList<int> linhas = LinhasSelecionadas();
    if (!todos && linhas.size() != 1)
        return;
    TConjuntoDados &arquivos = FPeticionamento->cdsArquivos();
    QStringList nomes;
    for (int linha : linhas) {
        arquivos.IrPara(linha);
        nomes << arquivos.Valor(QStringLiteral("NOME_ARQUIVO")).toString();
    }
    for (const QString &nome : nomes)
        FPeticionamento->RemoverParamsArquivos(nome);
}

// The file in this run's private folder, opened by the desktop when its
// type is one the desktop may open.
void TfrmNovoPeticionamentoIntermediario::AbrirExterno()
{
    const QList<int> linhas = LinhasSelecionadas();
    if (linhas.size() != 1)
        return;
    TConjuntoDados &arquivos = FPeticionamento->cdsArquivos();
    arquivos.IrPara(linhas.first());
    const int tipo = arquivos.Valor(QStringLiteral("TIPO_ARQUIVO")).toInt();
    // Rows of these two kinds are not opened, here or in VisualizarArquivo.
    if (tipo == TipoArquivoPeticao::CDA || tipo == TipoArquivoPeticao::Certidao)
        return;
    const QFileInfo nome(arquivos.Valor(QStringLiteral("NOME_ARQUIVO")).toString());
    TDocumentoDigitalizado documento;
    // The name is split at its last dot and the extension put in lower case: "Peticao.Final.PDF"
    // becomes "Peticao.Final" and ".pdf".
    documento.Descricao = nome.completeBaseName();
    documento.Extensao = QLatin1Char('.') + nome.suffix().toLower();
    const QString caminho = GravarDocumentoTemporario(documento, arquivos.Valor(QStringLiteral("ARQUIVO")).toByteArray());
    // Noted before the file is opened, so it is still deleted with the window if opening fails.
    FTempFiles << caminho;
    AbrirArquivoNoDesktop(caminho);
}

void TfrmNovoPeticionamentoIntermediario::VisualizarPeticao()
{
    const TArquivoPeticao &arquivo = FPeticionamento->ArquivoPeticao();
    if (arquivo.NomeArquivo().isEmpty())
        return;
    if (arquivo.isPDF()) {
        TfrmVisualizarPDF::Visualizar(arquivo.Arquivo());
        return;
    }
    // The editor works on a copy of the bytes. Only when it is accepted does the text go back to
    // the model as the petition; a cancel leaves the petition alone.
    QByteArray texto = arquivo.Arquivo();
    if (FEscolhas.EditorTexto(texto, &FPeticionamento->DadosModelo(), false)) {
        Avisar(FPeticionamento->AdicionarEditorTexto(texto, true));
        AtualizarArquivoPeticao();
    }
}

void TfrmNovoPeticionamentoIntermediario::VisualizarArquivo()
{
    const QList<int> linhas = LinhasSelecionadas();
    TConjuntoDados &arquivos = FPeticionamento->cdsArquivos();
    // One selected row becomes the current record. With none or several selected, the dataset's
    // current record is the one that opens.
    if (linhas.size() == 1)
        arquivos.IrPara(linhas.first());
    if (arquivos.Quantidade() == 0)
        return;
    const int tipo = arquivos.Valor(QStringLiteral("TIPO_ARQUIVO")).toInt();
    if (tipo == TipoArquivoPeticao::CDA || tipo == TipoArquivoPeticao::Certidao)
        return;
    QByteArray conteudo = arquivos.Valor(QStringLiteral("ARQUIVO")).toByteArray();
    // The file name's extension, in either letter case, decides between viewer and editor. A file
    // without the extension and without content also goes to the viewer.
    const bool pdf = arquivos.Valor(QStringLiteral("NOME_ARQUIVO")).toString().endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
    if (!pdf && !conteudo.isEmpty()) {
        // A rich text is edited in place and kept when it still fits the limits.
        if (FEscolhas.EditorTexto(conteudo, &FPeticionamento->DadosModelo(), false))
            Avisar(FPeticionamento->AlterarArquivoAcessorio(conteudo));
        return;
    }
    try {
        TfrmVisualizarPDF::Visualizar(conteudo);
    } catch (const EKoltErro &) {
        if (Dialogos().Pergunta(QStringLiteral("Abrir Arquivo"),
                                QStringLiteral("Ocorreu um problema ao tentar abrir o arquivo. Deseja abrir externamente?")))
            AbrirExterno();
    }
}

// ---------------------------------------------------------------- Saving and sending

void TfrmNovoPeticionamentoIntermediario::SalvarOuEnviar(bool salvar)
{
    if (!ConfirmarDatasDigitadas(this))
        return;
    const QDate data = DataDoCampo(dteDataPeticao);
    // A protocol number made only of spaces counts as empty. The date and protocol are required
    // for a separate petition alone.
    if (FAvulsa && (edtProtocolo->text().trimmed().isEmpty() || !data.isValid())) {
        Dialogos().Mensagem(frmnovopeticionamento::TituloValidar, QStringLiteral("A data da petição e o número de protocolo devem ser preenchidos!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    // Box and model are both tested because they can differ: changing the kind empties the box
    // whatever class the model holds, and a loaded class missing from the list leaves the box
    // blank.
    if (cbClasse->currentIndex() < 0 || FPeticionamento->TipoClassePeticao() == 0) {
        Dialogos().Mensagem(frmnovopeticionamento::TituloValidar, QStringLiteral("Selecione o tipo ou classe da petição!"), IDialogos::TIcone::Aviso);
        return;
    }
    // Asked once, before the batch starts, so the one answer serves all the executions.
    if (FPeticionamento->PrecisaFormula())
        FPeticionamento->DefinirFormula(FEscolhas.Formula(this));

    // Refusals of an earlier attempt must go, because the row count below decides whether this one
    // succeeded.
    FLog->Esvaziar();
    // The ids are written into a copy, so FExecucoes stays as it was given and a new attempt after
    // a failure starts from the same list.
    QList<TLotePeticionamento> execucoes = FExecucoes;
    // Ids are matched by position. QStringList::value gives an empty string past the end, so with
    // ids 31 and 32 and three executions the third gets 0.
    if (FIntimacoes)
        for (int i = 0; i < execucoes.size(); ++i)
            execucoes[i].Dados.IDIntimacao = FIntimacoes->value(i).toInt();
    TOpcoesLotePeticionamento opcoes;
    opcoes.Avulsa = FAvulsa;
    opcoes.DataPeticao = QDateTime(data, QTime(0, 0));
    opcoes.Protocolo = edtProtocolo->text().trimmed();
    // True when the model already has a stored petition, as when one is being edited.
    opcoes.ManterPeticao = FPeticionamento->IDPeticionamento() > 0;
    QString ultimo;
    QStringList gravadas;
    // The batch reports each stored petition here, with its position in execucoes. The lambda
    // refers to local variables, so opcoes must not be kept beyond this method.
    opcoes.Gravado = [&](int indice, int peticao, const QString &texto) {
        ultimo = texto;
        if (FIntimacoes)
            gravadas << QStringLiteral("%1=%2").arg(peticao).arg(execucoes.at(indice).Dados.IDIntimacao);
    };
    TExecucaoLote lote(AliasPadrao, nullptr);
    // The flag is turned round on the way: the dialog speaks of saving, the batch of sending.
    ExecutarLotePeticionamento(*FPeticionamento, execucoes, !salvar, lote, opcoes);
    // New entries go to the end, so the original ids keep their positions and a second attempt
    // still matches them to the right executions.
    if (FIntimacoes)
        *FIntimacoes << gravadas;
    for (const TRecusaLote &recusa : lote.Recusas()) {
        FLog->Adicionar();
        FLog->DefinirValor(QStringLiteral("ID"), FLog->Quantidade());
        FLog->DefinirValor(QStringLiteral("CNJ"), PortalTribunal::CNJFormatado(recusa.Item));
        // The log row holds at most 250 characters, while ultimo below keeps the whole reason for
        // the message shown for a single execution.
        FLog->DefinirValor(QStringLiteral("LOG"), recusa.Motivo.left(250));
        FLog->Gravar();
        ultimo = recusa.Motivo;
    }
    // Shown whether or not there were refusals, and before the window can close.
    const QStringList avisos = FPeticionamento->Avisos();
    if (!avisos.isEmpty())
        Dialogos().Mensagem(TPeticionamentoIntermediario::TituloSemFormula, avisos.join(QLatin1Char('\n')),
                            IDialogos::TIcone::Aviso);
    // One refusal is enough to make the attempt fail. The window then stays open for another try,
    // even if other executions in the batch were stored.
    FOK = FLog->Quantidade() == 0;
    if (FOK) {
        // Here ultimo holds the text reported for the last stored petition, since without refusals
        // nothing has overwritten it.
        if (FAvulsa)
            Dialogos().Mensagem(QStringLiteral("Intermediária Avulsa"), ultimo, IDialogos::TIcone::Informacao);
        accept();
        return;
    }
    // A single execution gets its reason as a plain message. With several, the log opens as a
    // grid: if two of five were refused, it lists those two with their process numbers.
    if (execucoes.size() == 1) {
        Dialogos().Mensagem(QStringLiteral("Validar Intermediária"), ultimo, IDialogos::TIcone::Aviso);
        return;
    }
    const QString titulo = QStringLiteral("Erros na geração de peticionamento intermediário");
    Dialogos().FormAlertaGrid(*FLog, titulo, titulo, QStringLiteral("ID"), {}, titulo, 50);
}

#include "moc_frmNovoPeticionamentoIntermediario.cpp"
