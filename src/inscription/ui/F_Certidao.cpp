/*
 * Runs the window in which a clerk looks up the debts of an inscription and issues a debt
 * certificate from the result, and which also maintains the certificate layouts. Typing an
 * inscription and choosing its kind leads to DefinirInscricao, which loads the list;
 * ProcessarClick then searches through FPesquisa and copies the result into in-memory datasets
 * that feed both the grids and the reports. FPesquisado tells whether those datasets belong to the
 * inscription now set, and printing the current certificate depends on it. The layouts tab follows
 * the edit cycle of the base class through its hooks. ImprimirCertidao drives the same steps on a
 * window that is not shown.
 */
#include "F_Certidao.h"

#include "AcaoJanela.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "EmissaoCertidao.h"
#include "Excecoes.h"
#include "F_EditParam.h"
#include "F_Impressao_Carne_Escolha.h"
#include "F_Imprime_Rel_Gerado.h"
#include "F_Valida_Codigo_Controle.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "ResumoGrade.h"
#include "ServicosDicionario.h"
#include "SincronizaGrade.h"
#include "TrocaLayouts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString fcert_Titulo = QStringLiteral("Certidão de Débito");
// The access key that sets FGerencia in the constructor; ImprimirModelo also passes it along with
// the layout.
const QString fcert_ChaveGerencia = QStringLiteral("KOLT_GERE_CERTI");
const QString fcert_FiltroRel = QStringLiteral("Relatórios (*.rel);;Todos os Arquivos (*)");
const QColor fcert_Prata(192, 192, 192);

// The parent owns the button, as usual in Qt, so the members that point to these widgets are not
// deleted by hand.
QPushButton *fcert_Botao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(nome);
    return botao;
}

QCheckBox *fcert_Marca(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *marca = new QCheckBox(texto, pai);
    marca->setObjectName(nome);
    return marca;
}

// Read-only with whole-row selection: a click on a cell picks the record, and changes to the data
// go through the window's fields, not through the grid.
TGradeKolt *fcert_Grade(QWidget *pai, const QString &nome)
{
    auto *grade = new TGradeKolt(pai);
    grade->setObjectName(nome);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

// The description is shown and the id travels as item data, which is what fcert_Selecionar
// searches and GravarRegistro reads. Clearing the combo loses its selection, so a caller has to
// select again after filling.
void fcert_PreencherTipos(QComboBox *combo, bool numeracao)
{
    combo->clear();
    for (const TTipoDocumentoCertidao &tipo : TiposDocumentoCertidao(numeracao))
        combo->addItem(tipo.Descricao, tipo.Id);
}

// A value that is not in the combo falls back to the first entry, because findData answers -1 then
// and index -1 would leave the combo blank.
void fcert_Selecionar(QComboBox *combo, int valor)
{
    const int indice = combo->findData(valor);
    combo->setCurrentIndex(indice < 0 ? 0 : indice);
}

} // namespace

// Builds the window in an order the helpers rely on. The in-memory datasets get their fields
// first, since CriarAbaCertidao looks up columns by field name. CriarSuperior comes before the
// tabs because it creates pnlProcesso, which CriarAbaCertidao places in its layout. The signals
// that react to tab and row changes are connected when the widgets they touch exist.
TF_Certidao::TF_Certidao(const TParametrosCertidao &parametros, QWidget *pai)
    : TfrmCicloCadastro(fcert_Titulo, pai)
    , FParametros(parametros)
    , FPesquisa(std::make_unique<TPesquisaCertidao>(parametros))
    , FInscricoes(std::make_unique<TConjuntoDados>(QStringLiteral("qryInscricoes")))
    , FDebitos(std::make_unique<TConjuntoDados>(QStringLiteral("TB_Debitos")))
    , FBase(std::make_unique<TConjuntoDados>(QStringLiteral("TB_Base")))
    , FCertidao(std::make_unique<TConjuntoDados>(QStringLiteral("qryCertidao")))
    , FProcesso(std::make_unique<TConjuntoDados>(QStringLiteral("TB_Processo")))
    , FLacunas(std::make_unique<TConjuntoDados>(QStringLiteral("TB_Lacunas")))
    , FEmitidas(std::make_unique<TConjuntoDados>(QStringLiteral("qryEmitidas")))
    , FModelos(std::make_unique<TConjuntoDados>(QStringLiteral("qryModelos")))
{
    setObjectName(QStringLiteral("F_Certidao"));
    setWindowTitle(fcert_Titulo);
    // Read once for the life of the window. It must be known before CriarAbaModelos, because
    // LigarCicloModelos hands it to the edit cycle.
    FGerencia = ConfAcessos1().ConferirChave(fcert_ChaveGerencia);
    CamposDebitosCertidao(*FDebitos);
    CamposBaseCertidao(*FBase);
    // The gaps use the same fields as the debts, so CopiarDebitosCertidao can fill either dataset
    // and the same columns can be hidden in both grids.
    CamposDebitosCertidao(*FLacunas);
    for (const auto &[nome, tipo] : {std::pair{QStringLiteral("PROCESSO"), QMetaType::QString},
                                     std::pair{QStringLiteral("NUMERO_PROCESSO"), QMetaType::QString},
                                     std::pair{QStringLiteral("ANO_PROCESSO"), QMetaType::QString}})
        FProcesso->AdicionarCampo(NovoCampo(nome, tipo, QString()));
    FProcesso->CriarDados();
    // One field is enough to give this dataset a structure, which it needs because
    // ConjuntosImpressao hands it to the report with the others.
    FCertidao->AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QString()));
    FCertidao->CriarDados();

    CriarSuperior();
    pgCertidao = new QTabWidget(this);
    pgCertidao->setObjectName(QStringLiteral("pgCertidao"));
    tsSistema = new QWidget(pgCertidao);
    grdInscricoes = fcert_Grade(tsSistema, QStringLiteral("grdInscricoes"));
    auto *sistema = new QVBoxLayout(tsSistema);
    sistema->addWidget(grdInscricoes);
    pgCertidao->addTab(tsSistema, QStringLiteral("Sistema"));
    tsCertidao = CriarAbaCertidao();
    pgCertidao->addTab(tsCertidao, QStringLiteral("&Certidão"));
    tsEmitidas = new QWidget(pgCertidao);
    grdEmitidas = fcert_Grade(tsEmitidas, QStringLiteral("grdEmitidas"));
    auto *emitidas = new QVBoxLayout(tsEmitidas);
    emitidas->addWidget(grdEmitidas);
    pgCertidao->addTab(tsEmitidas, QStringLiteral("Certidões &Emitidas"));
    tsModelos = CriarAbaModelos();
    pgCertidao->addTab(tsModelos, QStringLiteral("&Modelos"));
    CriarBotoes();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlSuperior);
    layout->addWidget(pgCertidao, 1);
    layout->addWidget(pnlBotoes);
    resize(1000, 640);

    // Connected after the tabs are in place: inserting the first tab already changes the current
    // one, and AbaMudou leads to AjustarBotoes, which uses the buttons made by CriarBotoes.
    connect(pgCertidao, &QTabWidget::currentChanged, this, &TF_Certidao::AbaMudou);
    connect(FInscricoes.get(), &TConjuntoDados::RegistroMudou, this, &TF_Certidao::ListaMudou);
    // The module's layouts, the kinds and the initial boxes.
    ExecutarAcao(this, [this] { CarregarModelos(0); }, fcert_Titulo);
    // With no inscription typed yet this leaves the certificate and issued tabs disabled from the
    // start.
    AjustarAbas();
    AjustarBotoes();
}

// The datasets are members and are destroyed before the QObject base deletes the child grids. The
// grids therefore let go of their models first, so that no view is left pointing at a dataset that
// is gone.
TF_Certidao::~TF_Certidao()
{
    for (TGradeKolt *grade : {grdInscricoes, grdResultado, grdLacunas, grdEmitidas, grdModelos})
        grade->setModel(nullptr);
}

// Does what may fail before a window exists: the version check, skipped once
// PesquisarDebitosExecutado answers true, and the reading of the parameters. The caller gets
// either a built window or an EAbortado whose message has already been shown.
TF_Certidao *TF_Certidao::Criar(QWidget *dono)
{
    TParametrosCertidao parametros;
    try {
        if (!PesquisarDebitosExecutado())
            ExigirVersaoUVECertidao();
        parametros = TParametrosCertidao::Ler();
    } catch (const ERecusa &recusa) {
        // The window is not built: told here (a refusal as a warning), the
        // opener then stays quiet.
        Dialogos().Mensagem(recusa.Titulo(), recusa.Mensagem(), IDialogos::TIcone::Aviso);
        throw EAbortado(recusa.Mensagem());
    } catch (const EKoltErro &erro) {
        // As above: told under the window's caption, the opener quiet.
        Dialogos().Mensagem(fcert_Titulo, erro.Mensagem(), IDialogos::TIcone::Erro);
        throw EAbortado(erro.Mensagem());
    }
    return new TF_Certidao(parametros, dono);
}

// ---- Building

void TF_Certidao::CriarSuperior()
{
    // Builds the upper panel and also pnlProcesso, which starts as a child of the window and moves
    // to the certificate tab when CriarAbaCertidao adds it to that layout.
    pnlSuperior = new QWidget(this);
    pnlSuperior->setObjectName(QStringLiteral("pnlSuperior"));
    cbSistema = new QComboBox(pnlSuperior);
    cbSistema->setObjectName(QStringLiteral("cbSistema"));
    // The enum value is stored as item data. Sistema() casts it back and ImprimirCertidao finds
    // the entry through it, so the order of the entries matters just for index 0, which FormShow
    // selects as no kind.
    for (TSistemaCertidao s : {TSistemaCertidao::Nenhum, TSistemaCertidao::Imobiliario, TSistemaCertidao::Mobiliario,
                               TSistemaCertidao::Pessoas})
        cbSistema->addItem(NomeSistemaCertidao(s), int(s));
    // Stays disabled until InscricaoDigitada sees some text, so the clerk types the inscription
    // first and chooses the kind after it.
    cbSistema->setEnabled(false);
    edInscricao = new QLineEdit(pnlSuperior);
    edInscricao->setObjectName(QStringLiteral("edInscricao"));
    edInscricao->setMaxLength(20);
    edInscricao->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]{0,20}")), edInscricao));
    btnProcessar = fcert_Botao(pnlSuperior, QStringLiteral("btnProcessar"), QStringLiteral("&Processar"));
    // DefinirInscricao enables it once there is a kind to search in; SistemaMudou disables it
    // again when the kind goes back to none.
    btnProcessar->setEnabled(false);

    auto *consultar = new QGroupBox(QStringLiteral("Consultar dívida em:"), pnlSuperior);
    // Checked and locked: it informs the clerk, while Opcoes carries no such choice to the search.
    ckDividaAtiva = fcert_Marca(consultar, QStringLiteral("ckDividaAtiva"), QStringLiteral("Dívida Ativa"));
    ckDividaAtiva->setChecked(true);
    ckDividaAtiva->setEnabled(false);
    ckImobiliario = fcert_Marca(consultar, QStringLiteral("ckImobiliario"), QStringLiteral("Imobiliário"));
    ckMobiliario = fcert_Marca(consultar, QStringLiteral("ckMobiliario"), QStringLiteral("Mobiliário"));
    ckContribuicao = fcert_Marca(consultar, QStringLiteral("ckContribuicao"), QStringLiteral("Contribuição e Melhorias"));
    ckPrecoPublico = fcert_Marca(consultar, QStringLiteral("ckPrecoPublico"), QStringLiteral("Preço Público"));
    // Starting values from the parameters. SistemaMudou and DefinirInscricao set these boxes again
    // for the chosen kind.
    ckImobiliario->setChecked(FParametros.DbtoImob);
    ckMobiliario->setChecked(FParametros.DbtoMobi);
    ckContribuicao->setChecked(FParametros.DebtoBlq);
    ckPrecoPublico->setChecked(FParametros.DebtoZoc);
    auto *marcas = new QGridLayout(consultar);
    marcas->addWidget(ckDividaAtiva, 0, 0);
    marcas->addWidget(ckImobiliario, 0, 1);
    marcas->addWidget(ckMobiliario, 0, 2);
    marcas->addWidget(ckContribuicao, 1, 1);
    marcas->addWidget(ckPrecoPublico, 1, 2);

    gbNatureza = new QGroupBox(QStringLiteral("Natureza da dívida"), pnlSuperior);
    gbNatureza->setObjectName(QStringLiteral("gbNatureza"));
    ckTributaria = fcert_Marca(gbNatureza, QStringLiteral("ckTributaria"), QStringLiteral("Tributária"));
    ckNaoTributaria = fcert_Marca(gbNatureza, QStringLiteral("ckNaoTributaria"), QStringLiteral("Não Tributária"));
    ckTributaria->setChecked(true);
    ckNaoTributaria->setChecked(true);
    // Without NadiCert the group is locked with both natures checked, so Natureza() answers 2.
    gbNatureza->setEnabled(FParametros.NadiCert);
    auto *natureza = new QVBoxLayout(gbNatureza);
    natureza->addWidget(ckTributaria);
    natureza->addWidget(ckNaoTributaria);

    ckCarregarTodas = fcert_Marca(pnlSuperior, QStringLiteral("ckCarregarTodas"), QStringLiteral("Carregar todas as Inscrições"));
    ckCarregarTodas->setEnabled(false);
    ckValidarInativas = fcert_Marca(pnlSuperior, QStringLiteral("ckValidarInativas"), QStringLiteral("Validar inscrições inativas"));
    ckValidarInativas->setEnabled(false);

    // The process goes with the certificate, on its tab.
    pnlProcesso = new QWidget(this);
    pnlProcesso->setObjectName(QStringLiteral("pnlProcesso"));
    edNumeroProcesso = new QLineEdit(pnlProcesso);
    edNumeroProcesso->setObjectName(QStringLiteral("edNumeroProcesso"));
    edNumeroProcesso->setMaxLength(10);
    edNumeroProcesso->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), edNumeroProcesso));
    edAnoProcesso = new QLineEdit(pnlProcesso);
    edAnoProcesso->setObjectName(QStringLiteral("edAnoProcesso"));
    edAnoProcesso->setMaxLength(4);
    edAnoProcesso->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), edAnoProcesso));
    // The server's date is used, not the workstation's, so a wrong local clock does not change the
    // proposed year.
    edAnoProcesso->setText(QString::number(ServerNow().date().year()));
    auto *processo = new QHBoxLayout(pnlProcesso);
    processo->setContentsMargins(0, 0, 0, 0);
    processo->addWidget(new QLabel(QStringLiteral("Número do Processo"), pnlProcesso));
    processo->addWidget(edNumeroProcesso);
    processo->addWidget(new QLabel(QStringLiteral("Ano do Processo"), pnlProcesso));
    processo->addWidget(edAnoProcesso);
    processo->addStretch(1);
    // With ProcCert 1 the process is not asked for. The fields still exist, and
    // ImprimirCertidaoAtual still reads and validates them under the same parameter.
    pnlProcesso->setVisible(FParametros.ProcCert != 1);

    gbFiltro = new QGroupBox(QStringLiteral("Filtro Complementar"), pnlSuperior);
    gbFiltro->setObjectName(QStringLiteral("gbFiltro"));
    rbImovelCompleto = new QRadioButton(QStringLiteral("Imóvel por Completo"), gbFiltro);
    rbDevedorEspecifico = new QRadioButton(QStringLiteral("Devedor Especifico"), gbFiltro);
    rbImovelCompleto->setChecked(true);
    cbDevedor = new QComboBox(gbFiltro);
    cbDevedor->setObjectName(QStringLiteral("cbDevedor"));
    cbDevedor->setEnabled(false);
    auto *filtro = new QVBoxLayout(gbFiltro);
    filtro->addWidget(rbImovelCompleto);
    filtro->addWidget(rbDevedorEspecifico);
    filtro->addWidget(cbDevedor);
    // Shown by SistemaMudou for properties, the one kind for which CarregarDevedores fills the
    // debtors.
    gbFiltro->setVisible(false);

    auto *inscricao = new QFormLayout;
    inscricao->addRow(QStringLiteral("Sistema"), cbSistema);
    inscricao->addRow(QStringLiteral("Inscrição"), edInscricao);
    auto *coluna = new QVBoxLayout;
    coluna->addLayout(inscricao);
    coluna->addWidget(ckCarregarTodas);
    coluna->addWidget(ckValidarInativas);
    coluna->addWidget(btnProcessar);
    auto *superior = new QHBoxLayout(pnlSuperior);
    superior->setContentsMargins(0, 0, 0, 0);
    superior->addLayout(coluna);
    superior->addWidget(consultar);
    superior->addWidget(gbNatureza);
    superior->addWidget(gbFiltro);
    superior->addStretch(1);

    // activated fires for a choice made by the user, not for setCurrentIndex. Code that sets the
    // kind itself, as ImprimirCertidao does, has to call SistemaMudou on its own.
    connect(cbSistema, &QComboBox::activated, this, [this] { ExecutarAcao(this, [this] { SistemaMudou(); }, fcert_Titulo); });
    // textEdited reacts to typing alone, so the setText in ListaMudou does not come back through
    // here.
    connect(edInscricao, &QLineEdit::textEdited, this, [this] { InscricaoDigitada(); });
    connect(edInscricao, &QLineEdit::editingFinished, this,
            [this] { ExecutarAcao(this, [this] { SairInscricao(); }, fcert_Titulo); });
    connect(ckCarregarTodas, &QCheckBox::clicked, this,
            [this] { ExecutarAcao(this, [this] { CarregarTodasClick(); }, fcert_Titulo); });
    connect(btnProcessar, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { ProcessarClick(); }, fcert_Titulo, IDialogos::TIcone::Aviso);
    });
    // Inactive inscriptions matter just to a business search, so this box follows the business
    // source while that kind is chosen.
    connect(ckMobiliario, &QCheckBox::toggled, this, [this](bool marcado) {
        if (Sistema() == TSistemaCertidao::Mobiliario)
            ckValidarInativas->setEnabled(marcado);
    });
    // Unchecking both natures checks both again.
    for (QCheckBox *marca : {ckTributaria, ckNaoTributaria})
        connect(marca, &QCheckBox::toggled, this, [this] {
            // Checking the first box fires this slot again, but the nested call finds one box
            // checked and does nothing, so there is no endless loop.
            if (!ckTributaria->isChecked() && !ckNaoTributaria->isChecked()) {
                ckTributaria->setChecked(true);
                ckNaoTributaria->setChecked(true);
            }
        });
    connect(rbDevedorEspecifico, &QRadioButton::toggled, cbDevedor, &QWidget::setEnabled);
}

// Needs pnlProcesso from CriarSuperior and the fields that the constructor gave FDebitos and
// FLacunas. Both grids are bound here, so the column lookups at the end have a model to work on.
QWidget *TF_Certidao::CriarAbaCertidao()
{
    auto *aba = new QWidget(pgCertidao);
    lblTipoCertidao = new QLabel(aba);
    lblTipoCertidao->setObjectName(QStringLiteral("lblTipoCertidao"));
    QFont fonte = lblTipoCertidao->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 3);
    lblTipoCertidao->setFont(fonte);
    lblRegimes = new QLabel(aba);
    lblRegimes->setObjectName(QStringLiteral("lblRegimes"));
    grdResultado = fcert_Grade(aba, QStringLiteral("grdResultado"));
    grdResultado->setModel(FDebitos.get());
    ckEscrituracao = fcert_Marca(aba, QStringLiteral("ckEscrituracao"),
                                 QStringLiteral("Considerar falta de escrituração ou competência em aberto como débito "
                                                "para emissão de certidão"));
    // ProcessarClick decides after a search whether the clerk may change it.
    ckEscrituracao->setEnabled(false);
    gbLacunas = new QGroupBox(QStringLiteral("Competências Em Aberto / Reabertas / Não Criadas"), aba);
    gbLacunas->setObjectName(QStringLiteral("gbLacunas"));
    grdLacunas = fcert_Grade(gbLacunas, QStringLiteral("grdLacunas"));
    grdLacunas->setModel(FLacunas.get());
    auto *lacunas = new QVBoxLayout(gbLacunas);
    lacunas->addWidget(grdLacunas);
    gbLacunas->setVisible(false);
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(lblTipoCertidao);
    layout->addWidget(pnlProcesso);
    layout->addWidget(lblRegimes);
    layout->addWidget(grdResultado, 3);
    layout->addWidget(ckEscrituracao);
    layout->addWidget(gbLacunas, 1);
    // Key columns that the code and the reports may need but that say nothing to the clerk.
    // MostrarResultados hides them again, as it sets the model of the result grid anew.
    for (const char *oculta : {"CHAVE", "REFERENCIAL_DADOS", "CODPESSOA"}) {
        grdResultado->setColumnHidden(FDebitos->IndiceCampo(QLatin1String(oculta)), true);
        grdLacunas->setColumnHidden(FLacunas->IndiceCampo(QLatin1String(oculta)), true);
    }
    // A change by the clerk repeats the search, since Opcoes passes this box to it. The signal is
    // clicked and not toggled, so the setChecked inside ProcessarClick does not start another
    // search.
    connect(ckEscrituracao, &QCheckBox::clicked, this, [this] {
        ExecutarAcao(this, [this] { ProcessarClick(); }, fcert_Titulo, IDialogos::TIcone::Aviso);
    });
    return aba;
}

QWidget *TF_Certidao::CriarAbaModelos()
{
    auto *aba = new QWidget(pgCertidao);
    grdModelos = fcert_Grade(aba, QStringLiteral("grdModelos"));
    grdModelos->setModel(FModelos.get());
    // Greys the inactive layouts, those with ST_RELATORIO 0. A null status counts as active, hence
    // the isNull test: a null would also convert to 0. The invalid QColor leaves the row as it is.
    grdModelos->DefinirCorLinha([this](int linha) {
        const int coluna = FModelos->IndiceCampo(QStringLiteral("ST_RELATORIO"));
        const QVariant st = FModelos->data(FModelos->index(linha, coluna), Qt::EditRole);
        return !st.isNull() && st.toInt() == 0 ? fcert_Prata : QColor();
    });
    SincronizarGradeConjunto(grdModelos, FModelos.get());
    edDescricao = new QLineEdit(aba);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setMaxLength(40);
    mmAplicacao = new QPlainTextEdit(aba);
    mmAplicacao->setObjectName(QStringLiteral("mmAplicacao"));
    cbTipoImpressao = new QComboBox(aba);
    cbTipoImpressao->setObjectName(QStringLiteral("cbTipoImpressao"));
    cbTipoNumeracao = new QComboBox(aba);
    cbTipoNumeracao->setObjectName(QStringLiteral("cbTipoNumeracao"));
    cbModulo = new QComboBox(aba);
    cbModulo->setObjectName(QStringLiteral("cbModulo"));
    // The value 0 stands for a layout of no particular module and is what a new layout starts
    // with, as IniciarInsercao selects index 0.
    cbModulo->addItem(QStringLiteral("<Todos>"), 0);
    for (TSistemaCertidao s : {TSistemaCertidao::Imobiliario, TSistemaCertidao::Mobiliario, TSistemaCertidao::Pessoas})
        cbModulo->addItem(NomeSistemaCertidao(s), int(s));
    btnParam = fcert_Botao(aba, QStringLiteral("btnParam"), QStringLiteral("Param."));

    btnOpcoes = fcert_Botao(aba, QStringLiteral("btnOpcoes"), QStringLiteral("&Opções"));
    btnNovo = fcert_Botao(aba, QStringLiteral("btnNovo"), QStringLiteral("&Novo"));
    btnEditarDescricao = fcert_Botao(aba, QStringLiteral("btnEditarDescricao"), QStringLiteral("Editar &Descrição"));
    btnEditarLayout = fcert_Botao(aba, QStringLiteral("btnEditarLayout"), QStringLiteral("E&ditar Layout"));
    btnExcluir = fcert_Botao(aba, QStringLiteral("btnExcluir"), QStringLiteral("E&xcluir"));
    btnVisualizar = fcert_Botao(aba, QStringLiteral("btnVisualizar"), QStringLiteral("&Visualizar"));
    btnSalvar = fcert_Botao(aba, QStringLiteral("btnSalvar"), QStringLiteral("&Salvar"));
    btnCancelar = fcert_Botao(aba, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"));
    mnOpcoes = new QMenu(this);
    mnCopiar = mnOpcoes->addAction(QStringLiteral("Copiar"));
    mnExportar = mnOpcoes->addAction(QStringLiteral("Exportar"));
    mnImportar = mnOpcoes->addAction(QStringLiteral("Importar"));
    mnOpcoes->addSeparator();
    mnExibirInativos = mnOpcoes->addAction(QStringLiteral("Exibir inativos"));
    mnExibirInativos->setCheckable(true);
    mnAtivacao = mnOpcoes->addAction(QStringLiteral("Inativar"));

    auto *detalhe = new QFormLayout;
    detalhe->addRow(QStringLiteral("Descrição"), edDescricao);
    detalhe->addRow(QStringLiteral("Aplicação"), mmAplicacao);
    detalhe->addRow(QStringLiteral("Tipo de certidão para impressão"), cbTipoImpressao);
    detalhe->addRow(QStringLiteral("Tipo de certidão para numeração"), cbTipoNumeracao);
    detalhe->addRow(QStringLiteral("Módulo"), cbModulo);
    detalhe->addRow(QString(), btnParam);
    auto *superior = new QHBoxLayout;
    superior->addWidget(grdModelos, 3);
    superior->addLayout(detalhe, 2);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnOpcoes, btnNovo, btnEditarDescricao, btnEditarLayout, btnExcluir, btnVisualizar, btnSalvar,
                           btnCancelar})
        botoes->addWidget(b);
    botoes->addStretch(1);
    auto *layout = new QVBoxLayout(aba);
    layout->addLayout(superior, 1);
    layout->addLayout(botoes);

    // Wraps a method without arguments in ExecutarAcao. The pointer to the method is captured by
    // value because the returned lambda outlives this call.
    auto acao = [this](void (TF_Certidao::*metodo)()) {
        return [this, metodo] { ExecutarAcao(this, [this, metodo] { (this->*metodo)(); }, QStringLiteral("Atenção")); };
    };
    // Binds the buttons that belong to the edit cycle, so it must follow their creation. The
    // actions outside the cycle are connected one by one below.
    LigarCicloModelos();
    connect(btnEditarLayout, &QPushButton::clicked, this, acao(&TF_Certidao::EditarLayoutClick));
    connect(btnVisualizar, &QPushButton::clicked, this, acao(&TF_Certidao::VisualizarModeloClick));
    connect(btnParam, &QPushButton::clicked, this, acao(&TF_Certidao::ParamClick));
    connect(mnCopiar, &QAction::triggered, this, acao(&TF_Certidao::CopiarModeloClick));
    connect(mnExibirInativos, &QAction::triggered, this, acao(&TF_Certidao::ExibirInativosClick));
    connect(mnAtivacao, &QAction::triggered, this, acao(&TF_Certidao::AtivacaoClick));
    connect(mnImportar, &QAction::triggered, this, [this] {
        const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Importar Layout"), QString(), fcert_FiltroRel);
        // An empty name means the dialog was cancelled. ImportarModelo has its own ExecutarAcao,
        // so this slot needs none.
        if (!arquivo.isEmpty())
            ImportarModelo(arquivo);
    });
    connect(mnExportar, &QAction::triggered, this, [this] {
        const QString arquivo = QFileDialog::getSaveFileName(
            this, QStringLiteral("Exportar Layout"),
            NomeArquivoLayout(FModelos->Valor(QStringLiteral("DESCRICAO")).toString().trimmed()), fcert_FiltroRel);
        if (!arquivo.isEmpty())
            ExportarModelo(arquivo);
    });
    // The menu state is worked out each time it opens, from the row and rights of that moment. No
    // other place has to keep these actions up to date when the list changes.
    connect(btnOpcoes, &QPushButton::clicked, this, [this] {
        const bool linhas = FModelos->Quantidade() > 0;
        mnCopiar->setEnabled(linhas && FGerencia);
        mnExportar->setEnabled(linhas);
        mnImportar->setEnabled(FGerencia);
        mnAtivacao->setEnabled(linhas && FGerencia);
        // The same rule as the grey rows: a stored 0 offers to reactivate, while a null or another
        // value offers to inactivate.
        mnAtivacao->setText(linhas && FModelos->Valor(QStringLiteral("ST_RELATORIO")).toInt() == 0
                                    && !FModelos->Valor(QStringLiteral("ST_RELATORIO")).isNull()
                                ? QStringLiteral("Reativar")
                                : QStringLiteral("Inativar"));
        mnOpcoes->exec(btnOpcoes->mapToGlobal(QPoint(0, btnOpcoes->height())));
    });
    // Keeps the detail fields on the row the list stands on.
    connect(FModelos.get(), &TConjuntoDados::RegistroMudou, this, &TF_Certidao::ModeloMudou);
    return aba;
}

void TF_Certidao::CriarBotoes()
{
    // These buttons serve the Sistema, certificate and issued tabs. AjustarBotoes hides the whole
    // panel on the layouts tab, which has buttons of its own.
    pnlBotoes = new QWidget(this);
    pnlBotoes->setObjectName(QStringLiteral("pnlBotoes"));
    btnImprimir = fcert_Botao(pnlBotoes, QStringLiteral("btnImprimir"), QStringLiteral("Im&primir"));
    btnCodigo = fcert_Botao(pnlBotoes, QStringLiteral("btnCodigo"), QStringLiteral("Código de Emissão"));
    mnCodigo = new QMenu(btnCodigo);
    acGerarCodigo = mnCodigo->addAction(QStringLiteral("Gerar Código"));
    acValidarCertidao = mnCodigo->addAction(QStringLiteral("Validar Certidão"));
    btnCodigo->setMenu(mnCodigo);
    btnExpandir = fcert_Botao(pnlBotoes, QStringLiteral("btnExpandir"), QStringLiteral("Expandir"));
    btnRecolher = fcert_Botao(pnlBotoes, QStringLiteral("btnRecolher"), QStringLiteral("Recolher"));
    btnFechar = fcert_Botao(pnlBotoes, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"));
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnFechar, 24);
    auto *botoes = new QHBoxLayout(pnlBotoes);
    botoes->setContentsMargins(0, 0, 0, 0);
    botoes->addWidget(btnExpandir);
    botoes->addWidget(btnRecolher);
    botoes->addStretch(1);
    botoes->addWidget(btnCodigo);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    // One print button for two tabs: ImprimirClick looks at the current tab to tell a new
    // certificate from one already issued.
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { ImprimirClick(); }, fcert_Titulo, IDialogos::TIcone::Aviso); });
    connect(acGerarCodigo, &QAction::triggered, this,
            [this] { ExecutarAcao(this, [this] { GerarCodigoClick(); }, QStringLiteral("Atenção!!!")); });
    connect(acValidarCertidao, &QAction::triggered, this,
            [this] { ExecutarAcao(this, [this] { ValidarCertidaoClick(); }, QStringLiteral("Atenção!!!")); });
    connect(btnExpandir, &QPushButton::clicked, this, [this] { grdResultado->ExpandirTudo(); });
    connect(btnRecolher, &QPushButton::clicked, this, [this] { grdResultado->ExpandirNivel(0, false); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

void TF_Certidao::FormShow()
{
    // The kind goes back to none without firing activated, so SistemaMudou does not run here. The
    // focus goes to the inscription, because the kind is chosen after it.
    TfrmCicloCadastro::FormShow();
    cbSistema->setCurrentIndex(0);
    edInscricao->setFocus();
}

// ---- The inscription

TSistemaCertidao TF_Certidao::Sistema() const
{
    return static_cast<TSistemaCertidao>(cbSistema->currentData().toInt());
}

// Prepares the debt sources for the new kind. The boxes are first switched off together, then each
// kind sets what applies to it, and DefinirInscricao completes the choice when an inscription is
// already typed. Because DefinirInscricao runs last, its settings win over the ones made here, for
// example whether ckContribuicao is enabled.
void TF_Certidao::SistemaMudou()
{
    const TSistemaCertidao sistema = Sistema();
    for (QCheckBox *marca : {ckImobiliario, ckMobiliario, ckContribuicao}) {
        marca->setChecked(false);
        marca->setEnabled(false);
    }
    // The first tab shows the list of the chosen kind, so it carries the name of that kind.
    pgCertidao->setTabText(0, NomeSistemaCertidao(sistema));
    switch (sistema) {
    case TSistemaCertidao::Nenhum:
        // Without a kind there is nothing to list or search, so the list is closed and the search
        // button goes off with it.
        ckCarregarTodas->setChecked(false);
        ckCarregarTodas->setEnabled(false);
        DesligarLista();
        btnProcessar->setEnabled(false);
        break;
    case TSistemaCertidao::Imobiliario:
        ckPrecoPublico->setChecked(false);
        ckPrecoPublico->setEnabled(false);
        ckContribuicao->setEnabled(true);
        ckContribuicao->setChecked(FParametros.DebtoBlq);
        break;
    case TSistemaCertidao::Mobiliario:
        ckContribuicao->setChecked(false);
        ckPrecoPublico->setChecked(false);
        ckPrecoPublico->setEnabled(false);
        break;
    case TSistemaCertidao::Pessoas: {
        ckPrecoPublico->setChecked(true);
        ckPrecoPublico->setEnabled(false);
        ckContribuicao->setChecked(true);
        ckContribuicao->setEnabled(true);
        // The person is checked before the list is loaded. An exception here would skip the rest
        // of the method, including DefinirInscricao.
        ValidarPessoaCertidao(edInscricao->text().trimmed());
        break;
    }
    }
    const bool imovel = sistema == TSistemaCertidao::Imobiliario;
    gbFiltro->setVisible(imovel);
    gbFiltro->setEnabled(imovel);
    ckCarregarTodas->setEnabled(sistema != TSistemaCertidao::Nenhum);
    // Each change of kind starts again from the typed inscription alone. The debtors below are
    // dropped too, since they belong to the property set before.
    ckCarregarTodas->setChecked(false);
    cbDevedor->clear();
    rbImovelCompleto->setChecked(true);
    // Needs both a kind and an inscription. When the inscription comes later, SairInscricao makes
    // this call instead.
    if (sistema != TSistemaCertidao::Nenhum && !edInscricao->text().trimmed().isEmpty())
        DefinirInscricao();
    AjustarAbas();
    AjustarBotoes();
}

// Makes the typed inscription current: drops the results of the one before, sets the source boxes
// for the kind and reloads the list. It is reached from SistemaMudou, SairInscricao and
// CarregarTodasClick, so it depends on nothing but the widgets and FCondicaoTodas.
void TF_Certidao::DefinirInscricao()
{
    const TSistemaCertidao sistema = Sistema();
    if (sistema == TSistemaCertidao::Nenhum) {
        btnProcessar->setEnabled(false);
        edInscricao->clear();
        DesligarLista();
        return;
    }
    btnProcessar->setEnabled(true);
    ckValidarInativas->setEnabled(sistema == TSistemaCertidao::Mobiliario);
    // The old results must go before anything else changes. Otherwise a certificate could be
    // printed for the new inscription with the debts of the previous one.
    LimparResultados();
    // Contribution debts can be chosen just where that part is installed. A business search does
    // not use the answer and leaves the box unchecked.
    const bool contribuicao = ContribuicaoInstaladaCertidao();
    switch (sistema) {
    case TSistemaCertidao::Imobiliario:
        ckImobiliario->setChecked(FParametros.DbtoImob);
        ckImobiliario->setEnabled(true);
        ckMobiliario->setChecked(false);
        ckContribuicao->setEnabled(contribuicao);
        break;
    case TSistemaCertidao::Mobiliario:
        ckImobiliario->setChecked(false);
        ckContribuicao->setChecked(false);
        ckMobiliario->setChecked(FParametros.DbtoMobi);
        ckMobiliario->setEnabled(true);
        break;
    default:
        // A person may have debts in both registers, so both sources start checked whatever the
        // parameters say.
        ckImobiliario->setChecked(true);
        ckImobiliario->setEnabled(true);
        ckMobiliario->setChecked(true);
        ckMobiliario->setEnabled(true);
        ckContribuicao->setEnabled(contribuicao);
        break;
    }
    // The grid is detached while the dataset is reloaded, so it does not follow a list that is
    // changing under it.
    grdInscricoes->setModel(nullptr);
    ListarInscricoesCertidao(*FInscricoes, sistema, edInscricao->text(), ckCarregarTodas->isChecked(), FCondicaoTodas);
    // Setting a model gives the grid a fresh selection model, so the connection below has to be
    // made again on each load.
    grdInscricoes->setModel(FInscricoes.get());
    // Choosing a row of the list moves the list there (see ListaMudou).
    connect(grdInscricoes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // The grid may show the rows in another order than the dataset, so the index is
                // mapped back to the source first. The comparison with Linha() avoids moving to
                // the row where the dataset already stands.
                const int linha = atual.isValid() ? grdInscricoes->IndiceOrigem(atual).row() : -1;
                if (linha >= 0 && linha != FInscricoes->Linha())
                    FInscricoes->IrPara(linha);
            });
    grdInscricoes->setColumnHidden(FInscricoes->IndiceCampo(QStringLiteral("REFERENCIAL")), true);
    grdInscricoes->resizeColumnsToContents();
    // Comes after the load because the debtors are read for the inscription now in the field.
    CarregarDevedores();
    AjustarAbas();
}

// The debtors of the property's register debts, for "Devedor Especifico".
void TF_Certidao::CarregarDevedores()
{
    // Cleared before the test on the kind, so changing away from a property also empties the
    // combo.
    cbDevedor->clear();
    if (Sistema() != TSistemaCertidao::Imobiliario)
        return;
    // A debtor without a name is shown by number. The id is kept as item data, from where Opcoes
    // takes it as the debtor to filter by.
    for (const auto &[id, nome] : DevedoresInscricaoCertidao(edInscricao->text()))
        cbDevedor->addItem(nome.isEmpty() ? QString::number(id) : nome, id);
}

// Moving in the list makes its inscription the typed one (when it has a
// lookup value) and clears the results.
void TF_Certidao::ListaMudou()
{
    if (!FInscricoes->Ativo() || FInscricoes->Quantidade() == 0)
        return;
    const QString valor = FInscricoes->Valor(QStringLiteral("CHAVE_BUSCA")).toString().trimmed();
    // Stopping on an equal value keeps the results when the list merely lands on the inscription
    // already typed. A row without a lookup value cannot be searched, so the field keeps its text.
    if (valor.isEmpty() || valor == edInscricao->text().trimmed())
        return;
    // setText fires neither textEdited nor editingFinished, so the list is not reloaded while the
    // clerk moves through it. What depends on the inscription is refreshed by the calls that
    // follow.
    edInscricao->setText(valor);
    LimparResultados();
    ExecutarAcao(this, [this] { CarregarDevedores(); }, fcert_Titulo);
    AjustarAbas();
}

void TF_Certidao::DesligarLista()
{
    // The grid lets go of the dataset before it closes. ListaMudou then finds it inactive and
    // returns at once.
    grdInscricoes->setModel(nullptr);
    FInscricoes->Fechar();
}

// Runs on each keystroke and touches just the state of the widgets. The list itself is loaded when
// the field is left, which spares a query per character.
void TF_Certidao::InscricaoDigitada()
{
    const bool digitada = !edInscricao->text().trimmed().isEmpty();
    cbSistema->setEnabled(digitada);
    if (!digitada)
        DesligarLista();
    AjustarAbas();
    AjustarBotoes();
}

// With no kind chosen yet the focus moves on to the kind, and the load then happens through
// SistemaMudou. An empty field asks for nothing.
void TF_Certidao::SairInscricao()
{
    if (edInscricao->text().trimmed().isEmpty())
        return;
    if (Sistema() != TSistemaCertidao::Nenhum)
        DefinirInscricao();
    else
        cbSistema->setFocus();
}

// Reloads the list with the typed inscription alone or with the many that a filter selects. Each
// way out before the load unchecks the box, so it does not claim a list that was not read.
void TF_Certidao::CarregarTodasClick()
{
    if (Sistema() == TSistemaCertidao::Nenhum) {
        ckCarregarTodas->setChecked(false);
        return;
    }
    if (ckCarregarTodas->isChecked()
        && !Dialogos().Pergunta(QStringLiteral("Carregar Todas as Inscrições"),
                                QStringLiteral("Esta ação pode ser demorada. Deseja prosseguir?"))) {
        ckCarregarTodas->setChecked(false);
        return;
    }
    // Dropped first, so neither unchecking the box nor leaving the filter without a result keeps
    // the condition of an earlier load.
    FCondicaoTodas.clear();
    if (ckCarregarTodas->isChecked()) {
        TConstrutorDeFiltro filtro;
        filtro.NomeTela = QStringLiteral("F_Certidao");
        for (const TCampoFiltroCertidao &campo : CamposFiltroInscricoesCertidao(Sistema()))
            filtro.AddCampos(campo.Campo, campo.Titulo, campo.Tipo, campo.Tamanho, 0,
                             campo.Titulo == QStringLiteral("Tipo de Personalidade") ? QStringLiteral("PERSONALIDADE")
                                                                                     : QString(),
                             QString());
        filtro.AddTabela(QStringLiteral("PERSONALIDADE"), QStringLiteral("Fisica"), u'N', QStringLiteral("0"));
        filtro.AddTabela(QStringLiteral("PERSONALIDADE"), QStringLiteral("Juridica"), u'N', QStringLiteral("1"));
        // If the filter is not confirmed the condition stays empty, and the load below still runs
        // with the box checked.
        if (filtro.Executar())
            FCondicaoTodas = filtro.Resultado;
    }
    DefinirInscricao();
}

// ---- Tabs and buttons

void TF_Certidao::AjustarAbas()
{
    // The certificate and issued tabs both need to know whose debts they show, so they open
    // together and require both an inscription and a kind.
    const bool pronta = !edInscricao->text().trimmed().isEmpty() && Sistema() != TSistemaCertidao::Nenhum;
    pgCertidao->setTabEnabled(pgCertidao->indexOf(tsCertidao), pronta);
    pgCertidao->setTabEnabled(pgCertidao->indexOf(tsEmitidas), pronta);
}

// Derives the state of the buttons from the current tab, FPesquisado and the datasets. It keeps no
// state of its own, so it can be called after any change, and must be called after those that
// affect these three.
void TF_Certidao::AjustarBotoes()
{
    QWidget *aba = pgCertidao->currentWidget();
    const bool digitada = !edInscricao->text().trimmed().isEmpty();
    // The search choices can be changed on the first tab alone, so they do not drift away from
    // results already on show. In the windowless use that tab is hidden and cannot be relied on,
    // so the panel stays enabled.
    pnlSuperior->setEnabled(aba == tsSistema || !pgCertidao->isTabVisible(pgCertidao->indexOf(tsSistema)));
    pnlBotoes->setVisible(aba != tsModelos);
    btnCodigo->setVisible(aba == tsCertidao);
    // Expanding and collapsing make sense when there are rows, as the groups are built from them.
    const bool agrupada = FDebitos->Quantidade() > 0;
    btnExpandir->setVisible(aba == tsCertidao && agrupada);
    btnRecolher->setVisible(aba == tsCertidao && agrupada);
    // A new certificate needs a finished search even if it found no debt, as that is the negative
    // case. An issued one needs a row in its list.
    if (aba == tsCertidao)
        btnImprimir->setEnabled(digitada && FPesquisado);
    else if (aba == tsEmitidas)
        btnImprimir->setEnabled(digitada && FEmitidas->Ativo() && FEmitidas->Quantidade() > 0);
    else
        btnImprimir->setEnabled(false);
    // The test on FPesquisado comes before Tipo(), so the type is asked for just after a search
    // has given it. A positive result gets no control code.
    acGerarCodigo->setEnabled(FGerencia && FPesquisado && FPesquisa->Tipo() != TipoCertidao::Positiva);
}

void TF_Certidao::AbaMudou(int)
{
    // The issued list is read again each time its tab is entered, so a certificate printed a
    // moment ago shows up.
    ExecutarAcao(this, [this] {
        if (pgCertidao->currentWidget() == tsEmitidas)
            CarregarEmitidas();
        AjustarBotoes();
    }, fcert_Titulo);
}

// ---- The search

TOpcoesCertidao TF_Certidao::Opcoes() const
{
    // Takes a copy of the choices at the moment of the search, which keeps FPesquisa free of any
    // knowledge of the widgets.
    TOpcoesCertidao o;
    o.Sistema = Sistema();
    o.Inscricao = edInscricao->text().trimmed();
    o.Imobiliario = ckImobiliario->isChecked();
    o.Mobiliario = ckMobiliario->isChecked();
    o.Contribuicao = ckContribuicao->isChecked();
    o.PrecoPublico = ckPrecoPublico->isChecked();
    o.Tributaria = ckTributaria->isChecked();
    o.NaoTributaria = ckNaoTributaria->isChecked();
    // A debtor is passed just for a property with the specific option marked; in other cases the
    // default of the structure remains. An empty combo gives an invalid value, which converts to
    // 0.
    if (o.Sistema == TSistemaCertidao::Imobiliario && rbDevedorEspecifico->isChecked())
        o.Devedor = cbDevedor->currentData().toInt();
    o.ValidarInativas = ckValidarInativas->isChecked();
    o.ConsiderarEscrituracao = ckEscrituracao->isChecked();
    return o;
}

void TF_Certidao::LimparResultados()
{
    // Cleared before AjustarBotoes at the end, which reads it to switch off printing and code
    // generation.
    FPesquisado = false;
    FDebitos->Esvaziar();
    FLacunas->Esvaziar();
    lblTipoCertidao->clear();
    lblRegimes->clear();
    gbLacunas->setVisible(false);
    AjustarBotoes();
}

// Searches with the current choices and shows the outcome on the certificate tab. The debts, the
// base data and the gaps are copied out of FPesquisa into datasets, since grids and reports work
// on those. FPesquisa keeps its own lists, so MostrarResultados can rebuild the grid later without
// another search.
void TF_Certidao::ProcessarClick()
{
    // The process belongs to a single certificate, so a new search does not carry over the number
    // typed for the last one.
    edNumeroProcesso->clear();
    edAnoProcesso->setText(QString::number(ServerNow().date().year()));
    LimparResultados();
    FPesquisa->Pesquisar(Opcoes());
    // Set after the search has returned. If Pesquisar throws, the flag stays false from
    // LimparResultados and nothing can be printed from a half-made result.
    FPesquisado = true;
    // The bookkeeping box: offered with CONESCDE 2, checked with 0.
    ckEscrituracao->setEnabled(FParametros.ConEscDe == 2);
    // The box is locked with ConEscDe 0, so the check shows a rule that is in force and not a
    // choice of the clerk.
    if (!ckEscrituracao->isChecked() && FParametros.ConEscDe == 0)
        ckEscrituracao->setChecked(true);
    MostrarResultados(false);
    FBase->Esvaziar();
    CopiarBaseCertidao(FPesquisa->Base(), *FBase);
    FLacunas->Esvaziar();
    CopiarDebitosCertidao(FPesquisa->Lacunas(), *FLacunas);
    // The gaps get their own list when there are some and the clerk may decide about them, which
    // is the case with ConEscDe 2.
    gbLacunas->setVisible(!FPesquisa->Lacunas().isEmpty() && ckEscrituracao->isEnabled());
    lblRegimes->setText(FPesquisa->Regimes());
    lblRegimes->setVisible(!FPesquisa->Regimes().isEmpty());
    lblTipoCertidao->setText(TipoCertidao::Texto(FPesquisa->Tipo()));
    pgCertidao->setCurrentWidget(tsCertidao);
    // Changing the tab already adjusts the buttons through AbaMudou, but no signal comes when the
    // certificate tab was current before, as after a click on ckEscrituracao.
    AjustarBotoes();
}

// The results in the grid, grouped by taxpayer, competence and source with
// the sum of the corrected totals, all groups open.
void TF_Certidao::MostrarResultados(bool comLacunas)
{
    // Detached while the rows are replaced. Setting the model again loses the hidden columns, so
    // they are set once more below, followed by groups and sums.
    grdResultado->setModel(nullptr);
    FDebitos->Esvaziar();
    // With comLacunas the gap rows join the debts in FDebitos itself, so a report printed from
    // that dataset sees them as well.
    CopiarDebitosCertidao(comLacunas ? FPesquisa->ResultadosComLacunas() : FPesquisa->Resultados(), *FDebitos);
    FDebitos->Primeiro();
    grdResultado->setModel(FDebitos.get());
    for (const char *oculta : {"CHAVE", "REFERENCIAL_DADOS", "CODPESSOA"})
        grdResultado->setColumnHidden(FDebitos->IndiceCampo(QLatin1String(oculta)), true);
    grdResultado->DefinirAgrupamento(
        {{QStringLiteral("CONTRIBUINTE"), false}, {QStringLiteral("COMPETENCIA"), false}, {QStringLiteral("MODULO"), false}});
    grdResultado->DefinirResumos({{QStringLiteral("TOTAL"), TTipoResumo::Soma, QStringLiteral("R$ ,0.00"), true, true}});
    grdResultado->ExpandirTudo();
    // The corrected total, summed on each group row, beside the value.
    QHeaderView *cabecalho = grdResultado->horizontalHeader();
    // moveSection works with visual positions, so both fields are translated from their logical
    // column first. With VALOR shown at 5 and TOTAL at 9, TOTAL moves to 6.
    cabecalho->moveSection(cabecalho->visualIndex(FDebitos->IndiceCampo(QStringLiteral("TOTAL"))),
                           cabecalho->visualIndex(FDebitos->IndiceCampo(QStringLiteral("VALOR"))) + 1);
    grdResultado->resizeColumnsToContents();
}

// ---- Printing

int TF_Certidao::Natureza() const
{
    // Answers 0 for the tax nature alone, 1 for the other alone and 2 for both. The case of
    // neither does not arise, since the slot in CriarSuperior checks both again.
    if (ckTributaria->isChecked() && !ckNaoTributaria->isChecked())
        return 0;
    if (ckNaoTributaria->isChecked() && !ckTributaria->isChecked())
        return 1;
    return 2;
}

QList<TConjuntoDados *> TF_Certidao::ConjuntosImpressao() const
{
    // Lends the datasets to the report; the window still owns them, so they must not be kept after
    // it closes.
    return {FDebitos.get(), FBase.get(), FCertidao.get(), FProcesso.get()};
}

// The tab in view decides what is printed, in step with the rule by which AjustarBotoes enables
// the button.
void TF_Certidao::ImprimirClick()
{
    if (pgCertidao->currentWidget() == tsEmitidas)
        ImprimirEmitida();
    else
        ImprimirCertidaoAtual();
}

// Prints the result of the last search through a layout chosen by the clerk. The choice and the
// process are checked before RegistrarCertidao, because from there on a certificate exists under
// its own code. The windowless use runs the same path with FSemPreview, which affects the owner of
// the choice dialog, the reuse of a stored document and the print mode.
void TF_Certidao::ImprimirCertidaoAtual()
{
    if (!FPesquisado)
        return;
    // The bookkeeping gaps that count print with the debts, for this print only.
    const bool comLacunas = FPesquisa->LacunasContam() && !FPesquisa->Lacunas().isEmpty();
    if (comLacunas)
        MostrarResultados(true);
    // Puts the grid back without the gap rows however the method ends: by one of the returns,
    // after printing or through an exception. The destructor catches what the rebuild throws, as
    // an exception leaving it during unwinding would end the program.
    struct TRestaurar
    {
        TF_Certidao *janela;
        // False when no gap rows were added, so an ordinary print does not rebuild the grid for
        // nothing.
        bool ativo;
        ~TRestaurar()
        {
            if (!ativo)
                return;
            try {
                janela->MostrarResultados(false);
            } catch (const std::exception &) {
                // The grid keeps the gap rows; the next search shows it anew.
            }
        }
    } restaurar{this, comLacunas};

    const TSistemaCertidao sistema = Sistema();
    const int tipo = FPesquisa->Tipo();
    // Without preview the window itself is never shown, so the dialog gets no parent.
    TF_Impressao_Carne_Escolha escolha(FSemPreview ? nullptr : this);
    // Besides the layouts of the certificate type, -1 offers the plain print of the grid, which is
    // handled below.
    escolha.xTipoRel = {-1, TipoLayoutCertidaoDebitos};
    escolha.TipoCert = TipoCertidao::Sigla(tipo);
    escolha.ModuloCertidao = int(sistema);
    if (escolha.exec() != QDialog::Accepted)
        return;
    const TBaseCertidao &base = FPesquisa->Base();
    // The plain grid needs no layout. It returns before the process check and the registration, so
    // no certificate is recorded and FUltimaCertidao keeps its value.
    if (escolha.RelEscolhido == -1) {
        QString titulo = QStringLiteral("Inscrição: ") + base.Inscricao + QStringLiteral("\rNome: ") + base.Nome
                         + QStringLiteral("\rCertidão Débitos ") + cbSistema->currentText() + QStringLiteral("\r");
        // An empty grid would print as a blank page, so the title says that no debt was found.
        if (FDebitos->Quantidade() == 0)
            titulo += QStringLiteral("NÃO CONSTA DÉBITOS PARA ESTA INSCRIÇÃO");
        PrintGrid(*grdResultado, titulo, QString(), true, 0);
        return;
    }
    // A choice without a usable key ends here, before anything is recorded.
    const QVariant chave = escolha.Chave();
    if (chave.isNull() || chave.toInt() <= 0)
        return;
    const int layout = chave.toInt();
    try {
        // Must stay ahead of the registration, so that a refused process leaves no certificate
        // behind. The refusal is passed on after the focus is set, which lets the caller show it
        // with the clerk already on the field.
        ValidarProcessoCertidao(FParametros.ProcCert, edNumeroProcesso->text(), edAnoProcesso->text());
    } catch (const ERecusa &) {
        edNumeroProcesso->setFocus();
        throw;
    }
    // Emptied first, so the dataset holds one row however often the clerk prints.
    FProcesso->Esvaziar();
    FProcesso->Adicionar();
    const QString numero = edNumeroProcesso->text().trimmed();
    const QString ano = edAnoProcesso->text().trimmed();
    // The report gets the process joined and in parts: number 123 and year 2020 give 123/2020.
    FProcesso->DefinirValor(QStringLiteral("PROCESSO"), numero + QStringLiteral("/") + ano);
    FProcesso->DefinirValor(QStringLiteral("NUMERO_PROCESSO"), numero);
    FProcesso->DefinirValor(QStringLiteral("ANO_PROCESSO"), ano);
    FProcesso->Gravar();

    // The type found by the search goes in together with the parameters of the layout, so the code
    // recorded can depend on the layout the clerk picked.
    const QString sigla = SiglaCertidaoDoLayout(LerRelatorioEspecifico(layout).Parametros, TipoCertidao::Sigla(tipo));
    const TCertidaoEmitida emitida = RegistrarCertidao(base.Referencial, sigla, TipoEmissaoSistemaCertidao(sistema),
                                                       ModuloSistemaCertidao(sistema), Info.Codigo_Usuario);
    // Kept before printing starts. ImprimirCertidao returns this id even when the print that
    // follows fails, as the certificate is registered by then.
    FUltimaCertidao = emitida.Id;
    // Without preview, a certificate emitted earlier today with its PDF is
    // the one handed back, as it stands.
    if (FSemPreview && emitida.Reaproveitada && CertidaoTemDocumento(emitida.Id))
        return;
    // The report starts from the first debt, not from the row the clerk last had selected.
    FDebitos->Primeiro();
    ImprimeRel(layout, ConjuntosImpressao(), FSemPreview ? mdPDF : mdPDFVisualizar, base.Referencial, -1, 1,
               emitida.Codigo, emitida.Id, Natureza());
}

void TF_Certidao::ImprimirEmitida()
{
    // The list has to be open and hold a row, since the values below come from its current record.
    if (!FEmitidas->Ativo() || FEmitidas->Quantidade() == 0)
        throw ERecusa(QStringLiteral("Atenção"),
                      QStringLiteral("Não há Certidões emitidas para a Inscrição ") + edInscricao->text().trimmed());
    // A certificate can be on record without its document. There is nothing to reprint then, so
    // the clerk is told instead.
    if (FEmitidas->Valor(QStringLiteral("TEM_DOCUMENTO")).toInt() == 0)
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Certidão emitida na WEB, e documento PDF não foi salvo "));
    ImprimeRelDB(FEmitidas->Valor(QStringLiteral("REFERENCIAL")).toInt());
}

int TF_Certidao::ChaveInscricao() const
{
    // Prefers the key the search has already found. A key of 0 means it found none, and then, as
    // before a search, the key is looked up from the typed inscription.
    if (FPesquisado && FPesquisa->Base().Referencial != 0)
        return FPesquisa->Base().Referencial;
    return ChaveInscricaoCertidao(int(Sistema()), edInscricao->text(), ckValidarInativas->isChecked());
}

void TF_Certidao::CarregarEmitidas()
{
    // Without a kind no key can be looked up, so 0 is passed. The grid is detached while the list
    // is read again and bound afterwards.
    grdEmitidas->setModel(nullptr);
    ListarCertidoesDaInscricao(*FEmitidas, Sistema() == TSistemaCertidao::Nenhum ? 0 : ChaveInscricao());
    grdEmitidas->setModel(FEmitidas.get());
    grdEmitidas->resizeColumnsToContents();
}

// ---- Control codes

void TF_Certidao::GerarCodigoClick()
{
    // Repeats the right that already disables the menu action, so a call from elsewhere in the
    // class obeys it too.
    if (!FGerencia)
        return;
    TF_Valida_Codigo_Controle janela(TF_Valida_Codigo_Controle::TModo::Gerar, this);
    // A reference into the dialog: what is written here must be in place before exec, as the
    // dialog works with these values.
    TGeracaoCodigo &g = janela.Geracao;
    g.Inscricao = edInscricao->text().trimmed();
    g.Chave = ChaveInscricaoCertidao(int(Sistema()), g.Inscricao, ckValidarInativas->isChecked());
    // Takes the type of the last search, or the negative one when there has been none. The menu
    // action itself is enabled just after a search.
    g.Sigla = TipoCertidao::Sigla(FPesquisado ? FPesquisa->Tipo() : TipoCertidao::Negativa);
    g.Modulo = ModuloSistemaCertidao(Sistema());
    g.TipoEmissao = TipoEmissaoSistemaCertidao(Sistema());
    janela.edInscricao->setText(g.Inscricao);
    janela.exec();
}

void TF_Certidao::ValidarCertidaoClick()
{
    TF_Valida_Codigo_Controle janela(TF_Valida_Codigo_Controle::TModo::Validar, this);
    // Filled in as a convenience. Unlike generating a code, validating one needs neither the
    // management right nor a search.
    janela.edInscricao->setText(edInscricao->text().trimmed());
    janela.exec();
}

// ---- "&Modelos"

int TF_Certidao::ModeloAtual() const
{
    // Answers 0 when there is no layout to act on; the methods below take 0 as a reason to do
    // nothing.
    if (!FModelos->Ativo() || FModelos->Quantidade() == 0)
        return 0;
    return FModelos->Valor(QStringLiteral("REFERENCIAL")).toInt();
}

// Reads the list again and returns to the given layout; 0 leaves the position as the opening set
// it. The combos are filled before ModeloMudou runs, because it selects entries in them.
void TF_Certidao::CarregarModelos(int referencial)
{
    fcert_PreencherTipos(cbTipoImpressao, false);
    fcert_PreencherTipos(cbTipoNumeracao, true);
    AbrirLayoutsCertidao(*FModelos, mnExibirInativos->isChecked());
    if (referencial != 0)
        FModelos->Localizar(QStringLiteral("REFERENCIAL"), referencial);
    grdModelos->setColumnHidden(FModelos->IndiceCampo(QStringLiteral("PARAMETROS")), true);
    grdModelos->setColumnHidden(FModelos->IndiceCampo(QStringLiteral("APLICACAO")), true);
    grdModelos->setColumnHidden(FModelos->IndiceCampo(QStringLiteral("ST_RELATORIO")), true);
    // Called directly so that the detail fields and the state of the cycle are right even when no
    // change of row was signalled, as with a list that is empty.
    ModeloMudou();
}

void TF_Certidao::ModeloMudou()
{
    // The cycle must learn of an empty list even during an edit, so this comes before the return
    // below.
    Ciclo().DefinirListaVazia(!FModelos->Ativo() || FModelos->Quantidade() == 0);
    // While a layout is being typed the fields belong to the clerk, and refreshing them from the
    // row would wipe out the input.
    if (Ciclo().EmEdicao())
        return;
    const TParametrosLayout p = LerParametrosLayout(FModelos->Valor(QStringLiteral("PARAMETROS")).toString());
    edDescricao->setText(FModelos->Valor(QStringLiteral("DESCRICAO")).toString().trimmed());
    mmAplicacao->setPlainText(FModelos->Valor(QStringLiteral("APLICACAO")).toString());
    fcert_Selecionar(cbTipoImpressao, p.FiltroRel);
    // A negative type has no entry in the combo and is shown as 0: -1 becomes 0, while 3 stays 3.
    fcert_Selecionar(cbTipoNumeracao, qMax(p.TipoRel, 0));
    fcert_Selecionar(cbModulo, p.Modulo);
}

void TF_Certidao::LigarCicloModelos()
{
    // Hands the layouts tab over to the edit cycle of the base class. Titles and rights are set
    // first, then each button is tied to an action, and the fields come last, so the closing
    // AtualizarBotoes sees the complete setup.
    TituloAcoes = QStringLiteral("Atenção");
    IconeAcoes = IDialogos::TIcone::Aviso;
    TituloExclusao = QStringLiteral("Atenção!!!");
    PerguntaExclusao = QStringLiteral("Confirma Exclusão do Relatório?");
    Ciclo().DefinirGerencia(FGerencia);
    // The options menu copies, imports and switches layouts: not while one
    // is typed.
    Ciclo().DefinirAcao(QStringLiteral("Opcoes"), [](const TSituacaoCadastro &s) { return s.Navegando(); });
    LigarBotao(btnOpcoes, QStringLiteral("Opcoes"));
    LigarBotao(btnNovo, TAcaoCadastro::Novo);
    LigarBotao(btnEditarDescricao, TAcaoCadastro::Editar);
    // The designer stores the layout at once, under the rule of an edit.
    Ciclo().DefinirAcao(QStringLiteral("EditarLayout"), [this](const TSituacaoCadastro &s) {
        // Asks the rule for editing instead of copying it, so a change in that rule also reaches
        // the designer button.
        return Ciclo().Habilitada(TAcaoCadastro::Editar, s);
    });
    LigarBotao(btnEditarLayout, QStringLiteral("EditarLayout"));
    LigarBotao(btnExcluir, TAcaoCadastro::Excluir, TVisivel::Navegando);
    LigarBotao(btnVisualizar, TAcaoCadastro::Imprimir, TVisivel::Navegando);
    LigarBotao(btnSalvar, TAcaoCadastro::Salvar, TVisivel::EmEdicao);
    LigarBotao(btnCancelar, TAcaoCadastro::Cancelar, TVisivel::EmEdicao);
    // A refused save leaves the clerk on the description.
    connect(btnSalvar, &QPushButton::clicked, this, [this] {
        // Qt calls slots in the order of connection, so this has to stay below the binding of
        // btnSalvar. Still being in edit at this point means that the save did not go through.
        if (Ciclo().EmEdicao())
            edDescricao->setFocus();
    });
    LigarCamposEdicao({edDescricao, mmAplicacao, cbTipoImpressao, cbTipoNumeracao, cbModulo, btnParam}, false);
    AtualizarBotoes();
}

void TF_Certidao::IniciarInsercao()
{
    // Starts from a blank structure, so the parameters of a layout edited earlier do not slip into
    // the new one.
    FModelo = TLayoutCertidao();
    edDescricao->clear();
    mmAplicacao->clear();
    cbTipoImpressao->setCurrentIndex(0);
    cbTipoNumeracao->setCurrentIndex(0);
    cbModulo->setCurrentIndex(0);
    edDescricao->setFocus();
}

void TF_Certidao::IniciarEdicao()
{
    // Reads the stored layout in full. The fields already show the row through ModeloMudou, but
    // the parameters that have no field must be in FModelo, or GravarRegistro would save without
    // them.
    FModelo = LerLayoutCertidao(ModeloAtual());
    edDescricao->setFocus();
}

void TF_Certidao::GravarRegistro(TOperacao)
{
    // Lays the fields over what IniciarInsercao or IniciarEdicao prepared. The other parameters
    // come along unchanged, or as ParamClick left them. One path serves new and edited layouts, so
    // the operation is not looked at.
    FModelo.Descricao = edDescricao->text();
    FModelo.Aplicacao = mmAplicacao->toPlainText();
    FModelo.FiltroRel = cbTipoImpressao->currentData().toInt();
    FModelo.TipoRel = cbTipoNumeracao->currentData().toInt();
    FModelo.Modulo = cbModulo->currentData().toInt();
    // The id is kept for RegistroGravado, which needs it to find a new layout in the list.
    FModeloGravado = ModelosCertidao::Salvar(FModelo);
}

void TF_Certidao::RegistroGravado()
{
    CarregarModelos(FModeloGravado);
}

void TF_Certidao::EdicaoCancelada()
{
    // Fills the fields from the row again and so discards the input. It has an effect because the
    // cycle has left the edit state by then; ModeloMudou would return early otherwise.
    ModeloMudou();
}

void TF_Certidao::ExcluirRegistro()
{
    ModelosCertidao::Excluir(ModeloAtual());
    // The deleted row cannot be found again, so the list opens without a position to restore.
    CarregarModelos(0);
}

void TF_Certidao::EstadoMudou()
{
    // Locks the list during an edit, so the clerk cannot move to another row while the fields
    // belong to this one.
    grdModelos->setEnabled(Ciclo().Habilitada(TAcaoCadastro::Lista));
}

// This method and the four after it just pass on to the base cycle, which does the work through
// the hooks above, such as IniciarInsercao and GravarRegistro.
void TF_Certidao::NovoModeloClick()
{
    CicloNovo();
}

void TF_Certidao::EditarDescricaoClick()
{
    CicloEditar();
}

void TF_Certidao::SalvarModeloClick()
{
    CicloSalvar();
}

void TF_Certidao::CancelarModeloClick()
{
    CicloCancelar();
}

void TF_Certidao::ExcluirModeloClick()
{
    CicloExcluir();
}

void TF_Certidao::ImprimirModelo(int modo)
{
    const int referencial = ModeloAtual();
    if (referencial == 0)
        return;
    // Opens a layout without issuing anything: inscription and certificate go in as 0 and the code
    // is empty. The datasets are passed as they stand, so a preview shows the data of the last
    // search or none.
    ImprimeRel(referencial, ConjuntosImpressao(), modo, 0, -1, 1, QString(), 0, Natureza(), fcert_ChaveGerencia);
}

void TF_Certidao::EditarLayoutClick()
{
    if (!FGerencia || ModeloAtual() == 0)
        return;
    // Kept before the designer opens, so that the audit and the reload refer to the layout that
    // was edited, whatever row is current afterwards.
    const int referencial = ModeloAtual();
    ImprimirModelo(mdDesigner);
    ModelosCertidao::AuditarDesigner(referencial);
    CarregarModelos(referencial);
}

void TF_Certidao::VisualizarModeloClick()
{
    // Needs no management right, unlike the designer.
    ImprimirModelo(mdVisualizar);
}

void TF_Certidao::ParamClick()
{
    // FModelo holds the layout on screen just during an edit. At other times it may still be the
    // one edited before.
    if (!Ciclo().EmEdicao())
        return;
    const QStringList userPar = EditParams(FModelo.Parametros, ModuloLayoutsCertidao());
    QStringList outras;
    // The edited user parameters replace the old ones, and the remaining lines keep their order
    // behind them. From A, userpar1, B the lines A and B are kept, as the comparison ignores case
    // and leading blanks.
    for (const QString &linha : FModelo.Parametros) {
        if (!linha.trimmed().startsWith(QStringLiteral("UserPar"), Qt::CaseInsensitive))
            outras.append(linha);
    }
    // Changes the copy in memory alone; the result is stored when the clerk saves and is lost on a
    // cancel.
    FModelo.Parametros = userPar + outras;
}

void TF_Certidao::CopiarModeloClick()
{
    if (!FGerencia || ModeloAtual() == 0)
        return;
    // Copiar answers with the id of the new layout, so the list opens on the copy and not on its
    // source.
    CarregarModelos(ModelosCertidao::Copiar(ModeloAtual()));
}

void TF_Certidao::ImportarModelo(const QString &arquivo)
{
    // Guards itself because the menu slot calls it directly, not through the wrapper used for the
    // other actions. The list then opens on the imported layout.
    ExecutarAcao(this, [&] {
        if (!FGerencia)
            return;
        CarregarModelos(ModelosCertidao::Importar(arquivo));
    }, QStringLiteral("Atenção"));
}

void TF_Certidao::ExportarModelo(const QString &arquivo)
{
    ExecutarAcao(this, [&] {
        // Export changes nothing in the store, so it asks for a current layout but not for the
        // management right.
        if (ModeloAtual() != 0)
            ExportarLayout(ModeloAtual(), arquivo);
    }, QStringLiteral("Atenção"));
}

void TF_Certidao::ExibirInativosClick()
{
    // The menu action has already switched its mark, which CarregarModelos reads. The current
    // layout is passed along to keep the position where the list still contains it.
    CarregarModelos(ModeloAtual());
}

void TF_Certidao::AtivacaoClick()
{
    if (!FGerencia || ModeloAtual() == 0)
        return;
    // Taken before the switch, since a layout that becomes inactive may drop out of the list when
    // inactive ones are not shown.
    const int referencial = ModeloAtual();
    ModelosCertidao::AlternarAtivo(referencial);
    CarregarModelos(referencial);
}

// ---- Without the window

int TF_Certidao::ImprimirCertidao(const QString &AInscricao, const QString &AModulo)
{
    // A module of no inscription kind has no certificate.
    const TSistemaCertidao sistema = SistemaDoModulo(AModulo.trimmed().isEmpty() ? Info.Modulo : AModulo);
    // Issues a certificate by driving this window without showing it. The answer is -1 when there
    // is no usable kind or inscription, or when the parameters or the search fail; after that it
    // is the last id registered.
    if (sistema == TSistemaCertidao::Nenhum || AInscricao.trimmed().isEmpty())
        return -1;
    TParametrosCertidao parametros;
    // Unlike Criar, this path does not throw: a failure to read the parameters becomes the return
    // value.
    if (!ExecutarAcao(nullptr, [&] { parametros = TParametrosCertidao::Ler(); }, fcert_Titulo))
        return -1;
    TF_Certidao janela(parametros, nullptr);
    // Has to be set before printing, where it selects the PDF mode without a preview and allows a
    // stored document to be reused.
    janela.FSemPreview = true;
    // With this tab hidden AjustarBotoes keeps the upper panel enabled, although the first tab is
    // no longer there to work on.
    janela.pgCertidao->setTabVisible(janela.pgCertidao->indexOf(janela.tsSistema), false);
    janela.pgCertidao->setTabVisible(janela.pgCertidao->indexOf(janela.tsModelos), false);
    janela.ckCarregarTodas->hide();
    janela.ckValidarInativas->hide();
    janela.cbSistema->setCurrentIndex(janela.cbSistema->findData(int(sistema)));
    // The text must be in place before SistemaMudou runs, because that method calls
    // DefinirInscricao just for a typed inscription.
    janela.edInscricao->setText(AInscricao.trimmed());
    bool pesquisou = false;
    ExecutarAcao(&janela, [&] {
        // Setting the index above fires no activated signal, so the change of kind is carried out
        // by hand. It sets the source boxes that the search then reads.
        janela.SistemaMudou();
        janela.ProcessarClick();
        // Reached when neither step has thrown. Without it a failed search could not be told from
        // a finished one here.
        pesquisou = true;
    }, fcert_Titulo, IDialogos::TIcone::Aviso);
    if (!pesquisou)
        return -1;
    // The result is not tested, because FUltimaCertidao already tells whether a certificate was
    // registered.
    ExecutarAcao(&janela, [&] { janela.ImprimirCertidaoAtual(); }, fcert_Titulo, IDialogos::TIcone::Aviso);
    return janela.FUltimaCertidao;
}
