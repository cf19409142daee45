/*
 * Runs the cancellation of overdue agreements in bulk: the window gathers a filter, has the clerk
 * confirm it and passes it to TCancelamentoAcordosVencidos, whose agreements, counters and errors
 * it then shows and prints. MontarJanela must come first, since the progress control, the grid's
 * model and the lists all need its widgets. Filtro turns the controls and the last accepted
 * dictionary filter into one value for the run. Habilitar locks the window during a run and frees
 * it afterwards, with printing open only once FComResultado is set.
 */
#include "frmCancelarAcordos.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CampoData.h"
#include "CancelaAcordoProcesso.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "F_Impressao_Carne_Escolha.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "ResumoGrade.h"
#include "ServicosDicionario.h"
#include "cxProgressControl.h"
#include "frmLotesAcordosCancel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString fcanc_Titulo = QStringLiteral("Cancelamento de acordos em dívida");
// The kind of the cancellation notices among the layouts.
constexpr int fcanc_DocumentoNotificacao = 21;

// A list of options the clerk ticks, each holding its code.
QListWidget *fcanc_Lista(QWidget *pai, const QString &nome)
{
    auto *lista = new QListWidget(pai);
    lista->setObjectName(nome);
    lista->setMaximumHeight(70);
    return lista;
}

// Building the item with the list as parent appends it and gives the list its ownership. The check
// state has to be set even for an unticked item, since the box is drawn only when that value
// exists. The code sits under Qt::UserRole, apart from the text, where fcanc_Marcados reads it.
void fcanc_Item(QListWidget *lista, const QString &texto, const QVariant &codigo)
{
    auto *item = new QListWidgetItem(texto, lista);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, codigo);
}

// Gives the codes in list order; with nothing ticked the result is empty and Filtro adds nothing
// to its list.
QVariantList fcanc_Marcados(const QListWidget *lista)
{
    QVariantList codigos;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            codigos.append(lista->item(i)->data(Qt::UserRole));
    return codigos;
}

// "até" shows one date, the server's; "entre" two, a year apart.
void fcanc_Periodo(bool ate, QDateTimeEdit *inicio, QDateTimeEdit *fim)
{
    // The server's date is read once, so both ends rest on the same day. Each call overwrites what
    // the clerk had entered in the two fields. A year back from 29 February gives 28 February, as
    // QDate takes the last valid day. In "até" mode the end field is hidden but still holds today.
    const QDate hoje = ServerToday();
    MostrarDataNoCampo(inicio, ate ? hoje : hoje.addYears(-1));
    MostrarDataNoCampo(fim, hoje);
    fim->setVisible(!ate);
}

} // namespace

TfrmCancelarAcordos::TfrmCancelarAcordos(QWidget *pai)
    : TF_Padrao(fcanc_Titulo, pai)
    , FCancelamento(std::make_unique<TCancelamentoAcordosVencidos>())
{
    setObjectName(QStringLiteral("frmCancelarAcordos"));
    setWindowTitle(fcanc_Titulo);
    // Creates pbProgresso and btParar, which the progress control below takes.
    MontarJanela();
    FProgresso = std::make_unique<TcxProgressControl>(pbProgresso, btParar);
    // Replaces the object made in the initialiser list with one that reports to the progress
    // control. The grid is bound only after this, because Acordos() belongs to the object in use
    // and the first one is now gone.
    FCancelamento = std::make_unique<TCancelamentoAcordosVencidos>(FProgresso.get());
    grdAcordos->setModel(&FCancelamento->Acordos());
    // NUMACORDO is counted and the other columns are summed, since a sum of agreement numbers
    // would mean nothing.
    grdAcordos->DefinirResumos({{QStringLiteral("NUMACORDO"), TTipoResumo::Contagem, QStringLiteral(",0")},
                                {QStringLiteral("TOTALPARCELAS"), TTipoResumo::Soma, QStringLiteral(",0")},
                                {QStringLiteral("PARCELASPAGAS"), TTipoResumo::Soma, QStringLiteral(",0")},
                                {QStringLiteral("VALOR_PARCELAS"), TTipoResumo::Soma, QStringLiteral(",0.00")},
                                {QStringLiteral("VALOR_PARCELAS_PAGAS"), TTipoResumo::Soma, QStringLiteral(",0.00")},
                                {QStringLiteral("VALOR_DEVIDO"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
    ExecutarAcao(this, [this] { PreencherListas(); }, fcanc_Titulo);
    MostrarContadores();
    Habilitar(true);
}

TfrmCancelarAcordos::~TfrmCancelarAcordos()
{
    // The dictionary exists only after a first successful activation, as btFiltrarClick drops it
    // when Activate fails; Deactivate therefore always answers an Activate that worked.
    if (FDicionario)
        FDicionario->Deactivate();
}

void TfrmCancelarAcordos::MontarJanela()
{
    resize(1000, 680);
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(MontarFiltros(), 1);
    topo->addWidget(MontarDemonstrativo());
    layout->addLayout(topo);

    pcResultado = new QTabWidget(this);
    grdAcordos = new TGradeKolt(pcResultado);
    grdAcordos->setObjectName(QStringLiteral("grdAcordos"));
    mmLog = new QPlainTextEdit(pcResultado);
    mmLog->setObjectName(QStringLiteral("mmLog"));
    mmLog->setReadOnly(true);
    pcResultado->addTab(grdAcordos, QStringLiteral("Acordos"));
    pcResultado->addTab(mmLog, QStringLiteral("Log de Erros"));
    layout->addWidget(pcResultado, 1);

    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    // Hidden until btProcessarClick starts a run, and hidden again when the run ends or fails.
    pbProgresso->setVisible(false);
    layout->addWidget(pbProgresso);

    btFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
    btProcessar = new QPushButton(QStringLiteral("Processar"), this);
    btParar = new QPushButton(QStringLiteral("&Parar"), this);
    btImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btFiltrar->setObjectName(QStringLiteral("btFiltrar"));
    btProcessar->setObjectName(QStringLiteral("btProcessar"));
    btParar->setObjectName(QStringLiteral("btParar"));
    btImprimir->setObjectName(QStringLiteral("btImprimir"));
    btFechar->setObjectName(QStringLiteral("btFechar"));
    btFiltrar->setIcon(IconeFiltro(0));
    ImgBotao(btProcessar, 11);
    ImgBotao(btParar, 10);
    ImgBotao(btImprimir, 32);
    ImgBotao(btFechar, 24);
    // The button opens this menu instead of printing by itself. Both entries print the agreements
    // held by FCancelamento, so they depend on the same enabling rule in Habilitar.
    auto *menu = new QMenu(btImprimir);
    menu->addAction(QStringLiteral("Notificação de Cancelamentos"), this,
                    [this] { ExecutarAcao(this, [this] { ImprimirNotificacoes(); }, fcanc_Titulo); });
    menu->addAction(QStringLiteral("Grid"), this, [this] { ExecutarAcao(this, [this] { ImprimirGrade(); }, fcanc_Titulo); });
    btImprimir->setMenu(menu);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btFiltrar);
    botoes->addStretch();
    for (QPushButton *botao : {btProcessar, btParar, btImprimir, btFechar})
        botoes->addWidget(botao);
    layout->addLayout(botoes);

    // Filtering and processing go through ExecutarAcao, which takes the exceptions they throw.
    // "&Parar" has no connection here: the constructor hands it to the progress control.
    connect(btFiltrar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btFiltrarClick(); }, fcanc_Titulo); });
    connect(btProcessar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btProcessarClick(); }, fcanc_Titulo); });
    connect(btFechar, &QPushButton::clicked, this, &QWidget::close);
}

QWidget *TfrmCancelarAcordos::MontarFiltros()
{
    auto *grupo = new QGroupBox(QStringLiteral("Filtros"), this);
    auto *grade = new QGridLayout(grupo);

    rdbCriadosAte = new QRadioButton(QStringLiteral("até"), grupo);
    rdbCriadosEntre = new QRadioButton(QStringLiteral("entre"), grupo);
    rdbCriadosAte->setChecked(true);
    dteDataCriacao = NovoCampoDataVazia(grupo, QStringLiteral("dteDataCriacao"));
    dteDataCriacaoIntervalo = NovoCampoDataVazia(grupo, QStringLiteral("dteDataCriacaoIntervalo"));
    auto *criacao = new QHBoxLayout;
    // The element type is spelled out because the braces mix radio buttons and date fields, from
    // which the compiler can't deduce one pointer type.
    for (QWidget *w : std::initializer_list<QWidget *>{rdbCriadosAte, rdbCriadosEntre, dteDataCriacao, dteDataCriacaoIntervalo})
        criacao->addWidget(w);
    criacao->addStretch();
    grade->addWidget(new QLabel(QStringLiteral("Carnês criados:"), grupo), 0, 0);
    grade->addLayout(criacao, 0, 1);

    rdbVencidosAte = new QRadioButton(QStringLiteral("até"), grupo);
    rdbVencidosEntre = new QRadioButton(QStringLiteral("entre"), grupo);
    // Each pair of options chooses on its own.
    auto *criados = new QButtonGroup(grupo);
    criados->addButton(rdbCriadosAte);
    criados->addButton(rdbCriadosEntre);
    auto *vencidos = new QButtonGroup(grupo);
    vencidos->addButton(rdbVencidosAte);
    vencidos->addButton(rdbVencidosEntre);
    // Checked after the grouping, so both rows keep their choice. Before it, checking the second
    // button would have cleared the first.
    rdbCriadosAte->setChecked(true);
    rdbVencidosAte->setChecked(true);
    dteDataVencimento = NovoCampoDataVazia(grupo, QStringLiteral("dteDataVencimento"));
    dteDataVencimentoIntervalo = NovoCampoDataVazia(grupo, QStringLiteral("dteDataVencimentoIntervalo"));
    auto *vencimento = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{rdbVencidosAte, rdbVencidosEntre, dteDataVencimento, dteDataVencimentoIntervalo})
        vencimento->addWidget(w);
    vencimento->addStretch();
    grade->addWidget(new QLabel(QStringLiteral("Vencimento das parcelas:"), grupo), 1, 0);
    grade->addLayout(vencimento, 1, 1);

    cbbCondicao = new QComboBox(grupo);
    cbbCondicao->setObjectName(QStringLiteral("cbbCondicao"));
    // The position is the value: Filtro passes currentIndex() on as Condicao, 0 for equal, 1 for
    // greater and 2 for greater or equal. Changing the order changes the filter.
    cbbCondicao->addItems({QStringLiteral("Igual à"), QStringLiteral("Maior que"), QStringLiteral("Maior ou Igual à")});
    spnNumeroParcela = new QSpinBox(grupo);
    spnNumeroParcela->setObjectName(QStringLiteral("spnNumeroParcela"));
    spnNumeroParcela->setRange(1, 999);
    spnNumeroParcela->setValue(4);
    chkParcelasConsecutivas = new QCheckBox(QStringLiteral("Filtrar parcelas consecutivas"), grupo);
    auto *numero = new QHBoxLayout;
    numero->addWidget(cbbCondicao);
    numero->addWidget(spnNumeroParcela);
    numero->addWidget(chkParcelasConsecutivas);
    numero->addStretch();
    grade->addWidget(new QLabel(QStringLiteral("Número de parcelas vencidas:"), grupo), 2, 0);
    grade->addLayout(numero, 2, 1);

    ckTotaParcelas = new QCheckBox(QStringLiteral("Parcelas do acordo"), grupo);
    cbCondicaoPar = new QComboBox(grupo);
    // The same rule as in the combo above, with two more positions: 3 for less and 4 for less or
    // equal, passed on as CondicaoTotal.
    cbCondicaoPar->addItems({QStringLiteral("Igual à"), QStringLiteral("Maior que"), QStringLiteral("Maior ou Igual à"),
                             QStringLiteral("Menor que"), QStringLiteral("Menor ou Igual à")});
    spinTotalPar = new QSpinBox(grupo);
    spinTotalPar->setRange(1, 999);
    auto *total = new QHBoxLayout;
    total->addWidget(ckTotaParcelas);
    total->addWidget(cbCondicaoPar);
    total->addWidget(spinTotalPar);
    chkAnoOrigemDebito = new QCheckBox(QStringLiteral("Ano de Origem do Débito"), grupo);
    // Stays empty until PreencherListas runs; its year counts only while the box beside it is
    // ticked.
    cbbAnoDebito = new QComboBox(grupo);
    total->addSpacing(16);
    total->addWidget(chkAnoOrigemDebito);
    total->addWidget(cbbAnoDebito);
    total->addStretch();
    grade->addLayout(total, 3, 0, 1, 2);

    auto *situacao = new QGroupBox(QStringLiteral("Situação para Cancelamento"), grupo);
    auto *linhasSituacao = new QHBoxLayout(situacao);
    // Filtro reads these boxes by position, 0 to 3 in this order, so a new one belongs at the end
    // or Filtro must change with it.
    for (const QString &texto : {QStringLiteral("Cobrança Amigável"), QStringLiteral("Dívida Ativa"),
                                 QStringLiteral("Execução Fiscal"), QStringLiteral("Em Ajuizamento")}) {
        auto *opcao = new QCheckBox(texto, situacao);
        chgOpcoes.append(opcao);
        linhasSituacao->addWidget(opcao);
    }
    grade->addWidget(situacao, 4, 0, 1, 2);

    cbbTipoAcordo = fcanc_Lista(grupo, QStringLiteral("cbbTipoAcordo"));
    cbbSemDiscrepancia = fcanc_Lista(grupo, QStringLiteral("cbbSemDiscrepancia"));
    auto *listas = new QHBoxLayout;
    auto *tipos = new QVBoxLayout;
    tipos->addWidget(new QLabel(QStringLiteral("Tipos de acordo:"), grupo));
    tipos->addWidget(cbbTipoAcordo);
    auto *discrepancias = new QVBoxLayout;
    discrepancias->addWidget(new QLabel(QStringLiteral("Apenas acordo sem essas discrepância:"), grupo));
    discrepancias->addWidget(cbbSemDiscrepancia);
    listas->addLayout(tipos);
    listas->addLayout(discrepancias);
    grade->addLayout(listas, 5, 0, 1, 2);

    chkAcordoSemPagamento = new QCheckBox(QStringLiteral("Somente acordos sem pagamento"), grupo);
    chkSimulacao = new QCheckBox(QStringLiteral("Simulação de Cancelamento"), grupo);
    chkSimulacao->setObjectName(QStringLiteral("chkSimulacao"));
    // Simulation is on from the start, so the clerk has to untick it before a run is asked to
    // cancel anything.
    chkSimulacao->setChecked(true);
    bedNumeroLote = new QLineEdit(grupo);
    bedNumeroLote->setObjectName(QStringLiteral("bedNumeroLote"));
    // The number can't be typed: EscolherLote sets it together with idLoteCancel, which keeps the
    // text and the id in step.
    bedNumeroLote->setReadOnly(true);
    btLote = new QToolButton(grupo);
    btLote->setObjectName(QStringLiteral("btLote"));
    btLote->setText(QStringLiteral("..."));
    const bool comLote =
        TParametrosPagamentos::Ler().LoteCancelamentoAcordos;
    // Disabled one by one, and not through the group box, so that they stay disabled when
    // Habilitar enables the box again after a run.
    bedNumeroLote->setEnabled(comLote);
    btLote->setEnabled(comLote);
    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(chkAcordoSemPagamento);
    opcoes->addWidget(chkSimulacao);
    opcoes->addSpacing(16);
    opcoes->addWidget(new QLabel(QStringLiteral("Número do Lote de Cancelamento:"), grupo));
    opcoes->addWidget(bedNumeroLote);
    opcoes->addWidget(btLote);
    opcoes->addStretch();
    grade->addLayout(opcoes, 6, 0, 1, 2);

    // Sets the first dates directly, since the "até" buttons were checked before their signals
    // were connected.
    fcanc_Periodo(true, dteDataCriacao, dteDataCriacaoIntervalo);
    fcanc_Periodo(true, dteDataVencimento, dteDataVencimentoIntervalo);
    // One connection serves both buttons of the pair: choosing "entre" unchecks "até", which
    // raises toggled with false and shows the second date.
    connect(rdbCriadosAte, &QRadioButton::toggled, this,
            [this](bool ate) { fcanc_Periodo(ate, dteDataCriacao, dteDataCriacaoIntervalo); });
    connect(rdbVencidosAte, &QRadioButton::toggled, this,
            [this](bool ate) { fcanc_Periodo(ate, dteDataVencimento, dteDataVencimentoIntervalo); });
    connect(btLote, &QToolButton::clicked, this, [this] { ExecutarAcao(this, [this] { EscolherLote(); }, fcanc_Titulo); });
    return grupo;
}

QWidget *TfrmCancelarAcordos::MontarDemonstrativo()
{
    auto *grupo = new QGroupBox(QStringLiteral("Demonstrativo"), this);
    auto *formulario = new QFormLayout(grupo);
    // The labels start at 0 and are parented to the box; MostrarContadores replaces their text
    // with the figures of FCancelamento.
    const auto contador = [grupo](const QString &nome) {
        auto *rotulo = new QLabel(QStringLiteral("0"), grupo);
        rotulo->setObjectName(nome);
        rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return rotulo;
    };
    stTotal = contador(QStringLiteral("stTotal"));
    stProcessados = contador(QStringLiteral("stProcessados"));
    stCancelados = contador(QStringLiteral("stCancelados"));
    stIgnorados = contador(QStringLiteral("stIgnorados"));
    stErros = contador(QStringLiteral("stErros"));
    formulario->addRow(QStringLiteral("Acordos encontrados:"), stTotal);
    formulario->addRow(QStringLiteral("Acordos processados:"), stProcessados);
    formulario->addRow(QStringLiteral("Acordos cancelados:"), stCancelados);
    formulario->addRow(QStringLiteral("Acordos ignorados:"), stIgnorados);
    formulario->addRow(QStringLiteral("Erros no cancelamento:"), stErros);
    return grupo;
}

// Adds to the lists without clearing them, so it is meant to run once; a second call would double
// every entry.
void TfrmCancelarAcordos::PreencherListas()
{
    TConsulta tipos(AliasPadrao);
    tipos.Preparar(QStringLiteral("select DESCRICAO, REFERENCIAL from KOLT_TIPO_CARNE order by DESCRICAO"));
    tipos.Executar();
    // The text is column 0 and the code column 1 here; the discrepancy query below has them the
    // other way round.
    while (tipos.Proximo())
        fcanc_Item(cbbTipoAcordo, tipos.Valor(0).toString().trimmed(), tipos.Valor(1).toInt());
    TConsulta discrepancias(AliasPadrao);
    discrepancias.Preparar(QStringLiteral("select REFERENCIAL, DESCRICAO from FYQ_DISCREPANCIA order by REFERENCIAL"));
    discrepancias.Executar();
    while (discrepancias.Proximo()) {
        // The remainder by 100, padded to two digits, is both the start of the text and the stored
        // code: 7 gives "07" and 12 gives "12". It is kept as text because the leading zero is
        // part of it.
        const QString codigo = QStringLiteral("%1").arg(discrepancias.Valor(0).toInt() % 100, 2, 10, QLatin1Char('0'));
        fcanc_Item(cbbSemDiscrepancia, codigo + QStringLiteral(" - ") + discrepancias.Valor(1).toString().trimmed(), codigo);
    }
    TConsulta anos(AliasPadrao);
    // The newest year comes first, and a combo box selects the first item it receives, so that
    // year is the initial choice. Null and blank years are left out below.
    anos.Preparar(QStringLiteral("select distinct A.D004 as ANO from KOLT_LDIVIDA A order by A.D004 desc"));
    anos.Executar();
    while (anos.Proximo())
        if (!anos.Valor(0).toString().trimmed().isEmpty())
            cbbAnoDebito->addItem(anos.Valor(0).toString().trimmed());
}

// Copies the state of the controls into a value of its own, so what the clerk changes later
// doesn't reach a filter already taken.
TFiltroAcordosVencidos TfrmCancelarAcordos::Filtro() const
{
    TFiltroAcordosVencidos f;
    f.CriadosAte = rdbCriadosAte->isChecked();
    f.Criacao = DataDoCampo(dteDataCriacao);
    // The end date is copied in both modes, even while its field is hidden; CriadosAte tells which
    // form applies. The due dates below follow the same rule.
    f.CriacaoFim = DataDoCampo(dteDataCriacaoIntervalo);
    for (const QVariant &tipo : fcanc_Marcados(cbbTipoAcordo))
        f.TiposCarne.append(tipo.toInt());
    f.SemPagamento = chkAcordoSemPagamento->isChecked();
    f.VencidosAte = rdbVencidosAte->isChecked();
    f.Vencimento = DataDoCampo(dteDataVencimento);
    f.VencimentoFim = DataDoCampo(dteDataVencimentoIntervalo);
    f.Condicao = cbbCondicao->currentIndex();
    f.NumeroParcelas = spnNumeroParcela->value();
    f.Consecutivas = chkParcelasConsecutivas->isChecked();
    // The positions follow the order in which MontarFiltros appended the boxes.
    f.CobrancaAmigavel = chgOpcoes.at(0)->isChecked();
    f.DividaAtiva = chgOpcoes.at(1)->isChecked();
    f.ExecucaoFiscal = chgOpcoes.at(2)->isChecked();
    f.EmAjuizamento = chgOpcoes.at(3)->isChecked();
    // The year has no flag of its own in the filter: it is filled in only while the box is ticked.
    if (chkAnoOrigemDebito->isChecked())
        f.AnoDebito = cbbAnoDebito->currentText();
    for (const QVariant &codigo : fcanc_Marcados(cbbSemDiscrepancia))
        f.SemDiscrepancias.append(codigo.toString());
    // Here the flag goes along, so the condition and the number are copied even when the box is
    // unticked.
    f.FiltrarTotalParcelas = ckTotaParcelas->isChecked();
    f.CondicaoTotal = cbCondicaoPar->currentIndex();
    f.TotalParcelas = spinTotalPar->value();
    f.FiltroDicionario = FFiltroDicionario;
    return f;
}

void TfrmCancelarAcordos::btFiltrarClick()
{
    // Opening the filter shuts off printing until another run completes, even if the clerk then
    // gives up the filter. The flag must change before Habilitar, which reads it.
    FComResultado = false;
    Habilitar(true);
    // The dictionary is built on the first click and used again on later ones.
    if (!FDicionario) {
        FDicionario = std::make_unique<TDicionario_Dados>();
        FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
        FDicionario->KeyField = QStringLiteral("D000");
        FDicionario->Options = TDicionario_Dados::ddUseFilter;
        // D000 is the key field named above, so this condition admits no row but one with key -1
        // when the dictionary is activated.
        FDicionario->SetExternalFilter(QStringLiteral("D000 = -1"));
        if (!FDicionario->Activate()) {
            // Dropping the object lets the next click try again from the start, and keeps the
            // destructor from deactivating something that never became active.
            FDicionario.reset();
            return;
        }
        if (FDicionario->FilterObj())
            FDicionario->FilterObj()->AddCampos(QStringLiteral("c.processo"), QStringLiteral("Processo"), u'C', 10, 0,
                                                QStringLiteral("nil"), QStringLiteral("ECNORMAL"));
    }
    TConstrutorDeFiltro *filtro = FDicionario->FilterObj();
    // Giving up leaves the earlier filter, its readable text and the icon as they were.
    if (!filtro || !filtro->Executar())
        return;
    // The two forms are kept together: Filtro passes the first to the run, and ImprimirGrade puts
    // the second in the printed title.
    FFiltroDicionario = filtro->Resultado;
    FFiltroLegivel = filtro->LinhaApres;
    btFiltrar->setIcon(IconeFiltro(FFiltroDicionario.trimmed().isEmpty() ? 0 : 1));
}

bool TfrmCancelarAcordos::Perguntar(const QString &texto)
{
    return Dialogos().Pergunta(TCancelamentoAcordosVencidos::Titulo, texto);
}

void TfrmCancelarAcordos::btProcessarClick()
{
    // Read once, so the check, the questions, the process and the run all follow the same mode.
    const bool simulacao = chkSimulacao->isChecked();
    // The grid has no filter of its own: every listed agreement is shown.
    TCancelamentoAcordosVencidos::Conferir(simulacao, false, idLoteCancel);
    // Taken before the questions, so the run uses the very dates and number that the clerk
    // confirms.
    const TFiltroAcordosVencidos f = Filtro();
    const QString data = QStringLiteral("dd/MM/yyyy");
    // Writes a period for the questions: "[até X]" with one date, or "[entre X e Y]" with two. In
    // the first form the third and fourth pieces are empty.
    const auto periodo = [&data](bool ate, const QDate &inicio, const QDate &fim) {
        return QStringLiteral("[%1 %2%3%4]")
            .arg(ate ? QStringLiteral("até") : QStringLiteral("entre"), inicio.toString(data),
                 ate ? QString() : QStringLiteral(" e "), ate ? QString() : fim.toString(data));
    };
    // The questions stop at the first no, before the log, the grid or the controls have changed.
    // The last one depends on the mode, as only a run without simulation cancels agreements.
    if (!Perguntar(QStringLiteral("A data de criação dos carnês está correta %1?")
                       .arg(periodo(f.CriadosAte, f.Criacao, f.CriacaoFim)))
        || !Perguntar(QStringLiteral("A data para o vencimento da última parcela está correta %1?")
                          .arg(periodo(f.VencidosAte, f.Vencimento, f.VencimentoFim)))
        || !Perguntar(QStringLiteral("O número de parcelas vencidas está correto [%1] ?").arg(f.NumeroParcelas))
        || !Perguntar(QStringLiteral("Este procedimento podera levar alguns minutos, deseja continuar?"))
        || !Perguntar(simulacao ? QStringLiteral("Com a simulação ligada, não sera cancelado nenhum acordo, deseja continuar?")
                                : QStringLiteral("Com a simulação desligada, todos os acordos do filtro serão cancelados, "
                                                 "deseja continuar?")))
        return;
    // A simulation goes on with an empty process and asks nothing. A real run asks for it here,
    // before the window is locked and the old log cleared.
    const TInfoOcorrencia processo =
        simulacao ? TInfoOcorrencia()
                  : PedirProcessoCancelamento(TCancelamentoAcordosVencidos::Titulo,
                                              QStringLiteral("É necessário definir um processo para cancelar acordos"));

    FLoteUnico.Executar([&] {
        // The old log goes first, so errors of an earlier run can't be taken for those of this
        // one.
        mmLog->clear();
        Habilitar(false);
        pbProgresso->setVisible(true);
        TResultadoLote resultado;
        // Whatever is thrown, the window is unlocked and the counters show how far the run came;
        // the exception then goes on to the caller. Without this step the filters and buttons
        // would stay disabled.
        try {
            resultado = FCancelamento->Processar(f, simulacao, idLoteCancel, processo);
        } catch (...) {
            pbProgresso->setVisible(false);
            MostrarContadores();
            Habilitar(true);
            throw;
        }
        pbProgresso->setVisible(false);
        // Set before Habilitar(true), which reads it to enable printing. A run stopped by the
        // clerk passes here too, so its partial result can be printed.
        FComResultado = true;
        // Kept for the printed title, since chkSimulacao can be changed between the run and the
        // printing.
        FUltimaSimulacao = simulacao;
        mmLog->setPlainText(FCancelamento->LogErros().join(QLatin1Char('\n')));
        MostrarContadores();
        Habilitar(true);
        if (resultado.Interrompido)
            Dialogos().Mensagem(QStringLiteral("Cancelamento de Acordo"), QStringLiteral("Processo parado até aqui."), IDialogos::TIcone::Erro);
        else
            Dialogos().Mensagem(QStringLiteral("Cancelamento de Acordo"), QStringLiteral("Processo Terminado."), IDialogos::TIcone::Aviso);
    });
}

// Called at construction and after a run, failed ones included, so the labels agree with
// FCancelamento whenever the window is idle.
void TfrmCancelarAcordos::MostrarContadores()
{
    const TContadoresCancelamento &c = FCancelamento->Contadores();
    stTotal->setText(QString::number(c.Encontrados));
    stProcessados->setText(QString::number(c.Processados));
    stCancelados->setText(QString::number(c.Cancelados));
    stIgnorados->setText(QString::number(c.Ignorados));
    stErros->setText(QString::number(c.Erros));
}

// Idle: every control but "&Parar"; printing once a run left results.
// Running: only "&Parar" (which the progress control enables).
void TfrmCancelarAcordos::Habilitar(bool ocioso)
{
    // Disabling a group box disables everything in it, and the search also reaches boxes inside
    // others. The grid and the log lie outside them and are left alone, so they can be read during
    // a run.
    for (QWidget *controle : findChildren<QGroupBox *>())
        controle->setEnabled(ocioso);
    btFiltrar->setEnabled(ocioso);
    btProcessar->setEnabled(ocioso);
    btFechar->setEnabled(ocioso);
    btImprimir->setEnabled(ocioso && FComResultado);
    // Going idle switches the button off, but starting a run doesn't switch it on here.
    if (ocioso)
        btParar->setEnabled(false);
}

void TfrmCancelarAcordos::EscolherLote()
{
    const TLoteCancelamento lote = TfrmLotesAcordosCancel::Selecionar(this);
    // An id of 0 or less means that no batch was chosen; the earlier choice then stays, both in
    // idLoteCancel and on the screen.
    if (lote.Id <= 0)
        return;
    idLoteCancel = lote.Id;
    bedNumeroLote->setText(lote.Numero());
}

void TfrmCancelarAcordos::ImprimirNotificacoes()
{
    // Prints from the same set of agreements that the grid shows, so the notices follow the last
    // run and not later changes to the controls.
    ImprimirRelatorio(fcanc_DocumentoNotificacao, FCancelamento->Acordos(), QString());
}

void TfrmCancelarAcordos::ImprimirGrade()
{
    // The mode comes from the last completed run and not from the check box, so the listing of a
    // simulation isn't titled as a real cancellation.
    QString titulo = TCancelamentoAcordosVencidos::TituloImpressao(Filtro(), FUltimaSimulacao);
    // The dictionary filter gets a line of its own in the title, and none when it is blank.
    if (!FFiltroLegivel.trimmed().isEmpty())
        titulo += QStringLiteral("\nFiltro: ") + FFiltroLegivel;
    PrintCxGrid(*grdAcordos, titulo, FCancelamento->ResumoImpressao(), true, 0, 1);
}

void TfrmCancelarAcordos::FormClose(TCloseAction &acao)
{
    // During a run btFechar is disabled, but the window can still be asked to close in other ways.
    // The request is refused then, because btProcessarClick goes on to use the log, the counters
    // and the buttons when Processar returns.
    if (Processando())
        acao = caNone;
}

#include "moc_frmCancelarAcordos.cpp"
