/*
 * Runs the subpoena desk: the attorneys with their counters on the left, the chosen attorney's
 * subpoenas on the right. Choosing an attorney or a status filter loads FLinhas and copies it row
 * by row into the FIntimacoes dataset, so both share the same row numbers, which colours, icons,
 * ticks and actions rely on. Actions take the ticked rows or, for some, the current one, go
 * through TAcoesIntimacoes and then read the list again, which clears the ticks. A one-second
 * clock refreshes the counters every five minutes, and synchronisation shows its own page while it
 * runs. Closing the window stores the grid layouts.
 */
#include "frmIntimacoes.h"

#include "AberturaProcessosExecucao.h"
#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConfiguracaoAjuizamento.h"
#include "ControleProgressoJanela.h"
#include "CamposLista.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "CoresLegenda.h"
#include "Despachante.h"
#include "Dialogos.h"
#include "DocumentosIntimacao.h"
#include "Excecoes.h"
#include "EditoresGrade.h"
#include "CheckColuna.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "LayoutGrade.h"
#include "MenuGrade.h"
#include "PortalTribunal.h"
#include "TJSPIntimacao.h"
#include "TJSPWebService.h"
#include "dmIntimacao.h"
#include "frmIntimacoesPrazo.h"
#include "frmSelecaoPasta.h"
#include "frmTimelineExecucao.h"
#include "frmVisualizarPDF.h"
#include "frmConsultaProcessoESAJ.h"
#include "frmPadraoSelecao.h"
#include "frmPenhora.h"
#include "frmNovoPeticionamentoIntermediario.h"
#include "PeticionamentoIntermediario.h"

#include <QClipboard>
#include <QCursor>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QDir>
#include <QFrame>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QCoreApplication>
#include <QStringList>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPair>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace frmintimacoes {

// Used as the caption of the error handler, the question and the final message of a
// synchronisation.
const QString tituloSincronizar = QStringLiteral("Sincronizar Intimações");
// Counted in ticks of one second, so 300 of them pass between two refreshes of the counters.
constexpr int segundosAtualizacao = 5 * 60;

// A colour as the legend's design gives it (blue, green, red in one number).
QColor CorDesenho(int valor)
{
    // The lowest byte is red, the next green and the third blue. For example 32768 is 0x8000: red
    // 0, green 128, blue 0, the dark green used for recent attributions.
    return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF);
}


// The subpoenas that failed, in the alert window (cdsLog).
void MostrarErros(const QString &titulo, const QString &aviso, const QList<TErroIntimacao> &erros)
{
    // Callers pass their error list without testing it; an empty one opens no window.
    if (erros.isEmpty())
        return;
    // A dataset in memory, filled from the list and living only as long as the alert window needs
    // it.
    TConjuntoDados cdsLog(QStringLiteral("cdsLog"));
    cdsLog.AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("ID Intimação")));
    cdsLog.AdicionarCampo(
        NovoCampo(QStringLiteral("PR_EXECUCAO"), QMetaType::QString, QStringLiteral("Processo de Execução"), true, 30));
    cdsLog.AdicionarCampo(NovoCampo(QStringLiteral("LOG"), QMetaType::QString, QStringLiteral("Motivo"), true, 255));
    cdsLog.CriarDados();
    for (const TErroIntimacao &erro : erros) {
        cdsLog.Adicionar();
        cdsLog.DefinirValor(QStringLiteral("ID"), erro.Id);
        // The process and the reason are cut to the sizes declared for their fields, 30 and 255
        // characters, so that a long message still fits.
        cdsLog.DefinirValor(QStringLiteral("PR_EXECUCAO"), erro.Processo.left(30));
        cdsLog.DefinirValor(QStringLiteral("LOG"), erro.Motivo.left(255));
        cdsLog.Gravar();
    }
    Dialogos().FormAlertaGrid(cdsLog, titulo, aviso, QStringLiteral("ID"), {}, QString(), 50);
}

// The grid layouts of the list, kept per user beside the program's others.
QString ArquivoLayout(const QString &nome)
{
    // Takes the folder of the program's grid layout file and puts the given file name in it; only
    // the folder is reused.
    return QFileInfo(ArquivoLayoutGrades()).dir().filePath(nome);
}

// The columns "Retornar à configuração original" shows, in its order.
const QStringList colunasOriginais = {
    QStringLiteral("SELECAO"),          QStringLiteral("ST_RESPOSTA"),         QStringLiteral("TP_INTIMACAO"),
    QStringLiteral("DIAS_RESTANTES"),   QStringLiteral("NR_PROCESSO"),         QStringLiteral("VL_AJUIZADO"),
    QStringLiteral("CONTRIBUINTE"),     QStringLiteral("ST_EXECUCAO"),         QStringLiteral("DS_COMPLEMENTO_RESUMO"),
    QStringLiteral("DT_DISPONIBILIZACAO"), QStringLiteral("DT_INTIMACAO"),     QStringLiteral("DT_MOVIMENTACAO"),
    QStringLiteral("DIAS_PRAZO"),       QStringLiteral("STATUS")};

QString TextoResposta(const QVariant &estado)
{
    // A null state means that the subpoena has no answer, which differs from state 0. The test
    // must come first, because toInt() would turn null into 0.
    if (estado.isNull())
        return QStringLiteral("Sem Resposta");
    switch (estado.toInt()) {
    case StatusPeticao::Aberto:
        return QStringLiteral("Resposta em Aberto");
    case StatusPeticao::Enviado:
        return QStringLiteral("Resposta Enviada");
    case StatusPeticao::Finalizado:
        return QStringLiteral("Resposta Pronta para Envio (Finalizada)");
    default:
        // States outside the three above, including one still marked as being sent, are shown as
        // needing a check at the court.
        return QStringLiteral("Resposta inválida (Verificar TJ)");
    }
}

QString TextoTipo(int tipo)
{
    // Type 1 matters beyond its text: CNJOriginalDaCelula() offers the original number for that
    // type only, and AdicionarPenhora() accepts only type 0.
    switch (tipo) {
    case 0:
        return QStringLiteral("Original");
    case 1:
        return QStringLiteral("Dependente de outro processo");
    default:
        return QStringLiteral("Não encontrado");
    }
}

// "Legenda - Resposta": the answer column's pictures and what they mean.
QWidget *LegendaResposta(QWidget *pai)
{
    auto *legenda = new QWidget(pai);
    legenda->setObjectName(QStringLiteral("wgtLegendaResposta"));
    auto *layout = new QHBoxLayout(legenda);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Legenda - Resposta:"), legenda));
    // The key -1 stands for a missing answer, since a status number cannot express it. The
    // pictures come from the function the grid also uses, so legend and column cannot drift apart.
    const QList<QPair<int, QString>> itens = {
        {-1, QStringLiteral("Sem Resposta")},
        {StatusPeticao::Aberto, QStringLiteral("Em Aberto")},
        {StatusPeticao::Finalizado, QStringLiteral("Finalizada")},
        {StatusPeticao::Enviado, QStringLiteral("Respondida")},
        {StatusPeticao::EmEnvio, QStringLiteral("Inválida - Verificar situação no TJ")}};
    for (const auto &item : itens) {
        auto *figura = new QLabel(legenda);
        figura->setPixmap(IconeRespostaIntimacao(item.first).pixmap(16, 16));
        layout->addWidget(figura);
        layout->addWidget(new QLabel(item.second, legenda));
    }
    return legenda;
}

// Adds a display format to the field that NovoCampo() builds, so the long list in MontarCampos()
// can stay one entry per column.
TCampo Campo(const QString &nome, QMetaType::Type tipo, const QString &rotulo, bool visivel = true,
             const QString &formato = QString())
{
    TCampo campo = NovoCampo(nome, tipo, rotulo, visivel);
    campo.FormatoExibicao = formato;
    return campo;
}

// A run of another subsystem under the desk's own progress text.
class TProgressoComTexto : public IControleProgresso
{
public:
    // Both progress objects are involved only by reference: the target must outlive this wrapper,
    // as the window in AdicionarPenhora() does.
    TProgressoComTexto(IControleProgresso &destino, QString texto)
        : FDestino(destino)
        , FTexto(std::move(texto))
    {
    }
    // The caller's own text is dropped and the fixed one shown instead; the maximum and the time
    // option pass through.
    void InitProgress(int maximo, const QString &, bool mostrarTempos) override
    {
        FDestino.InitProgress(maximo, FTexto, mostrarTempos);
    }
    void UpdateProgress(const QString &textoComplementar) override { FDestino.UpdateProgress(textoComplementar); }
    void EndProgress() override { FDestino.EndProgress(); }
    // A stop requested in the desk's window reaches the other subsystem through this call.
    bool ParadaSolicitada() const override { return FDestino.ParadaSolicitada(); }

private:
    IControleProgresso &FDestino;
    QString FTexto;
};

// Runs the rows of an action and then the refresh that ends it, which also
// runs when the action raised (the rows before the failure are changed);
// the action's error is the one the clerk sees.
void ComAtualizacao(const std::function<void()> &acao, const std::function<void()> &atualizar)
{
    // Used by actions on several rows. The row list must be taken inside the action, because the
    // refresh replaces FLinhas and clears the ticks.
    try {
        acao();
    } catch (...) {
        // An error of this second refresh is swallowed, so that the bare throw below still carries
        // the action's own error. After a successful action the refresh is outside the try, and
        // its error does reach the clerk.
        try {
            atualizar();
        } catch (...) {
        }
        throw;
    }
    atualizar();
}

} // namespace frmintimacoes

TfrmIntimacoes::TfrmIntimacoes(QWidget *pai)
    : TF_Padrao(QStringLiteral("Intimações"), pai)
    , FMesa(std::make_unique<TMesaIntimacoes>())
    , FHoje(QDate::currentDate())
    , FCores(QStringLiteral("CORESINTIMACAO"))
    , FDescricaoExtra(LerDescricaoExtra())
{
    // The order matters: the saved layout needs the columns to exist, the counters need the
    // attorneys' rows, and AtualizarMenu() starts the clock, which must therefore have been
    // created.
    MontarTela();
    grdIntimacoes->CarregarLayout(frmintimacoes::ArquivoLayout(QStringLiteral("intimacoes.ini")),
                                  QStringLiteral("grdIntimacoes"));
    PreencherProcuradores();
    FRelogio = new QTimer(this);
    // The interval is one second because Tique() counts its calls to show the remaining time.
    FRelogio->setInterval(1000);
    connect(FRelogio, &QTimer::timeout, this, &TfrmIntimacoes::Tique);
    AtualizarMenu();
}

TfrmIntimacoes::~TfrmIntimacoes() = default;

TfrmIntimacoes *TfrmIntimacoes::Create(QWidget *dono, QWidget *painel)
{
    // Builds the window inside the panel; the owner argument plays no part, since the panel is the
    // Qt parent and so destroys the window.
    auto *janela = new TfrmIntimacoes(painel);
    // Passing Qt::Widget makes it an embedded child instead of a window of its own. Changing the
    // parent hides a widget, hence the show() below.
    janela->setParent(painel, Qt::Widget);
    Q_UNUSED(dono);
    if (painel->layout())
        painel->layout()->addWidget(janela);
    janela->show();
    return janela;
}

// Builds every page once. Other methods address pcPrincipal and pcIntimacoes by number: in the
// first 0 is blank, 1 the synchronisation and 2 the list; in the second 0 is the grid, 1 the
// history, 2 the subpoena's documents and 3 the process's. Adding a page in between means changing
// those numbers too.
void TfrmIntimacoes::MontarTela()
{
    auto *principal = new QHBoxLayout(this);
    auto *esquerda = new QVBoxLayout;
    btvMenu = new QTableWidget(0, 2, this);
    btvMenu->setHorizontalHeaderLabels({QStringLiteral("Procurador"), QString()});
    btvMenu->verticalHeader()->hide();
    btvMenu->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    btvMenu->setSelectionBehavior(QAbstractItemView::SelectRows);
    btvMenu->setSelectionMode(QAbstractItemView::SingleSelection);
    btvMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btvMenu->setMinimumWidth(200);
    // Reacts to the click on a row, not to a change of the current row, so clicking the same
    // attorney again reloads the list.
    connect(btvMenu, &QTableWidget::cellClicked, this, [this](int linha, int) {
        ExecutarAcao(this, [this, linha] { AbrirProcurador(linha); });
    });
    esquerda->addWidget(btvMenu);
    auto *tempo = new QHBoxLayout;
    tempo->addWidget(new QLabel(QStringLiteral("Atualização em"), this));
    lblTempo = new QLabel(QStringLiteral("05:00"), this);
    tempo->addWidget(lblTempo);
    tempo->addStretch();
    esquerda->addLayout(tempo);
    btnSincronizar = new QPushButton(QStringLiteral("&Sincronizar Intimações"), this);
    connect(btnSincronizar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { Sincronizar(); }, frmintimacoes::tituloSincronizar); });
    esquerda->addWidget(btnSincronizar);
    principal->addLayout(esquerda);

    pcPrincipal = new QStackedWidget(this);
    pcPrincipal->addWidget(new QWidget(this));   // Vazio
    auto *sincronizar = new QWidget(this);
    auto *layoutSincronizar = new QVBoxLayout(sincronizar);
    lblSincronizar = new QLabel(sincronizar);
    layoutSincronizar->addStretch();
    layoutSincronizar->addWidget(lblSincronizar, 0, Qt::AlignCenter);
    auto *quadros = new QHBoxLayout;
    quadros->addStretch();
    // The loop variable is a reference to the array's pointer, so each new frame is stored in
    // shpSincronizar for PintarAnimacao() to colour.
    for (QFrame *&quadro : shpSincronizar) {
        quadro = new QFrame(sincronizar);
        quadro->setFixedSize(28, 28);
        quadros->addWidget(quadro);
    }
    quadros->addStretch();
    layoutSincronizar->addLayout(quadros);
    layoutSincronizar->addStretch();
    // The animation runs on a timer of this thread: it advances while the
    // synchronisation lets the window process its messages.
    FAnimacao = new QTimer(this);
    FAnimacao->setInterval(500);
    connect(FAnimacao, &QTimer::timeout, this, [this] { AvancarAnimacao(); });
    pcPrincipal->addWidget(sincronizar);

    auto *intimacoes = new QWidget(this);
    auto *layoutIntimacoes = new QVBoxLayout(intimacoes);
    auto *filtros = new QHBoxLayout;
    rbAguardando = new QRadioButton(QStringLiteral("Aguardando Ciência"), intimacoes);
    rbCiente = new QRadioButton(QStringLiteral("Ciente"), intimacoes);
    rbArquivada = new QRadioButton(QStringLiteral("Arquivada"), intimacoes);
    for (QRadioButton *filtro : {rbAguardando, rbCiente, rbArquivada}) {
        filtros->addWidget(filtro);
        // Uses clicked rather than toggled: toggled would fire for both the button left and the
        // button chosen, and also when AbrirProcurador() checks one by code.
        connect(filtro, &QRadioButton::clicked, this, [this] { ExecutarAcao(this, [this] { AtualizarIntimacao(); }); });
    }
    filtros->addStretch();
    layoutIntimacoes->addLayout(filtros);
    btnExpandir = new QPushButton(QStringLiteral("Expandir"), intimacoes);
    btnRecolher = new QPushButton(QStringLiteral("Recolher"), intimacoes);
    // The last item of the row is the stretch, so inserting at count minus one keeps it last. With
    // three filters and the stretch there are four items: the first button goes to position 3 and
    // the second to position 4.
    filtros->insertWidget(filtros->count() - 1, btnExpandir);
    filtros->insertWidget(filtros->count() - 1, btnRecolher);
    grdIntimacoes = new TGradeKolt(intimacoes);
    grdIntimacoes->setObjectName(QStringLiteral("grdIntimacoes"));
    FIntimacoes = new TConjuntoDados(QStringLiteral("qryIntimacoes"), this);
    // The fields must be defined before the grid takes the dataset as its model and before columns
    // are looked up by field name below.
    MontarCampos();
    grdIntimacoes->setModel(FIntimacoes);
    PadronizaCxGridDBTableView(grdIntimacoes);
    // Only the tick box changes, by its own click.
    grdIntimacoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdIntimacoes->DefinirEstiloColuna(QStringLiteral("SELECAO"), TGradeKolt::TEstiloColuna::MarcacaoEditavel);
    DefinirCaixaSelecao(grdIntimacoes, QStringLiteral("SELECAO"));
    grdIntimacoes->DefinirResumos(
        {{QStringLiteral("NR_PROCESSO"), TTipoResumo::Contagem, QStringLiteral("Qtde: 0"), false, true},
         {QStringLiteral("VL_AJUIZADO"), TTipoResumo::Soma, QStringLiteral("Ajuizado: R$ ,0.00"), false, true},
         {QStringLiteral("VL_AJUIZADO"), TTipoResumo::Soma, QStringLiteral("R$ ,0.00"), true, false}});
    DefinirCores();
    // The icon comes from the number in FLinhas, not from the text in the cell. Rows outside the
    // list get an empty icon.
    grdIntimacoes->DefinirImagemCelula(QStringLiteral("TP_INTIMACAO"), [this](int linha) {
        return linha >= 0 && linha < FLinhas.size() ? IconeTipoIntimacao(FLinhas.at(linha).Tipo) : QIcon();
    });
    grdIntimacoes->DefinirImagemCelula(QStringLiteral("ST_RESPOSTA"), [this](int linha) {
        return linha >= 0 && linha < FLinhas.size() ? IconeRespostaIntimacao(FLinhas.at(linha).EstadoResposta())
                                                    : QIcon();
    });
    // Tooltip events of a scrolling view arrive at its viewport, so the filter is installed there
    // and eventFilter() compares against the viewport.
    grdIntimacoes->viewport()->installEventFilter(this);
    // A double click can do one of two things depending on the column: copy the original process
    // number, or act on the answer. The view's index is first mapped to the dataset's row, since
    // grouping and sorting make them differ.
    connect(grdIntimacoes, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &indice) {
        const QString cnj = CNJOriginalDaCelula(indice);
        if (!cnj.isEmpty())
            QGuiApplication::clipboard()->setText(cnj);
        const QModelIndex origem = grdIntimacoes->IndiceOrigem(indice);
        if (origem.isValid() && origem.column() == FIntimacoes->IndiceCampo(QStringLiteral("ST_RESPOSTA")))
            DuploCliqueResposta(origem.row(), QCursor::pos());
    });
    // A tick arrives as changed data, which keeps the counter and the buttons in step with it.
    connect(FIntimacoes, &QAbstractItemModel::dataChanged, this, [this] { AtualizarSelecao(); });
    MontarDescricaoExtra();
    grdIntimacoes->DefinirValorFiltro([this](int coluna, const QString &texto) {
        // Filter text is converted only for decimal fields, such as the amounts. A column without
        // a field gives a negative index, and its text is used as typed.
        const int campo = FIntimacoes->IndiceCampo(grdIntimacoes->NomeColuna(coluna));
        const bool fracao = campo >= 0 && FIntimacoes->Campos().at(campo).Tipo == QMetaType::Double;
        return fracao ? ValorFiltroDecimal(texto) : texto;
    });
    connect(grdIntimacoes, &TGradeKolt::AgrupamentoMudou, this, [this] { MostrarExpansao(); });
    connect(btnExpandir, &QPushButton::clicked, grdIntimacoes, &TGradeKolt::ExpandirTudo);
    connect(btnRecolher, &QPushButton::clicked, grdIntimacoes, &TGradeKolt::RetrairTudo);
    grdIntimacoes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdIntimacoes, &QWidget::customContextMenuRequested, this, [this](const QPoint &ponto) {
        // The menu is built at each request, so it reflects the current filter. The answer steps
        // are the very actions of the "Resposta" button, added here only where that button can be
        // used: not on the awaiting filter and only for a real attorney.
        QMenu menu(this);
        menu.addAction(QStringLiteral("Retornar à configuração original"), this,
                       [this] { ExecutarAcao(this, [this] { ConfiguracaoOriginal(); }); });
        if (!rbAguardando->isChecked() && FProcuradorFiltro > 0) {
            menu.addSeparator();
            menu.addActions(btnResposta->menu()->actions());
        }
        menu.exec(grdIntimacoes->viewport()->mapToGlobal(ponto));
    });
    pcIntimacoes = new QTabWidget(intimacoes);
    pcIntimacoes->addTab(grdIntimacoes, QStringLiteral("&Intimações"));
    pcIntimacoes->addTab(MontarHistorico(), QStringLiteral("&Histórico"));
    pcIntimacoes->addTab(MontarDocumentos(), QStringLiteral("&Documentos da Intimação"));
    pcIntimacoes->addTab(new QWidget(pcIntimacoes), QStringLiteral("Documentos do &Processo"));
    // MudarPagina() loads a page's content when it is shown, so browsing the list alone costs no
    // extra queries.
    connect(pcIntimacoes, &QTabWidget::currentChanged, this,
            [this](int pagina) { ExecutarAcao(this, [this, pagina] { MudarPagina(pagina); }); });
    layoutIntimacoes->addWidget(pcIntimacoes);
    lblSelecionadas = new QLabel(QStringLiteral(" Nenhuma intimação selecionada"), intimacoes);
    // The count, the answers' legend and the deadlines' legend each on a
    // line of their own: side by side they made the window wider than a
    // 1366 px screen.
    auto *rodape = new QVBoxLayout;
    rodape->addWidget(lblSelecionadas);
    wgtLegendaResposta = frmintimacoes::LegendaResposta(intimacoes);
    rodape->addWidget(wgtLegendaResposta, 0, Qt::AlignLeft);
    auto *legendaPrazo = new QHBoxLayout;
    rodape->addLayout(legendaPrazo);
    legendaPrazo->addWidget(new QLabel(QStringLiteral("Legenda - Prazo:"), intimacoes));
    legendaPrazo->addStretch();
    legendaPrazo->insertWidget(1, LegendaCores(intimacoes, QStringLiteral("CORESINTIMACAO"),
                                   {{QStringLiteral("shpNoPrazo"), QStringLiteral("No Prazo")},
                                    {QStringLiteral("shpVencendo"), QStringLiteral("Vencendo")},
                                    {QStringLiteral("shpVencida"), QStringLiteral("Vencida")},
                                    {QStringLiteral("shpArquivada"), QStringLiteral("Arquivada")}},
                                   [this] {
                                       // Runs after the clerk changes a legend colour. The row
                                       // colours are looked up in FCores while painting, so
                                       // loading it again and repainting is enough, without
                                       // reading the list.
                                       FCores = TCoresLegenda(QStringLiteral("CORESINTIMACAO"));
                                       grdIntimacoes->viewport()->update();
                                   }));
    layoutIntimacoes->addLayout(rodape);
    auto *botoes = new QHBoxLayout;
    btnAtribuir = new QPushButton(QStringLiteral("&Atribuir Procurador"), intimacoes);
    btnTomarCiencia = new QPushButton(QStringLiteral("&Tomar Ciência"), intimacoes);
    btnArquivar = new QPushButton(QStringLiteral("Arquivar"), intimacoes);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), intimacoes);
    btnExportar = new QPushButton(QStringLiteral("&Exportar PDFs"), intimacoes);
    connect(btnExportar, &QPushButton::clicked, this, [this] {
        // The folder is asked outside the protected action; an empty path means the clerk gave up.
        const QString pasta = TfrmSelecaoPasta::SelecionarCaminho();
        if (!pasta.isEmpty())
            ExecutarAcao(this, [this, pasta] { ExportarPDFs(pasta); }, QStringLiteral("Exportar PDF"));
    });
    botoes->addWidget(btnAtribuir);
    botoes->addWidget(btnTomarCiencia);
    botoes->addWidget(btnArquivar);
    btnOpcoes = new QPushButton(QStringLiteral("&Opções"), intimacoes);
    auto *opcoes = new QMenu(btnOpcoes);
    btnOpcoes->setMenu(opcoes);
    botoes->addWidget(btnOpcoes);
    btnResposta = new QPushButton(QStringLiteral("&Resposta"), intimacoes);
    auto *resposta = new QMenu(btnResposta);
    btnResposta->setMenu(resposta);
    botoes->addWidget(btnResposta);
    botoes->addWidget(btnExportar);
    btnConsultar = new QPushButton(QStringLiteral("&Consultar Processo"), intimacoes);
    // Both entries look at the current row, not the ticks, so this button stays enabled without a
    // selection.
    btnConsultar->setMenu(
        MenuConsultarProcesso(btnConsultar, this, [this] { ConsultarExecucao(); }, [this] { ConsultarESAJ(); }));
    botoes->addWidget(btnConsultar);
    // Turns a method of this window into a menu slot. ExecutarAcao() is outermost and
    // FLote.Executar() inside it, the same nesting that the ticking buttons below use; a new step
    // should go through here as well.
    const auto acao = [this](void (TfrmIntimacoes::*passo)()) {
        return [this, passo] { ExecutarAcao(this, [this, passo] { FLote.Executar([this, passo] { (this->*passo)(); }); }); };
    };
    opcoes->addAction(QStringLiteral("Editar prazo"), this, acao(&TfrmIntimacoes::EditarPrazo));
    // Shown only when the office named its free note (configuration id 31).
    const QString obsExtra = LerConfiguracao(31, QString());
    if (!obsExtra.isEmpty())
        opcoes->addAction(QStringLiteral("Editar ") + obsExtra, this, acao(&TfrmIntimacoes::EditarObsExtra));
    opcoes->addAction(QStringLiteral("Encontrar CNJ Original"), this, acao(&TfrmIntimacoes::EncontrarCNJOriginal));
    opcoes->addAction(QStringLiteral("Adicionar Lembrete"), this, acao(&TfrmIntimacoes::AdicionarLembrete));
    opcoes->addAction(QStringLiteral("Adicionar Penhora / Arresto"), this, acao(&TfrmIntimacoes::AdicionarPenhora));
    resposta->addAction(QStringLiteral("Gerar Resposta"), this, acao(&TfrmIntimacoes::GerarResposta));
    resposta->addAction(QStringLiteral("Editar Resposta Em Aberto"), this, acao(&TfrmIntimacoes::EditarResposta));
    resposta->addAction(QStringLiteral("Finalizar Resposta Em Aberto"), this, acao(&TfrmIntimacoes::FinalizarResposta));
    resposta->addAction(QStringLiteral("Reabrir Resposta Finalizada"), this, acao(&TfrmIntimacoes::ReabrirResposta));
    resposta->addAction(QStringLiteral("Enviar Resposta Finalizada"), this, acao(&TfrmIntimacoes::EnviarResposta));
    resposta->addAction(QStringLiteral("Excluir Resposta"), this, acao(&TfrmIntimacoes::ExcluirResposta));
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    layoutIntimacoes->addLayout(botoes);
    connect(btnTomarCiencia, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { FLote.Executar([this] { TomarCiencia(); }); }, QStringLiteral("Validar Ciência"));
    });
    connect(btnAtribuir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { FLote.Executar([this] { AtribuirOuDevolver(); }); },
                     QStringLiteral("Atribuir Procurador"));
    });
    // This button passes no title to the error handler, unlike the two above.
    connect(btnArquivar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FLote.Executar([this] { Arquivar(); }); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    pcPrincipal->addWidget(intimacoes);
    principal->addWidget(pcPrincipal, 1);
    resize(1100, 560);
}

void TfrmIntimacoes::PreencherProcuradores()
{
    // Writes each attorney's ID into the name cell; ProcuradorFocado() and AtualizarMenu() read it
    // back from there, so a row is identified without relying on its position.
    const QList<TProcuradorIntimacao> visiveis = FMesa->ListaVisivel();
    btvMenu->setRowCount(int(visiveis.size()));
    for (int linha = 0; linha < visiveis.size(); ++linha) {
        auto *nome = new QTableWidgetItem(visiveis.at(linha).Nome);
        nome->setData(Qt::UserRole, visiveis.at(linha).Id);
        btvMenu->setItem(linha, 0, nome);
        btvMenu->setItem(linha, 1, new QTableWidgetItem(visiveis.at(linha).Contador()));
    }
    // Who may synchronise is decided by the desk's rules, and the button disappears for the
    // others.
    btnSincronizar->setVisible(FMesa->PodeSincronizar());
}

void TfrmIntimacoes::Tique()
{
    // The label shows minutes and seconds padded to two digits: 300 becomes 299 on the first tick,
    // shown as "04:59". At zero AtualizarMenu() refreshes the counters and sets the count back to
    // 300.
    --FSegundos;
    lblTempo->setText(QStringLiteral("%1:%2").arg(FSegundos / 60, 2, 10, QLatin1Char('0'))
                          .arg(FSegundos % 60, 2, 10, QLatin1Char('0')));
    if (FSegundos <= 0)
        AtualizarMenu();
}

void TfrmIntimacoes::AtualizarMenu()
{
    // Only the counters are renewed; the rows stay as PreencherProcuradores() made them. An
    // attorney that the desk no longer knows gets an empty counter.
    FMesa->AtualizarProcuradores();
    for (int linha = 0; linha < btvMenu->rowCount(); ++linha) {
        const int id = btvMenu->item(linha, 0)->data(Qt::UserRole).toInt();
        const TProcuradorIntimacao *procurador = FMesa->Procurador(id);
        btvMenu->item(linha, 1)->setText(procurador ? procurador->Contador() : QString());
    }
    FSegundos = frmintimacoes::segundosAtualizacao;
    lblTempo->setText(QStringLiteral("05:00"));
    // Starting a running timer restarts its current second, so a manual refresh also gives a full
    // five minutes until the next one.
    FRelogio->start();
}

int TfrmIntimacoes::ProcuradorFocado() const
{
    // Returns -1 with no current row. Zero is a valid answer: it is a list that belongs to no
    // single attorney, so callers that need a real one test for greater than zero.
    const int linha = btvMenu->currentRow();
    return linha < 0 ? -1 : btvMenu->item(linha, 0)->data(Qt::UserRole).toInt();
}

void TfrmIntimacoes::AbrirProcurador(int linha)
{
    // The row is made current first, since the next line reads the ID back from it.
    btvMenu->setCurrentCell(linha, 0);
    FProcuradorFiltro = ProcuradorFocado();
    // Only a user without administration rights in the mode moSomenteProprias hands subpoenas
    // back; the others assign them.
    const bool atribui = FMesa->Adm() || FMesa->ModoOperacao() != TMesaIntimacoes::moSomenteProprias;
    // This caption is also state: AtribuirOuDevolver() and AtualizarSelecao() compare it with
    // "&Atribuir Procurador" to know which action applies. A change of the text has to be made in
    // all three places.
    btnAtribuir->setText(atribui ? QStringLiteral("&Atribuir Procurador") : QStringLiteral("De&volver"));
    rbCiente->setText(FProcuradorFiltro == 0 ? QStringLiteral("Autoconfirmada") : QStringLiteral("Ciente"));
    // Each attorney opens on the awaiting filter. Checking by code does not emit clicked, so the
    // list is loaded once, by the call at the end.
    rbAguardando->setChecked(true);
    pcPrincipal->setCurrentIndex(2);
    AtualizarIntimacao();
}

QList<int> TfrmIntimacoes::StatusDoFiltro() const
{
    if (rbAguardando->isChecked())
        return {TdmIntimacao::stAguardandoCiencia};
    // The second filter covers two statuses, whatever its caption: those confirmed by a person and
    // those confirmed automatically.
    if (rbCiente->isChecked())
        return {TdmIntimacao::stCiente, TdmIntimacao::stAutoconfirmada};
    // Archived is what remains when neither of the other filters is checked.
    return {TdmIntimacao::stArquivada};
}

void TfrmIntimacoes::AtualizarIntimacao()
{
    // A negative ID means that no attorney has been opened, so there is no list to read.
    if (FProcuradorFiltro < 0)
        return;
    // FLinhas is replaced before the grid is filled, and pointers obtained from LinhaAtual()
    // before this call must not be used after it.
    FLinhas = LerIntimacoes(FProcuradorFiltro, StatusDoFiltro(), FHoje);
    PreencherGrade();
}

void TfrmIntimacoes::MontarCampos()
{
    using namespace frmintimacoes;
    // The order here is the dataset's column order. Fields marked false start hidden but can be
    // filled and shown later. The two office-defined columns take their title, and whether they
    // show, from the configuration.
    const QList<TCampo> campos = {
        Campo(QStringLiteral("SELECAO"), QMetaType::Bool, QStringLiteral("Selecionar")),
        Campo(QStringLiteral("ST_RESPOSTA"), QMetaType::QString, QStringLiteral("Resposta")),
        Campo(QStringLiteral("TP_INTIMACAO"), QMetaType::QString, QStringLiteral("Tipo")),
        Campo(QStringLiteral("DIAS_RESTANTES"), QMetaType::Int, QStringLiteral("Dias Restantes")),
        Campo(QStringLiteral("NR_PROCESSO"), QMetaType::QString, QStringLiteral("Processo CNJ")),
        Campo(QStringLiteral("VL_AJUIZADO"), QMetaType::Double, QStringLiteral("Valor Ajuizado"), true,
              QStringLiteral("R$ ,0.00")),
        Campo(QStringLiteral("CONTRIBUINTE"), QMetaType::QString, QStringLiteral("Contribuinte")),
        Campo(QStringLiteral("ST_EXECUCAO"), QMetaType::QString, QStringLiteral("St. Dívidas")),
        Campo(QStringLiteral("DS_COMPLEMENTO_RESUMO"), QMetaType::QString, QStringLiteral("Complemento")),
        Campo(QStringLiteral("DT_DISPONIBILIZACAO"), QMetaType::QDate, QStringLiteral("Disponibilização")),
        Campo(QStringLiteral("DT_INTIMACAO"), QMetaType::QDate, QStringLiteral("Ciência")),
        Campo(QStringLiteral("DT_MOVIMENTACAO"), QMetaType::QDate, QStringLiteral("Data da Movimentação")),
        Campo(QStringLiteral("DIAS_PRAZO"), QMetaType::Int, QStringLiteral("Prazo")),
        Campo(QStringLiteral("STATUS"), QMetaType::QString, QStringLiteral("Status")),
        Campo(QStringLiteral("ID_INTIMACAO"), QMetaType::Int, QStringLiteral("Intimação"), false),
        Campo(QStringLiteral("DS_CLASSE"), QMetaType::QString, QStringLiteral("Classe"), false),
        Campo(QStringLiteral("DS_MOVIMENTACAO"), QMetaType::QString, QStringLiteral("Movimentação"), false),
        Campo(QStringLiteral("CNJ_ORIGINAL"), QMetaType::QString, QStringLiteral("CNJ Original"), false),
        Campo(QStringLiteral("DT_VENCIMENTO"), QMetaType::QDate, QStringLiteral("Vencimento"), false),
        Campo(QStringLiteral("DT_ATRIBUICAO"), QMetaType::QDateTime, QStringLiteral("Data da Atribuição"), false),
        Campo(QStringLiteral("DS_PROCURADOR_ANTERIOR"), QMetaType::QString, QStringLiteral("Procurador Anterior"),
              false),
        Campo(QStringLiteral("OBS_ATRIBUICAO"), QMetaType::QString, QStringLiteral("Observação da Atribuição"), false),
        Campo(QStringLiteral("DS_PALAVRAS_CHAVE"), QMetaType::QString, QStringLiteral("Palavras-Chave"), false),
        Campo(QStringLiteral("ID_CARNE"), QMetaType::Int, QStringLiteral("Carnê do Acordo"), false),
        Campo(QStringLiteral("DT_ULT_PAGTO"), QMetaType::QDate, QStringLiteral("Último Pagamento"), false),
        Campo(QStringLiteral("DT_ULT_VENC"), QMetaType::QDate, QStringLiteral("Vencimento do Último Pagamento"),
              false),
        Campo(QStringLiteral("VL_ATUALIZADO"), QMetaType::Double, QStringLiteral("Valor Atualizado"), false,
              QStringLiteral("R$ ,0.00")),
        Campo(QStringLiteral("INSCRICOES"), QMetaType::QString, QStringLiteral("Inscrições"), false),
        Campo(QStringLiteral("MODULOS"), QMetaType::QString, QStringLiteral("Módulos"), false),
        Campo(QStringLiteral("TRIBUTOS"), QMetaType::QString, QStringLiteral("Tributos"), false),
        Campo(QStringLiteral("MATRICULA_IMOVEL"), QMetaType::QString, QStringLiteral("Matrícula do Imóvel"), false),
        Campo(QStringLiteral("DOCUMENTO_CONTRIBUINTE"), QMetaType::QString, QStringLiteral("CPF/CNPJ do Contribuinte"),
              false),
        Campo(QStringLiteral("DS_MOTIVO_ARQUIVAMENTO"), QMetaType::QString, QStringLiteral("Motivo do Arquivamento"),
              false),
        Campo(QStringLiteral("DS_PROCURADOR_ATRIBUIDO"), QMetaType::QString, QStringLiteral("Intimação Atribuída à"),
              false),
        Campo(QStringLiteral("DS_TIPO_DIVERSA"), QMetaType::QString, QStringLiteral("Tipo de Petição"), false),
        Campo(QStringLiteral("FAIXA_PROCESSO"), QMetaType::Int, QStringLiteral("Faixa do Processo"), false),
        Campo(QStringLiteral("OBS_EXTRA"), QMetaType::QString, LerConfiguracao(31, QString()),
              !LerConfiguracao(31, QString()).isEmpty()),
        Campo(QStringLiteral("ID_DESCRICAO_EXTRA"), QMetaType::QString, FDescricaoExtra.Titulo,
              FDescricaoExtra.Visivel())};
    // CriarDados() comes after the last field has been added.
    for (const TCampo &campo : campos)
        FIntimacoes->AdicionarCampo(campo);
    FIntimacoes->CriarDados();
}

// Rows by their deadline class, archived ones in their own colour; the
// attribution columns in green for five days after the day of attribution.
void TfrmIntimacoes::DefinirCores()
{
    using namespace frmintimacoes;
    // The rule is kept by the grid and called with a dataset row. A row outside FLinhas gets an
    // invalid colour, which sets none.
    grdIntimacoes->DefinirCorLinha([this](int linha) {
        if (linha < 0 || linha >= FLinhas.size())
            return QColor();
        const TLinhaIntimacao &intimacao = FLinhas.at(linha);
        // The status is tested before the deadline, so an archived subpoena never shows as
        // expired.
        if (intimacao.Status == TdmIntimacao::stArquivada)
            return FCores.Cor(QStringLiteral("shpArquivada"));
        switch (intimacao.Prazo.Classe) {
        case cpNoPrazo:
            return FCores.Cor(QStringLiteral("shpNoPrazo"));
        case cpVencendo:
            return FCores.Cor(QStringLiteral("shpVencendo"));
        case cpVencida:
            return FCores.Cor(QStringLiteral("shpVencida"));
        default:
            return QColor(Qt::white);
        }
    });
    // One rule serves both attribution columns and changes only the text colour, leaving the row's
    // background to the deadline.
    const TGradeKolt::TRegraCelula verde = [this](int linha) {
        TEstiloCelula estilo;
        if (linha >= 0 && linha < FLinhas.size() && AtribuicaoRecente(FLinhas.at(linha).Atribuicao, FHoje))
            estilo.Texto = CorDesenho(32768);
        return estilo;
    };
    grdIntimacoes->DefinirRegraCelula(QStringLiteral("DT_ATRIBUICAO"), verde);
    grdIntimacoes->DefinirRegraCelula(QStringLiteral("DS_PROCURADOR_ANTERIOR"), verde);
}

void TfrmIntimacoes::PreencherGrade()
{
    using namespace frmintimacoes;
    // The dataset's controls are switched off while it is emptied and refilled, and back on after
    // the last row, so the grid is not updated row by row.
    FIntimacoes->DesabilitarControles();
    FIntimacoes->Esvaziar();
    // Rows are added in the order of FLinhas and none is skipped. Everything that indexes FLinhas
    // by a dataset row depends on this.
    for (const TLinhaIntimacao &linha : FLinhas) {
        FIntimacoes->Adicionar();
        // Each row starts unticked, which is why an action must use the selection before it
        // refreshes the list.
        FIntimacoes->DefinirValor(QStringLiteral("SELECAO"), false);
        FIntimacoes->DefinirValor(QStringLiteral("ST_RESPOSTA"), TextoResposta(linha.StResposta));
        FIntimacoes->DefinirValor(QStringLiteral("TP_INTIMACAO"), TextoTipo(linha.Tipo));
        // Optional values are written only when present. Days remaining of 0 and no deadline at
        // all are different things, and an unset cell keeps them apart.
        if (linha.Prazo.DiasRestantes)
            FIntimacoes->DefinirValor(QStringLiteral("DIAS_RESTANTES"), *linha.Prazo.DiasRestantes);
        FIntimacoes->DefinirValor(QStringLiteral("NR_PROCESSO"), PortalTribunal::CNJFormatado(linha.Processo));
        if (linha.VlAjuizado)
            FIntimacoes->DefinirValor(QStringLiteral("VL_AJUIZADO"), *linha.VlAjuizado);
        FIntimacoes->DefinirValor(QStringLiteral("CONTRIBUINTE"), linha.Contribuinte);
        FIntimacoes->DefinirValor(QStringLiteral("ST_EXECUCAO"), TextoStatusDividas(linha.StExecucao));
        FIntimacoes->DefinirValor(QStringLiteral("DS_COMPLEMENTO_RESUMO"), linha.DsComplementoResumo);
        FIntimacoes->DefinirValor(QStringLiteral("DT_DISPONIBILIZACAO"), linha.Disponibilizacao);
        FIntimacoes->DefinirValor(QStringLiteral("DT_INTIMACAO"), linha.Intimacao);
        FIntimacoes->DefinirValor(QStringLiteral("DT_MOVIMENTACAO"), linha.Movimentacao);
        FIntimacoes->DefinirValor(QStringLiteral("DIAS_PRAZO"), linha.DiasPrazo);
        FIntimacoes->DefinirValor(QStringLiteral("STATUS"), TextoStatusIntimacao(linha.Status, linha.Prazo.Classe));
        FIntimacoes->DefinirValor(QStringLiteral("ID_INTIMACAO"), linha.Id);
        FIntimacoes->DefinirValor(QStringLiteral("DS_CLASSE"), linha.DsClasse);
        FIntimacoes->DefinirValor(QStringLiteral("DS_MOVIMENTACAO"), linha.DsMovimentacao);
        FIntimacoes->DefinirValor(QStringLiteral("CNJ_ORIGINAL"), linha.CnjOriginal);
        FIntimacoes->DefinirValor(QStringLiteral("DT_VENCIMENTO"), linha.Prazo.Vencimento);
        FIntimacoes->DefinirValor(QStringLiteral("OBS_EXTRA"), linha.ObsExtra);
        if (!linha.DescricaoExtra.isEmpty())
            FIntimacoes->DefinirValor(QStringLiteral("ID_DESCRICAO_EXTRA"), linha.DescricaoExtra);
        FIntimacoes->DefinirValor(QStringLiteral("DS_PALAVRAS_CHAVE"), linha.PalavrasChave);
        // A number of zero or less means no agreement booklet, and the cell is left unset.
        if (linha.IdCarne > 0)
            FIntimacoes->DefinirValor(QStringLiteral("ID_CARNE"), linha.IdCarne);
        FIntimacoes->DefinirValor(QStringLiteral("DT_ULT_PAGTO"), linha.UltimoPagamento);
        FIntimacoes->DefinirValor(QStringLiteral("DT_ULT_VENC"), linha.VencimentoUltimoPagamento);
        if (linha.VlAtualizado)
            FIntimacoes->DefinirValor(QStringLiteral("VL_ATUALIZADO"), *linha.VlAtualizado);
        FIntimacoes->DefinirValor(QStringLiteral("INSCRICOES"), linha.Inscricoes);
        FIntimacoes->DefinirValor(QStringLiteral("MODULOS"), linha.Modulos);
        FIntimacoes->DefinirValor(QStringLiteral("TRIBUTOS"), linha.Tributos);
        FIntimacoes->DefinirValor(QStringLiteral("MATRICULA_IMOVEL"), linha.MatriculaImovel);
        FIntimacoes->DefinirValor(QStringLiteral("DOCUMENTO_CONTRIBUINTE"), linha.DocumentoContribuinte);
        FIntimacoes->DefinirValor(QStringLiteral("DS_MOTIVO_ARQUIVAMENTO"), linha.DsMotivoArquivamento);
        FIntimacoes->DefinirValor(QStringLiteral("DS_PROCURADOR_ATRIBUIDO"), linha.DsProcuradorAtribuido);
        FIntimacoes->DefinirValor(QStringLiteral("DS_TIPO_DIVERSA"), linha.DsTipoDiversa);
        FIntimacoes->DefinirValor(QStringLiteral("FAIXA_PROCESSO"), linha.FaixaProcesso);
        // The three attribution columns go together and are filled only when the subpoena has an
        // attribution date.
        if (linha.Atribuicao.isValid()) {
            FIntimacoes->DefinirValor(QStringLiteral("DT_ATRIBUICAO"), linha.Atribuicao);
            FIntimacoes->DefinirValor(QStringLiteral("DS_PROCURADOR_ANTERIOR"), linha.DsProcuradorAnterior);
            FIntimacoes->DefinirValor(QStringLiteral("OBS_ATRIBUICAO"), linha.ObsAtribuicao);
        }
        FIntimacoes->Gravar();
    }
    FIntimacoes->HabilitarControles();
    // The answer column first, so that a hidden one is sized when it shows.
    grdIntimacoes->setColumnHidden(FIntimacoes->IndiceCampo(QStringLiteral("ST_RESPOSTA")), rbAguardando->isChecked());
    grdIntimacoes->resizeColumnsToContents();
    // Room for the groups' sums.
    const int valor = FIntimacoes->IndiceCampo(QStringLiteral("VL_AJUIZADO"));
    // The amount column gets at least 170 pixels: a fitted width of 120 is raised to 170, while
    // one of 200 is kept.
    grdIntimacoes->setColumnWidth(valor, qMax(grdIntimacoes->columnWidth(valor), 170));
    // What is offered follows the filter: acknowledging belongs to the awaiting list, while the
    // answers and their legend belong to the other two.
    btnTomarCiencia->setVisible(rbAguardando->isChecked());
    wgtLegendaResposta->setVisible(!rbAguardando->isChecked());
    btnResposta->setVisible(!rbAguardando->isChecked());
    // The lists that belong to no attorney show the answer button but do not let it be used.
    btnResposta->setEnabled(FProcuradorFiltro > 0);
    MostrarExpansao();
    // The new rows carry no ticks, so the counter goes back to none and the selection buttons are
    // disabled.
    AtualizarSelecao();
}

QString TfrmIntimacoes::CNJOriginalDaCelula(const QModelIndex &indice) const
{
    // Gives the original process number for a cell, or an empty text where none should be offered.
    // The tooltip and the double click both use it, so the hint appears exactly where a double
    // click copies.
    const QModelIndex origem = grdIntimacoes->IndiceOrigem(indice);
    if (!origem.isValid() || origem.row() >= FLinhas.size())
        return QString();
    const int coluna = origem.column();
    if (coluna != FIntimacoes->IndiceCampo(QStringLiteral("TP_INTIMACAO"))
        && coluna != FIntimacoes->IndiceCampo(QStringLiteral("NR_PROCESSO")))
        return QString();
    // When the original number has a visible column of its own, the hint would only repeat it.
    if (!grdIntimacoes->isColumnHidden(FIntimacoes->IndiceCampo(QStringLiteral("CNJ_ORIGINAL"))))
        return QString();
    const TLinhaIntimacao &linha = FLinhas.at(origem.row());
    // Only type 1, a subpoena that depends on another process, has an origin to show; the text may
    // still be empty.
    return linha.Tipo == 1 ? linha.CnjOriginal : QString();
}

bool TfrmIntimacoes::eventFilter(QObject *objeto, QEvent *evento)
{
    // The grid is tested for null because events can arrive while the window is still being built.
    if (grdIntimacoes && objeto == grdIntimacoes->viewport() && evento->type() == QEvent::ToolTip) {
        const auto *ajuda = static_cast<QHelpEvent *>(evento);
        const QString cnj = CNJOriginalDaCelula(grdIntimacoes->indexAt(ajuda->pos()));
        if (!cnj.isEmpty()) {
            QToolTip::showText(ajuda->globalPos(),
                               QStringLiteral("CNJ Original: %1\r\nDuplo-clique para copiar.").arg(cnj),
                               grdIntimacoes->viewport());
            // Returning true ends the event here, so the grid's own tooltip does not replace this
            // one.
            return true;
        }
    }
    return TF_Padrao::eventFilter(objeto, evento);
}

QWidget *TfrmIntimacoes::MontarHistorico()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QVBoxLayout(pagina);
    lblHistorico = new QLabel(pagina);
    lblHistorico->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; padding: 4px; }"));
    layout->addWidget(lblHistorico);
    FHistorico = new TConjuntoDados(QStringLiteral("qryHistorico"), this);
    // The columns are fixed here, while the query gets its parameter and is opened in
    // MudarPagina(), once a subpoena is known.
    DefinirCamposLista(*FHistorico, {{"ID_HISTORICO", QMetaType::Int, "ID", false},
                                     {"DS_USUARIO", QMetaType::QString, "Usuário"},
                                     {"DS_HISTORICO", QMetaType::QString, "Histórico"},
                                     {"DT_HISTORICO", QMetaType::QDateTime, "Data"},
                                     {"ST_HISTORICO", QMetaType::Int, "Tipo"},
                                     {"OBSERVACAO", QMetaType::QString, "Observação"}});
    FHistorico->DefinirSQL(SQLHistoricoIntimacao);
    grdHistorico = new TGradeKolt(pagina);
    grdHistorico->setObjectName(QStringLiteral("grdHistorico"));
    grdHistorico->setModel(FHistorico);
    grdHistorico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The stored type is a number; it is turned into text for display only, and the dataset keeps
    // the number.
    grdHistorico->DefinirTextoCelula(QStringLiteral("ST_HISTORICO"),
                                     [](int, const QString &texto) { return TextoTipoHistorico(texto.toInt()); });
    // Shows the day alone. The value is read again from the dataset as a date and time, since the
    // text handed to this function has already been formatted.
    grdHistorico->DefinirTextoCelula(QStringLiteral("DT_HISTORICO"), [this](int linha, const QString &) {
        return FHistorico->data(FHistorico->index(linha, FHistorico->IndiceCampo(QStringLiteral("DT_HISTORICO"))),
                                Qt::EditRole)
            .toDate()
            .toString(QStringLiteral("dd/MM/yyyy"));
    });
    grdHistorico->CarregarLayout(frmintimacoes::ArquivoLayout(QStringLiteral("histintimacoes.ini")),
                                 QStringLiteral("grdHistorico"));
    layout->addWidget(grdHistorico, 1);
    auto *imprimir = new QPushButton(QStringLiteral("I&mprimir"), pagina);
    connect(imprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            // The heading names the current subpoena, so without one nothing is printed.
            const TLinhaIntimacao *linha = LinhaAtual();
            if (!linha)
                return;
            PrintCxGrid(*grdHistorico,
                        QStringLiteral("Histórico da Intimação %1 - Processo CNJ %2")
                            .arg(linha->Id)
                            .arg(PortalTribunal::CNJFormatado(linha->Processo)),
                        QString(), true, 0, 0);
        });
    });
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(imprimir);
    layout->addLayout(botoes);
    return pagina;
}

QWidget *TfrmIntimacoes::MontarDocumentos()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QVBoxLayout(pagina);
    lblDocumentos = new QLabel(pagina);
    lblDocumentos->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; padding: 4px; }"));
    layout->addWidget(lblDocumentos);
    pcDocumentos = new QTabWidget(pagina);
    // Creates one tab for the subpoena and one for its answer. Each panel gets only an empty
    // layout, which MostrarDocumentos() relies on when it adds a viewer.
    for (const QString &titulo : {QStringLiteral("Intimação"), QStringLiteral("Documentos da Resposta - Somente PDF")}) {
        auto *painel = new QWidget(pcDocumentos);
        (new QVBoxLayout(painel))->setContentsMargins(0, 0, 0, 0);
        pcDocumentos->addTab(painel, titulo);
    }
    layout->addWidget(pcDocumentos, 1);
    return pagina;
}

const TLinhaIntimacao *TfrmIntimacoes::LinhaAtual() const
{
    // Maps the grid's current cell to a row of FLinhas. When it maps to none, the first row stands
    // in for it, so null is returned only for an empty list. The pointer goes into FLinhas and
    // lasts until the next refresh.
    const int linha = grdIntimacoes->IndiceOrigem(grdIntimacoes->currentIndex()).row();
    if (linha < 0 || linha >= FLinhas.size())
        return FLinhas.isEmpty() ? nullptr : &FLinhas.first();
    return &FLinhas.at(linha);
}

// The documents go into fresh viewers each time, numbered from 1.
void TfrmIntimacoes::MostrarDocumentos(QWidget *painel, const QList<TDocumentoIntimacao> &documentos)
{
    // Deletes only the panel's direct child widgets. The panel's layout is not a widget, so it
    // survives and receives the new viewer.
    for (QWidget *antigo : painel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete antigo;
    TfrmVisualizarPDF *visualizador = TfrmVisualizarPDF::Incorporar(painel, false);
    painel->layout()->addWidget(visualizador);
    // An index of 0 is passed as document 1. An empty list leaves an empty viewer.
    for (int indice = 0; indice < documentos.size(); ++indice)
        visualizador->AdicionarPDF(indice + 1, documentos.at(indice).Nome, documentos.at(indice).Conteudo);
}

void TfrmIntimacoes::MudarPagina(int pagina)
{
    // Each page follows the row that is current at the moment it is opened; page 0 is the grid
    // itself and needs no loading.
    const TLinhaIntimacao *linha = LinhaAtual();
    if (pagina == 0 || !linha)
        return;
    const QString cabecalho =
        QStringLiteral("Intimação %1 - Processo CNJ %2").arg(linha->Id).arg(PortalTribunal::CNJFormatado(linha->Processo));
    if (pagina == 1) {
        lblHistorico->setText(cabecalho);
        // The query is closed first, so that it runs again with the new subpoena's ID.
        FHistorico->Fechar();
        FHistorico->DefinirParametro(QStringLiteral("ID_INTIMACAO"), linha->Id);
        FHistorico->Abrir();
        return;
    }
    if (pagina == 2) {
        lblDocumentos->setText(cabecalho);
        MostrarDocumentos(pcDocumentos->widget(0), DocumentosIntimacao(linha->Id));
        MostrarDocumentos(pcDocumentos->widget(1), DocumentosResposta(linha->IdPeticionamento));
        // Without an answer the inner tab bar is hidden, and the first tab is selected so the
        // clerk cannot be left on the empty one.
        pcDocumentos->tabBar()->setVisible(linha->TemResposta());
        pcDocumentos->setCurrentIndex(0);
        return;
    }
    // "Documentos do Processo" only for a subpoena of an execution.
    if (linha->IdExecucao <= 0) {
        // The signals are blocked while going back to the grid, so that this change of page does
        // not call this method again.
        QSignalBlocker bloqueio(pcIntimacoes);
        pcIntimacoes->setCurrentIndex(0);
        return;
    }
    // Page 3 starts out as a bare widget, and the timeline of the current execution is built into
    // it each time; the previous one is deleted first.
    QWidget *processo = pcIntimacoes->widget(3);
    for (QWidget *antigo : processo->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete antigo;
    TfrmTimelineExecucao::Incorporar(this, processo, linha->IdExecucao, linha->Processo, linha->IdPeticionamento);
}

// "Exportação Concluida" when done; a failure reaches the clerk as
// "Falha ao exportar PDF" with its reason.
void TfrmIntimacoes::ExportarPDFs(const QString &pasta)
{
    // Only the IDs of the ticked rows are passed on; the export reads the documents itself.
    QList<int> ids;
    for (const TLinhaIntimacao &linha : Selecionadas())
        ids.append(linha.Id);
    try {
        ExportarDocumentosIntimacoes(ids, pasta);
    } catch (const EKoltErro &erro) {
        // The prefix is added to the program's own errors. Other exceptions pass through
        // unchanged.
        throw EKoltErro(QStringLiteral("Falha ao exportar PDF\r\n") + erro.Mensagem());
    }
    Dialogos().Mensagem(QStringLiteral("Exportar PDF"), QStringLiteral("Exportação Concluida"),
                        IDialogos::TIcone::Informacao);
}

// Grouped by class, movement and complement, the fourteen columns of the
// list in their order and no other.
void TfrmIntimacoes::ConfiguracaoOriginal()
{
    using namespace frmintimacoes;
    grdIntimacoes->DefinirAgrupamento({{QStringLiteral("DS_CLASSE"), false},
                                       {QStringLiteral("DS_MOVIMENTACAO"), false},
                                       {QStringLiteral("DS_COMPLEMENTO_RESUMO"), false}});
    QHeaderView *cabecalho = grdIntimacoes->horizontalHeader();
    // Places the columns from left to right. At each step the positions before this one are
    // already right, and the column moved comes from this position or further right, so the
    // finished part is not disturbed. The remaining columns end up after the fourteen and are
    // hidden next.
    for (int posicao = 0; posicao < colunasOriginais.size(); ++posicao) {
        const int coluna = FIntimacoes->IndiceCampo(colunasOriginais.at(posicao));
        cabecalho->moveSection(cabecalho->visualIndex(coluna), posicao);
    }
    for (int coluna = 0; coluna < FIntimacoes->columnCount(); ++coluna)
        grdIntimacoes->setColumnHidden(coluna, !colunasOriginais.contains(FIntimacoes->Campos().at(coluna).Nome));
    // The loop above has just shown the answer column again, so the rule of the awaiting filter is
    // applied once more, as in PreencherGrade().
    grdIntimacoes->setColumnHidden(FIntimacoes->IndiceCampo(QStringLiteral("ST_RESPOSTA")), rbAguardando->isChecked());
    grdIntimacoes->ExpandirTudo();
    MostrarExpansao();
}

void TfrmIntimacoes::MostrarExpansao()
{
    // The two buttons act on groups and have no use in a flat list.
    btnExpandir->setVisible(grdIntimacoes->Agrupada());
    btnRecolher->setVisible(grdIntimacoes->Agrupada());
}

QList<TLinhaIntimacao> TfrmIntimacoes::Selecionadas() const
{
    // Returns copies of the ticked rows, so the result stays valid when a refresh replaces
    // FLinhas. It walks the dataset, and rows hidden by grouping still count.
    QList<TLinhaIntimacao> linhas;
    const int selecao = FIntimacoes->IndiceCampo(QStringLiteral("SELECAO"));
    for (int linha = 0; linha < FIntimacoes->rowCount() && linha < FLinhas.size(); ++linha)
        if (FIntimacoes->data(FIntimacoes->index(linha, selecao), Qt::EditRole).toBool())
            linhas.append(FLinhas.at(linha));
    return linhas;
}

// Ticks or clears a row of the list (the grid's tick box does the same).
void TfrmIntimacoes::Selecionar(int linha, bool marcar)
{
    // Setting the value raises dataChanged, so the counter and the buttons follow without another
    // call.
    FIntimacoes->setData(FIntimacoes->index(linha, FIntimacoes->IndiceCampo(QStringLiteral("SELECAO"))), marcar,
                         Qt::EditRole);
}

void TfrmIntimacoes::AtualizarSelecao()
{
    // The count is taken from the ticks each time instead of being kept, so it cannot go out of
    // step with them.
    const qsizetype quantidade = Selecionadas().size();
    lblSelecionadas->setText(quantidade == 0   ? QStringLiteral(" Nenhuma intimação selecionada")
                             : quantidade == 1 ? QStringLiteral(" 1 intimação selecionada")
                                               : QStringLiteral(" %1 intimações selecionadas").arg(quantidade));
    btnAtribuir->setEnabled(quantidade > 0);
    btnArquivar->setEnabled(quantidade > 0);
    btnOpcoes->setEnabled(quantidade > 0);
    btnExportar->setEnabled(quantidade > 0);
    // Acknowledging needs a selection and also a user who may assign; the latter is read from the
    // caption set in AbrirProcurador().
    btnTomarCiencia->setEnabled(quantidade > 0 && btnAtribuir->text() == QStringLiteral("&Atribuir Procurador"));
}

void TfrmIntimacoes::DefinirCliente(std::unique_ptr<TTJSPWebService> cliente)
{
    // The window takes ownership of the client, and Logon() then accepts it as it is.
    FCliente = std::move(cliente);
}

// Each action logs on anew; a client a test gave is already logged on.
bool TfrmIntimacoes::Logon()
{
    // A client already held is used again without asking for a logon.
    if (FCliente)
        return true;
    FCliente = std::make_unique<TTJSPWebService>(GetURLTJ());
    // A false answer means that the clerk gave up at the proxy step. The half-prepared client is
    // dropped, so that the next action does not take it for one that is logged on.
    if (!GetProxyUsuario(*FCliente)) {
        Dialogos().Mensagem(QStringLiteral("Conectar ao serviço"),
                            QStringLiteral("Conexão ao serviço abortada pelo usuário!"), IDialogos::TIcone::Aviso);
        FCliente.reset();
        return false;
    }
    // The text is composed before the client is released, because it uses the client's code and
    // description. Releasing the proxy and the client lets the next action start the connection
    // again.
    if (!FCliente->SolicitaLogon(CertificadoInstituicao())) {
        const QString texto = QStringLiteral("Erro ao conectar no serviço do tribunal!\r\n%1: %2")
                                  .arg(FCliente->GetCodigo())
                                  .arg(FCliente->GetDescricao());
        TTJProxy::Liberar();
        FCliente.reset();
        throw ERecusa(QStringLiteral("Conectar no serviço"), texto);
    }
    return true;
}

void TfrmIntimacoes::Sincronizar()
{
    // The run can take long and cannot be interrupted once started, so it is confirmed first;
    // closeEvent() also refuses to close the window meanwhile.
    if (!Dialogos().Pergunta(frmintimacoes::tituloSincronizar,
                             QStringLiteral("A sincronização pode demorar dependendo da\r\nquantidade de intimações "
                                            "geradas pelo Tribunal de Justiça.\r\n\r\nDeseja sincronizar agora?")))
        return;
    // The test mode reads a saved list and calls no court.
    const bool simulacao = TMesaIntimacoes::SimulacaoPermitida();
    TTJSPIntimacoes listaSimulada;
    if (simulacao) {
        // FEscolherXML, when set, answers in place of the file dialog.
        const QString arquivo = FEscolherXML ? FEscolherXML()
                                             : QFileDialog::getOpenFileName(this, QStringLiteral("Selecionar XML de Intimações"),
                                                                            QString(), QStringLiteral("XML (*.xml)"));
        if (arquivo.isEmpty())
            return;
        QFile xml(arquivo);
        if (!xml.open(QIODevice::ReadOnly))
            throw EKoltErro(QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(QDir::toNativeSeparators(arquivo)));
        TTJSPWebService::LerListaIntimacoesSalva(QString::fromUtf8(xml.readAll()), listaSimulada);
        // Even with a saved list the desk is handed a client object, so one is made, without any
        // logon.
        if (!FCliente)
            FCliente = std::make_unique<TTJSPWebService>(GetURLTJ());
    } else if (!Logon()) {
        return;
    }
    // Puts the desk back in order on each way out from here on, errors included: animation
    // stopped, blank page, attorneys enabled, counters renewed. It is created after the file and
    // the logon are settled, so giving up earlier leaves the open list as it was.
    struct TFim
    {
        TfrmIntimacoes *Janela;
        ~TFim()
        {
            Janela->FAnimacao->stop();
            Janela->pcPrincipal->setCurrentIndex(0);
            Janela->btvMenu->setEnabled(true);
            Janela->AtualizarMenu();
        }
    } fim{this};
    // Events are processed during the run, so a click on an attorney would otherwise switch the
    // page halfway through.
    btvMenu->setEnabled(false);
    lblSincronizar->setText(
        QStringLiteral("Baixando intimações aguardando ciência através do serviço do Tribunal de Justiça"));
    pcPrincipal->setCurrentIndex(1);
    FQuadroAtivo = 0;
    PintarAnimacao();
    FAnimacao->start();
    // The run occupies the window's thread. Letting events through after each subpoena is what
    // moves the animation and keeps the window painted.
    FMesa->setAposCadaIntimacao([] { QCoreApplication::processEvents(); });
    TResultadoSincronizacao resultado;
    // The saved list is passed only in test mode; a null pointer leaves the desk to fetch it
    // through the client.
    FLote.Executar([&] { resultado = FMesa->Sincronizar(*FCliente, simulacao ? &listaSimulada : nullptr, nullptr); });
    // The subpoenas that failed come first and the summary after them. The synchronisation page
    // stays until both have been closed, since the cleanup runs at the end of the method.
    frmintimacoes::MostrarErros(QStringLiteral("Intimações não confirmadas por erro"),
                                QStringLiteral("As intimações a seguir não puderam ser autoconfirmadas"),
                                resultado.Erros);
    Dialogos().Mensagem(frmintimacoes::tituloSincronizar, resultado.Mensagem(), IDialogos::TIcone::Aviso);
}

// The square lit moves from left to right and back to the first.
void TfrmIntimacoes::AvancarAnimacao()
{
    // The remainder brings the index back: 0, 1, 2, then 3 % 3 = 0.
    FQuadroAtivo = (FQuadroAtivo + 1) % 3;
    PintarAnimacao();
}

void TfrmIntimacoes::PintarAnimacao()
{
    using namespace frmintimacoes;
    // Repaints all three squares, so the one lit before goes pale again. Through CorDesenho() the
    // lit colour 14790227 is red 83, green 174, blue 225, and the pale one 15980156 is 124, 214,
    // 243.
    for (int quadro = 0; quadro < 3; ++quadro)
        shpSincronizar[quadro]->setStyleSheet(
            QStringLiteral("QFrame { background: %1; border-radius: 6px; }")
                .arg(CorDesenho(quadro == FQuadroAtivo ? 14790227 : 15980156).name()));
}

void TfrmIntimacoes::TomarCiencia()
{
    // Acknowledgement is given at the court, so it needs a connected client; a false answer has
    // already been explained to the clerk.
    if (!Logon())
        return;
    TAcoesIntimacoes acoes(FMesa->IDProcurador(), FMesa->AcessoExclusao());
    QList<TErroIntimacao> erros;
    frmintimacoes::ComAtualizacao(
        [&] {
            // Failures of single subpoenas come back as a list, and the others go on. That list is
            // shown only after the refresh, when the grid already reflects the ones that
            // succeeded.
            erros = acoes.TomarCiencia(*FCliente, CertificadoProcuradorLogado(), ProcuradorFocado(), Selecionadas(),
                                       nullptr);
        },
        [this] {
            AtualizarMenu();
            AtualizarIntimacao();
        });
    frmintimacoes::MostrarErros(QStringLiteral("Intimações que não tiveram ciência tomada"), QString(), erros);
}

void TfrmIntimacoes::AtribuirOuDevolver()
{
    TAcoesIntimacoes acoes(FMesa->IDProcurador(), FMesa->AcessoExclusao());
    const TProcuradorIntimacao *focado = FMesa->Procurador(ProcuradorFocado());
    // The name is left empty for a list that belongs to no attorney, since nobody held those
    // subpoenas before.
    const QString nomeFocado = focado && focado->Id > 0 ? focado->Nome : QString();
    const auto atualizar = [this] {
        AtualizarMenu();
        AtualizarIntimacao();
    };
    // The caption decides between handing back and assigning, as set for the user in
    // AbrirProcurador().
    if (btnAtribuir->text() != QStringLiteral("&Atribuir Procurador")) {
        frmintimacoes::ComAtualizacao([&] { acoes.Devolver(Selecionadas(), nomeFocado, nullptr); }, atualizar);
    } else {
        QStringList nomes;
        QList<const TProcuradorIntimacao *> candidatos;
        for (const TProcuradorIntimacao &procurador : FMesa->Procuradores()) {
            // Leaves out the entries that are not attorneys and the one whose list is open, who
            // already holds these subpoenas.
            if (procurador.Id <= 0 || procurador.Id == ProcuradorFocado())
                continue;
            // Two restrictions apply only to the unassigned list, ID 0. In mode moProprias a user
            // without administration rights can pick only himself; in mode moSomenteProprias only
            // attorneys who administer subpoenas are offered.
            const bool somenteProprio = FMesa->ModoOperacao() == TMesaIntimacoes::moProprias
                                        && ProcuradorFocado() == 0 && !FMesa->Adm();
            const bool somenteAdm = FMesa->ModoOperacao() == TMesaIntimacoes::moSomenteProprias && ProcuradorFocado() == 0;
            if ((somenteProprio && procurador.Id != FMesa->IDProcurador()) || (somenteAdm && !procurador.AdmIntimacao))
                continue;
            // Both lists grow together, so the index returned by the dialog is valid for either.
            candidatos.append(&procurador);
            nomes.append(QStringLiteral("%1 - %2").arg(procurador.Id).arg(procurador.Nome));
        }
        // With nobody to offer, the action is refused with a message instead of opening an empty
        // choice.
        if (candidatos.isEmpty())
            throw ERecusa(QStringLiteral("Atribuir Procurador"),
                          QStringLiteral("Não há procuradores disponíveis para atribuir intimações!"));
        const int escolha = Dialogos().Escolher(QStringLiteral("Selecionar Procurador"), QStringLiteral("Procurador"), nomes);
        // A negative index means that the choice was cancelled.
        if (escolha < 0)
            return;
        QString observacao;
        Dialogos().EntrarTexto(QStringLiteral("Selecionar Procurador"), QStringLiteral("Observação"), observacao);
        frmintimacoes::ComAtualizacao(
            [&] {
                acoes.Atribuir(Selecionadas(), candidatos.at(escolha)->Id, candidatos.at(escolha)->Nome, observacao,
                               nomeFocado, nullptr);
            },
            atualizar);
    }
}

// The reason from the descriptive table of configuration id 24, with the
// clerk's observation.
void TfrmIntimacoes::Arquivar()
{
    TConjuntoDados motivos(QStringLiteral("qryMotivos"));
    motivos.DefinirSQL(QStringLiteral("select CHAVE as ID, DESCRICAO as MOTIVO from UVE_TABELAS_DESCRITIVAS "
                                      "where ID = :TABELA and ATIVA = 'S' order by CHAVE"));
    // Without configuration 24 the table number is 0.
    motivos.DefinirParametro(QStringLiteral("TABELA"), LerConfiguracao(24, QStringLiteral("0")).toInt());
    motivos.Abrir();
    const QVariant escolha = TfrmPadraoSelecao::Selecionar(QStringLiteral("Selecione o motivo do arquivamento"),
                                                           QStringLiteral("ID;MOTIVO"), motivos,
                                                           QStringLiteral("Observação do Motivo"));
    // A null answer means that the window was left without a choice; nothing is archived.
    if (escolha.isNull())
        return;
    // The answer is a list: the two fields asked for, ID and reason, and then the observation.
    // value() gives an empty entry if one is missing, so a reason without an observation is
    // accepted.
    const QVariantList valores = escolha.toList();
    TAcoesIntimacoes acoes(FMesa->IDProcurador(), FMesa->AcessoExclusao());
    frmintimacoes::ComAtualizacao(
        [&] {
            acoes.Arquivar(Selecionadas(), valores.value(0).toString(), valores.value(1).toString(),
                           valores.value(2).toString(), nullptr);
        },
        [this] {
            AtualizarMenu();
            AtualizarIntimacao();
        });
}

void TfrmIntimacoes::EditarPrazo()
{
    // The dialog starts at 30 and accepts whole numbers from 1 to 2147483647, the largest int, so
    // the conversion below cannot overflow.
    double prazo = 30;
    if (!Dialogos().InputNumber(QStringLiteral("Editar Prazo"),
                                QStringLiteral("Defina o novo prazo para as intimações selecionadas:"), prazo, 1,
                                2147483647, 1, IDialogos::vtInt))
        return;
    frmintimacoes::ComAtualizacao(
        [&] {
            TAcoesIntimacoes(FMesa->IDProcurador(), FMesa->AcessoExclusao())
                .EditarPrazo(Selecionadas(), int(prazo), nullptr);
        },
        [this] { AtualizarIntimacao(); });
}

// The extra description is picked from its list in the cell (a click opens
// it); the column and its place in the column chooser exist only when the
// office named it and its table has entries.
void TfrmIntimacoes::MontarDescricaoExtra()
{
    const QString nome = QStringLiteral("ID_DESCRICAO_EXTRA");
    const int coluna = FIntimacoes->IndiceCampo(nome);
    // Also tells the grid whether the clerk may bring the column up, so a column without a purpose
    // cannot be chosen.
    grdIntimacoes->DefinirPersonalizavel(coluna, FDescricaoExtra.Visivel());
    if (!FDescricaoExtra.Visivel())
        return;
    QList<TItemLista> itens;
    // An empty key becomes a null value, so choosing that entry clears the description instead of
    // storing an empty text.
    for (const auto &item : FDescricaoExtra.Itens)
        itens.append({item.first.isEmpty() ? QVariant() : QVariant(item.first), item.second});
    EditoresDaGrade(*grdIntimacoes)->DefinirListaFixa(nome, itens);
    connect(grdIntimacoes, &QAbstractItemView::clicked, this, [this, coluna](const QModelIndex &indice) {
        // The grid has no edit triggers, so the list has to be opened by code; clicks on other
        // columns do nothing here.
        if (grdIntimacoes->IndiceOrigem(indice).column() == coluna)
            grdIntimacoes->edit(indice);
    });
    connect(FIntimacoes, &QAbstractItemModel::dataChanged, this,
            [this, coluna](const QModelIndex &de, const QModelIndex &ate) {
                // Only a change within one row that touches this column is a choice by the clerk.
                // A tick, for example, changes another column and is ignored here.
                if (de.row() != ate.row() || coluna < de.column() || coluna > ate.column())
                    return;
                const QString chave = de.siblingAtColumn(coluna).data(Qt::EditRole).toString();
                ExecutarAcao(this, [this, linha = de.row(), chave] { EscolherDescricaoExtra(linha, chave); });
            });
}

void TfrmIntimacoes::EscolherDescricaoExtra(int linha, const QString &chave)
{
    // An unchanged key is not saved again. This also covers the refilling of the grid, where
    // FLinhas already holds the value being written to the cell.
    if (linha < 0 || linha >= FLinhas.size() || FLinhas.at(linha).DescricaoExtra == chave)
        return;
    TAcoesIntimacoes(FMesa->IDProcurador(), FMesa->AcessoExclusao())
        .SalvarDescricaoExtra(FLinhas.at(linha), chave, FDescricaoExtra);
    // The copy in memory changes after saving, so an error on the way leaves the old key and the
    // same choice can be tried again.
    FLinhas[linha].DescricaoExtra = chave;
}

void TfrmIntimacoes::EditarObsExtra()
{
    const QString titulo = QStringLiteral("Editar ") + LerConfiguracao(31, QString());
    QString texto;
    // Cancelling returns here; confirming an empty text goes on and is written to the selected
    // rows.
    if (!Dialogos().EntrarTexto(titulo, QStringLiteral("Informe abaixo o novo conteúdo"), texto))
        return;
    frmintimacoes::ComAtualizacao(
        [&] {
            TAcoesIntimacoes(FMesa->IDProcurador(), FMesa->AcessoExclusao())
                .EditarObsExtra(Selecionadas(), texto, nullptr);
        },
        [this] { AtualizarIntimacao(); });
}

void TfrmIntimacoes::EncontrarCNJOriginal()
{
    if (!Dialogos().Pergunta(QStringLiteral("Encontrar CNJ Original"),
                             QStringLiteral("Essa opção procurará o CNJ de origem de intimações cujo processo\r\n"
                                            "não foi encontrado (como no caso de embargos ou precatórias).\r\n"
                                            "Deseja continuar?")))
        return;
    // FLocalizarCNJ, when set, replaces the e-SAJ query window as the way of finding a number.
    const TAcoesIntimacoes::TLocalizarCNJ localizar =
        FLocalizarCNJ ? FLocalizarCNJ
                      : [this](const QString &processo) { return TfrmConsultaProcessoESAJ::LocalizarCNJOriginal(processo, this); };
    const QList<TErroIntimacao> erros =
        TAcoesIntimacoes(FMesa->IDProcurador(), FMesa->AcessoExclusao()).EncontrarCNJOriginal(Selecionadas(), localizar, nullptr);
    // The list is read again before the failures are shown, so the numbers found are already
    // visible behind that window.
    AtualizarIntimacao();
    frmintimacoes::MostrarErros(QStringLiteral("Encontrar CNJ Original"), QString(), erros);
}

// A reminder from the subpoenas' deadline reminders for the executions of
// the ticked rows.
void TfrmIntimacoes::AdicionarLembrete()
{
    const int prazo = TfrmIntimacoesPrazo::SelecionarPrazo(this);
    // Zero or less means that no reminder was chosen. The list is not read again, since this
    // window has no column for reminders.
    if (prazo <= 0)
        return;
    TAcoesIntimacoes(FMesa->IDProcurador(), FMesa->AcessoExclusao()).AdicionarLembrete(Selecionadas(), prazo);
}

// The execution process register on this subpoena's execution, or on its
// process of origin.
void TfrmIntimacoes::ConsultarExecucao()
{
    const QString titulo = QStringLiteral("Consultar Processo");
    const QString semAcesso = QStringLiteral("Usuário não tem acesso para consultar processo de execução!");
    // Access is checked before the row, so a user without the right learns that first.
    ConferirAcessoProcessosExecucao(titulo, semAcesso);
    const TLinhaIntimacao *linha = LinhaAtual();
    if (!linha || (linha->IdExecucao <= 0 && linha->CnjOriginal.isEmpty()))
        throw ERecusa(titulo, QStringLiteral("Intimação selecionada não tem processo de execução vinculado!"));
    // The execution's own ID is preferred. The number of the original process serves only for
    // subpoenas without an execution, for which EncontrarCNJOriginal() may have found one.
    if (linha->IdExecucao > 0)
        AbrirProcessosExecucaoFiltrados(QStringLiteral("ID Execução"), QString::number(linha->IdExecucao), titulo,
                                        semAcesso);
    else
        AbrirProcessosExecucaoFiltrados(QStringLiteral("Processo C.N.J"), linha->CnjOriginal, titulo, semAcesso);
}

void TfrmIntimacoes::ConsultarESAJ()
{
    const TLinhaIntimacao *linha = LinhaAtual();
    // The court is queried by process number, so here a linked execution is not required; its ID
    // is passed on as it is.
    if (!linha || linha->Processo.isEmpty())
        throw ERecusa(QStringLiteral("Consultar Processos"),
                      QStringLiteral("Intimação não selecionada ou sem número de processo CNJ vinculado!"));
    TfrmConsultaProcessoESAJ::AbrirConsulta(linha->Processo, linha->CnjOriginal, linha->IdExecucao, this);
}

// The seizure lots of the selected subpoenas of a process found here
// (type 0) and still without answer.
void TfrmIntimacoes::AdicionarPenhora()
{
    const QList<TLinhaIntimacao> selecionadas = Selecionadas();
    QList<TItemPenhoraLote> itens;
    {
        // This inner block closes the first progress window before the second opens. The selection
        // step cannot be cancelled, as it only filters rows in memory.
        TControleProgressoJanela progresso(this, windowTitle());
        progresso.OcultarCancelar();
        progresso.InitProgress(int(selecionadas.size()), QStringLiteral("Selecionando intimações"), false);
        for (const TLinhaIntimacao &linha : selecionadas) {
            // Rows that do not qualify are skipped without a message; if none is left, the method
            // ends without opening the seizure window.
            if (!linha.TemResposta() && linha.Tipo == 0)
                itens.append({linha.Processo, linha.Id});
            progresso.UpdateProgress();
        }
        progresso.EndProgress();
    }
    if (itens.isEmpty())
        return;
    TControleProgressoJanela janela(this, windowTitle());
    // The seizure code starts its progress with a text of its own, which the wrapper replaces with
    // this one.
    frmintimacoes::TProgressoComTexto progresso(janela, QStringLiteral("Gerando penhoras / arrestos"));
    TfrmPenhora::PenhorarProcesso(itens, &progresso, this);
    AtualizarIntimacao();
}

// One draft per subpoena with an execution and no answer, linked to it:
// the ticked rows, or the current one.
void TfrmIntimacoes::GerarResposta()
{
    // With ticks, unsuitable rows are left out after one question. Without them the current row is
    // used, and there an unsuitable row is refused with a message, as the clerk pointed at it.
    QList<TLinhaIntimacao> linhas = Selecionadas();
    if (!linhas.isEmpty()) {
        if (!Dialogos().Pergunta(QStringLiteral("Gerar Resposta à Intimação"),
                                 QStringLiteral("Somente as intimações selecionadas e sem resposta terão resposta "
                                                "gerada!\r\n\r\nDeseja gerar resposta?")))
            return;
    } else {
        const TLinhaIntimacao *linha = LinhaAtual();
        if (!linha || linha->IdExecucao <= 0 || linha->TemResposta())
            throw ERecusa(QStringLiteral("Gerar Resposta"),
                          QStringLiteral("Não há intimação selecionada ou a intimação já contém resposta!"));
        linhas.append(*linha);
    }
    // The filter is applied to both cases, so what the question promises is enforced here.
    const QList<TLinhaIntimacao> itens = TAcoesIntimacoes::ParaResposta(linhas);
    QList<TLotePeticionamento> execucoes;
    // The subpoena's ID travels with each process, so that the drafts returned can be matched to
    // their subpoenas.
    for (const TLinhaIntimacao &linha : itens)
        execucoes.append({linha.Processo, TDadosExecucao(linha.IdExecucao, linha.IdProcurador, linha.Id)});
    QStringList respostas;
    TfrmNovoPeticionamentoIntermediario::RascunhoIntimacao(execucoes, respostas, this);
    TdmIntimacao dm;
    // Each returned text holds two numbers joined by "=", and they are passed in reverse order:
    // "12=345" calls VincularResposta(345, 12).
    for (const QString &resposta : respostas)
        dm.VincularResposta(resposta.section(QLatin1Char('='), 1).toInt(), resposta.section(QLatin1Char('='), 0, 0).toInt());
    if (!respostas.isEmpty())
        AtualizarIntimacao();
}

// The open answer of the current row in the petition editor; a change is
// written to the subpoena's history.
void TfrmIntimacoes::EditarResposta()
{
    const TLinhaIntimacao *linha = LinhaAtual();
    // Needs an execution and an answer still open. The ticks are ignored, because the editor
    // handles one petition at a time.
    if (!linha || linha->IdExecucao <= 0 || !linha->TemResposta() || linha->EstadoResposta() != StatusPeticao::Aberto)
        throw ERecusa(QStringLiteral("Editar Resposta"), QStringLiteral("A intimação selecionada não tem resposta em aberto!"));
    // A false result means that nothing was changed, so no history entry is written.
    if (!TfrmNovoPeticionamentoIntermediario::EditarPeticao(linha->IdPeticionamento, linha->IdExecucao,
                                                            linha->IdProcurador, linha->Processo,
                                                            OrigemPeticao::RascunhoIntimacao, this))
        return;
    // The history entry is written in a transaction of its own, which takes effect with
    // Confirmar().
    TTransacao unidade(AliasPadrao);
    TdmIntimacao().SalvarHistorico(linha->Id, QStringLiteral("Edição de resposta à intimação"), TdmIntimacao::hiResposta);
    unidade.Confirmar();
    AtualizarIntimacao();
}

// Finalising (3) takes open answers, reopening (0) finalised ones: the
// ticked rows that qualify after one question, or the current row,
// refused with its own message when it does not qualify.
void TfrmIntimacoes::MudarEstadoResposta(int novo)
{
    // One method serves both directions: the target state also tells which state a row must be in
    // now, open for finalising and finalised for reopening.
    const bool finalizar = novo == StatusPeticao::Finalizado;
    TAcoesIntimacoes acoes(FMesa->IDProcurador(), FMesa->AcessoExclusao());
    const QList<TLinhaIntimacao> marcadas = Selecionadas();
    if (!marcadas.isEmpty()) {
        const QString pergunta =
            finalizar ? QStringLiteral("Somente as intimações selecionadas com resposta em aberto terão a "
                                       "resposta finalizada!\r\n\r\nDeseja realmente continuar?")
                      : QStringLiteral("Somente as intimações selecionadas com resposta finalizada terão a "
                                       "resposta reaberta!\r\n\r\nDeseja realmente continuar?");
        if (!Dialogos().Pergunta(finalizar ? QStringLiteral("Finalizar Resposta à Intimação")
                                           : QStringLiteral("Reabrir Resposta à Intimação"),
                                 pergunta))
            return;
        TControleProgressoJanela progresso(this, windowTitle());
        // All ticked rows are handed over, and TAcoesIntimacoes is given the target state to pick
        // the suitable ones.
        acoes.MudarEstadoResposta(marcadas, novo, &progresso);
        AtualizarIntimacao();
        return;
    }
    const QString titulo = finalizar ? QStringLiteral("Finalizar resposta à intimação")
                                     : QStringLiteral("Reabrir resposta à intimação");
    const TLinhaIntimacao *linha = LinhaAtual();
    // Without ticks the row is checked here, before the question, so the clerk is not asked about
    // something that would then be refused.
    if (!linha || !TAcoesIntimacoes::RespostaNoEstado(*linha, finalizar ? StatusPeticao::Aberto : StatusPeticao::Finalizado))
        throw ERecusa(titulo, finalizar ? QStringLiteral("Não há intimação com resposta em aberto selecionada para finalizar!")
                                        : QStringLiteral("Não há intimação com resposta finalizada selecionada para reabrir!"));
    if (!Dialogos().Pergunta(titulo, finalizar
                                         ? QStringLiteral("Deseja realmente finalizar a resposta da intimação selecionada?")
                                         : QStringLiteral("Deseja realmente reabrir a resposta da intimação selecionada?")))
        return;
    acoes.MudarEstadoResposta({*linha}, novo, nullptr);
    AtualizarIntimacao();
}

void TfrmIntimacoes::FinalizarResposta()
{
    MudarEstadoResposta(StatusPeticao::Finalizado);
}

void TfrmIntimacoes::ReabrirResposta()
{
    MudarEstadoResposta(StatusPeticao::Aberto);
}

void TfrmIntimacoes::EnviarResposta()
{
    TAcoesIntimacoes acoes(FMesa->IDProcurador(), FMesa->AcessoExclusao());
    const QList<TLinhaIntimacao> marcadas = Selecionadas();
    if (!marcadas.isEmpty()) {
        if (!Dialogos().Pergunta(QStringLiteral("Enviar Resposta"),
                                 QStringLiteral("Somente as respostas finalizadas serão enviadas!\r\n\r\n"
                                                "Deseja realmente continuar?")))
            return;
        TControleProgressoJanela progresso(this, windowTitle());
        // FEnviarResposta is handed over in both cases below and above, so single and batch
        // sending go the same way. Failures are collected instead of stopping the batch.
        const QList<TErroIntimacao> erros = acoes.EnviarRespostas(marcadas, &progresso, FEnviarResposta);
        // Sending also renews the attorneys' counters, which finalising and reopening do not.
        AtualizarMenu();
        AtualizarIntimacao();
        frmintimacoes::MostrarErros(QStringLiteral("Respostas com erro de envio"), QString(), erros);
        return;
    }
    const TLinhaIntimacao *linha = LinhaAtual();
    // Uses the readiness test of TAcoesIntimacoes rather than comparing states here.
    if (!linha || !TAcoesIntimacoes::ProntaParaEnvio(*linha))
        throw ERecusa(QStringLiteral("Enviar Resposta"),
                      QStringLiteral("Não há intimação com resposta finalizada selecionada para enviar!"));
    if (!Dialogos().Pergunta(QStringLiteral("Enviar resposta à intimação"),
                             QStringLiteral("Deseja realmente enviar a resposta da intimação selecionada?")))
        return;
    const QList<TErroIntimacao> erros = acoes.EnviarRespostas({*linha}, nullptr, FEnviarResposta);
    AtualizarMenu();
    AtualizarIntimacao();
    // For a single answer the reason goes straight into a message; the grid of errors is kept for
    // the batch.
    if (!erros.isEmpty())
        Dialogos().Mensagem(QStringLiteral("Enviar Resposta"),
                            QStringLiteral("Resposta não enviada! Erro encontrado: \r\n") + erros.first().Motivo,
                            IDialogos::TIcone::Aviso);
}

// "Sim" waits TEMPPERG seconds.
void TfrmIntimacoes::ExcluirResposta()
{
    TAcoesIntimacoes acoes(FMesa->IDProcurador(), FMesa->AcessoExclusao());
    const QString titulo = QStringLiteral("Excluir resposta à intimação");
    // Both paths ask through this helper. It is true only for "Sim", so any other way of closing
    // the question keeps the answers.
    const auto confirmar = [&titulo](const QString &texto) {
        return Dialogos().MessageTimer(texto, titulo, IDialogos::TTipoMensagem::Confirmacao,
                                       IDialogos::btnSim | IDialogos::btnNao,
                                       TParametrosPeticionamento::Ler().TempoPergunta)
               == IDialogos::mrSim;
    };
    const QList<TLinhaIntimacao> marcadas = Selecionadas();
    if (!marcadas.isEmpty()) {
        // The text comes from TAcoesIntimacoes, which was created with the user's right to delete.
        if (!confirmar(acoes.ConfirmacaoExclusao()))
            return;
        TControleProgressoJanela progresso(this, windowTitle());
        acoes.ExcluirRespostas(marcadas, &progresso);
        AtualizarIntimacao();
        return;
    }
    const TLinhaIntimacao *linha = LinhaAtual();
    // An answer already sent cannot be deleted here; any other state can.
    if (!linha || linha->IdExecucao <= 0 || !linha->TemResposta() || linha->EstadoResposta() == StatusPeticao::Enviado)
        throw ERecusa(titulo,
                      QStringLiteral("Não há intimação com resposta em aberto ou finalizada selecionada para excluir!"));
    // Without the deletion right a user may remove only an answer of his own. The batch path has
    // no such test in this window and hands the rows to TAcoesIntimacoes as they are.
    if (!FMesa->AcessoExclusao() && linha->IdProcuradorResposta != FMesa->IDProcurador())
        throw ERecusa(titulo,
                      QStringLiteral("Procurador logado não tem acesso para excluir respostas de outros procuradores!"));
    if (!confirmar(QStringLiteral("Deseja realmente excluir a resposta da intimação selecionada?")))
        return;
    acoes.ExcluirRespostas({*linha}, nullptr);
    AtualizarIntimacao();
}

// A double click in the answer column, for an attorney's list: a row
// without answer drafts one, an answer not sent offers its steps, a sent
// one shows the process's documents.
void TfrmIntimacoes::DuploCliqueResposta(int linha, const QPoint &posicao)
{
    // Reacts only for a real attorney, so lists with ID 0 ignore the double click.
    if (ProcuradorFocado() <= 0 || linha < 0 || linha >= FLinhas.size())
        return;
    // Without ticks the steps below work on the current row, so the clicked one is made current
    // before any of them runs.
    grdIntimacoes->IrParaLinhaOrigem(linha);
    const TLinhaIntimacao &intimacao = FLinhas.at(linha);
    // The same nesting of error handling and FLote as in the menus of MontarTela().
    const auto acao = [this](void (TfrmIntimacoes::*passo)()) {
        return [this, passo] { ExecutarAcao(this, [this, passo] { FLote.Executar([this, passo] { (this->*passo)(); }); }); };
    };
    if (!intimacao.TemResposta()) {
        // The helper returns a function; the second pair of parentheses runs it at once, since
        // there is no menu to wait for.
        acao(&TfrmIntimacoes::GerarResposta)();
        return;
    }
    if (intimacao.EstadoResposta() == StatusPeticao::Enviado) {
        // Changing the tab raises currentChanged, and MudarPagina() then loads the process's
        // timeline.
        pcIntimacoes->setCurrentIndex(3);
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuResposta"));
    // An open answer can be edited or finalised. The other states that reach this point get
    // reopening and sending, and those steps check the state again themselves.
    if (intimacao.EstadoResposta() == StatusPeticao::Aberto) {
        menu.addAction(QStringLiteral("Editar Resposta"), this, acao(&TfrmIntimacoes::EditarResposta));
        menu.addAction(QStringLiteral("Finalizar Resposta"), this, acao(&TfrmIntimacoes::FinalizarResposta));
    } else {
        menu.addAction(QStringLiteral("Reabrir Resposta"), this, acao(&TfrmIntimacoes::ReabrirResposta));
        menu.addAction(QStringLiteral("Enviar Resposta"), this, acao(&TfrmIntimacoes::EnviarResposta));
    }
    menu.addAction(QStringLiteral("Excluir Resposta"), this, acao(&TfrmIntimacoes::ExcluirResposta));
    menu.exec(posicao);
}

void TfrmIntimacoes::closeEvent(QCloseEvent *evento)
{
    // Synchronising lets events through, so a click on "Fechar" can arrive in the middle of it.
    // Ignoring the event keeps alive the window that the running method still uses.
    if (FMesa->Sincronizando()) {
        evento->ignore();
        Dialogos().Mensagem(QStringLiteral("Fechar Formulário"),
                            QStringLiteral("Não é possível parar a sincronização no momento!"), IDialogos::TIcone::Aviso);
        return;
    }
    TF_Padrao::closeEvent(evento);
}

void TfrmIntimacoes::FormClose(TCloseAction &acao)
{
    // The clock stops first, so that no refresh of the counters starts while the window is
    // closing.
    FRelogio->stop();
    // Saves under the same file and section names that the constructor and MontarHistorico() load
    // from; a name changed on one side only would lose the clerk's layout.
    grdIntimacoes->SalvarLayout(frmintimacoes::ArquivoLayout(QStringLiteral("intimacoes.ini")),
                                QStringLiteral("grdIntimacoes"));
    grdHistorico->SalvarLayout(frmintimacoes::ArquivoLayout(QStringLiteral("histintimacoes.ini")),
                               QStringLiteral("grdHistorico"));
    // Asks for the window to be destroyed rather than just hidden, so the next opening builds a
    // new one.
    acao = caFree;
}

void RegistrarJanelaIntimacoes()
{
    // Registers a factory under the class name, so the window can be opened by name from code that
    // does not include it. This way it is created with its parent alone, without the embedding
    // that Create() does.
    RegistrarJanela(QStringLiteral("TfrmIntimacoes"), [](QWidget *dono) { return new TfrmIntimacoes(dono); });
}
