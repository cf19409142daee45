/*
 * Builds the panel window: a grouped menu of counted rows on the left, and on the right a stack of
 * embedded windows above an optional block of four charts. Half a second after construction the
 * general mode is chosen, which reads the counts, starts the countdown and fills the menu. From
 * then on the refresh button, the countdown, a change of mode and the pending items window all go
 * through Recarregar. The filter in FIDProcurador, -1 in the general mode, is shared by the
 * counts, three of the charts and most of the opened windows. A click on a row leads through
 * AbrirLinha to one window per kind, kept in FJanelas until it is destroyed.
 */
#include "frmPainelSituacional.h"

#include "AcaoJanela.h"
#include "AgrupamentoGrade.h"
#include "Acessos.h"
#include "ConjuntoDados.h"
#include "CoresLegenda.h"
#include "Despachante.h"
#include "Dialogos.h"
#include "EventosPeticionamento.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "JanelaEmbutida.h"
#include "LayoutGrade.h"
#include "PeticionamentoIntermediario.h"
#include "RelatorioLayout.h"
#include "ResumoGrade.h"
#include "frmAjuizamentoEletronico.h"
#include "frmExecucao.h"
#include "frmIntimacoes.h"
#include "frmIntimacoesPrazo.h"
#include "frmPadraoSelecao.h"
#include "frmVisualizarRelatorio.h"
#include "frmPendenciasPainel.h"
#include "frmPeticionamentoIntermediario.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QColorDialog>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

// One chart of the panel: its three views (counts, values, fees) cycled by
// its previous and next buttons.
class TGraficoPainel : public QWidget
{
public:
    explicit TGraficoPainel(QWidget *pai)
        : QWidget(pai)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        FVista = new QChartView(this);
        FVista->setRenderHint(QPainter::Antialiasing);
        FVista->setMinimumHeight(180);
        layout->addWidget(FVista);
        auto *botoes = new QHBoxLayout;
        auto *anterior = new QPushButton(QStringLiteral("<"), this);
        auto *proximo = new QPushButton(QStringLiteral(">"), this);
        anterior->setFixedWidth(30);
        proximo->setFixedWidth(30);
        botoes->addStretch();
        botoes->addWidget(anterior);
        botoes->addWidget(proximo);
        botoes->addStretch();
        layout->addLayout(botoes);
        // Adding 2 modulo 3 steps one view back without a negative remainder: from view 0 it gives
        // 2, from view 2 it gives 1. The other button adds 1, so from view 2 it wraps to 0.
        connect(anterior, &QPushButton::clicked, this, [this] { Mostrar((FVisao + 2) % 3); });
        connect(proximo, &QPushButton::clicked, this, [this] { Mostrar((FVisao + 1) % 3); });
    }

    // New figures are drawn in the view already chosen, so a reload by the countdown does not
    // throw the user back to the counts.
    void Definir(const TPainelSituacional::TGrafico &grafico)
    {
        FGrafico = grafico;
        Mostrar(FVisao);
    }
    QString Titulo() const { return TPainelSituacional::TitulosVisoes(FGrafico.Titulo).value(FVisao); }
    QChartView *Vista() const { return FVista; }

    // The view shown, drawn at a printing size whatever the window's size.
    QImage Figura() const
    {
        const QSizeF tamanho(760, 400);
        // The 760 x 400 scene area is painted onto 1520 x 800 pixels, a scale of 2, so the bars
        // and texts keep their proportions but come out sharper on paper.
        QImage figura((tamanho * 2).toSize(), QImage::Format_ARGB32);
        figura.fill(Qt::white);
        QPainter pintor(&figura);
        pintor.setRenderHint(QPainter::Antialiasing);
        QChart *grafico = FVista->chart();
        const QSizeF tela = grafico->size();
        const QPointF posicao = grafico->pos();
        // The area rendered below starts at the scene's origin, so the chart is moved there and
        // resized first. This is the same chart that stands on the screen, which is why its size
        // and position were saved above and are put back after the rendering.
        grafico->setPos(0, 0);
        grafico->resize(tamanho);
        FVista->scene()->render(&pintor, QRectF(QPointF(0, 0), figura.size()), QRectF(QPointF(0, 0), tamanho));
        grafico->resize(tela);
        grafico->setPos(posicao);
        return figura;
    }

private:
    // Draws the chart again from FGrafico for view 0 (counts), 1 (values) or 2 (fees). FVisao has
    // to be set before the title is asked for, since Titulo reads it. The chart is replaced whole
    // because counts use upright bars and amounts use horizontal ones, with the value axis on the
    // left or at the bottom to match.
    void Mostrar(int visao)
    {
        FVisao = visao;
        auto *grafico = new QChart;
        grafico->setTitle(Titulo());
        grafico->legend()->setAlignment(Qt::AlignRight);
        QAbstractBarSeries *series = nullptr;
        if (visao == 0)
            series = new QBarSeries;
        else
            series = new QHorizontalBarSeries;
        double maximo = 0;
        for (const TPainelSituacional::TSerie &s : std::as_const(FGrafico.Series)) {
            // Each series becomes a bar set of its own holding a single value, which gives it its
            // own colour and its own entry in the legend.
            auto *barra = new QBarSet(s.Rotulo);
            const double valor = visao == 0 ? s.Quantidade : (visao == 1 ? s.Valor : s.Honorarios);
            *barra << valor;
            maximo = qMax(maximo, valor);
            series->append(barra);
        }
        series->setLabelsVisible(true);
        series->setLabelsFormat(visao == 0 ? QStringLiteral("@value") : QStringLiteral("R$ @value"));
        grafico->addSeries(series);
        auto *eixo = new QValueAxis;
        // The axis leaves 15% above the longest bar for its label: a largest count of 100 gives
        // 115. Small counts still get a range of 5 (3 would give only 3.45), and amounts that are
        // all zero get a range of 1, since an axis from 0 to 0 has no length. applyNiceNumbers may
        // then round the range.
        eixo->setRange(0, visao == 0 ? qMax(5.0, maximo * 1.15) : (maximo > 0 ? maximo * 1.15 : 1));
        eixo->applyNiceNumbers();
        eixo->setLabelFormat(visao == 0 ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
        grafico->addAxis(eixo, visao == 0 ? Qt::AlignLeft : Qt::AlignBottom);
        // The axis must already belong to the chart when the series is attached to it, so this
        // comes after addAxis.
        series->attachAxis(eixo);
        // setChart takes ownership of the new chart and hands the previous one back to the caller.
        // The old pointer must therefore be fetched before the call and deleted after it, or one
        // chart would leak at each change of view. Its series and axis go with it.
        QChart *antigo = FVista->chart();
        FVista->setChart(grafico);
        delete antigo;
    }

    QChartView *FVista = nullptr;
    TPainelSituacional::TGrafico FGrafico;
    int FVisao = 0;
};

namespace {
namespace frmpainelsituacional {

const QString Titulo = QStringLiteral("Painel Situacional de Processos");
const QString SecaoCores = QStringLiteral("CORESPAINEL");
constexpr int SegundosRecarga = 300;

// The key a row's colour is stored under: id 12 gives CHAVE12. Changing the format would leave the
// colours already stored unread.
QString ChaveCor(int id)
{
    return QStringLiteral("CHAVE%1").arg(id);
}

// Red is in the lowest byte and blue in the third, the reverse of the usual RGB order: 0x00D7FDFB
// gives red 251, green 253 and blue 215.
QColor CorBgr(unsigned bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The panel's petition list keeps its grid's layout in a file of its own,
// beside the module's layout file.
QString ArquivoLayoutPeticoes()
{
    return QFileInfo(ArquivoLayoutGrades()).dir().filePath(QStringLiteral("painel_peticoes.ini"));
}

const QString SecaoLayoutPeticoes = QStringLiteral("grdPeticoes");

// The order in which a closed window gives its place.
const TJanelaPainel ordemJanelas[] = {TJanelaPainel::Lotes,         TJanelaPainel::Ajuizamento,
                                      TJanelaPainel::Intermediarias, TJanelaPainel::IntermediariasErroEnvio,
                                      TJanelaPainel::Intimacoes,    TJanelaPainel::Prazos,
                                      TJanelaPainel::Pendencias};

// Auto-exclusive buttons exclude each other only among those with the same parent, so the three
// mode buttons must all be created with the panel as parent for one to release the others.
QToolButton *BotaoModo(QWidget *pai, const QString &texto, int imagem)
{
    auto *botao = new QToolButton(pai);
    botao->setText(texto);
    botao->setToolTip(texto);
    botao->setCheckable(true);
    botao->setAutoExclusive(true);
    botao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ImgBotao(botao, imagem);
    return botao;
}

} // namespace frmpainelsituacional
} // namespace

// Only builds the controls and finds out who the user is; the counts are read later, by Iniciar.
// The date and the generation of events are held as callables, so the rest of the class calls
// FHoje and FGerarEventos instead of the server functions.
TfrmPainelSituacional::TfrmPainelSituacional(QWidget *dono)
    : TF_Padrao(frmpainelsituacional::Titulo, dono)
    , FHoje([] { return ServerToday(); })
    , FGerarEventos([] { TdmEventosPeticionamento::GerarEventos(); })
{
    using namespace frmpainelsituacional;
    setObjectName(QStringLiteral("frmPainelSituacional"));
    FComIntimacoes = TParametrosPeticionamento::Ler().IntimacoesNoPainel;
    // These definitions are the source for the menu, the group totals, the default colours and the
    // filters, so the setting must be read before them.
    FLinhas = TPainelSituacional::LinhasMenu(FComIntimacoes);

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);
    auto *barra = new QHBoxLayout;
    btnAtualizar = new QPushButton(QStringLiteral("Atualizar"), this);
    ImgBotao(btnAtualizar, 6);
    btnGeral = BotaoModo(this, QStringLiteral("Visão Geral (Todos os Procuradores)"), 97);
    btnProprio = BotaoModo(this, QStringLiteral("Somente o procurador logado"), 99);
    btnTrocar = BotaoModo(this, QStringLiteral("Trocar Procurador"), 72);
    btnGraficos = new QPushButton(QStringLiteral("Gráficos"), this);
    btnGraficos->setCheckable(true);
    ImgBotao(btnGraficos, 27);
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    ImgBotao(btnImprimir, 32);
    btnInfo = new QPushButton(QStringLiteral("Informações sobre o painel"), this);
    ImgBotao(btnInfo, 36);
    for (QWidget *w : std::initializer_list<QWidget *>{btnAtualizar, btnGeral, btnProprio, btnTrocar, btnGraficos,
                                                       btnImprimir})
        barra->addWidget(w);
    barra->addStretch();
    barra->addWidget(new QLabel(QStringLiteral("Atualização Automática em"), this));
    lblTempo = new QLabel(QStringLiteral("05:00"), this);
    lblTempo->setObjectName(QStringLiteral("lblTempo"));
    barra->addWidget(lblTempo);
    barra->addWidget(btnInfo);
    principal->addLayout(barra);

    auto *divisor = new QSplitter(Qt::Horizontal, this);
    principal->addWidget(divisor, 1);
    CriarMenu();
    divisor->addWidget(grdMenu);

    auto *direita = new QSplitter(Qt::Vertical, divisor);
    // An embedded window taller or wider than the room left scrolls inside
    // the panel rather than pushing the panel off a small screen.
    auto *rolagemCliente = new QScrollArea(direita);
    rolagemCliente->setWidgetResizable(true);
    rolagemCliente->setFrameShape(QFrame::NoFrame);
    pcCliente = new QStackedWidget(rolagemCliente);
    rolagemCliente->setWidget(pcCliente);
    lblNenhum = new QLabel(QStringLiteral("<Nenhum formulário aberto>"), pcCliente);
    lblNenhum->setAlignment(Qt::AlignCenter);
    pcCliente->addWidget(lblNenhum);
    // The loop variable is a reference to the pointer, so each new page is stored in FPaginas. The
    // position in that array is the TJanelaPainel value, which Pagina uses as the index. The pages
    // live as long as the panel, while the windows placed in them come and go.
    for (QWidget *&pagina : FPaginas) {
        pagina = new QWidget(pcCliente);
        auto *layout = new QVBoxLayout(pagina);
        layout->setContentsMargins(0, 0, 0, 0);
        pcCliente->addWidget(pagina);
    }
    pnlGraficos = new QWidget(direita);
    auto *grade = new QGridLayout(pnlGraficos);
    for (int i = 0; i < 4; ++i) {
        // Four charts in two rows of two: index 2 goes to row 1, column 0. LerGraficos fills them
        // by the same index, so the order here decides where each subject appears.
        auto *grafico = new TGraficoPainel(pnlGraficos);
        FGraficos << grafico;
        grade->addWidget(grafico, i / 2, i % 2);
    }
    pnlGraficos->hide();
    direita->addWidget(rolagemCliente);
    direita->addWidget(pnlGraficos);
    divisor->addWidget(direita);
    divisor->setCollapsible(0, false);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({300, 1000});

    // Who may choose the mode and see the charts.
    ExecutarAcao(this, [this] { FProcurador = TPainelSituacional::ProcuradorDoUsuario(Info.Codigo_Usuario); });
    // An id above zero means the logged user is a procurador. Others see none of the mode buttons
    // and stay in the general mode; switching to another procurador, the charts and the printing
    // also need Administra.
    const bool procurador = FProcurador.Id > 0;
    btnGeral->setVisible(procurador);
    btnProprio->setVisible(procurador);
    btnTrocar->setVisible(procurador && FProcurador.Administra);
    btnGraficos->setVisible(procurador && FProcurador.Administra);
    btnImprimir->setVisible(procurador && FProcurador.Administra);

    connect(btnAtualizar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Atualizar(); }); });
    connect(btnGeral, &QToolButton::clicked, this, [this] { EscolherModo(0); });
    connect(btnProprio, &QToolButton::clicked, this, [this] { EscolherModo(1); });
    connect(btnTrocar, &QToolButton::clicked, this, [this] { EscolherModo(2); });
    connect(btnGraficos, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { AlternarGraficos(); }); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { VisualizarGraficos(); }); });
    connect(btnInfo, &QPushButton::clicked, this, [this] { Informacoes(); });

    FRelogio = new QTimer(this);
    FRelogio->setInterval(1000);
    connect(FRelogio, &QTimer::timeout, this, [this] { Tique(); });
    // The first reading waits until the event loop has had time to show the window. With the panel
    // as context, the call is dropped if the panel is destroyed within the half second.
    QTimer::singleShot(500, this, [this] { Iniciar(); });
}

TfrmPainelSituacional::~TfrmPainelSituacional()
{
    // The list is a child of the panel and is deleted only after this body, by the base class,
    // when the panel's own members are already gone. Its layout has to be saved here, while both
    // are whole.
    if (auto *peticoes = qobject_cast<TfrmPeticionamentoIntermediario *>(Janela(TJanelaPainel::Intermediarias)))
        GuardarLayoutPeticoes(peticoes);
    // The embedded windows go with the panel: none gives its place.
    for (QPointer<QWidget> &janela : FJanelas) {
        // Without this, the deletion of the children would emit destroyed into JanelaFechada,
        // which would touch FJanelas after it had been destroyed.
        if (janela)
            disconnect(janela, &QObject::destroyed, this, nullptr);
    }
}

void TfrmPainelSituacional::CriarMenu()
{
    using namespace frmpainelsituacional;
    FMenu = new TConjuntoDados(QStringLiteral("cdsMenu"), this);
    const auto campo = [this](const QString &nome, QMetaType::Type tipo, const QString &rotulo, bool visivel) {
        TCampo c = NovoCampo(nome, tipo, rotulo, visivel);
        if (nome == QLatin1String("CONTAGEM"))
            c.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        if (nome == QLatin1String("IDGRUPO"))
            c.TextoExibicao = [](const QVariant &v) { return TPainelSituacional::TituloGrupo(v.toInt()); };
        FMenu->AdicionarCampo(c);
    };
    // ID must remain the first field: the cell rules, the clicks and the current row all read it
    // as column 0 of the source row.
    campo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("ID"), false);
    campo(QStringLiteral("IDGRUPO"), QMetaType::Int, QStringLiteral("Grupo"), false);
    campo(QStringLiteral("COR"), QMetaType::QString, QStringLiteral(" "), true);
    campo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição"), true);
    // The count summed in its group: 0 for the sub-rows of the three
    // expanders, whose count shows through the text rule.
    campo(QStringLiteral("CONTAGEM"), QMetaType::Int, QStringLiteral("Qtde."), true);
    campo(QStringLiteral("TPFILTRO"), QMetaType::Int, QStringLiteral("Filtro"), false);
    FMenu->CriarDados();

    grdMenu = new TGradeKolt(this);
    grdMenu->setObjectName(QStringLiteral("grdMenu"));
    grdMenu->setModel(FMenu);
    grdMenu->setMinimumWidth(250);
    grdMenu->setMaximumWidth(320);
    grdMenu->horizontalHeader()->hide();
    grdMenu->setShowGrid(false);
    grdMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMenu->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMenu->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMenu->setContextMenuPolicy(Qt::CustomContextMenu);
    grdMenu->DefinirPainelAgrupamento(false);
    grdMenu->DefinirAgrupamento({{QStringLiteral("IDGRUPO"), false}});
    // A group row shows the group's caption alone and its total, without
    // decimals, under the counts.
    grdMenu->ModeloAgrupado()->DefinirTextoGrupo([](int, const QString &titulo, int) { return titulo; });
    // The total sums the stored CONTAGEM, not the text in the cell. A sub-row with a count of 7
    // stores 0 and shows 7, so it is not added to the total a second time beside its expander.
    grdMenu->DefinirResumos({{QStringLiteral("CONTAGEM"), TTipoResumo::Soma, QStringLiteral("0"), false, true}});
    grdMenu->DefinirRegraCelula(QStringLiteral("COR"), [this](int linha) {
        TEstiloCelula estilo;
        const int id = FMenu->rowCount() > linha ? FMenu->data(FMenu->index(linha, 0)).toInt() : 0;
        if (!TPainelSituacional::Expansor(id))
            estilo.Fundo = CorLinha(id);
        return estilo;
    });
    // The text comes from FContagens and ignores the stored value. The two blanks keep the
    // right-aligned number off the edge.
    grdMenu->DefinirTextoCelula(QStringLiteral("CONTAGEM"), [this](int linha, const QString &) {
        const int id = FMenu->data(FMenu->index(linha, 0)).toInt();
        return QString::number(FContagens.value(id)) + QStringLiteral("  ");
    });
    connect(grdMenu, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) { MenuClicado(i); });
    // Enter on a row opens its window, wherever the focus stands in it.
    connect(grdMenu, &QAbstractItemView::activated, this, [this](const QModelIndex &i) {
        if (!i.isValid() || grdMenu->LinhaDeGrupo(i.row()))
            return;
        const QModelIndex origem = grdMenu->IndiceOrigem(i);
        // An activation raised while the left button is down, such as by a double click, is
        // skipped because the clicked signal already serves the mouse; otherwise the row would be
        // opened twice.
        if (origem.isValid() && !(QApplication::mouseButtons() & Qt::LeftButton))
            AbrirLinha(FMenu->data(FMenu->index(origem.row(), 0)).toInt());
    });
    connect(grdMenu, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { MenuDeCores(p); });
}

// Runs its work once; later calls return at the flag. Recarregar builds rows only when the menu
// already has some, so the first rows have to be built here, after the mode has brought the
// counts.
void TfrmPainelSituacional::Iniciar()
{
    if (FIniciado)
        return;
    FIniciado = true;
    EscolherModo(0);
    ConstruirLinhas();
}

// setChecked does not emit clicked, so marking a button here does not lead back into EscolherModo.
// A tag outside 0 to 2 is ignored.
void TfrmPainelSituacional::MarcarModo(int tag)
{
    QToolButton *botoes[] = {btnGeral, btnProprio, btnTrocar};
    if (tag >= 0 && tag < 3)
        botoes[tag]->setChecked(true);
}

// Tag 0 is the general mode, with -1 as the procurador, 1 the logged procurador and 2 one picked
// from a list. Tag 1 for a user who is not a procurador falls back to the general values.
void TfrmPainelSituacional::EscolherModo(int tag)
{
    using namespace frmpainelsituacional;
    int procurador = -1;
    QString titulo = QStringLiteral("Geral");
    if (tag == 1 && FProcurador.Id > 0) {
        procurador = FProcurador.Id;
        titulo = FProcurador.Nome;
    } else if (tag == 2) {
        const QVariant escolhido = TfrmPadraoSelecao::Selecionar(
            QStringLiteral("Trocar Procurador"), QStringLiteral("ID_PROCURADOR;NOME"),
            TPainelSituacional::SQLOutrosProcuradores(FProcurador.Id));
        if (escolhido.isNull()) {
            // Back to the previous mode.
            MarcarModo(FTagAnterior);
            EscolherModo(FTagAnterior);
            return;
        }
        // The values come in the order of the fields asked for above, the id first and the name
        // second.
        const QVariantList valores = escolhido.toList();
        procurador = valores.value(0).toInt();
        titulo = valores.value(1).toString();
    }
    MarcarModo(tag);
    // Choosing the procurador already in use does not read the counts again. FCarregado is set
    // only after a reading has succeeded, so if the first one fails, the next choice of a mode
    // tries again, events included.
    if (!FCarregado || procurador != FIDProcurador) {
        FIDProcurador = procurador;
        ExecutarAcao(this, [this] {
            if (!FCarregado)
                FGerarEventos();
            Recarregar();
        });
    }
    FTitulo = titulo;
    setWindowTitle(QStringLiteral("%1 - [%2]").arg(Titulo, titulo));
    FTagAnterior = tag;
}

// Everything that refreshes the panel ends here. The counts are read before any state changes, so
// a reading that throws leaves the previous numbers in place. After it the countdown goes back to
// five minutes, whatever caused the reload, and the charts are read again only while they are
// visible.
void TfrmPainelSituacional::Recarregar()
{
    const TContadoresPainel contadores = TPainelSituacional::LerContadores(FIDProcurador, FHoje());
    FCarregado = true;
    ++FRecargas;
    for (const TLinhaMenuPainel &linha : std::as_const(FLinhas))
        FContagens[linha.Id] = contadores.Valor(linha.Id);
    FTempo = QTime(0, 5, 0);
    lblTempo->setText(FTempo.toString(QStringLiteral("mm:ss")));
    FRelogio->start();
    if (FMenu->Quantidade() > 0)
        ConstruirLinhas();
    if (pnlGraficos->isVisible())
        LerGraficos();
}

void TfrmPainelSituacional::Atualizar()
{
    Recarregar();
}

// Called once a second. From 05:00 it takes 300 ticks to reach 00:00, where the reload sets the
// countdown back.
void TfrmPainelSituacional::Tique()
{
    FTempo = FTempo.addSecs(-1);
    lblTempo->setText(FTempo.toString(QStringLiteral("mm:ss")));
    if (FTempo == QTime(0, 0))
        ExecutarAcao(this, [this] { Recarregar(); });
}

QString TfrmPainelSituacional::TempoRestante() const
{
    return lblTempo->text();
}

// The rows again from the definitions, the collapsed expanders' sub-rows
// left out; the current row kept.
void TfrmPainelSituacional::ConstruirLinhas()
{
    // The current id has to be taken before the rows are emptied, as afterwards there is no
    // current row to ask.
    const int atual = IdDaLinhaAtual();
    FMenu->Esvaziar();
    for (const TLinhaMenuPainel &linha : std::as_const(FLinhas)) {
        bool oculta = false;
        // The ids of the three expanders. A row is left out when one of them is not in FExpandidos
        // and lists it among its sub-rows, so with an empty set all sub-rows are hidden.
        for (int expansor : {12, 17, 22})
            oculta = oculta || (!FExpandidos.contains(expansor) && TPainelSituacional::SubLinhas(expansor).contains(linha.Id));
        if (oculta)
            continue;
        FMenu->Adicionar();
        FMenu->DefinirValor(QStringLiteral("ID"), linha.Id);
        FMenu->DefinirValor(QStringLiteral("IDGRUPO"), linha.Grupo);
        // In an expander the colour cell holds the sign to click, minus when open and plus when
        // closed; other rows leave it empty and show their legend colour as background.
        if (TPainelSituacional::Expansor(linha.Id))
            FMenu->DefinirValor(QStringLiteral("COR"), FExpandidos.contains(linha.Id) ? QStringLiteral("-") : QStringLiteral("+"));
        FMenu->DefinirValor(QStringLiteral("DESCRICAO"), linha.Descricao);
        FMenu->DefinirValor(QStringLiteral("CONTAGEM"),
                            TPainelSituacional::SomaNoGrupo(linha.Id) ? FContagens.value(linha.Id) : 0);
        FMenu->DefinirValor(QStringLiteral("TPFILTRO"), linha.Filtro);
        FMenu->Gravar();
    }
    grdMenu->ExpandirTudo();
    grdMenu->setColumnWidth(FMenu->IndiceCampo(QStringLiteral("COR")), 18);
    grdMenu->setColumnWidth(FMenu->IndiceCampo(QStringLiteral("DESCRICAO")), 200);
    // Room for five digits and the blanks after them.
    grdMenu->setColumnWidth(FMenu->IndiceCampo(QStringLiteral("CONTAGEM")),
                            grdMenu->fontMetrics().horizontalAdvance(QStringLiteral("000000  ")) + 12);
    // When the current row was a sub-row that has just been hidden, its id is not found and the
    // selection is not restored. An id of 0 means there was no current row.
    if (atual > 0 && FMenu->Localizar(QStringLiteral("ID"), atual))
        grdMenu->IrParaLinhaOrigem(FMenu->Linha());
}

int TfrmPainelSituacional::IdDaLinhaAtual() const
{
    const int linha = grdMenu->LinhaAtualOrigem();
    if (linha < 0 || linha >= FMenu->rowCount())
        return 0;
    return FMenu->data(FMenu->index(linha, 0)).toInt();
}

// Follows the rule used for CONTAGEM, but goes through the definitions instead of the visible
// rows, so opening or closing an expander does not change the result.
int TfrmPainelSituacional::TotalGrupo(int grupo) const
{
    int total = 0;
    for (const TLinhaMenuPainel &linha : FLinhas) {
        if (linha.Grupo == grupo && TPainelSituacional::SomaNoGrupo(linha.Id))
            total += FContagens.value(linha.Id);
    }
    return total;
}

int TfrmPainelSituacional::LinhasMenu() const
{
    return int(FLinhas.size());
}

// The ids now in the menu, in row order. Unlike LinhasMenu, which counts all the definitions, this
// leaves out the sub-rows of closed expanders.
QList<int> TfrmPainelSituacional::LinhasVisiveis() const
{
    QList<int> ids;
    for (int i = 0; i < FMenu->rowCount(); ++i)
        ids << FMenu->data(FMenu->index(i, 0)).toInt();
    return ids;
}

// The index comes from the grouped view and must be turned into a source index before the id or
// the column is read. A click on the sign of an expander opens or closes it, while a click
// elsewhere in the same row opens its window.
void TfrmPainelSituacional::MenuClicado(const QModelIndex &indice)
{
    if (!indice.isValid() || grdMenu->LinhaDeGrupo(indice.row()))
        return;
    const QModelIndex origem = grdMenu->IndiceOrigem(indice);
    if (!origem.isValid())
        return;
    const int id = FMenu->data(FMenu->index(origem.row(), 0)).toInt();
    const bool naCor = origem.column() == FMenu->IndiceCampo(QStringLiteral("COR"));
    if (naCor && TPainelSituacional::Expansor(id)) {
        AlternarExpansor(id);
        return;
    }
    AbrirLinha(id);
}

void TfrmPainelSituacional::AlternarExpansor(int id)
{
    if (!TPainelSituacional::Expansor(id))
        return;
    if (FExpandidos.contains(id))
        FExpandidos.remove(id);
    else
        FExpandidos.insert(id);
    ConstruirLinhas();
}

QWidget *TfrmPainelSituacional::Pagina(TJanelaPainel janela) const
{
    return FPaginas.at(size_t(janela));
}

QWidget *TfrmPainelSituacional::Janela(TJanelaPainel janela) const
{
    return FJanelas.at(size_t(janela)).data();
}

// Null both when the label for no open window is showing and when the current page has lost its
// window.
QWidget *TfrmPainelSituacional::JanelaVisivel() const
{
    for (size_t i = 0; i < FPaginas.size(); ++i) {
        if (pcCliente->currentWidget() == FPaginas.at(i))
            return FJanelas.at(i).data();
    }
    return nullptr;
}

// Each window opened by AbrirLinha is registered here, since this connection is what frees its
// place when it is destroyed. The kind is captured by value because the window itself can no
// longer be asked at that point.
void TfrmPainelSituacional::Guardar(TJanelaPainel janela, QWidget *criada)
{
    FJanelas[size_t(janela)] = criada;
    connect(criada, &QObject::destroyed, this, [this, janela] { JanelaFechada(janela); });
}

void TfrmPainelSituacional::Mostrar(TJanelaPainel janela)
{
    pcCliente->setCurrentWidget(Pagina(janela));
    if (QWidget *w = Janela(janela))
        w->show();
}

// The entry is cleared first, so that MostrarPrimeiraAberta cannot choose the window that is going
// away. If another page is in front, the view stays as it is.
void TfrmPainelSituacional::JanelaFechada(TJanelaPainel janela)
{
    FJanelas[size_t(janela)] = nullptr;
    if (pcCliente->currentWidget() == Pagina(janela))
        MostrarPrimeiraAberta();
}

// Goes by the fixed order of ordemJanelas, not by which window was used last: with Prazos and
// Ajuizamento both open, Ajuizamento is shown.
void TfrmPainelSituacional::MostrarPrimeiraAberta()
{
    for (TJanelaPainel janela : frmpainelsituacional::ordemJanelas) {
        if (Janela(janela)) {
            Mostrar(janela);
            return;
        }
    }
    pcCliente->setCurrentWidget(lblNenhum);
}

// Opens the window behind a row, or reuses the one of that kind already open, and brings its page
// to the front as the last step. Two rows leading to the same kind therefore share one window,
// which is filtered again where it takes a filter. A refusal thrown on the way leaves the page in
// front unchanged.
void TfrmPainelSituacional::AbrirLinha(int id)
{
    ExecutarAcao(this, [&] {
        const TAberturaLinhaPainel abertura = TPainelSituacional::Abertura(id);
        if (abertura.Janela == TJanelaPainel::Nenhuma)
            return;
        // An empty key means the row needs no permission. The check is made at each opening, even
        // when the window already exists.
        if (!abertura.Chave.isEmpty() && !Acessos().Conferir(abertura.Chave))
            throw ERecusa(abertura.TituloRecusa, abertura.Recusa);
        QWidget *pagina = Pagina(abertura.Janela);
        QWidget *existente = Janela(abertura.Janela);
        const int procurador = FIDProcurador;
        int filtro = 0;
        for (const TLinhaMenuPainel &linha : std::as_const(FLinhas))
            if (linha.Id == id)
                filtro = linha.Filtro;
        switch (abertura.Janela) {
        case TJanelaPainel::Lotes:
            // This window takes neither the row's filter nor the procurador, so one already open
            // is simply shown again. Intimacoes is handled the same way.
            if (!existente)
                Guardar(abertura.Janela, new TfrmExecucao(this, pagina));
            break;
        case TJanelaPainel::Ajuizamento:
            if (auto *janela = qobject_cast<TfrmAjuizamentoEletronico *>(existente))
                janela->Filtrar(filtro, procurador);
            else
                Guardar(abertura.Janela, new TfrmAjuizamentoEletronico(this, pagina, filtro, procurador));
            break;
        case TJanelaPainel::Intermediarias: {
            auto *janela = qobject_cast<TfrmPeticionamentoIntermediario *>(existente);
            const bool nova = janela == nullptr;
            if (nova) {
                janela = new TfrmPeticionamentoIntermediario(pagina);
                EmbutirJanela(janela, pagina);
                Guardar(abertura.Janela, janela);
            }
            // The petition windows get 0 where the panel holds -1 for the general mode, so the
            // value is raised here; the other windows receive the -1 itself.
            janela->Filtrar(abertura.StatusPeticao, qMax(0, procurador));
            // Done only for a new window: loading the layout on each click would undo the columns
            // the clerk has arranged since, and would connect the saving again.
            if (nova)
                ManterLayoutPeticoes(janela);
            break;
        }
        case TJanelaPainel::IntermediariasErroEnvio: {
            auto *janela = qobject_cast<TfrmPeticionamentoIntermediarioErroEnvio *>(existente);
            if (!janela) {
                janela = new TfrmPeticionamentoIntermediarioErroEnvio(pagina);
                EmbutirJanela(janela, pagina);
                Guardar(abertura.Janela, janela);
            }
            janela->Filtrar(abertura.StatusPeticao, qMax(0, procurador));
            break;
        }
        case TJanelaPainel::Intimacoes:
            if (!existente)
                Guardar(abertura.Janela, TfrmIntimacoes::Create(this, pagina));
            break;
        case TJanelaPainel::Pendencias: {
            auto *janela = qobject_cast<TfrmPendenciasPainel *>(existente);
            if (janela) {
                // This window filters by the row's id, not by its Filtro value. It gets two
                // procuradores: the one the panel is filtered by and the logged one, which differ
                // after a switch.
                janela->Filtrar(id, procurador, FProcurador.Id);
            } else {
                janela = new TfrmPendenciasPainel(this, pagina, id, procurador, FProcurador.Id);
                // Resolving items changes the counts, so the window calls back to have them read
                // again. Being set at creation, the callback is still there when the window is
                // reused.
                janela->DefinirAoResolver([this] { Recarregar(); });
                Guardar(abertura.Janela, janela);
            }
            break;
        }
        case TJanelaPainel::Prazos: {
            // Row 35 gives the class '#', row 36 gives '$', and any other row that opens this
            // window gives '%'.
            const QChar classe = id == 35 ? QLatin1Char('#') : (id == 36 ? QLatin1Char('$') : QLatin1Char('%'));
            if (auto *janela = qobject_cast<TfrmIntimacoesPrazo *>(existente))
                janela->Filtrar(classe, procurador, FProcurador.Id);
            else
                Guardar(abertura.Janela, TfrmIntimacoesPrazo::Create(this, pagina, classe, procurador, FProcurador.Id));
            break;
        }
        case TJanelaPainel::Nenhuma:
            break;
        }
        Mostrar(abertura.Janela);
    });
}

// The petition list's layout comes from the panel's file, and goes back
// there when the clerk closes the list (or the panel closes with it).
void TfrmPainelSituacional::ManterLayoutPeticoes(TfrmPeticionamentoIntermediario *janela)
{
    using namespace frmpainelsituacional;
    janela->AutoSaveGridSettings = false;
    janela->grdPeticoes->CarregarLayout(ArquivoLayoutPeticoes(), SecaoLayoutPeticoes);
    // The layout is saved on the window's own closing signal and not on destroyed, because by then
    // the grid to be read no longer exists.
    connect(janela, &TF_Padrao::JanelaFechada, this, [this, janela] { GuardarLayoutPeticoes(janela); });
}

void TfrmPainelSituacional::GuardarLayoutPeticoes(TfrmPeticionamentoIntermediario *janela)
{
    using namespace frmpainelsituacional;
    ExecutarAcao(this, [janela] { janela->grdPeticoes->SalvarLayout(ArquivoLayoutPeticoes(), SecaoLayoutPeticoes); });
}

// An id missing from the definitions gives an invalid colour, which callers can test with isValid.
QColor TfrmPainelSituacional::CorPadrao(int id) const
{
    for (const TLinhaMenuPainel &linha : FLinhas)
        if (linha.Id == id)
            return frmpainelsituacional::CorBgr(linha.CorPadrao);
    return QColor();
}

// A colour stored by the user wins over the default. It is looked up at each call, so a change
// shows at the next repaint without the rows being built again.
QColor TfrmPainelSituacional::CorLinha(int id) const
{
    const QColor cor = TCoresLegenda(frmpainelsituacional::SecaoCores).Cor(frmpainelsituacional::ChaveCor(id));
    return cor.isValid() ? cor : CorPadrao(id);
}

// Expanders are refused because their colour cell carries the sign. Only a repaint is needed
// afterwards, as the cell rule asks CorLinha for the colour.
void TfrmPainelSituacional::AlterarCor(int id, const QColor &cor)
{
    if (TPainelSituacional::Expansor(id) || !cor.isValid())
        return;
    TCoresLegenda(frmpainelsituacional::SecaoCores).Gravar(frmpainelsituacional::ChaveCor(id), cor);
    grdMenu->viewport()->update();
}

void TfrmPainelSituacional::RetornarCor(int id)
{
    TCoresLegenda(frmpainelsituacional::SecaoCores).Restaurar(frmpainelsituacional::ChaveCor(id));
}

void TfrmPainelSituacional::MenuDeCores(const QPoint &posicao)
{
    const QModelIndex indice = grdMenu->indexAt(posicao);
    if (!indice.isValid() || grdMenu->LinhaDeGrupo(indice.row()))
        return;
    const int id = FMenu->data(FMenu->index(grdMenu->IndiceOrigem(indice).row(), 0)).toInt();
    if (TPainelSituacional::Expansor(id))
        return;
    QMenu menu(this);
    menu.addAction(QStringLiteral("Alterar cor da legenda"), this, [this, id] {
        QColorDialog dialogo(CorLinha(id), this);
        const unsigned personalizadas[] = {0x00D7FDFB, 0x00FEEFE2, 0x00FDF8E1, 0x00DFFECF, 0x00E8E8E8, 0x00E1E1FF};
        // Fills the first six custom colours of the dialog. The setter is static, so they also
        // appear in other colour dialogs of the program. The values are in the blue-first order
        // that CorBgr expects.
        for (int i = 0; i < 6; ++i)
            QColorDialog::setCustomColor(i, frmpainelsituacional::CorBgr(personalizadas[i]));
        if (dialogo.exec() == QDialog::Accepted)
            AlterarCor(id, dialogo.selectedColor());
    });
    menu.addAction(QStringLiteral("Retornar à cor original"), this, [this, id] { RetornarCor(id); });
    menu.exec(grdMenu->viewport()->mapToGlobal(posicao));
}

// The order must match the positions given to the charts in the constructor. The lots chart takes
// no procurador, so it shows the same figures in each mode.
void TfrmPainelSituacional::LerGraficos()
{
    const QDate hoje = FHoje();
    FGraficos.at(0)->Definir(TPainelSituacional::LerGraficoLotes());
    FGraficos.at(1)->Definir(TPainelSituacional::LerGraficoAjuizamento(FIDProcurador));
    FGraficos.at(2)->Definir(TPainelSituacional::LerGraficoIntermediarias(FIDProcurador));
    FGraficos.at(3)->Definir(TPainelSituacional::LerGraficoIntimacoes(FIDProcurador, hoje));
}

void TfrmPainelSituacional::AlternarGraficos()
{
    const bool mostrar = !pnlGraficos->isVisible();
    // The figures are read before the block is shown, so the charts do not appear with old ones.
    if (mostrar)
        LerGraficos();
    pnlGraficos->setVisible(mostrar);
    btnGraficos->setChecked(mostrar);
}

// Reads the figures again, so the report is current even when the charts are hidden. Each chart is
// drawn in the view the user left it in. The procurador's name is passed only when one is
// filtering the panel; in the general mode it is empty.
std::unique_ptr<TRelatorioLayout> TfrmPainelSituacional::RelatorioGraficos()
{
    LerGraficos();
    QList<QImage> figuras;
    for (TGraficoPainel *grafico : std::as_const(FGraficos))
        figuras << grafico->Figura();
    const QString procurador = FIDProcurador > 0 ? FTitulo : QString();
    return std::make_unique<TRelatorioLayout>(TPainelSituacional::LayoutGraficos(figuras, ServerNow(), procurador));
}

void TfrmPainelSituacional::ImprimirGraficos(const QString &arquivo)
{
    RelatorioGraficos()->SalvarPDF(arquivo);
}

void TfrmPainelSituacional::VisualizarGraficos()
{
    // Declared before the preview so that it is destroyed after it. The printer takes the report's
    // page layout before the preview is created with it.
    const std::unique_ptr<TRelatorioLayout> relatorio = RelatorioGraficos();
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageLayout(relatorio->Pagina);
    TfrmVisualizarRelatorio visualizacao(*relatorio, impressora, this);
    visualizacao.setWindowState(Qt::WindowMaximized);
    visualizacao.exec();
}

void TfrmPainelSituacional::Informacoes()
{
    Dialogos().Mensagem(QStringLiteral("Info"), TPainelSituacional::TextoInformacoes(), IDialogos::TIcone::Informacao);
}

// Registers a factory under the class name; no panel is created until the registered function is
// called with an owner.
void RegistrarJanelaPainelSituacional()
{
    RegistrarJanela(QStringLiteral("TfrmPainelSituacional"), [](QWidget *dono) { return new TfrmPainelSituacional(dono); });
}
