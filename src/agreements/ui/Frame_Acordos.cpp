/*
 * Runs the agreements page: it searches a debt's agreements, lists their instalments in a grouped
 * grid and lets the clerk post, edit, cancel, redo and print. Incializar must come before
 * Pesquisar, because it creates the search and maintenance objects. The grid's current row is the
 * shared state: ValorAtual reads it, Contexto hands it to the cycle's rules and Botoes draws the
 * controls from their answers. Posting and editing go through FCiclo, whose steps call
 * IniciarBaixa, IniciarEdicao, GravarManutencao and LimparManutencao. The host hears of changes
 * through FOnRefresh and FOnUpdate.
 */
#include "Frame_Acordos.h"

#include "AcaoJanela.h"
#include "AcordoDivida.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "ControlaGridCarnesGrade.h"
#include "DepositoJudicial.h"
#include "DetalhesBaixa.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FrameAcordos.h"
#include "Frame_GuiasQuitacao.h"
#include "Frame_Ocorrencias.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "ManutCarneKOLT.h"
#include "ManutParcelaAcordo.h"
#include "PaginasAcordo.h"
#include "PegarPessoa.h"
#include "ResumoGrade.h"
#include "TabelasModulo.h"
#include "frmAcordoExecucao.h"
#include "frmGeraGuiaQuitacao.h"
#include "relComposicaoCarne.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace frame_acordos_ui {

// These values are used as tab indexes: Pesquisar passes pgAcordos (0) to setCurrentIndex and
// PaginaMudou compares the index it receives with the others. Their order must stay that of the
// tabs MontarPaginasAcordo creates.
enum TPagina { pgAcordos, pgComposicao, pgBaixas, pgProcessos, pgGuias, pgResponsavel };

// The debts of the agreement as the composition page lists them.
void CamposDividas(TConjuntoDados &dividas)
{
    // Builds a money column: thousands separators, two decimals, aligned to the right so that the
    // amounts line up.
    const auto dinheiro = [](const QString &nome, const QString &rotulo) {
        TCampo campo = NovoCampo(nome, QMetaType::Double, rotulo);
        campo.FormatoExibicao = QStringLiteral(",0.00");
        campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        return campo;
    };
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("D019"), QMetaType::QString, QStringLiteral("Inscrição")));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("D000"), QMetaType::Int, QStringLiteral("Ref. Divida")));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("D004"), QMetaType::QString, QStringLiteral("Ano")));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("TRIBUTO"), QMetaType::QString, QStringLiteral("Tributo")));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("D001"), QMetaType::QString, QStringLiteral("Módulo")));
    dividas.AdicionarCampo(dinheiro(QStringLiteral("D009"), QStringLiteral("Valor Inicial")));
    dividas.AdicionarCampo(dinheiro(QStringLiteral("D010"), QStringLiteral("Valor Atual")));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("D012"), QMetaType::Int, QStringLiteral("Acordo"), false));
}

// The position is the meaning: the same index goes to Escolher, to EscolhaStatus and into the
// regras array of Botoes. Moving or inserting a label here without changing the others would tie a
// button to another choice's rule.
const QString Escolhas[5] = {QStringLiteral("Restituição"), QStringLiteral("Anular Parcela"), QStringLiteral("Pagamento Cancelado"),
                             QStringLiteral("Alterar Data de Pagamento"), QStringLiteral("Alterar Valor da Parcela")};

void Informar(const QString &texto)
{
    // Empty text means there is nothing to tell, so callers can pass on the message of
    // ReativarParcelas or GravarParcelas without testing it first.
    if (!texto.isEmpty())
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), texto, IDialogos::TIcone::Informacao);
}

TGradeKolt *NovaGrade(QWidget *pai, const QString &nome)
{
    auto *grade = new TGradeKolt(pai);
    grade->setObjectName(nome);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grade;
}

} // namespace frame_acordos_ui

using namespace frame_acordos_ui;

TFrame_Acordos::TFrame_Acordos(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("Frame_Acordos"));
    auto *layout = new QVBoxLayout(this);
    const TPaginasAcordo paginas = MontarPaginasAcordo(this, layout, QStringLiteral("Acordos"));
    pgcAcordos = paginas.Paginas;
    FrameGuias = paginas.Guias;
    MontarAcordos(paginas.Acordos);
    MontarComposicao(paginas.Composicao);
    MontarBaixas(paginas.Baixas);
    MontarProcessos(paginas.Processos);
    MontarResponsavel(paginas.Responsavel);
    MontarBotoes();
    layout->addWidget(FBarra.Painel);
    LigarCiclo();
    // Connected only after the pages are built, so that tab changes during construction do not
    // reach PaginaMudou.
    connect(pgcAcordos, &QTabWidget::currentChanged, this, &TFrame_Acordos::PaginaMudou);

    // Both windows are opened through function members, so the callers do not depend on the window
    // class. The lambdas capture this, not the values: inscription, debtor, module and execution
    // are read when the window opens, whatever they were at construction.
    AbrirAcordoExecucao = [this](bool simulacao) {
        return TfrmAcordoExecucao::GerarAcordo(TAcordo::acExecDespesas, FInscricao, FDevedor, FModulo, FIdExecucao, simulacao);
    };
    RefazerAcordoExecucaoJanela = [this](const QList<int> &execucoes) {
        return TfrmAcordoExecucao::GerarAcordo(TAcordo::acExecDespesas, execucoes, FDevedor, 3, true);
    };
}

TFrame_Acordos::~TFrame_Acordos() = default;

// ---- Building the page

void TFrame_Acordos::MontarAcordos(QWidget *pagina)
{
    // The page is a row of three parts: the column with the header, the grid and the maintenance
    // panel, which takes the spare width; the narrow history button; and the history panel, of
    // fixed width. Hiding that panel gives its 270 pixels back to the grid.
    auto *lado = new QHBoxLayout(pagina);
    auto *layout = new QVBoxLayout;
    lado->addLayout(layout, 1);
    auto *topo = new QHBoxLayout;
    Lbl_FAcordo = new QLabel(pagina);
    chkCancelados = new QCheckBox(QStringLiteral("Exibir acordos cancelados"), pagina);
    btnExpandir = new QToolButton(pagina);
    btnExpandir->setText(QStringLiteral("+"));
    btnExpandir->setToolTip(QStringLiteral("Expandir"));
    btnRecolher = new QToolButton(pagina);
    btnRecolher->setText(QStringLiteral("-"));
    btnRecolher->setToolTip(QStringLiteral("Recolher"));
    topo->addWidget(Lbl_FAcordo, 1);
    topo->addWidget(chkCancelados);
    topo->addWidget(btnExpandir);
    topo->addWidget(btnRecolher);
    layout->addLayout(topo);
    grdAcordos = NovaGrade(pagina, QStringLiteral("grdAcordos"));
    grdAcordos->setContextMenuPolicy(Qt::DefaultContextMenu);
    layout->addWidget(grdAcordos, 1);

    pnlManutencao = new QGroupBox(pagina);
    auto *painel = new QHBoxLayout(pnlManutencao);
    auto *campos = new QFormLayout;
    lblValor = new QLabel(QStringLiteral("Valor pago:"), pnlManutencao);
    edtValor = new QLineEdit(pnlManutencao);
    // The validator limits the characters and the length, not the form: "1.2,3,4" can be typed.
    // The text becomes a number only in GravarManutencao, through ValorDigitadoAcordo.
    edtValor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,15}")), edtValor));
    edtDataPagto = new QDateTimeEdit(pnlManutencao);
    campos->addRow(lblValor, edtValor);
    campos->addRow(QStringLiteral("Data pagamento:"), edtDataPagto);
    painel->addLayout(campos);
    pnlVencimento = new QWidget(pnlManutencao);
    auto *vencimento = new QFormLayout(pnlVencimento);
    edtVencimento = new QDateTimeEdit(pnlVencimento);
    lblStatus = new QLabel(pnlVencimento);
    vencimento->addRow(QStringLiteral("Vencimento:"), edtVencimento);
    vencimento->addRow(QStringLiteral("Situação:"), lblStatus);
    painel->addWidget(pnlVencimento);
    for (QDateTimeEdit *data : {edtDataPagto, edtVencimento}) {
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        PrepararCampoDataVazia(data);
    }
    auto *escolhas = new QVBoxLayout;
    for (int i = 0; i < 5; ++i) {
        rbEscolha[i] = new QRadioButton(Escolhas[i], pnlManutencao);
        escolhas->addWidget(rbEscolha[i]);
        // The clicked signal is used because setChecked does not emit it. Marking a button from
        // Escolher therefore does not call Escolher again.
        connect(rbEscolha[i], &QRadioButton::clicked, this, [this, i] { Escolher(i); });
    }
    painel->addLayout(escolhas);
    layout->addWidget(pnlManutencao);
    // Runs on Enter and when the field loses focus, during edits as well as postings;
    // DataPagamentoSaiu itself decides whether the value has to be worked out again.
    connect(edtDataPagto, &QDateTimeEdit::editingFinished, this, [this] { ExecutarAcao(this, [this] { DataPagamentoSaiu(); }); });

    // the instalment history beside the grid
    btnHistorico = new QPushButton(QStringLiteral("<<"), pagina);
    btnHistorico->setToolTip(QStringLiteral("Exibir Histórico da Parcela"));
    btnHistorico->setFixedWidth(15);
    btnHistorico->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    lado->addWidget(btnHistorico);
    pnlHistorico = new QWidget(pagina);
    pnlHistorico->setFixedWidth(270);
    auto *historico = new QVBoxLayout(pnlHistorico);
    historico->setContentsMargins(0, 0, 0, 0);
    grdHistorico = NovaGrade(pnlHistorico, QStringLiteral("grdHistorico"));
    lstExpressao = new QTableWidget(0, 2, pnlHistorico);
    lstExpressao->setHorizontalHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Valor")});
    lstExpressao->horizontalHeader()->setStretchLastSection(true);
    lstExpressao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    historico->addWidget(grdHistorico, 1);
    historico->addWidget(new QLabel(QStringLiteral("Expressão"), pnlHistorico));
    historico->addWidget(lstExpressao, 1);
    lado->addWidget(pnlHistorico);
    connect(btnHistorico, &QPushButton::clicked, this, &TFrame_Acordos::AlternarHistorico);
    connect(grdHistorico, &QAbstractItemView::clicked, this, [this] { MostrarExpressao(grdHistorico->LinhaAtualOrigem()); });

    // Until Incializar has run there is no search object and the tick is ignored. Expandir and
    // Botoes come after the host's refresh because both depend on the rows loaded by then.
    connect(chkCancelados, &QCheckBox::toggled, this, [this](bool exibir) {
        ExecutarAcao(this, [this, exibir] {
            if (!FPesqCarne)
                return;
            FPesqCarne->DefinirExibirCancelados(exibir);
            if (FOnRefresh)
                FOnRefresh();
            Expandir();
            Botoes();
        });
    });
    connect(btnExpandir, &QToolButton::clicked, this, [this] { grdAcordos->ExpandirTudo(); });
    connect(btnRecolher, &QToolButton::clicked, this, [this] { grdAcordos->RetrairTudo(); });
    // Needed besides the currentChanged connection made in Pesquisar. Clicking the row that is
    // already current changes no current index, but it can change the selection that Botoes
    // counts.
    connect(grdAcordos, &QAbstractItemView::clicked, this, [this] { ExecutarAcao(this, [this] { LinhaMudou(); }); });
}

void TFrame_Acordos::MontarComposicao(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(new QLabel(QStringLiteral("Composição do Carnê"), pagina));
    grdContas = NovaGrade(pagina, QStringLiteral("grdContas"));
    layout->addWidget(grdContas, 1);
    layout->addWidget(new QLabel(QStringLiteral("Dividas do Acordo"), pagina));
    grdDividas = NovaGrade(pagina, QStringLiteral("grdDividas"));
    layout->addWidget(grdDividas, 1);
    auto *linha = new QHBoxLayout;
    linha->addStretch();
    btnImprimirComposicao = new QPushButton(QStringLiteral("&Imprimir"), pagina);
    ImgBotao(btnImprimirComposicao, 32);
    linha->addWidget(btnImprimirComposicao);
    layout->addLayout(linha);
    connect(btnImprimirComposicao, &QPushButton::clicked, this, &TFrame_Acordos::btnImprimirComposicaoClick);
}

void TFrame_Acordos::MontarBaixas(QWidget *pagina)
{
    // The dataset is created empty with the page; MostrarBaixas fills it and gives it to the grid
    // when the page opens or an option changes.
    FBaixas = std::make_unique<TConjuntoDados>(QStringLiteral("qryBaixas"));
    auto *layout = new QVBoxLayout(pagina);
    auto *opcoes = new QHBoxLayout;
    chkTodasBaixas = new QCheckBox(QStringLiteral("Exibir todas as baixas"), pagina);
    chkTodosMovimentos = new QCheckBox(QStringLiteral("Exibir todos os movimentos"), pagina);
    auto *imprimir = new QPushButton(QStringLiteral("&Imprimir"), pagina);
    ImgBotao(imprimir, 32);
    opcoes->addWidget(chkTodasBaixas);
    opcoes->addWidget(chkTodosMovimentos);
    opcoes->addStretch();
    opcoes->addWidget(imprimir);
    layout->addLayout(opcoes);
    grdBaixas = NovaGrade(pagina, QStringLiteral("grdBaixas"));
    layout->addWidget(grdBaixas, 1);
    for (QCheckBox *caixa : {chkTodasBaixas, chkTodosMovimentos})
        connect(caixa, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { MostrarBaixas(); }); });
    connect(imprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            // The executions are read at the moment of printing, for the title only. Debts in
            // executions 12 and 15 give "Execuções [12,15]", and an agreement without an execution
            // gives "Execuções []".
            const QList<int> execucoes = InteirosSQL(
                AliasPadrao, QStringLiteral("select ID_EXECUCAO from KOLT_LDIVIDA where D012 = :CARNE and ID_EXECUCAO is not null"),
                {{QStringLiteral("CARNE"), Inteiro(QStringLiteral("REFCARNE"))}});
            QStringList lista;
            for (const int execucao : execucoes)
                lista << QString::number(execucao);
            PrintCxGrid(*grdBaixas,
                        QStringLiteral("Baixas do carnê de aviso ") + ValorAtual(QStringLiteral("AVISO")).toString()
                            + QStringLiteral(" Execuções [") + lista.join(u',') + QStringLiteral("]"),
                        QString(), false, 30000, 1);
        });
    });
}

void TFrame_Acordos::MontarProcessos(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *opcoes = new QHBoxLayout;
    rbCarne = new QRadioButton(QStringLiteral("Carnê"), pagina);
    rbParcela = new QRadioButton(QStringLiteral("Parcela"), pagina);
    chkTodasParcelas = new QCheckBox(QStringLiteral("Todas as Parcelas"), pagina);
    // With the agreement option marked from the start, the first visit to the page shows the
    // occurrences of the whole agreement and not those of one instalment.
    rbCarne->setChecked(true);
    opcoes->addWidget(rbCarne);
    opcoes->addWidget(rbParcela);
    opcoes->addWidget(chkTodasParcelas);
    opcoes->addStretch();
    layout->addLayout(opcoes);
    FrameOcorrencias = new TFrame_Ocorrencias(pagina);
    layout->addWidget(FrameOcorrencias, 1);
    // The list type is spelled out because the radio buttons and the check box have different
    // pointer types, from which the loop could not deduce a common one.
    for (QAbstractButton *botao : std::initializer_list<QAbstractButton *>{rbCarne, rbParcela, chkTodasParcelas})
        connect(botao, &QAbstractButton::clicked, this, [this] { ExecutarAcao(this, [this] { MostrarProcessos(); }); });
}

void TFrame_Acordos::MontarResponsavel(QWidget *pagina)
{
    Responsavel = MontarResponsavelAcordo(pagina);
    btnEditarResponsavel = Responsavel.Editar;
    connect(btnEditarResponsavel, &QPushButton::clicked, this, &TFrame_Acordos::btnEditarResponsavelAcordoClick);
}

void TFrame_Acordos::MontarBotoes()
{
    // The button members are further names for the widgets in FBarra, not copies. What
    // DesenharBarraAcordo does to the bar therefore shows on the buttons connected here. The
    // simulation entry is this page's own addition to the bar's menu.
    FBarra = MontarBarraAcordo(this);
    btnNovo = FBarra.Novo;
    btnRefazer = FBarra.Refazer;
    btnCarne = FBarra.CancelarAcordo;
    btnImprimir = FBarra.Imprimir;
    btnAcoes = FBarra.Acoes;
    GeraGuiaQuitacaoAcordo1 = FBarra.GeraGuia;
    SimulacaodeAcordo1 = FBarra.Menu->addAction(QStringLiteral("Simulação de Acordo"));
    btnBaixar = FBarra.Baixar;
    btnEditar = FBarra.Editar;
    btnSalvar = FBarra.Salvar;
    btnCancelar = FBarra.Cancelar;
    connect(btnNovo, &QPushButton::clicked, this, &TFrame_Acordos::BTN_IncluirClick);
    connect(btnRefazer, &QPushButton::clicked, this, &TFrame_Acordos::BTN_RefazerClick);
    connect(btnCarne, &QPushButton::clicked, this, &TFrame_Acordos::BTN_ReativarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TFrame_Acordos::BTN_ImprimirClick);
    connect(btnBaixar, &QPushButton::clicked, this, &TFrame_Acordos::BTN_BaixarClick);
    connect(btnEditar, &QPushButton::clicked, this, &TFrame_Acordos::BTN_EditarClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TFrame_Acordos::BTN_SalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrame_Acordos::BTN_CancelarClick);
    connect(GeraGuiaQuitacaoAcordo1, &QAction::triggered, this, &TFrame_Acordos::GeraGuiaQuitacaoAcordo1Click);
    connect(SimulacaodeAcordo1, &QAction::triggered, this, &TFrame_Acordos::SimulacaodeAcordo1Click);
}

// ---- Set-up and search

void TFrame_Acordos::Incializar(bool gerencia, TTipoCarne tipoCarne)
{
    FGerencia = gerencia;
    FTipoCarne = tipoCarne;
    // The rights are read once here and kept: Contexto, BTN_IncluirClick and GerarGuia use this
    // copy. They must be in place before the Botoes call at the end, which draws the controls from
    // them.
    FDireitos = TDireitosFrameAcordos::Ler(gerencia);
    FPesqCarne = std::make_unique<TPesqCarneKOLT>();
    FPesqCarne->DefinirCalcularMultaJuros(true);
    FPesqCarne->ComContas = true;
    FPesqCarne->DefinirExibirCancelados(false);
    // The consultation print prints the grid the clerk sees.
    FPesqCarne->DxDBGrid = grdAcordos;
    // The columns have to be described before Pesquisar gives this dataset to the grid, whose
    // totals refer to D009 and D010 by name.
    CamposDividas(FPesqCarne->QueryDividas());
    FManutCarne = std::make_unique<TManutCarneKOLT>();
    FManutCarne->AuditoriaForm = QStringLiteral("Acordo");
    FManutCarne->DefinirModulo(Info.Modulo);
    FManutCarne->Processo = QStringLiteral("PROC_ACO");
    FManutParcela = std::make_unique<TManutParcelaKOLT>();
    FManutParcela->DefinirModulo(Info.Modulo);
    FManutParcela->Processo = QStringLiteral("PROCESSO");
    for (int i = 0; i < 5; ++i)
        rbEscolha[i]->setProperty("indice", i);
    Botoes();
}

void TFrame_Acordos::Pesquisar(int divida, int carneInicial, int execucao, const QDate &dataExecucao, int situacao)
{
    SituacaoDivida = situacao;
    // An operation still open is cancelled through the cycle, whose Cancelar step is
    // LimparManutencao; otherwise that method is called directly. Either way no instalment of the
    // previous debt stays selected for the next one.
    if (FCiclo.EmEdicao())
        FCiclo.Cancelar();
    else
        LimparManutencao();
    {
        // With the signals blocked PaginaMudou does not run, so it can neither load a page from
        // the old rows nor refuse the move. FPaginaAtual must then be set by hand, or the next tab
        // change would be compared with the wrong page.
        const QSignalBlocker bloqueio(pgcAcordos);
        pgcAcordos->setCurrentIndex(pgAcordos);
        FPaginaAtual = pgAcordos;
    }
    FPesqCarne->Referencial = divida;
    FPesqCarne->ReferencialAcordo = carneInicial;
    FPesqCarne->ID_Execucao = execucao;
    FPesqCarne->DataExecucao = dataExecucao;
    FPesqCarne->Pesquisar();
    TConjuntoDados &carnes = FPesqCarne->QueryCarnes();
    // Runs on the first search and is skipped while the grid still shows this same dataset.
    // Repeating it on each search would create another grid controller and connect LinhaMudou
    // again, so that one move would run it several times.
    if (grdAcordos->ModeloOrigem() != &carnes) {
        grdAcordos->setModel(&carnes);
        grdContas->setModel(&FPesqCarne->QueryContas());
        grdDividas->setModel(&FPesqCarne->QueryDividas());
        grdAcordos->DefinirResumos({TResumoGrade{QStringLiteral("VLR_PAGO"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
        grdContas->DefinirResumos({TResumoGrade{QStringLiteral("VALOR"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
        grdDividas->DefinirResumos({TResumoGrade{QStringLiteral("D009"), TTipoResumo::Soma, QStringLiteral(",0.00")},
                                    TResumoGrade{QStringLiteral("D010"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
        grdAcordos->AgruparPorColuna(QStringLiteral("V_DescricaoCarne"));
        DatasSemHoraAcordo(*grdAcordos, carnes);
        // The text is made by moving the dataset to the requested row, so drawing the grid changes
        // the current row of QueryContas. Code that reads this dataset should call IrPara first
        // and not count on its position.
        grdContas->DefinirTextoCelula(QStringLiteral("VALOR"), [this](int linha, const QString &) {
            TConjuntoDados &contas = FPesqCarne->QueryContas();
            contas.IrPara(linha);
            return TextoValorAcordo(contas.Valor(QStringLiteral("VALOR")).toDouble());
        });
        ControlaGridCarnes = new TControlaGridCarnesGrade(this);
        ControlaGridCarnes->dxDBGrid = grdAcordos;
        // The controller receives the address of the maintenance object's list, so what it marks
        // in the grid is what Selecionadas returns. FManutParcela must stay alive as long as the
        // controller uses that pointer.
        ControlaGridCarnes->ManutParcela = &FManutParcela->Referenciais;
        ControlaGridCarnes->Configuar();
        // The connection follows setModel because a view gets a new selection model together with
        // its model; one made earlier would be bound to the old selection model.
        connect(grdAcordos->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this] { ExecutarAcao(this, [this] { LinhaMudou(); }); });
    }
    // The payment count ("Pag. Duplicado") is the register's column only.
    QStringList ocultas = ColunasOcultasAcordo();
    ocultas << QStringLiteral("PAGAMENTOS");
    for (const QString &coluna : std::as_const(ocultas)) {
        // A name that the dataset lacks gives a negative index and is skipped, so the list may
        // hold columns that are absent from this search.
        const int indice = carnes.IndiceCampo(coluna);
        if (indice >= 0) {
            // The program's own columns stay out of the print's column list.
            grdAcordos->setColumnHidden(indice, true);
            grdAcordos->DefinirPersonalizavel(indice, false);
        }
    }
    const int tipo = FPesqCarne->QueryContas().IndiceCampo(QStringLiteral("TIPO"));
    if (tipo >= 0)
        grdContas->setColumnHidden(tipo, true);
    Expandir();
    // Called directly because a search need not move the current row, and then no signal would
    // refresh the formulas, the history and the buttons.
    LinhaMudou();
}

void TFrame_Acordos::FrameOn()
{
    // The history starts closed, and the button's text and hint are set to the same closed state
    // that AlternarHistorico uses. The three must change together, or the button would announce
    // the opposite of what it does.
    pnlHistorico->setVisible(false);
    btnHistorico->setText(QStringLiteral("<<"));
    btnHistorico->setToolTip(QStringLiteral("Exibir Histórico da Parcela"));
    grdBaixas->setContextMenuPolicy(Qt::DefaultContextMenu);
    Botoes();
}

void TFrame_Acordos::UpdateExecucao(int carne, const QString &momento)
{
    // The leading colons choose the global function of the same name. Without them the call would
    // find this method again and never end.
    if (Execucao())
        ::UpdateExecucao(carne, momento);
}

void TFrame_Acordos::Expandir()
{
    grdAcordos->ExpandirTudo();
    // The expand and collapse buttons make sense only over groups, so they are hidden when the
    // grid is not grouped or the search is missing, closed or empty.
    const bool mostrar = grdAcordos->Agrupada() && FPesqCarne && FPesqCarne->QueryCarnes().Ativo()
                         && FPesqCarne->QueryCarnes().Quantidade() > 0;
    btnExpandir->setVisible(mostrar);
    btnRecolher->setVisible(mostrar);
}

void TFrame_Acordos::Refresh()
{
    FPesqCarne->Refresh();
    Expandir();
}

void TFrame_Acordos::Reabrir()
{
    // Repeats the search with the keys left by the last Pesquisar, keeping the open page and the
    // selection. Unlike Refresh it also runs LinhaMudou, because after a status change the buttons
    // must follow the new row values.
    FPesqCarne->Pesquisar();
    Expandir();
    LinhaMudou();
}

// Every move to another row: the agreement's formulas, the history when
// shown, the buttons.
void TFrame_Acordos::LinhaMudou()
{
    // Without rows both values are null and the label shows just " / ".
    Lbl_FAcordo->setText(ValorAtual(QStringLiteral("FORMACEXEC")).toString().trimmed() + QStringLiteral(" / ")
                         + ValorAtual(QStringLiteral("FORMEXEC")).toString().trimmed());
    if (pnlHistorico->isVisible())
        MostrarHistorico();
    Botoes();
}

QVariant TFrame_Acordos::ValorAtual(const QString &campo) const
{
    // Returns a null value when there is no search, no open dataset or no row. A current row
    // outside the dataset falls back to the first: with 10 rows, -1 or 10 reads row 0. Although
    // the method is const it moves the dataset's cursor, so a loop over the rows must not call it
    // and expect to keep its place.
    if (!FPesqCarne)
        return QVariant();
    TConjuntoDados &carnes = FPesqCarne->QueryCarnes();
    if (!carnes.Ativo() || carnes.Quantidade() == 0)
        return QVariant();
    int linha = grdAcordos->LinhaAtualOrigem();
    if (linha < 0 || linha >= carnes.Quantidade())
        linha = 0;
    carnes.IrPara(linha);
    return carnes.Valor(campo);
}

int TFrame_Acordos::Inteiro(const QString &campo, int vazio) const
{
    const QVariant valor = ValorAtual(campo);
    // Null covers both an empty column and a page without rows. A caller that passes -1 can
    // therefore tell a missing status or key from a stored 0.
    return valor.isNull() ? vazio : valor.toInt();
}

// Returns a copy, so a caller's loop goes on undisturbed when LimparManutencao or
// VerificarSelecionadas empties the original. Before Incializar the result is an empty list.
QStringList TFrame_Acordos::Selecionadas() const { return FManutParcela ? FManutParcela->Referenciais : QStringList(); }

// ---- Controls

// The instalment maintenance on the frame's record cycle: posting is the
// cycle's Novo, editing its Editar.
void TFrame_Acordos::LigarCiclo()
{
    // The cycle receives Contexto as a function and not as a value, so its rules can ask for the
    // state of the row that is current at that time.
    DefinirAcoesFrameAcordos(FCiclo, [this] { return Contexto(); });
    FCiclo.Passos.Inserir = [this] { IniciarBaixa(); };
    FCiclo.Passos.Editar = [this] { IniciarEdicao(); };
    FCiclo.Passos.Gravar = [this](TOperacao) { GravarManutencao(); };
    // Runs after a successful save. The choice and the selection are cleared first, so that the
    // reloaded grid does not keep marks for work already done; then the page rereads its own rows,
    // and the host is told last.
    FCiclo.Passos.Gravado = [this] {
        LimparManutencao();
        Refresh();
        if (FOnRefresh)
            FOnRefresh();
    };
    FCiclo.Passos.Cancelar = [this] { LimparManutencao(); };
    FCiclo.Passos.Mudou = [this] { Botoes(); };
}

bool TFrame_Acordos::TemLinhas() const
{
    return FPesqCarne && FPesqCarne->QueryCarnes().Ativo() && FPesqCarne->QueryCarnes().Quantidade() > 0;
}

TContextoFrameAcordos TFrame_Acordos::Contexto() const
{
    TContextoFrameAcordos c;
    c.Direitos = FDireitos;
    TEstadoFrameAcordos &e = c.Estado;
    // Having rows is not enough: an agreement whose current row has a null PARCELA counts as
    // having no instalments.
    e.TemParcelas = TemLinhas() && !ValorAtual(QStringLiteral("PARCELA")).isNull();
    e.StatusCarne = Inteiro(QStringLiteral("STATUS"));
    e.StatusParcela = Inteiro(QStringLiteral("STATUSPARCELA"), -1);
    e.TipoCarne = Inteiro(QStringLiteral("TIPO_CARNE"));
    // An agreement is its own first one when CARNEINICIAL is 0 or equal to its key. For REFCARNE
    // 50, the values 0 and 50 give true, while 40 gives false.
    const int inicial = Inteiro(QStringLiteral("CARNEINICIAL"));
    e.CarneInicial = inicial == 0 || inicial == Inteiro(QStringLiteral("REFCARNE"));
    e.Selecionadas = int(Selecionadas().size());
    e.Bloqueado = FProcessoExcluido;
    e.Aberta = FPesqCarne && FPesqCarne->QueryCarnes().Ativo();
    e.Situacao = SituacaoDivida;
    e.StatusExecucao = StatusExecucaoHost;
    return c;
}

// Every control from the cycle's rules, after every search, click and
// maintenance step.
void TFrame_Acordos::Botoes()
{
    // The manager right and the empty-list state must reach the cycle before the first question is
    // put to it; otherwise the controls would be drawn by the previous row's situation.
    FCiclo.DefinirGerencia(FDireitos.Gerencia);
    FCiclo.DefinirListaVazia(!TemLinhas());
    const auto pode = [this](const QString &acao) { return FCiclo.Habilitada(acao); };
    const int statusCarne = Inteiro(QStringLiteral("STATUS"));
    const int statusParcela = Inteiro(QStringLiteral("STATUSPARCELA"), -1);

    DesenharBarraAcordo(FBarra, FCiclo, statusParcela);
    btnCarne->setText(TextoCarneAcordo(statusCarne));
    // The same CarneAlteravel test that picks the image here decides in CancelarReativar between
    // cancelling and reactivating, so the button and its effect agree.
    ImgBotao(btnCarne, CarneAlteravel(statusCarne) ? 10 : 39);
    btnEditarResponsavel->setEnabled(pode(TAcaoAbaAcordo::EditarResponsavel));
    GeraGuiaQuitacaoAcordo1->setEnabled(pode(TAcaoFrameAcordos::GeraGuia));
    SimulacaodeAcordo1->setEnabled(pode(TAcaoFrameAcordos::Simulacao));
    // GravarManutencao takes its keys from the current row. If the grid could move or reload
    // during an operation, the values typed for one instalment would be saved on another, so both
    // controls follow the cycle's list rule.
    grdAcordos->setEnabled(pode(TAcaoCadastro::Lista));
    chkCancelados->setEnabled(pode(TAcaoCadastro::Lista));

    pnlManutencao->setVisible(FCiclo.EmEdicao());
    pnlVencimento->setVisible(pode(TAcaoFrameAcordos::PainelVencimento));
    edtValor->setReadOnly(!pode(TAcaoAbaAcordo::Valor));
    edtDataPagto->setEnabled(pode(TAcaoAbaAcordo::DataPagamento));
    edtVencimento->setEnabled(pode(TAcaoAbaAcordo::Vencimento));
    const bool escolhas = pode(TAcaoAbaAcordo::Escolhas);
    // The rules stand in the order of Escolhas, since the loop below pairs them by index with the
    // radio buttons. The five buttons show or hide together, but each is enabled by its own rule.
    const QString regras[5] = {TAcaoAbaAcordo::Restituicao, TAcaoAbaAcordo::Anular, TAcaoAbaAcordo::PagamentoCancelado,
                               TAcaoAbaAcordo::AlterarDataPagamento, TAcaoAbaAcordo::AlterarValorParcela};
    for (int i = 0; i < 5; ++i) {
        rbEscolha[i]->setVisible(escolhas);
        rbEscolha[i]->setEnabled(pode(regras[i]));
    }
}

// ---- Pages

void TFrame_Acordos::PaginaMudou(int pagina)
{
    const bool semLinhas = !FPesqCarne || !FPesqCarne->QueryCarnes().Ativo() || FPesqCarne->QueryCarnes().Quantidade() == 0;
    // Qt reports the change after the tab has already switched, so a refusal has to switch back.
    // This happens during an operation and when there is no row to show. The blocker keeps the way
    // back from calling this method again, and FPaginaAtual still holds the last accepted page.
    if (pagina != FPaginaAtual && (FCiclo.EmEdicao() || semLinhas)) {
        const QSignalBlocker bloqueio(pgcAcordos);
        pgcAcordos->setCurrentIndex(FPaginaAtual);
        return;
    }
    FPaginaAtual = pagina;
    ExecutarAcao(this, [this, pagina] {
        // These pages are loaded when opened, from the current row. The composition page has no
        // branch because its grids are bound to the search's own datasets.
        if (pagina == pgBaixas)
            MostrarBaixas();
        else if (pagina == pgProcessos)
            MostrarProcessos();
        else if (pagina == pgGuias)
            FrameGuias->FrameOn(Inteiro(QStringLiteral("REFPARCELA")), FDireitos.GerenciaGuia, false);
        else if (pagina == pgResponsavel)
            MostrarResponsavel();
    });
}

void TFrame_Acordos::MostrarBaixas()
{
    // The key is the agreement's when all payments are wanted and the current instalment's
    // otherwise. The same check box is passed to PrepararBaixasAcordo as a flag, so key and flag
    // must always come from one reading of it; -1 stands for no row.
    const int chave = chkTodasBaixas->isChecked() ? Inteiro(QStringLiteral("REFCARNE"), -1) : Inteiro(QStringLiteral("REFPARCELA"), -1);
    // The grid lets go of the dataset while it is being prepared again and takes it back
    // afterwards, so it does not draw rows from a half-changed model.
    grdBaixas->setModel(nullptr);
    PrepararBaixasAcordo(*FBaixas, chave, chkTodasBaixas->isChecked(),
                         chkTodosMovimentos->isChecked() ? QList<int>() : StatusParcelasComBaixa);
    grdBaixas->setModel(FBaixas.get());
}

void TFrame_Acordos::MostrarProcessos()
{
    // The origin code and the key go together: "KOCA" with the agreement, or the module's first
    // two letters plus "PA" with the instalment. A module "ABCD", for instance, would give "ABPA".
    if (rbCarne->isChecked())
        FrameOcorrencias->FrameOn(QStringLiteral("KOCA"), Inteiro(QStringLiteral("REFCARNE")), true);
    else
        FrameOcorrencias->FrameOn(Info.Modulo.left(2) + QStringLiteral("PA"), Inteiro(QStringLiteral("REFPARCELA")),
                                  !chkTodasParcelas->isChecked());
}

void TFrame_Acordos::MostrarResponsavel()
{
    const int pessoa = Inteiro(QStringLiteral("RESPONSAVEL_CARNE"));
    // The person already shown is not loaded again when the clerk returns to the page. Code that
    // changes the person's data must reset FResponsavelMostrado first, as TrocarResponsavel does.
    if (pessoa == FResponsavelMostrado)
        return;
    FResponsavelMostrado = pessoa;
    MostrarResponsavelAcordo(Responsavel, pessoa);
}

void TFrame_Acordos::AlternarHistorico()
{
    const bool mostrar = !pnlHistorico->isVisible();
    pnlHistorico->setVisible(mostrar);
    btnHistorico->setText(mostrar ? QStringLiteral(">>") : QStringLiteral("<<"));
    btnHistorico->setToolTip(mostrar ? QStringLiteral("Ocultar Histórico da Parcela") : QStringLiteral("Exibir Histórico da Parcela"));
    // LinhaMudou skips the history while the panel is hidden, so what it holds may belong to an
    // earlier row. It is loaded again on each opening.
    if (mostrar)
        ExecutarAcao(this, [this] { MostrarHistorico(); });
}

// The monetary updates of the current instalment, on the last one.
void TFrame_Acordos::MostrarHistorico()
{
    // The dataset is described on the first use and kept; later calls only change its parameter
    // and open it again.
    if (!FHistorico) {
        FHistorico = std::make_unique<TConjuntoDados>(QStringLiteral("qryHistoricoParcela"));
        FHistorico->DefinirSQL(QStringLiteral("select DTCORRECAO, VLPARCELA, VLCORRIGIDO, EXPRESSAO from ZEQ_CORRECAO_PARCELA_HIST "
                                              "where IDPARCELA = :PARCELA order by DTCORRECAO"));
        FHistorico->DefinirConexao(AliasPadrao);
        FHistorico->AdicionarCampo(NovoCampo(QStringLiteral("DTCORRECAO"), QMetaType::QDateTime, QStringLiteral("Data")));
        for (const auto &[nome, rotulo] : {std::pair{QStringLiteral("VLPARCELA"), QStringLiteral("Valor")},
                                           std::pair{QStringLiteral("VLCORRIGIDO"), QStringLiteral("Valor Corrigido")}}) {
            TCampo campo = NovoCampo(nome, QMetaType::Double, rotulo);
            campo.FormatoExibicao = QStringLiteral(",0.00");
            campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
            FHistorico->AdicionarCampo(campo);
        }
        FHistorico->AdicionarCampo(NovoCampo(QStringLiteral("EXPRESSAO"), QMetaType::QString, QStringLiteral("Expressão"), false));
    }
    // The order matters: the grid drops the model, the query is closed, receives the new
    // instalment and is opened, and only then is it shown again. Without a current row the
    // parameter comes from the empty value of Inteiro.
    grdHistorico->setModel(nullptr);
    FHistorico->Fechar();
    FHistorico->DefinirParametro(QStringLiteral("PARCELA"), Inteiro(QStringLiteral("REFPARCELA")));
    FHistorico->Abrir();
    grdHistorico->setModel(FHistorico.get());
    // The column is hidden but stays in the dataset, because MostrarExpressao reads the formula
    // text from it.
    grdHistorico->setColumnHidden(FHistorico->IndiceCampo(QStringLiteral("EXPRESSAO")), true);
    lstExpressao->setRowCount(0);
    if (FHistorico->Quantidade() > 0) {
        grdHistorico->IrParaLinhaOrigem(FHistorico->Quantidade() - 1);
        MostrarExpressao(0);
    }
}

// The formula's values of a history row, one "field=value" a line.
void TFrame_Acordos::MostrarExpressao(int linha)
{
    lstExpressao->setRowCount(0);
    // The table was emptied before this test, so an invalid row leaves it blank and not with the
    // values of another row.
    if (!FHistorico || linha < 0 || linha >= FHistorico->Quantidade())
        return;
    FHistorico->IrPara(linha);
    // "A=10; B = 2;" becomes two rows, A with 10 and B with 2: the empty part after the last
    // semicolon is dropped and the spaces are trimmed.
    const QStringList partes = FHistorico->Valor(QStringLiteral("EXPRESSAO")).toString().split(u';', Qt::SkipEmptyParts);
    for (const QString &parte : partes) {
        // Only the first equals sign divides, so "X=Y=3" gives X with the value "Y=3". A part
        // without one goes whole into the first column and leaves the value empty.
        const int igual = int(parte.indexOf(u'='));
        const int r = lstExpressao->rowCount();
        lstExpressao->insertRow(r);
        lstExpressao->setItem(r, 0, new QTableWidgetItem(igual >= 0 ? parte.left(igual).trimmed() : parte.trimmed()));
        lstExpressao->setItem(r, 1, new QTableWidgetItem(igual >= 0 ? parte.mid(igual + 1).trimmed() : QString()));
    }
}

// ---- Instalment maintenance

// "&Baixar" posts the selected instalments; over an annulled one it is
// "&Reativar" and reactivates them at once.
void TFrame_Acordos::BTN_BaixarClick()
{
    ExecutarAcao(this, [this] {
        ValidarTransacao();
        if (!FCiclo.Habilitada(TAcaoCadastro::Novo))
            return;
        if (Selecionadas().isEmpty())
            throw ERecusa(QStringLiteral("Atenção!"), QStringLiteral("Selecione pelo menos um registro!"));
        // The status of the current row decides for the whole selection: 2 leads to Reativar,
        // which asks and acts at once; any other opens the posting panel through the cycle.
        if (Inteiro(QStringLiteral("STATUSPARCELA"), -1) == 2)
            Reativar();
        else
            FCiclo.Novo();
    }, QStringLiteral("Erro!!!"));
}

void TFrame_Acordos::Reativar()
{
    if (!Dialogos().Pergunta(QStringLiteral("Atenção!!!"), QStringLiteral("Deseja reativar a(s) parcela(s) selecionada(s)?")))
        return;
    // The selection and the agreement key are read here, before LimparManutencao empties the list.
    // As this path does not pass through the cycle, the clearing, the reload and the redrawing
    // that its steps would bring are done by hand below.
    const QString mensagem = ReativarParcelas(*FManutParcela, Selecionadas(), Inteiro(QStringLiteral("REFCARNE")), Execucao());
    LimparManutencao();
    Refresh();
    Botoes();
    Informar(mensagem);
    // An empty message is treated as nothing changed, and the host is not asked to refresh.
    if (!mensagem.isEmpty() && FOnRefresh)
        FOnRefresh();
}

// The selected instalments pass the maintenance's check for the operation
// (1 posting, 0 editing); a group that fails is dropped.
namespace frame_acordos_ui {

void VerificarSelecionadas(TManutParcelaKOLT &manut, const QStringList &selecionadas, int operacao)
{
    // The check works on one instalment at a time through manut.Referencial and refuses by
    // throwing, so the first refusal ends the loop. A group is then deselected, while a single
    // instalment stays selected. Throwing again stops the operation from being entered.
    try {
        for (const QString &ref : selecionadas) {
            manut.Referencial = ref.toInt();
            manut.VerificarParcela(operacao);
        }
    } catch (...) {
        if (selecionadas.size() > 1)
            manut.Referenciais.clear();
        throw;
    }
}

} // namespace frame_acordos_ui

// The cycle's Inserir: checks the selected instalments and presets the
// paid value and the payment date.
void TFrame_Acordos::IniciarBaixa()
{
    const QStringList selecionadas = Selecionadas();
    // Comes first because it may throw: a refused instalment leaves the fields as they were. The 1
    // stands for posting.
    VerificarSelecionadas(*FManutParcela, selecionadas, 1);
    // The date comes from the server, so a wrong clock on the workstation changes neither the
    // overdue count nor the value offered.
    const QDate hoje = ServerNow().date();
    QList<int> refs;
    int vencidas = 0;
    for (const QString &ref : selecionadas) {
        refs << ref.toInt();
        const QVariant vencimento = ValorUnicoSQL(AliasPadrao, QStringLiteral("select VENCIMENTO from KOLT_PARCELAS where REFERENCIAL = :REF"),
                                                  {{QStringLiteral("REF"), ref.toInt()}});
        // Strictly earlier than today: with today the 10th, an instalment due on the 9th is
        // counted and one due on the 10th is not. The count is used only for the group warning
        // below.
        if (!vencimento.isNull() && vencimento.toDateTime().date() < hoje)
            ++vencidas;
    }
    // A group starts from MenorValorParcelas, a single instalment from the value worked out for
    // today. refs.first() needs at least one entry, which BTN_BaixarClick ensures by refusing an
    // empty selection before it enters the cycle.
    const double valor = refs.size() > 1 ? MenorValorParcelas(refs) : ValorInicialBaixa(refs.first(), hoje);
    if (refs.size() > 1 && vencidas > 0)
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), QString::number(vencidas) + QStringLiteral(" Parcela(s) selecionada(s) estão vencidas"),
                            IDialogos::TIcone::Aviso);
    edtValor->setText(TextoValorAcordo(valor));
    MostrarDataNoCampo(edtDataPagto, hoje);
    MostrarDataNoCampo(edtVencimento, ValorAtual(QStringLiteral("VENCIMENTO")).toDateTime().date());
    lblStatus->setText(ValorAtual(QStringLiteral("V_Status_Parcela")).toString());
    lblValor->setText(QStringLiteral("Valor pago:"));
    edtValor->setFocus();
}

void TFrame_Acordos::DataPagamentoSaiu()
{
    // The value follows the payment date only while one single instalment is being posted. In an
    // edit or a group posting, leaving the field changes nothing.
    if (!FCiclo.Inserindo() || Selecionadas().size() != 1)
        return;
    const std::optional<double> valor = ValorNaDataPagamento(
        Inteiro(QStringLiteral("REFPARCELA")), Inteiro(QStringLiteral("PARCELA")), ValorAtual(QStringLiteral("VALOR")).toDouble(),
        ValorAtual(QStringLiteral("V_Desconto")).toDouble(), ValorAtual(QStringLiteral("VENCIMENTO")).toDateTime().date(),
        DataDoCampo(edtDataPagto), ServerNow().date());
    // No result means that the date calls for no new value, and what stands in the field is kept.
    if (valor)
        edtValor->setText(TextoValorAcordo(*valor));
}

void TFrame_Acordos::BTN_EditarClick()
{
    ExecutarAcao(this, [this] {
        ValidarTransacao();
        if (!FCiclo.Habilitada(TAcaoCadastro::Editar))
            return;
        if (Selecionadas().isEmpty())
            throw ERecusa(QStringLiteral("Atenção!"), QStringLiteral("Selecione pelo menos um registro!"));
        FCiclo.Editar();
    }, QStringLiteral("Erro!!!"));
}

// The cycle's Editar: checks the selected instalments and shows the
// current one.
void TFrame_Acordos::IniciarEdicao()
{
    // The 0 asks for the check for editing. It may throw, so it runs before any field is filled.
    VerificarSelecionadas(*FManutParcela, Selecionadas(), 0);
    edtValor->setText(TextoValorAcordo(ValorAtual(QStringLiteral("VALOR")).toDouble()));
    MostrarDataNoCampo(edtDataPagto, ValorAtual(QStringLiteral("DATA_PAGTO")).toDateTime().date());
    // Kept so that GravarManutencao can tell whether the clerk changed the due date, and from
    // which date.
    DtVencInicial = ValorAtual(QStringLiteral("VENCIMENTO")).toDateTime().date();
    MostrarDataNoCampo(edtVencimento, DtVencInicial);
    lblStatus->setText(ValorAtual(QStringLiteral("V_Status_Parcela")).toString());
}

void TFrame_Acordos::Escolher(int indice)
{
    rbEscolha[indice]->setChecked(true);
    const TEscolhaStatus escolha = EscolhaStatus(indice);
    lblValor->setText(escolha.Rotulo);
    const double pago = ValorAtual(QStringLiteral("VLR_PAGO")).toDouble();
    // The amount paid has priority over the instalment's own: paid 120 on a value of 100 shows
    // 120, while nothing paid, stored as 0 or null, shows 100.
    edtValor->setText(TextoValorAcordo(pago != 0 ? pago : ValorAtual(QStringLiteral("VALOR")).toDouble()));
    MostrarDataNoCampo(edtDataPagto, ServerNow().date());
    edtValor->setReadOnly(!escolha.ValorEditavel);
    edtDataPagto->setEnabled(escolha.DataPagamentoEditavel);
    // More than a display matter: GravarManutencao reads this enabled state to tell a change of
    // due date from a change of status. Leaving the field enabled would let a save with a chosen
    // status also move the due date.
    edtVencimento->setEnabled(false);
}

int TFrame_Acordos::EscolhaMarcada() const
{
    for (int i = 0; i < 5; ++i) {
        if (rbEscolha[i]->isChecked())
            return i;
    }
    // GravarManutencao tests for no choice with "less than 0", so this value must stay negative,
    // outside the indexes 0 to 4.
    return EscolhaParcela::Nenhuma;
}

void TFrame_Acordos::BTN_SalvarClick()
{
    ExecutarAcao(this, [this] { FCiclo.Salvar(); }, QStringLiteral("Erro!!!"));
}

// The cycle's Gravar: writes the posting or the edit. A refusal throws and
// the operation stays entered with what was typed.
void TFrame_Acordos::GravarManutencao()
{
    // Throwing, and not returning, is what keeps the operation open: a normal return would count
    // as saved and the typed data would be cleared.
    if (!ConfirmarDatasDigitadas(this))
        throw EAbortado(QStringLiteral("Data digitada não confirmada."));
    const bool postando = FCiclo.Inserindo();
    const int escolha = EscolhaMarcada();
    // When the due date is locked and the status choices are offered, a choice is the only thing
    // an edit can save, so one is required.
    if (!postando && !edtVencimento->isEnabled() && FCiclo.Habilitada(TAcaoAbaAcordo::Escolhas) && escolha < 0)
        throw ERecusa(QStringLiteral("Atenção!!"), QStringLiteral("Escolha uma das Alterações no status da Parcela para continuar!"));
    const int carne = Inteiro(QStringLiteral("REFCARNE"));
    const int numero = Inteiro(QStringLiteral("PARCELA"));
    const QDate vencimento = DataDoCampo(edtVencimento);
    // The conditions run from left to right, so VencimentoAceito is asked only about a date that
    // the clerk really changed in an edit. The clerk is then asked whether the other instalments
    // should follow.
    if (!postando && edtVencimento->isEnabled() && vencimento != DtVencInicial
        && VencimentoAceito(carne, numero, DtVencInicial, vencimento)) {
        const bool replicar =
            Dialogos().Pergunta(QStringLiteral("Atenção"), QStringLiteral("Deseja alterar o vencimento das outras parcelas?"));
        AtualizaVencimentos(carne, numero, DtVencInicial, vencimento, replicar, FManutParcela->AuditoriaForm);
        DtVencInicial = QDate();
    } else if (!postando && escolha < 0) {
        // Reached by an edit that brings neither an accepted new due date nor a chosen status.
        // Leaving 10/05 as 10/05 with no choice marked ends here, and so does a date that
        // VencimentoAceito refuses.
        throw ERecusa(QStringLiteral("Atenção!"), QStringLiteral("A Data do Vencimento não pode ser menor ou igual ao da Parcela anterior e "
                                                                 "nem igual a Parcela selecionada!!!"));
    }

    TEntradaParcelas entrada;
    // From here posting and editing share one path; GravarParcelas tells them apart by this value,
    // 1 for a posting and 2 for an edit.
    entrada.StatusBaixa = postando ? 1 : 2;
    entrada.Escolha = escolha;
    entrada.Selecionadas = Selecionadas();
    entrada.Parcela = Inteiro(QStringLiteral("REFPARCELA"));
    entrada.Carne = carne;
    entrada.Numero = numero;
    entrada.Execucao = FIdExecucao;
    // The typed text becomes a number rounded to four decimals, so 10.123456 is passed on as
    // 10.1235.
    entrada.Valor = RoundDec(ValorDigitadoAcordo(edtValor->text()), 4);
    entrada.DataPagamento = DataDoCampo(edtDataPagto);
    entrada.Vencimento = vencimento;
    // The question appears only for a posting of two or more instalments; for the other cases the
    // expression is already true before the dialog is reached.
    const bool confirma = !postando || entrada.Selecionadas.size() < 2
                          || Dialogos().Pergunta(QStringLiteral("Atenção!!!"),
                                                 QStringLiteral("Confirma a baixa de %1 parcelas?").arg(entrada.Selecionadas.size()));
    if (!confirma)
        return;
    // A group posting lists the instalments it refused, and why.
    FManutParcela->RecusasGrupo.clear();
    // The refusal list was emptied just before, so MostrarRecusas gets this run's refusals and
    // none left by an earlier group.
    Informar(GravarParcelas(*FManutParcela, entrada, Execucao()));
    Dialogos().MostrarRecusas(FManutParcela->RecusasGrupo, QStringLiteral("Erro na baixa de parcelas"));
}

void TFrame_Acordos::BTN_CancelarClick() { FCiclo.Cancelar(); }

// Browsing again: no status chosen, no instalment selected.
void TFrame_Acordos::LimparManutencao()
{
    // Qt does not let setChecked(false) clear the marked button of an exclusive group, so the five
    // buttons are cleared through a helper that receives them together.
    DesmarcarEscolhas({rbEscolha[0], rbEscolha[1], rbEscolha[2], rbEscolha[3], rbEscolha[4]});
    lblValor->setText(QStringLiteral("Valor pago:"));
    // The highlight in the grid and the list of references are separate and must be emptied
    // together. If the list stayed, the next posting would include instalments that no longer look
    // selected.
    grdAcordos->clearSelection();
    if (FManutParcela)
        FManutParcela->Referenciais.clear();
}

// ---- Agreement actions

void TFrame_Acordos::NoHost(const QString &acao, const std::function<void()> &executar)
{
    // A host may take over the action: it receives the name and the work as a function, and the
    // work is done only if the host calls it. Without a host the action runs at once.
    if (AcaoNoHost)
        AcaoNoHost(acao, executar);
    else
        executar();
}

void TFrame_Acordos::BTN_IncluirClick()
{
    ExecutarAcao(this, [this] {
        NoHost(TAcaoAbaAcordo::NovoAcordo, [this] {
            ValidarTransacao();
            // Either right is enough, the page's manager flag or the right over agreements. This
            // and the deposit check come before the window opens, so a refusal costs the clerk no
            // typing.
            if (!FGerencia && !FDireitos.GereAcordo)
                throw ERecusa(QStringLiteral("Aviso"), QStringLiteral("O Usuário atual não tem permissão para efetuar acordo !"));
            if (DepositoJudicial()->ExisteDepositoPendente(FIdExecucao))
                throw ERecusa(QStringLiteral("Aviso"), QStringLiteral("Não é possível fazer Acordo com  Depósito Judicial em Aberto."));
            GerarAcordo(false);
        });
    });
}

void TFrame_Acordos::SimulacaodeAcordo1Click()
{
    // Goes straight to GerarAcordo with the simulation flag; the permission and deposit checks of
    // BTN_IncluirClick belong to real agreements.
    ExecutarAcao(this, [this] { NoHost(TAcaoFrameAcordos::Simulacao, [this] { GerarAcordo(true); }); });
}

bool TFrame_Acordos::GerarAcordo(bool simulacao)
{
    // A sanctioned debtor brings a warning, not a refusal: the window opens afterwards. The lookup
    // is skipped when no debtor is known.
    if (FDevedor > 0 && POSSUI_SANCAO(FDevedor))
        Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("Pessoa sancionada!"), IDialogos::TIcone::Aviso);
    // The window is tried only when the page works on an execution. False covers both that case
    // and a window closed without an agreement, and then nothing is refreshed.
    if (!Execucao() || !AbrirAcordoExecucao(simulacao))
        return false;
    if (FOnRefresh)
        FOnRefresh();
    Botoes();
    return true;
}

void TFrame_Acordos::BTN_ReativarClick()
{
    ExecutarAcao(this, [this] { NoHost(TAcaoAbaAcordo::CancelarReativar, [this] { CancelarReativar(); }); },
                 QStringLiteral("Atenção!!!"));
}

void TFrame_Acordos::CancelarReativar()
{
    ValidarTransacao();
    const int carne = Inteiro(QStringLiteral("REFCARNE"));
    // A key of zero or less means that no agreement is current, so the click ends without asking
    // anything.
    if (carne <= 0)
        return;
    if (!Dialogos().Pergunta(QStringLiteral("Atenção"), QStringLiteral("Confirma a mudança do status do acordo?")))
        return;
    // The current status picks the direction: an agreement that CarneAlteravel rejects is
    // reactivated, any other is cancelled. Either function can decline, and then the method leaves
    // without a reload or a success message.
    if (!CarneAlteravel(Inteiro(QStringLiteral("STATUS")))) {
        if (!ReativarAcordoExecucao(carne, FIdExecucao, Execucao(), *FManutCarne))
            return;
    } else {
        // An agreement with a null CARNEINICIAL is passed as its own first one.
        const int inicial = Inteiro(QStringLiteral("CARNEINICIAL"), carne);
        const std::optional<QString> dividas = CancelarAcordoExecucao(carne, inicial, *FManutCarne);
        if (!dividas)
            return;
        // The cancellation returns the debts as text for the host. An empty text is still a
        // success; only a result without a value means that nothing was cancelled.
        if (FOnUpdate)
            FOnUpdate(*dividas);
    }
    Reabrir();
    if (FOnRefresh)
        FOnRefresh();
    Informar(QStringLiteral("Alteração de status efetuada com sucesso"));
}

void TFrame_Acordos::BTN_RefazerClick()
{
    ExecutarAcao(this, [this] { Refazer(); }, QStringLiteral("Atenção!!!"));
}

void TFrame_Acordos::Refazer()
{
    ValidarTransacao();
    if (!Dialogos().Pergunta(QStringLiteral("Atenção"), QStringLiteral("Confirma a realização de um novo acordo?")))
        return;
    const int carne = Inteiro(QStringLiteral("REFCARNE"));
    bool refeito = false;
    try {
        // RefazerAcordoExecucao decides when the new agreement's window opens and for which
        // executions; the lambda only warns of a sanction and opens it. Its result tells the
        // caller whether a new agreement was made.
        refeito = RefazerAcordoExecucao(carne, Execucao(), *FManutCarne, [this](const QList<int> &execucoes) {
            if (FDevedor > 0 && POSSUI_SANCAO(FDevedor))
                Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("Pessoa sancionada!"), IDialogos::TIcone::Aviso);
            return RefazerAcordoExecucaoJanela(execucoes);
        });
    } catch (...) {
        // The host is refreshed even when the redo fails, so that it shows whatever the attempt
        // left in the database. Throwing again lets ExecutarAcao report the error.
        if (FOnRefresh)
            FOnRefresh();
        throw;
    }
    if (FOnRefresh)
        FOnRefresh();
    if (refeito)
        Botoes();
}

void TFrame_Acordos::BTN_ImprimirClick()
{
    ExecutarAcao(this, [this] {
        ValidarTransacao();
        // On the composition page the same button prints the composition, and returning here keeps
        // the consultation from being printed as well.
        if (pgcAcordos->currentIndex() == pgComposicao) {
            btnImprimirComposicaoClick();
            return;
        }
        FPesqCarne->Imprimir();
        UpdateExecucao(FPesqCarne->ReferencialAcordo, QStringLiteral("Imprimir"));
    });
}

void TFrame_Acordos::btnImprimirComposicaoClick()
{
    ExecutarAcao(this, [this] {
        TrelComposicaoCarne::ImprimeComposicaoCarne(Inteiro(QStringLiteral("REFCARNE")), ValorAtual(QStringLiteral("AVISO")).toString());
    });
}

void TFrame_Acordos::GeraGuiaQuitacaoAcordo1Click()
{
    ExecutarAcao(this, [this] { NoHost(TAcaoFrameAcordos::GeraGuia, [this] { GerarGuia(); }); });
}

void TFrame_Acordos::GerarGuia()
{
    ValidarTransacao();
    if (!FDireitos.GerenciaGuia)
        throw ERecusa(QStringLiteral("Gerar Guia de Quitação"), QStringLiteral("O Usuário não tem permissão para Gerar Guia de Quitação!"));
    // The instalments are collected before the window is created, so an error while reading them
    // leaves no empty window behind.
    const QList<TParcelaGuiaAcordo> parcelas = ParcelasGuiaQuitacao(FPesqCarne->QueryCarnes());
    auto *janela = new TfrmGeraGuiaQuitacao(window());
    // The window is not modal and outlives this method; Qt deletes it when it is closed. The
    // pointer must not be kept for later use.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    for (const TParcelaGuiaAcordo &parcela : parcelas)
        janela->AdicionarParcela(parcela);
    janela->show();
}

void TFrame_Acordos::btnEditarResponsavelAcordoClick()
{
    ExecutarAcao(this, [this] { TrocarResponsavel(); }, QStringLiteral("Editar Responsável"));
}

void TFrame_Acordos::TrocarResponsavel()
{
    const int carne = Inteiro(QStringLiteral("REFCARNE"));
    if (carne <= 0)
        return;
    if (!ConfirmarTrocaResponsavelAcordo())
        return;
    TPegarPessoa pegar;
    pegar.SetTitulo(QStringLiteral("Responsável pelo Acordo"));
    pegar.SetCodigo(Inteiro(QStringLiteral("RESPONSAVEL_CARNE")));
    // A cancelled search and a search without a valid person both leave the agreement as it is.
    if (!pegar.Executar() || pegar.Codigo() <= 0)
        return;
    TrocarResponsavelAcordo(carne, pegar.Codigo());
    Refresh();
    // The rows are reread first because MostrarResponsavel takes the person from the current row.
    // Setting -1 then defeats its test for an unchanged person, so the page is redrawn even if the
    // same one was picked.
    FResponsavelMostrado = -1;
    MostrarResponsavel();
}
