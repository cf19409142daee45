/*
 * Shows the processes behind one panel counter and lets the clerk tick them and act on them in
 * bulk. FLista holds the processes with their SELECAO tick and FDividas the debts; Filtrar stores
 * the panel row and the attorneys, and Recarregar empties and rereads both lists. A change of data
 * in FLista leads to ContarSelecao, which sets the label, FSelecionados and whether the options
 * button can be used. Resolving and disregarding both end with the FAoResolver callback and then a
 * reload. The petitions under the grid follow its current row, while the timeline on the second
 * tab is built when that tab opens.
 */
#include "frmPendenciasPainel.h"

#include "AberturaProcessosExecucao.h"
#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "JanelaEmbutida.h"
#include "PendenciasPainel.h"
#include "ResolucaoPendencias.h"
#include "Info.h"
#include "frmConsultaProcessoESAJ.h"
#include "frmConsultaProcessoTJRJ.h"
#include "frmOpcoesPendenciasPainel.h"
#include "frmTimelineExecucao.h"
#include "frmPeticionamentoIntermediario.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
namespace frmpendenciaspainel {

const QString TituloDesconsiderar = QStringLiteral("Desconsiderar Pendências");
const QString TextoDesconsiderar =
    QStringLiteral("Ao desconsiderar pendências elas serão retiradas da\r\nlista e da contagem de processos, sem uma "
                   "ação devida tomada.\r\nDeseja realmente desconsiderar as pendências selecionadas?");

// The debt detail's columns, in order.
const QStringList CamposDividas = {QStringLiteral("ID_DIVIDA"), QStringLiteral("NR_CDA"),   QStringLiteral("INSCRICAO"),
                                   QStringLiteral("ST_DIVIDA"), QStringLiteral("MODULO"),   QStringLiteral("EXERCICIO"),
                                   QStringLiteral("ST_EVENTO")};
// The hex value beside it is the same colour in blue, green, red order: E1 F8 FD here is FD F8 E1
// there.
const QColor AzulClaro(0xE1, 0xF8, 0xFD);   // $00FDF8E1

// Only 1 gives "Sim"; an empty field converts to 0 and gives "Não".
QString SimNao(const QVariant &valor)
{
    return valor.toInt() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// The code is the position in the list, so 2 gives "Quitado". A code outside 0 to 6 is shown as it
// came: 9 gives "9".
QString TextoSituacao(const QVariant &valor)
{
    static const QStringList textos = {QStringLiteral("Em Aberto"),  QStringLiteral("Em Acordo"),
                                       QStringLiteral("Quitado"),    QStringLiteral("Cancelado"),
                                       QStringLiteral("Suspenso"),   QStringLiteral("Extinto"),
                                       QStringLiteral("Desmembrado")};
    return textos.value(valor.toInt(), valor.toString());
}

} // namespace frmpendenciaspainel
} // namespace

// The order matters: the datasets exist before the grid uses them, the widgets before the signals
// are connected, and the first read comes last because it touches nearly everything built here.
TfrmPendenciasPainel::TfrmPendenciasPainel(QWidget *dono, QWidget *pai, int linha, int procurador,
                                           int procuradorLogado)
    : TF_Padrao(QStringLiteral("Pendências do Painel"), dono)
{
    using namespace frmpendenciaspainel;
    setObjectName(QStringLiteral("frmPendenciasPainel"));
    FLista = new TConjuntoDados(QStringLiteral("cdsProcessos"), this);
    TPendenciasPainel::CriarCampos(*FLista);
    FDividas = new TConjuntoDados(QStringLiteral("cdsDividas"), this);
    TPendenciasPainel::FiltrarDividas(*FDividas, 0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcPaginas = new QTabWidget(this);
    layout->addWidget(pcPaginas, 1);

    auto *processos = new QWidget(pcPaginas);
    auto *lp = new QVBoxLayout(processos);
    lblBanda = new QLabel(processos);
    QFont negrito = lblBanda->font();
    negrito.setBold(true);
    lblBanda->setFont(negrito);
    auto *topo = new QHBoxLayout;
    chkSelecao = new QCheckBox(QStringLiteral("Selecionar todos"), processos);
    topo->addWidget(chkSelecao);
    topo->addWidget(lblBanda, 1);
    lp->addLayout(topo);
    // The grid sits above and the petitions of its current process below, with a movable divider
    // between them.
    auto *divisor = new QSplitter(Qt::Vertical, processos);
    grdProcessos = new TGradeKolt(divisor);
    grdProcessos->setObjectName(QStringLiteral("grdProcessos"));
    grdProcessos->setModel(FLista);
    grdProcessos->DefinirEstiloColuna(QStringLiteral("SELECAO"), TGradeKolt::TEstiloColuna::MarcacaoEditavel);
    grdProcessos->DefinirTextoCelula(QStringLiteral("PENDENCIA"), [](int, const QString &texto) { return texto; });
    // The text combines two fields of the row. They are read from the model by row index and not
    // with Valor, which reads the current record: painting a cell must not move the dataset's
    // cursor.
    grdProcessos->DefinirTextoCelula(QStringLiteral("TP_EVENTO"), [this](int l, const QString &) {
        return TPendenciasPainel::TextoSugestao(FLista->data(FLista->index(l, FLista->IndiceCampo(QStringLiteral("TP_EVENTO")))).toInt(),
                                                FLista->data(FLista->index(l, FLista->IndiceCampo(QStringLiteral("DS_EVENTOS_USER")))).toString());
    });
    grdProcessos->DefinirTextoCelula(QStringLiteral("STATUS"), [this](int l, const QString &) {
        return TextoSituacao(FLista->data(FLista->index(l, FLista->IndiceCampo(QStringLiteral("STATUS")))));
    });
    for (const char *coluna : {"AC_HOMOLOGADO", "ST_EMBARGOS"}) {
        const QString nome = QLatin1String(coluna);
        // The column name is captured by value because the function outlives this turn of the
        // loop.
        grdProcessos->DefinirTextoCelula(nome, [this, nome](int l, const QString &) {
            return SimNao(FLista->data(FLista->index(l, FLista->IndiceCampo(nome))));
        });
    }
    grdProcessos->DefinirTextoCelula(QStringLiteral("TIPOAPENSAMENTO"), [this](int l, const QString &) {
        const int tipo = FLista->data(FLista->index(l, FLista->IndiceCampo(QStringLiteral("TIPOAPENSAMENTO")))).toInt();
        return tipo == 0 ? QStringLiteral("Apensado") : (tipo == 1 ? QStringLiteral("Mestre") : QStringLiteral("Normal"));
    });
    grdProcessos->DefinirResumos({{QStringLiteral("ID_EXECUCAO"), TTipoResumo::Contagem, QStringLiteral("0"), true, false},
                                  {QStringLiteral("VALOR_DEVIDO"), TTipoResumo::Soma, QStringLiteral("R$ ,0.00"), true, false},
                                  {QStringLiteral("VL_AJUIZADO"), TTipoResumo::Soma, QStringLiteral("R$ ,0.00"), true, false}});
    // A debt that gave rise to the pending event (cancelled, paid or left
    // the process) stands out in light blue across its detail row.
    for (const QString &campo : frmpendenciaspainel::CamposDividas) {
        // The rule is registered once per debt column, and each one tests ST_EVENTO of the same
        // row, so the cells of a debt are coloured together. A zero or empty ST_EVENTO leaves the
        // default style.
        grdProcessos->DefinirRegraDetalhe(campo, [this](int linhaGrade) {
            TGradeKolt::TCelulaDetalhe celula;
            if (grdProcessos->ValorDetalhe(linhaGrade, QStringLiteral("ST_EVENTO")).toInt() > 0)
                celula.Estilo.Fundo = frmpendenciaspainel::AzulClaro;
            return celula;
        });
    }
    // An empty host: MostrarPeticoes creates the petitions window in it when a process first
    // becomes current.
    FPeticoes = new QWidget(divisor);
    // A layout built with a widget as its parent installs itself there, so no pointer is kept.
    new QVBoxLayout(FPeticoes);
    FPeticoes->layout()->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(divisor, 1);
    pcPaginas->addTab(processos, QStringLiteral("P&rocessos de Execução"));
    // Host of the timeline, which MostrarArquivos builds again each time this tab is opened.
    FArquivos = new QWidget(pcPaginas);
    new QVBoxLayout(FArquivos);
    FArquivos->layout()->setContentsMargins(0, 0, 0, 0);
    pcPaginas->addTab(FArquivos, QStringLiteral("Arquivos &do Processo"));

    auto *rodape = new QHBoxLayout;
    lblSelecao = new QLabel(TPendenciasPainel::TextoSelecao(0), this);
    rodape->addWidget(lblSelecao, 1);
    btnConsultar = new QPushButton(QStringLiteral("&Consultar Processo"), this);
    ImgBotao(btnConsultar, 37);
    auto *consultar = new QMenu(btnConsultar);
    // The methods behind the menus and buttons refuse by throwing ERecusa, and Qt does not support
    // exceptions that leave a slot, so the slots run them through ExecutarAcao.
    consultar->addAction(QStringLiteral("Processo de Execução"), this,
                         [this] { ExecutarAcao(this, [this] { ConsultarProcesso(); }); });
    consultar->addAction(QStringLiteral("Online (site do TJ)"), this,
                         [this] { ExecutarAcao(this, [this] { ConsultarOnline(); }); });
    // With a menu set, a click on the button opens the menu, so its clicked signal needs no
    // handler.
    btnConsultar->setMenu(consultar);
    rodape->addWidget(btnConsultar);
    btnOpcoes = new QPushButton(QStringLiteral("O&pções"), this);
    ImgBotao(btnOpcoes, 36);
    auto *menu = new QMenu(btnOpcoes);
    actResolver = menu->addAction(QStringLiteral("Resolver pendências selecionadas"));
    actDesconsiderar = menu->addAction(QStringLiteral("Desconsiderar pendências selecionadas"));
    btnOpcoes->setMenu(menu);
    btnExportar = new QPushButton(QStringLiteral("&Exportar"), this);
    ImgBotao(btnExportar, 23);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(btnFechar, 24);
    rodape->addWidget(btnOpcoes);
    rodape->addWidget(btnExportar);
    rodape->addWidget(btnFechar);
    layout->addLayout(rodape);

    connect(actResolver, &QAction::triggered, this,
            [this] { ExecutarAcao(this, [this] { ResolverPendencias(); }, QStringLiteral("Resolver Pendências")); });
    connect(actDesconsiderar, &QAction::triggered, this, [this] {
        ExecutarAcao(this, [this] { DesconsiderarPendencias(); }, frmpendenciaspainel::TituloDesconsiderar);
    });
    connect(btnExportar, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            if (FLista->Quantidade() == 0)
                throw ERecusa(QStringLiteral("Exportar Processos"),
                              QStringLiteral("Não há processo de execução para exportar!"));
            ExportaCxGrid(*grdProcessos, true, QStringLiteral("XLS"));
        });
    });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(chkSelecao, &QCheckBox::toggled, this, [this](bool marcado) { SelecionarTodas(marcado); });
    // Catches the ticks made directly in the grid, which pass through neither Selecionar nor
    // SelecionarTodas.
    connect(FLista, &QAbstractItemModel::dataChanged, this, [this] { ContarSelecao(); });
    // Must come after setModel, which gives the view a new selection model; a connection to the
    // earlier one would stay silent.
    connect(grdProcessos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { MostrarPeticoes(); });
    // Page 1 is the timeline tab. Reading it when it opens, and not at each change of row, spares
    // a read for every process the clerk passes over.
    connect(pcPaginas, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == 1)
            ExecutarAcao(this, [this] { MostrarArquivos(); });
    });


    // Counterpart of SaveGridSettings in the destructor.
    LoadGridSettings(grdProcessos);
    // Closing destroys the window, and the destructor is what saves the grid's layout.
    setAttribute(Qt::WA_DeleteOnClose);
    EmbutirJanela(this, pai);
    show();
    Filtrar(linha, procurador, procuradorLogado);
}

TfrmPendenciasPainel::~TfrmPendenciasPainel()
{
    // The grid still exists here: child widgets are destroyed by the QWidget base, after this body
    // has run.
    SaveGridSettings(grdProcessos);
}

// Also serves a window already open, which is then pointed at another panel row. The three values
// are stored first because Recarregar and the actions read them from the fields.
void TfrmPendenciasPainel::Filtrar(int linha, int procurador, int procuradorLogado)
{
    FLinha = linha;
    FProcurador = procurador;
    FProcuradorLogado = procuradorLogado;
    ExecutarAcao(this, [this] { Recarregar(); });
}

// Clears what belongs to the previous list before it reads, then reads the processes, their debts
// and the count, in that order.
void TfrmPendenciasPainel::Recarregar()
{
    // Row 28 takes no disregard; DesconsiderarPendencias repeats the test for calls that do not
    // come from the menu.
    actDesconsiderar->setEnabled(FLinha != 28);
    {
        // Without the blocker, clearing the box would run SelecionarTodas(false) over the old
        // list, one edit per row, just before it is emptied.
        const QSignalBlocker bloqueio(chkSelecao);
        chkSelecao->setChecked(false);
    }
    // Emptied and counted before the read: if the read throws, the label shows no selection and
    // the options button is off, instead of offering ticks from the previous list.
    FLista->Esvaziar();
    FSelecionados = 0;
    ContarSelecao();
    lblBanda->setText(TPendenciasPainel::TituloBanda(FLinha));
    // The second tab may still show the files of a process from the previous list.
    pcPaginas->setCurrentIndex(0);
    TPendenciasPainel::Filtrar(*FLista, FLinha, FProcurador);
    TPendenciasPainel::FiltrarDividas(*FDividas, FLinha);
    // The debts under each process, for the payoffs and the removals only.
    if (FLinha == 30 || FLinha == 31)
        grdProcessos->DefinirDetalhe(FDividas, QStringLiteral("ID_EXECUCAO"), frmpendenciaspainel::CamposDividas);
    else if (grdProcessos->TemDetalhe())
        grdProcessos->DefinirDetalhe(nullptr, QString());
    grdProcessos->resizeColumnsToContents();
    ContarSelecao();
}

// Recounts the whole list instead of adding and subtracting, so it is right however the ticks
// changed: ticks of 1, 0 and 1 give 2. It reads through the model and leaves the cursor alone,
// since it may run in the middle of a loop that moves it. With a count of 0 both bulk actions are
// out of reach.
void TfrmPendenciasPainel::ContarSelecao()
{
    int selecionados = 0;
    const int coluna = FLista->IndiceCampo(QStringLiteral("SELECAO"));
    for (int i = 0; i < FLista->rowCount(); ++i)
        selecionados += FLista->data(FLista->index(i, coluna), Qt::EditRole).toBool() ? 1 : 0;
    FSelecionados = selecionados;
    lblSelecao->setText(TPendenciasPainel::TextoSelecao(selecionados));
    btnOpcoes->setEnabled(selecionados > 0);
}

// The row is one of the dataset, which may differ from the grid's order. The cursor stays on that
// row afterwards.
void TfrmPendenciasPainel::Selecionar(int linha, bool selecionada)
{
    FLista->IrPara(linha);
    FLista->Editar();
    FLista->DefinirValor(QStringLiteral("SELECAO"), selecionada);
    FLista->Gravar();
    ContarSelecao();
}

// Goes through the rows of the dataset, not those of the grid, and leaves the cursor on the last
// one. Code that needs the clerk's row must therefore go back to LinhaAtualOrigem before it calls
// Valor.
void TfrmPendenciasPainel::SelecionarTodas(bool selecionadas)
{
    for (int i = 0; i < FLista->Quantidade(); ++i) {
        FLista->IrPara(i);
        FLista->Editar();
        FLista->DefinirValor(QStringLiteral("SELECAO"), selecionadas);
        FLista->Gravar();
    }
    ContarSelecao();
}

void TfrmPendenciasPainel::MostrarPeticoes()
{
    // The current row also changes while the list is being emptied, when there may be no process
    // to show.
    if (FLista->Quantidade() == 0 || grdProcessos->LinhaAtualOrigem() < 0)
        return;
    FLista->IrPara(grdProcessos->LinhaAtualOrigem());
    const int processo = FLista->Valor(QStringLiteral("ID_EXECUCAO")).toInt();
    const QString cnj = FLista->Valor(QStringLiteral("PROCESSO_CNJ")).toString();
    ExecutarAcao(this, [&] {
        // Created once and then only filtered again, so moving through the grid does not rebuild
        // the window.
        if (!FPeticoesProcesso) {
            FPeticoesProcesso = new TfrmPeticionamentoIntermediario(FPeticoes);
            EmbutirJanela(FPeticoesProcesso, FPeticoes);
        }
        FPeticoesProcesso->Filtrar(processo, cnj);
    });
}

// Hands the ticked processes to the options dialog and reloads only if it reports that something
// was done; otherwise the list and its ticks stay as they were.
void TfrmPendenciasPainel::ResolverPendencias()
{
    if (FProcuradorLogado <= 0)
        throw ERecusa(QStringLiteral("Resolver Pendências"),
                      QStringLiteral("Somente um usuário vinculado à um procurador pode resolver pendências!"));
    const QList<TPendenciaResolver> pendencias = TResolucaoPendencias::Pendencias(*FLista);
    // Keeps the clerk from changing ticks or starting another action while the dialog works on the
    // list already taken.
    setEnabled(false);
    bool feito = false;
    try {
        feito = TfrmOpcoesPendenciasPainel::AbrirOpcoes(pendencias, FSelecionados, FProcuradorLogado, FServicos, this);
    } catch (...) {
        // The window must be usable again on failure too, or it would stay disabled for good.
        setEnabled(true);
        throw;
    }
    setEnabled(true);
    if (!feito)
        return;
    // The panel's counters are read again before this window's own list.
    if (FAoResolver)
        FAoResolver();
    Recarregar();
}

// Asks first, then gathers the events of the ticked rows and passes them on in a single call.
void TfrmPendenciasPainel::DesconsiderarPendencias()
{
    using namespace frmpendenciaspainel;
    if (FLinha == 28)
        return;
    const int segundos = TParametrosPeticionamento::Ler().TempoPergunta;
    // Any result other than mrSim leaves the events untouched.
    if (Dialogos().MessageTimer(TextoDesconsiderar, TituloDesconsiderar, IDialogos::TTipoMensagem::Confirmacao,
                                IDialogos::btnSim | IDialogos::btnNao, segundos)
        != IDialogos::mrSim)
        return;
    QStringList ids;
    // Walks the dataset with its own cursor; Recarregar rereads the list afterwards, so the
    // position is not restored.
    for (FLista->Primeiro(); !FLista->Fim(); FLista->Proximo()) {
        if (FLista->Valor(QStringLiteral("SELECAO")).toBool())
            ids << FLista->Valor(QStringLiteral("IDS_EVENTO")).toString();
    }
    TPendenciasPainel::Desconsiderar(ids);
    if (FAoResolver)
        FAoResolver();
    Recarregar();
}

void TfrmPendenciasPainel::ConsultarProcesso()
{
    ConferirAcessoProcessosExecucao(QStringLiteral("Consultar Processo"),
                                    QStringLiteral("Usuário não tem acesso para consultar processo de execução!"));
    if (FLista->Quantidade() == 0)
        throw ERecusa(QStringLiteral("Consultar Processos"), QStringLiteral("Não há processo de execução selecionado!"));
    if (grdProcessos->LinhaAtualOrigem() >= 0)
        FLista->IrPara(grdProcessos->LinhaAtualOrigem());
    AbrirProcessosExecucaoFiltrados(QStringLiteral("ID Execução"), FLista->Valor(QStringLiteral("ID_EXECUCAO")).toString(),
                                    QStringLiteral("Consultar Processo"),
                                    QStringLiteral("Usuário não tem acesso para consultar processo de execução!"));
}

// The client's state decides which court's window opens; for a state other than SP or RJ none
// does.
void TfrmPendenciasPainel::ConsultarOnline()
{
    if (FLista->Quantidade() == 0)
        throw ERecusa(QStringLiteral("Consultar Processos"), QStringLiteral("Não há processo de execução selecionado!"));
    if (grdProcessos->LinhaAtualOrigem() >= 0)
        FLista->IrPara(grdProcessos->LinhaAtualOrigem());
    const QString cnj = FLista->Valor(QStringLiteral("PROCESSO_CNJ")).toString();
    if (Info.Cliente.Estado == QLatin1String("SP"))
        TfrmConsultaProcessoESAJ::AbrirConsulta(cnj, QString(), -1, this);
    else if (Info.Cliente.Estado == QLatin1String("RJ"))
        TfrmConsultaProcessoTJRJ::AbrirConsulta(cnj, this);
}

void TfrmPendenciasPainel::MostrarArquivos()
{
    // Deleted before the test for an empty list, so that the tab does not keep the files of an
    // earlier process. FTimeline is a QPointer, null when nothing was built or the window is
    // already gone, and deleting null does nothing.
    delete FTimeline.data();
    if (FLista->Quantidade() == 0)
        return;
    if (grdProcessos->LinhaAtualOrigem() >= 0)
        FLista->IrPara(grdProcessos->LinhaAtualOrigem());
    FTimeline = TfrmTimelineExecucao::Incorporar(this, FArquivos, FLista->Valor(QStringLiteral("ID_EXECUCAO")).toInt(),
                                                 FLista->Valor(QStringLiteral("PROCESSO_CNJ")).toString(), 0);
}
