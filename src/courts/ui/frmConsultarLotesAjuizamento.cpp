/*
 * Walks from the lots to one lot's executions, then to one execution's parties and documents, then
 * to one PDF, with each step reading its data from the row current in the step before. Page
 * changes go through IrParaPagina, which checks that the previous step has a row, loads the new
 * page's data and only then moves the stack, the tab bar and the buttons. The kit read for an
 * execution stays in FKit, so showing its files needs no second reading. The lot and execution
 * grids have their own layout files, read after the first opening and written on closing.
 */
#include "frmConsultarLotesAjuizamento.h"

#include "AberturaProcessosExecucao.h"
#include "AcaoJanela.h"
#include "JanelaEmbutida.h"
#include "Constantes.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "LayoutGrade.h"
#include "MenuGrade.h"
#include "SincronizaGrade.h"
#include "frmSelecaoPasta.h"
#include "frmVisualizarPDF.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace frm_consulta_lotes {

const QString Titulo = QStringLiteral("Consulta de Lotes de Ajuizamento Eletrônico");
const QString TituloRemover = QStringLiteral("Remover Execução do Lote");
const QString TituloConsultar = QStringLiteral("Consultar Lote na Execução");

// Puts a layout file beside the general one: if ArquivoLayoutGrades() gave "/cfg/grades.ini",
// "petlotes.ini" would become "/cfg/petlotes.ini". Only the folder of that path is used.
QString ArquivoLayout(const QString &nome)
{
    return QFileInfo(ArquivoLayoutGrades()).dir().filePath(nome);
}

// Reads a row without moving the dataset's current record, which the Valor() calls depend on.
// EditRole asks for the stored value rather than the display text, so ids and codes convert with
// toInt(). linha is a row of the dataset, which is why selections are read with
// LinhasSelecionadasOrigem.
QVariant ValorDaLinha(const TConjuntoDados &dados, int linha, const QString &campo)
{
    return dados.data(dados.index(linha, dados.IndiceCampo(campo)), Qt::EditRole);
}

// FDocumentos is filled in memory and not by a query, so its columns are declared here.
// LerComposicaoProcesso sets the values by these same names; a field renamed in one place must be
// renamed in the other.
void CamposDocumentos(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TIPO"), QMetaType::QString, QStringLiteral("Tipo de Arquivo"), true, 7));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NUMERO"), QMetaType::QString, QStringLiteral("Número"), true, 50));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DATA"), QMetaType::QDate, QStringLiteral("Data")));
    TCampo valor = NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor"));
    valor.FormatoExibicao = QStringLiteral("R$ ,0.00");
    dados.AdicionarCampo(valor);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NOMEDOCUMENTO"), QMetaType::QString, QStringLiteral("Nome do Documento"), true, 40));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo"), true, 4));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("EXERCICIO"), QMetaType::QString, QStringLiteral("Exercício"), true, 6));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TRIBUTO"), QMetaType::QString, QStringLiteral("Tributo"), true, 35));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DT_PRESCRICAO"), QMetaType::QDate,
                                   QStringLiteral("Última Interrupção de Prescrição")));
    TCampo situacao = NovoCampo(QStringLiteral("ST_DIVIDA"), QMetaType::Int, QStringLiteral("Situação Dívida"));
    // The null test comes first because toInt() turns null into 0, which would show a debt with no
    // situation as if it had code 0.
    situacao.TextoExibicao = [](const QVariant &v) {
        return v.isNull() ? QString() : vt_Status_DividaAtiva.Texto(v.toInt());
    };
    dados.AdicionarCampo(situacao);
}

} // namespace frm_consulta_lotes


TfrmConsultarLotesAjuizamento::TfrmConsultarLotesAjuizamento(QWidget *dono, QWidget *pai, int filtro, int idProcurador)
    : TF_Padrao(frm_consulta_lotes::Titulo, dono)
    , FLotes(QStringLiteral("qryLotes"))
    , FExecucoes(QStringLiteral("qryExecucoes"))
    , FPartes(QStringLiteral("qryPartes"))
    , FDocumentos(QStringLiteral("cdsDocumentos"))
{
    // LerLayout and GravarLayouts handle the layouts of this window's grids, in files of their
    // own, so the base class's setting is turned off.
    AutoSaveGridSettings = false;
    // The widgets must exist before Filtrar, which writes lbFiltro, reads chkArquivados and opens
    // the list shown in grdLotes. FDocumentos likewise gets its fields before CriarDados is
    // called.
    Construir();
    EmbutirJanela(this, pai);
    frm_consulta_lotes::CamposDocumentos(FDocumentos);
    FDocumentos.CriarDados();
    ExecutarAcao(this, [this, filtro, idProcurador] { Filtrar(filtro, idProcurador); }, windowTitle());
    show();
}

TfrmConsultarLotesAjuizamento::~TfrmConsultarLotesAjuizamento() = default;

void TfrmConsultarLotesAjuizamento::Construir()
{
    setObjectName(QStringLiteral("frmConsultarLotesAjuizamento"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lbLote = new QLabel(this);
    QFont fonte = lbLote->font();
    fonte.setBold(true);
    lbLote->setFont(fonte);
    layout->addWidget(lbLote);
    // The order of the tabs, the order of the addWidget calls below and TPagina must agree, since
    // one number indexes all three. Index 2, for example, is the tab "Compo&sição do Processo",
    // the widget of PaginaComposicaoProcesso() and pgComposicaoProcesso.
    tbPaginas = new QTabBar(this);
    tbPaginas->addTab(QStringLiteral("&Lotes"));
    tbPaginas->addTab(QStringLiteral("&Composição do Lote"));
    tbPaginas->addTab(QStringLiteral("Compo&sição do Processo"));
    tbPaginas->addTab(QStringLiteral("&Arquivo Petição / CDA"));
    layout->addWidget(tbPaginas);
    pcPaginas = new QStackedWidget(this);
    pcPaginas->addWidget(PaginaLotes());
    pcPaginas->addWidget(PaginaComposicaoLote());
    pcPaginas->addWidget(PaginaComposicaoProcesso());
    pcPaginas->addWidget(PaginaArquivo());
    layout->addWidget(pcPaginas, 1);

    auto *botoes = new QHBoxLayout;
    btArquivamento = new QToolButton(this);
    btArquivamento->setText(QStringLiteral("&Arquivamento"));
    btArquivamento->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(btArquivamento);
    menu->addAction(QStringLiteral("Arquivar Lotes"), this, [this] { Arquivar(true); });
    menu->addAction(QStringLiteral("Desarquivar Lotes"), this, [this] { Arquivar(false); });
    btArquivamento->setMenu(menu);
    chkArquivados = new QCheckBox(QStringLiteral("Exibir lotes arquivados"), this);
    btExportarZip = new QPushButton(QStringLiteral("Exportar &ZIP"), this);
    btExportar = new QPushButton(QStringLiteral("&Exportar"), this);
    btRemover = new QPushButton(QStringLiteral("&Remover"), this);
    btImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btConsultarExecucao = new QPushButton(QStringLiteral("&Consultar Lote na Execução"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(btArquivamento);
    botoes->addWidget(chkArquivados);
    botoes->addStretch();
    for (QPushButton *b : {btConsultarExecucao, btExportarZip, btExportar, btRemover, btImprimir, btFechar})
        botoes->addWidget(b);
    layout->addLayout(botoes);

    // Connected after the tabs are added, because the first addTab makes tab 0 current and emits
    // currentChanged, at a point where pcPaginas is still null.
    connect(tbPaginas, &QTabBar::currentChanged, this, [this](int pagina) {
        if (FMudandoPagina)
            return;
        // By now the tab bar has moved but the stack has not, so the stack still tells which page
        // to go back to. mudou stays false unless IrParaPagina runs to its end and accepts, which
        // also covers an action that stopped half-way.
        const int anterior = pcPaginas->currentIndex();
        bool mudou = false;
        ExecutarAcao(this, [&] { mudou = IrParaPagina(pagina); }, windowTitle());
        if (!mudou) {
            // The flag keeps this correction from re-entering the handler, which would treat it as
            // a new request.
            FMudandoPagina = true;
            tbPaginas->setCurrentIndex(anterior);
            FMudandoPagina = false;
        }
    });
    connect(chkArquivados, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { AtualizarLotes(); }, windowTitle()); });
    connect(btRemover, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { RemoverExecucoes(); }, frm_consulta_lotes::TituloRemover, IDialogos::TIcone::Aviso);
    });
    connect(btConsultarExecucao, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { ConsultarLoteNaExecucao(); }, frm_consulta_lotes::TituloConsultar, IDialogos::TIcone::Aviso);
    });
    connect(btExportarZip, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { ExportarZip(); }, windowTitle()); });
    connect(btExportar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Exportar(); }, windowTitle()); });
    connect(btImprimir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Imprimir(); }, windowTitle()); });
    connect(btFechar, &QPushButton::clicked, this, [this] { FecharJanela(); });
    AtualizarBotoes();
}

QWidget *TfrmConsultarLotesAjuizamento::PaginaLotes()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    // The situational panel's filter over the list, while one narrows it.
    lbFiltro = new QLabel(pagina);
    lbFiltro->setObjectName(QStringLiteral("lbFiltro"));
    lbFiltro->setWordWrap(true);
    lbFiltro->hide();
    layout->addWidget(lbFiltro);
    grdLotes = new TGradeKolt(pagina);
    grdLotes->setObjectName(QStringLiteral("grdLotes"));
    grdLotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLotes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdLotes->setModel(&FLotes);
    PadronizaCxGridDBTableView(grdLotes);
    SincronizarGradeConjunto(grdLotes, &FLotes);
    grdLotes->DefinirResumos({{QStringLiteral("QTDE_PROCESSOS"), TTipoResumo::Soma, QStringLiteral(",0")},
                              {QStringLiteral("QTDE_PARTES_PROCESSO"), TTipoResumo::Soma, QStringLiteral(",0")},
                              {QStringLiteral("TOTAL_VALOR_AJUIZADO"), TTipoResumo::Soma, QStringLiteral("R$ ,0.00")}});
    // The rows by their situation's legend colour; archived lots keep the
    // grid's own.
    grdLotes->DefinirCorLinha([this](int linha) -> QColor {
        const QVariant situacao = frm_consulta_lotes::ValorDaLinha(FLotes, linha, QStringLiteral("ID_ST_LOTE"));
        // Tested before the conversion, because toInt() would turn a null situation into 0 and
        // colour the row as code 0.
        if (situacao.isNull())
            return QColor();
        return FCores.Cor(TConsultaLotesAjuizamento::CaixaDaSituacao(situacao.toInt()));
    });
    layout->addWidget(grdLotes);
    connect(&FLotes, &TConjuntoDados::RegistroMudou, this, [this] { AtualizarPainelLote(); });
    return pagina;
}

QWidget *TfrmConsultarLotesAjuizamento::PaginaComposicaoLote()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    grdExecucoes = new TGradeKolt(pagina);
    grdExecucoes->setObjectName(QStringLiteral("grdExecucoes"));
    grdExecucoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdExecucoes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdExecucoes->setModel(&FExecucoes);
    PadronizaCxGridDBTableView(grdExecucoes);
    SincronizarGradeConjunto(grdExecucoes, &FExecucoes);
    // The text depends on two fields of the row, so the cell's own text is ignored. ST_ENVIO goes
    // as a QVariant, which keeps null apart from 0; ST_EXECUCAO goes through toInt(), where null
    // counts as 0.
    grdExecucoes->DefinirTextoCelula(QStringLiteral("ST_ENVIO"), [this](int linha, const QString &) {
        return TConsultaLotesAjuizamento::TextoSituacaoEnvio(
            frm_consulta_lotes::ValorDaLinha(FExecucoes, linha, QStringLiteral("ST_ENVIO")),
            frm_consulta_lotes::ValorDaLinha(FExecucoes, linha, QStringLiteral("ST_EXECUCAO")).toInt());
    });
    layout->addWidget(grdExecucoes);
    // A refused move needs no undoing here: unlike in the tab handler, the tab bar has not moved,
    // so the result is ignored.
    connect(grdExecucoes, &QAbstractItemView::doubleClicked, this, [this] {
        ExecutarAcao(this, [this] { IrParaPagina(pgComposicaoProcesso); }, windowTitle());
    });
    return pagina;
}

// The page is itself the splitter: LerComposicaoProcesso casts the stack's widget back to
// QSplitter to size it, and hides the lower half through the parent of grdDocumentos. Wrapping the
// splitter or the grid in another widget would break one or the other.
QWidget *TfrmConsultarLotesAjuizamento::PaginaComposicaoProcesso()
{
    auto *pagina = new QSplitter(Qt::Vertical, this);
    auto *partes = new QWidget(pagina);
    auto *layoutPartes = new QVBoxLayout(partes);
    layoutPartes->setContentsMargins(0, 0, 0, 0);
    layoutPartes->addWidget(new QLabel(QStringLiteral("Partes do Processo"), partes));
    grdPartes = new TGradeKolt(partes);
    grdPartes->setObjectName(QStringLiteral("grdPartes"));
    grdPartes->setModel(&FPartes);
    PadronizaCxGridDBTableView(grdPartes);
    layoutPartes->addWidget(grdPartes);
    auto *documentos = new QWidget(pagina);
    auto *layoutDocumentos = new QVBoxLayout(documentos);
    layoutDocumentos->setContentsMargins(0, 0, 0, 0);
    layoutDocumentos->addWidget(new QLabel(QStringLiteral("Arquivos do Processo"), documentos));
    grdDocumentos = new TGradeKolt(documentos);
    grdDocumentos->setObjectName(QStringLiteral("grdDocumentos"));
    grdDocumentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDocumentos->setModel(&FDocumentos);
    PadronizaCxGridDBTableView(grdDocumentos);
    SincronizarGradeConjunto(grdDocumentos, &FDocumentos);
    layoutDocumentos->addWidget(grdDocumentos);
    connect(grdDocumentos, &QAbstractItemView::doubleClicked, this, [this] {
        ExecutarAcao(this, [this] { IrParaPagina(pgArquivo); }, windowTitle());
    });
    return pagina;
}

QWidget *TfrmConsultarLotesAjuizamento::PaginaArquivo()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    lbArquivo = new QLabel(pagina);
    layout->addWidget(lbArquivo);
    pnlPDF = new QWidget(pagina);
    new QVBoxLayout(pnlPDF);
    pnlPDF->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlPDF, 1);
    return pagina;
}

void TfrmConsultarLotesAjuizamento::FormShow()
{
    TF_Padrao::FormShow();
}

void TfrmConsultarLotesAjuizamento::FormClose(TCloseAction &acao)
{
    TF_Padrao::FormClose(acao);
    GravarLayouts();
}

// Each grid's layout is read once its columns exist (its first reading),
// and written back on closing only when it was read.
void TfrmConsultarLotesAjuizamento::LerLayout(TGradeKolt *grade)
{
    // Reading once keeps the changes the user makes to the columns meanwhile: a later reopening of
    // the list does not put the file's layout back over them.
    if (FLayoutsLidos.contains(grade))
        return;
    FLayoutsLidos.insert(grade);
    // A grid other than grdLotes gets petlotese.ini, so a third grid passed here would share the
    // file of grdExecucoes. GravarLayouts names the same two files and must follow a change made
    // here.
    LoadGridSettings(grade, frm_consulta_lotes::ArquivoLayout(grade == grdLotes ? QStringLiteral("petlotes.ini")
                                                                                 : QStringLiteral("petlotese.ini")));
}

void TfrmConsultarLotesAjuizamento::GravarLayouts()
{
    QDir().mkpath(QFileInfo(frm_consulta_lotes::ArquivoLayout(QStringLiteral("petlotes.ini"))).path());
    if (FLayoutsLidos.contains(grdLotes))
        SaveGridSettings(grdLotes, frm_consulta_lotes::ArquivoLayout(QStringLiteral("petlotes.ini")));
    if (FLayoutsLidos.contains(grdExecucoes))
        SaveGridSettings(grdExecucoes, frm_consulta_lotes::ArquivoLayout(QStringLiteral("petlotese.ini")));
}

void TfrmConsultarLotesAjuizamento::Filtrar(int filtro, int idProcurador)
{
    // Both values are kept because later reopenings, such as after ticking chkArquivados or
    // archiving lots, apply them again through AbrirLotes.
    FFiltro = filtro;
    FIdProcurador = idProcurador;
    const QString legenda = TConsultaLotesAjuizamento::LegendaDoFiltro(filtro, idProcurador);
    lbFiltro->setText(legenda.isEmpty() ? QString() : QStringLiteral("Filtro: ") + legenda);
    lbFiltro->setVisible(!legenda.isEmpty());
    AbrirLotes();
}

void TfrmConsultarLotesAjuizamento::AbrirLotes()
{
    // The current lot is remembered by its id because the reopened list may hold other rows in
    // another order. On the first opening, or when the list was empty, atual stays invalid and no
    // search is made.
    const QVariant atual = FLotes.Ativo() && !FLotes.Vazio() ? FLotes.Valor(QStringLiteral("ID_LOTE")) : QVariant();
    TConsultaLotesAjuizamento::PrepararLotes(FLotes, chkArquivados->isChecked(), FIdProcurador, FFiltro);
    FLotes.Abrir();
    LerLayout(grdLotes);
    if (atual.isValid())
        FLotes.Localizar(QStringLiteral("ID_LOTE"), atual);
    // Called here whatever row the reopening left current, so that an emptied list also clears the
    // label and thereby blocks the other pages.
    AtualizarPainelLote();
}

void TfrmConsultarLotesAjuizamento::AtualizarLotes()
{
    AbrirLotes();
}

int TfrmConsultarLotesAjuizamento::LoteAtual() const
{
    if (!FLotes.Ativo() || FLotes.Vazio())
        return 0;
    return FLotes.Valor(QStringLiteral("ID_LOTE")).toInt();
}

void TfrmConsultarLotesAjuizamento::AtualizarPainelLote()
{
    // The text doubles as state: empty means no lot, and IrParaPagina then refuses to change page.
    // Lot 12 with the description "Abril  " gives "  Lote: 12 - Abril"; a blank description still
    // gives a text that is not empty.
    const int lote = LoteAtual();
    lbLote->setText(lote > 0 ? QStringLiteral("  Lote: %1 - %2").arg(lote).arg(FLotes.Valor(QStringLiteral("DS_LOTE")).toString().trimmed())
                             : QString());
}

int TfrmConsultarLotesAjuizamento::Pagina() const
{
    return pcPaginas->currentIndex();
}

// The order matters: refusals come first and touch nothing, the new page's data is read next, and
// the stack, the tabs and the buttons move last. If a reading throws, the page on screen stays the
// same.
bool TfrmConsultarLotesAjuizamento::IrParaPagina(int pagina)
{
    const int atual = Pagina();
    if (pagina == atual)
        return true;
    if (lbLote->text().isEmpty())
        return false;
    // One execution is entered only from its lot's composition and one document only from its
    // execution, since each takes the current row of the page before. So from pgArquivo a request
    // for pgComposicaoProcesso is refused, while pgComposicaoLote is accepted and reads the
    // executions again.
    if (pagina == pgComposicaoProcesso && (atual != pgComposicaoLote || !FExecucoes.Ativo() || FExecucoes.Vazio()))
        return false;
    if (pagina == pgArquivo && (atual != pgComposicaoProcesso || FDocumentos.Vazio()))
        return false;

    if (pagina == pgComposicaoLote)
        LerExecucoes();
    else if (pagina == pgComposicaoProcesso)
        LerComposicaoProcesso();
    else if (pagina == pgArquivo)
        MostrarDocumento();
    pcPaginas->setCurrentIndex(pagina);
    // The tab bar may already be on the page, when the user clicked it, or still behind, after a
    // double click in a grid. The flag keeps the second case from coming back through the
    // currentChanged handler.
    FMudandoPagina = true;
    tbPaginas->setCurrentIndex(pagina);
    FMudandoPagina = false;
    AtualizarBotoes();
    return true;
}

void TfrmConsultarLotesAjuizamento::AtualizarBotoes()
{
    const int pagina = pcPaginas->currentIndex();
    btArquivamento->setVisible(pagina == pgLotes);
    chkArquivados->setVisible(pagina == pgLotes);
    btExportarZip->setVisible(pagina == pgComposicaoLote || pagina == pgComposicaoProcesso);
    btExportar->setVisible(pagina != pgArquivo);
    btRemover->setVisible(pagina == pgComposicaoLote);
}

void TfrmConsultarLotesAjuizamento::LerExecucoes()
{
    // The paging is set before Abrir so that it applies to this reading. A grouped grid passes 0
    // instead of the large page size.
    TConsultaLotesAjuizamento::PrepararExecucoes(FExecucoes, LoteAtual());
    FExecucoes.DefinirLinhasPorPagina(grdExecucoes->Agrupada() ? 0 : LinhasPorPaginaGrandes());
    FExecucoes.Abrir();
    LerLayout(grdExecucoes);
    grdExecucoes->ExpandirTudo();
}

void TfrmConsultarLotesAjuizamento::LerComposicaoProcesso()
{
    const int execucao = ExecucaoAtual();
    // FKit is kept beyond this method: MostrarDocumento takes the PDFs from its Zip, and
    // ExportarZip checks it while this page is open. It must therefore belong to the execution
    // current in FExecucoes.
    FKit = TConsultaLotesAjuizamento::LerKit(execucao);
    const bool saoPaulo = Info.Cliente.Estado.trimmed().compare(QLatin1String("SP"), Qt::CaseInsensitive) == 0;
    // Without a kit there is no XML to read and the list stays empty, which hides the lower half
    // of the page and makes IrParaPagina refuse pgArquivo.
    const QList<TDocumentoProcesso> documentos =
        FKit.Existe ? TConsultaLotesAjuizamento::Documentos(FKit.Xml, saoPaulo, execucao) : QList<TDocumentoProcesso>();
    FDocumentos.Esvaziar();
    for (const TDocumentoProcesso &d : documentos) {
        FDocumentos.Adicionar();
        FDocumentos.DefinirValor(QStringLiteral("TIPO"), d.Tipo);
        FDocumentos.DefinirValor(QStringLiteral("NUMERO"), d.Numero);
        FDocumentos.DefinirValor(QStringLiteral("DATA"), d.Data.isValid() ? QVariant(d.Data) : QVariant());
        FDocumentos.DefinirValor(QStringLiteral("VALOR"), d.Valor);
        FDocumentos.DefinirValor(QStringLiteral("NOMEDOCUMENTO"), d.NomeDocumento);
        FDocumentos.DefinirValor(QStringLiteral("INSCRICAO"), d.Inscricao);
        FDocumentos.DefinirValor(QStringLiteral("MODULO"), d.Modulo);
        FDocumentos.DefinirValor(QStringLiteral("EXERCICIO"), d.Exercicio);
        FDocumentos.DefinirValor(QStringLiteral("TRIBUTO"), d.Tributo);
        FDocumentos.DefinirValor(QStringLiteral("DT_PRESCRICAO"), d.DtPrescricao.isValid() ? QVariant(d.DtPrescricao) : QVariant());
        FDocumentos.DefinirValor(QStringLiteral("ST_DIVIDA"), d.StDivida);
        FDocumentos.Gravar();
    }
    FDocumentos.Primeiro();
    grdDocumentos->DefinirAgrupamento({{QStringLiteral("TIPO"), true}});
    grdDocumentos->ExpandirTudo();
    TConsultaLotesAjuizamento::PrepararPartes(FPartes, execucao);
    FPartes.Abrir();
    // Without documents the parties fill the page.
    auto *divisor = qobject_cast<QSplitter *>(pcPaginas->widget(pgComposicaoProcesso));
    grdDocumentos->parentWidget()->setVisible(!FDocumentos.Vazio());
    // The parties get 120 pixels and the documents the rest, with at least 120 asked for: a height
    // of 500 gives 120 and 380. At 200 the request is 120 and 120, more than there is, and
    // QSplitter scales it to fit.
    if (divisor && !FDocumentos.Vazio())
        divisor->setSizes({120, qMax(120, divisor->height() - 120)});
}

void TfrmConsultarLotesAjuizamento::MostrarDocumento()
{
    const QString nome = FDocumentos.Valor(QStringLiteral("NOMEDOCUMENTO")).toString();
    const QByteArray pdf = TConsultaLotesAjuizamento::ArquivoDoKit(FKit.Zip, nome);
    if (pdf.isEmpty())
        return;
    lbArquivo->setText(QStringLiteral("  Arquivo: ") + nome);
    if (!FormPDF)
        FormPDF = TfrmVisualizarPDF::Incorporar(pnlPDF, true, pdf);
    else
        FormPDF->Atualizar(pdf);
}

int TfrmConsultarLotesAjuizamento::ExecucaoAtual() const
{
    if (!FExecucoes.Ativo() || FExecucoes.Vazio())
        return 0;
    return FExecucoes.Valor(QStringLiteral("ID_EXECUCAO")).toInt();
}

// Rows are turned into ids at once, because ids still name the same executions after FExecucoes is
// reopened, and row numbers may not.
QList<int> TfrmConsultarLotesAjuizamento::ExecucoesSelecionadas() const
{
    QList<int> ids;
    for (int linha : grdExecucoes->LinhasSelecionadasOrigem())
        ids.append(frm_consulta_lotes::ValorDaLinha(FExecucoes, linha, QStringLiteral("ID_EXECUCAO")).toInt());
    return ids;
}

void TfrmConsultarLotesAjuizamento::RemoverExecucoes()
{
    const QList<int> execucoes = ExecucoesSelecionadas();
    if (execucoes.isEmpty())
        throw ERecusa(frm_consulta_lotes::TituloRemover, QStringLiteral("Não há execução selecionada para remover do lote!"));
    if (!Dialogos().Pergunta(QStringLiteral("Remover Execuções do Lote"),
                             QStringLiteral("Deseja realmente remover a(s) execução(ões) selecionada(s) do lote?\n"
                                            "(Execuções já enviadas ao TJ ou ajuizadas manualmente não serão removidas).")))
        return;
    const int lote = LoteAtual();
    // The grid is read again on both outcomes, so that after an error it shows what is really in
    // the lot even if part of the removal took effect. The bare throw then passes the same
    // exception on to the caller.
    try {
        TConsultaLotesAjuizamento::RemoverExecucoes(lote, execucoes);
    } catch (...) {
        LerExecucoes();
        throw;
    }
    LerExecucoes();
}

void TfrmConsultarLotesAjuizamento::Arquivar(bool arquivar)
{
    ExecutarAcao(this, [this, arquivar] {
        QList<int> lotes;
        for (int linha : grdLotes->LinhasSelecionadasOrigem())
            lotes.append(frm_consulta_lotes::ValorDaLinha(FLotes, linha, QStringLiteral("ID_LOTE")).toInt());
        if (lotes.isEmpty()) {
            Dialogos().Mensagem(QStringLiteral("Lotes"),
                                QStringLiteral("É necessário selecionar ao menos um lote para realizar essa ação!"),
                                IDialogos::TIcone::Informacao);
            return;
        }
        // With arquivar true the question says "arquivar" and "sem arquivamento"; with false,
        // "desarquivar" and "arquivados". The selection may mix both kinds, and the second
        // sentence tells the user which of them are affected.
        const QString pergunta = QStringLiteral("Deseja realmente %1 o(s) lote(s) selecionado(s)?\nSomente lotes %2 serão atualizados!")
                                     .arg(arquivar ? QStringLiteral("arquivar") : QStringLiteral("desarquivar"),
                                          arquivar ? QStringLiteral("sem arquivamento") : QStringLiteral("arquivados"));
        if (!Dialogos().Pergunta(QStringLiteral("Lotes"), pergunta))
            return;
        TConsultaLotesAjuizamento::Arquivar(lotes, arquivar);
        AbrirLotes();
    }, QStringLiteral("Lotes"));
}

void TfrmConsultarLotesAjuizamento::ConsultarLoteNaExecucao()
{
    const QString semAcesso = QStringLiteral("Usuário não tem acesso para consultar lote na execução!");
    ConferirAcessoProcessosExecucao(frm_consulta_lotes::TituloConsultar, semAcesso);
    const int lote = LoteAtual();
    if (lote <= 0)
        throw ERecusa(frm_consulta_lotes::TituloConsultar,
                      QStringLiteral("Número do lote selecionado não tem processo de execução vinculado!"));
    AbrirProcessosExecucaoFiltrados(QStringLiteral("Número do Lote"), QString::number(lote),
                                    frm_consulta_lotes::TituloConsultar, semAcesso);
}

void TfrmConsultarLotesAjuizamento::ExportarZip()
{
    const int pagina = Pagina();
    const QList<int> selecionadas = ExecucoesSelecionadas();
    // On the process page the current execution is exported, whatever is selected in grdExecucoes.
    // Elsewhere a single selected execution takes this same path, and several go one by one to a
    // folder chosen below.
    if (pagina == pgComposicaoProcesso || selecionadas.size() == 1) {
        const int execucao = pagina == pgComposicaoProcesso ? ExecucaoAtual() : selecionadas.first();
        const TKitExecucao kit = pagina == pgComposicaoProcesso ? FKit : TConsultaLotesAjuizamento::LerKit(execucao);
        if (kit.Zip.isEmpty())
            throw EKoltErro(QStringLiteral("A execução %1 não tem arquivo gerado para exportar!").arg(execucao));
        const QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Selecione o local para salvar o ZIP:"),
                                                             TConsultaLotesAjuizamento::NomeZip(execucao),
                                                             QStringLiteral("Arquivos zip (*.zip)"));
        if (arquivo.isEmpty())
            return;
        TConsultaLotesAjuizamento::ExportarZip(QFileInfo(arquivo).absolutePath(), execucao);
        return;
    }
    if (selecionadas.isEmpty())
        return;
    const QString pasta = TfrmSelecaoPasta::SelecionarCaminho();
    if (pasta.isEmpty())
        return;
    // If one export throws, the loop ends there; the executions before it have already been
    // handled.
    for (int execucao : selecionadas)
        TConsultaLotesAjuizamento::ExportarZip(pasta, execucao);
}

TGradeKolt *TfrmConsultarLotesAjuizamento::GradeDaPagina() const
{
    // pgArquivo has no grid and yields null, which makes Exportar do nothing. On the process page
    // the documents are exported, not the parties.
    switch (Pagina()) {
    case pgLotes: return grdLotes;
    case pgComposicaoLote: return grdExecucoes;
    case pgComposicaoProcesso: return grdDocumentos;
    default: return nullptr;
    }
}

void TfrmConsultarLotesAjuizamento::Imprimir()
{
    switch (Pagina()) {
    case pgLotes:
        PrintCxGrid(*grdLotes, QStringLiteral("Lotes de Ajuizamento Eletrônico"), QString(), true, 30000, 0);
        break;
    case pgComposicaoLote:
        // The second arg() fills %2 and %3 in one pass, so a lot description that happens to
        // contain "%3" is not taken for a placeholder.
        PrintCxGrid(*grdExecucoes,
                    QStringLiteral("Composição do lote %1 - %2\nCriado em %3")
                        .arg(LoteAtual())
                        .arg(FLotes.Valor(QStringLiteral("DS_LOTE")).toString().trimmed(),
                             FLotes.Valor(QStringLiteral("DT_CRIACAO")).toDate().toString(QStringLiteral("dd/MM/yyyy"))),
                    QString(), true, 36000, 0);
        break;
    case pgComposicaoProcesso:
        PrintCxGrid(*grdDocumentos, QStringLiteral("Composição da execução %1").arg(ExecucaoAtual()), QString(), true, 30000, 0);
        break;
    default:
        // The PDF page prints through the viewer's own action, found by its object name; without a
        // viewer or such an action nothing happens. Renaming the action there would silently
        // disable printing here.
        if (FormPDF)
            if (QAction *imprimir = FormPDF->findChild<QAction *>(QStringLiteral("acImprimirDialogo")))
                imprimir->trigger();
        break;
    }
}

void TfrmConsultarLotesAjuizamento::Exportar()
{
    if (TGradeKolt *grade = GradeDaPagina())
        ExportaCxGrid(*grade, false, QStringLiteral("XLS"));
}
