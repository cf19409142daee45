/*
 * Runs the seizure lot window on two stacked pages: page 0 lists the lots with their debts, page 1
 * composes a new one. The list is a master and detail pair, Lotes and Dividas, reloaded by
 * AbrirLotes after a change of filter or status. On the other page Composicao holds the real data,
 * and Processos and DividasProcesso are only views that MostrarComposicao rebuilds from it. The
 * base class drives the editing cycle through IniciarInsercao, GravarRegistro, RegistroGravado and
 * EdicaoCancelada. User actions mostly run inside ExecutarAcao, and refusals are thrown as
 * ERecusa. PenhorarProcesso does a batch of seizures without opening this window.
 */
#include "frmPenhora.h"

#include "AcaoJanela.h"
#include "CadastroDepositoJudicial.h"
#include "CampoData.h"
#include "CheckColuna.h"
#include "ControleProgressoJanela.h"
#include "Despachante.h"
#include "DialogosEntrada.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Impressao_Carne_Escolha.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "GuiaPenhora.h"
#include "ImagensPadrao.h"
#include "IntermediariaPenhora.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "PesquisaContribuinte.h"
#include "ProcessoOcorrencia.h"
#include "SincronizaGrade.h"
#include "frmCadPessoaContribuinte.h"
#include "frmDadosPenhora.h"
#include "frmDepositoJudicial.h"
#include "frmPadraoSelecao.h"
#include "relPenhora.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by the list filter and the process box, so both read a CNJ number alike. ConverterMascara
// must translate it first: its MascaraQt feeds the line edit, and TextoDaMascara uses the
// converted mask to take the number out of the shown text. The groups of 7, 2, 4, 1, 2 and 4
// digits are the same ones the validator of edtProcesso spells out.
const QString frmpen_MascaraCnj = QStringLiteral("9999999\\-99\\.9999\\.9\\.99\\.9999;0; ");

// Builds a money column: right aligned, with a thousands separator and two decimals.
TCampo frmpen_Valor(const QString &nome, const QString &rotulo, int largura = 14)
{
    TCampo campo = NovoCampo(nome, QMetaType::Double, rotulo, true, 0, largura);
    campo.FormatoExibicao = QStringLiteral(",0.00");
    campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    return campo;
}

// A negative imagem leaves the button without a picture, as the "..." button beside the filter
// needs.
QPushButton *frmpen_Botao(const QString &texto, const QString &nome, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(nome);
    if (imagem >= 0)
        ImgBotao(botao, imagem);
    return botao;
}

// The intermediate petitions' profile: the one PERPTPEN names among the
// seizure profiles, or the clerk's pick among them; 0 when none.
int frmpen_PerfilIntermediaria(const TParametroIntermediaria &parametro, const QList<TPerfilIntermediaria> &perfis)
{
    // A result of zero or more is taken as the profile without asking; a negative one leads to the
    // question below.
    const int perfil = PerfilPadraoIntermediaria(parametro.Perfil, perfis);
    if (perfil >= 0)
        return perfil;
    QStringList nomes;
    for (const TPerfilIntermediaria &p : perfis)
        nomes.append(p.Descricao);
    const int escolha = Dialogos().Escolher(QStringLiteral("Gerar Intermediária"),
                                            QStringLiteral("Selecione o perfil de intermediária desejado"), nomes);
    // The answer is a position in the list of names, not an id. With three profiles, 2 gives the
    // Id of the third, while -1 or a position past the end gives 0.
    return escolha >= 0 && escolha < perfis.size() ? perfis.at(escolha).Id : 0;
}

// The bar the intermediate petitions are counted on; they cannot be stopped.
struct frmpen_ProgressoPeticoes
{
    // pai may be null, as PenhorarProcesso can pass it on that way; the title is then empty.
    explicit frmpen_ProgressoPeticoes(QWidget *pai) : Controle(pai, pai ? pai->windowTitle() : QString())
    {
        Controle.OcultarCancelar();
    }
    TControleProgressoJanela Controle;
};

} // namespace

// The order of the steps matters. The parameter is read before the pages are built because
// chkAtualizar takes its state from it, and the datasets get their fields before the grids are
// bound to them. MostrarComposicao comes after both pages because it writes to widgets of the
// second one.
TfrmPenhora::TfrmPenhora(QWidget *dono) : TfrmCicloCadastro(QStringLiteral("Penhoras / Arrestos"), dono)
{
    setObjectName(QStringLiteral("frmPenhora"));
    setMinimumSize(768, 550);
    FAtualizaDividas = TParametrosPagamentos::Ler().AtualizacaoDividas.toInt();
    TituloAcoes = QStringLiteral("Salvar Penhora / Arresto");
    Ciclo().DefinirGerencia(true);

    CamposLotesPenhora(Lotes);
    CamposDividasPenhora(Dividas);
    Dividas.DefinirSQL(SqlDividasPenhora());
    // Ties the debts to the current lot as its detail set. That is why AbrirLotes opens Dividas
    // just once and otherwise reloads only Lotes.
    Dividas.DefinirMestre(&Lotes);

    Processos.AdicionarCampo(NovoCampo(QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("ID Execução"), true, 0, 8));
    Processos.AdicionarCampo(
        NovoCampo(QStringLiteral("PROCESSO"), QMetaType::QString, QStringLiteral("Processo de Execução / Ano"), true, 30, 16));
    Processos.AdicionarCampo(
        NovoCampo(QStringLiteral("PROTOCOLO"), QMetaType::QString, QStringLiteral("Número do Protocolo / Ano"), true, 30, 10));
    Processos.AdicionarCampo(NovoCampo(QStringLiteral("PROCESSO_CNJ"), QMetaType::QString, QStringLiteral("Processo CNJ"), true, 25, 16));
    Processos.AdicionarCampo(NovoCampo(QStringLiteral("PR_SUBEXECUCAO"), QMetaType::Int, QStringLiteral("Sub Execução"), true, 0, 8));
    Processos.AdicionarCampo(frmpen_Valor(QStringLiteral("VL_EXECUCAO"), QStringLiteral("Valor Atual"), 28));
    // Processos and DividasProcesso get no SQL: they are created empty in memory and filled row by
    // row from Composicao.
    Processos.CriarDados();

    DividasProcesso.AdicionarCampo(NovoCampo(QStringLiteral("ID_DIVIDA"), QMetaType::Int, QStringLiteral("Ref. Dívida"), true, 0, 8));
    DividasProcesso.AdicionarCampo(NovoCampo(QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição"), true, 30, 14));
    DividasProcesso.AdicionarCampo(NovoCampo(QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo"), true, 10, 6));
    DividasProcesso.AdicionarCampo(NovoCampo(QStringLiteral("DEVEDOR"), QMetaType::QString, QStringLiteral("Devedor"), true, 100, 22));
    TCampo situacao = NovoCampo(QStringLiteral("SITUACAO"), QMetaType::Int, QStringLiteral("Situação da Dívida"), true, 0, 12);
    // Borrows the display text of the same field in Dividas, so a debt situation reads the same on
    // both pages. CamposDividasPenhora must have run by now, or there would be no field to copy
    // from.
    situacao.TextoExibicao = Dividas.Campo(QStringLiteral("SITUACAO")).TextoExibicao;
    DividasProcesso.AdicionarCampo(situacao);
    DividasProcesso.AdicionarCampo(frmpen_Valor(QStringLiteral("D010"), QStringLiteral("Valor Atual")));
    DividasProcesso.CriarDados();

    pgcPaginas = new QStackedWidget(this);
    auto *paginaLotes = new QWidget(pgcPaginas);
    auto *paginaComposicao = new QWidget(pgcPaginas);
    MontarPaginaLotes(paginaLotes);
    MontarPaginaComposicao(paginaComposicao);
    pgcPaginas->addWidget(paginaLotes);
    pgcPaginas->addWidget(paginaComposicao);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcPaginas);
    resize(920, 600);
    MostrarComposicao();
    AtualizarBotoes();
    ExecutarAcao(this, [this] { AbrirLotes(); });
}

// The datasets are members and go before QWidget deletes the child grids, so these grids are
// detached from their models first.
TfrmPenhora::~TfrmPenhora()
{
    grdDividas->setModel(nullptr);
    grdLotes->setModel(nullptr);
}

void TfrmPenhora::MontarPaginaLotes(QWidget *pagina)
{
    cbxExibir = new QComboBox(pagina);
    cbxExibir->setObjectName(QStringLiteral("cbxExibir"));
    cbxExibir->addItems({QStringLiteral("Penhoras"), QStringLiteral("Arrestos"), QStringLiteral("Ambos")});
    // "Ambos" is position 2, which Filtro turns into -1. The change signal is connected only at
    // the end of this method, so setting the position here does not load the list while the page
    // is half built.
    cbxExibir->setCurrentIndex(2);
    cbxFiltrarPor = new QComboBox(pagina);
    cbxFiltrarPor->setObjectName(QStringLiteral("cbxFiltrarPor"));
    cbxFiltrarPor->addItems({QStringLiteral("Todos"), QStringLiteral("Inscrição"), QStringLiteral("Devedor"),
                             QStringLiteral("Processo de Execução"), QStringLiteral("Processo CNJ")});
    cbxModulo = new QComboBox(pagina);
    cbxModulo->setObjectName(QStringLiteral("cbxModulo"));
    cbxModulo->addItems({QStringLiteral("IPTU"), QStringLiteral("PONF"), QStringLiteral("ZOC")});
    edtFiltro = new QLineEdit(pagina);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    btnDevedor = frmpen_Botao(QStringLiteral("..."), QStringLiteral("btnDevedor"), -1, pagina);
    btnDevedor->setToolTip(QStringLiteral("Selecionar devedor"));
    btnFiltrar = frmpen_Botao(QStringLiteral("Filtrar"), QStringLiteral("btnFiltrar"), 5, pagina);
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Exibir:"), pagina));
    filtro->addWidget(cbxExibir);
    filtro->addWidget(new QLabel(QStringLiteral("Filtrar por:"), pagina));
    filtro->addWidget(cbxFiltrarPor);
    filtro->addWidget(cbxModulo);
    filtro->addWidget(edtFiltro, 1);
    filtro->addWidget(btnDevedor);
    filtro->addWidget(btnFiltrar);
    // Takes the room of the text box while "Todos" hides it.
    filtro->addStretch();

    chkAbertas = new QCheckBox(QStringLiteral("Abertas"), pagina);
    chkCanceladas = new QCheckBox(QStringLiteral("Canceladas"), pagina);
    chkEncerradas = new QCheckBox(QStringLiteral("Encerradas"), pagina);
    chkSuspensas = new QCheckBox(QStringLiteral("Suspensas"), pagina);
    // Checked before the loop connects the boxes, so StatusMudou does not run during construction.
    chkAbertas->setChecked(true);
    auto *status = new QHBoxLayout;
    status->addWidget(new QLabel(QStringLiteral("Situação:"), pagina));
    for (QCheckBox *caixa : {chkAbertas, chkCanceladas, chkEncerradas, chkSuspensas}) {
        status->addWidget(caixa);
        connect(caixa, &QCheckBox::toggled, this, [this, caixa] { StatusMudou(caixa); });
    }
    status->addStretch();

    grdLotes = new TGradeKolt(pagina);
    grdLotes->setObjectName(QStringLiteral("grdLotes"));
    grdLotes->setModel(&Lotes);
    SincronizarGradeConjunto(grdLotes, &Lotes);
    // The preview is asked for by row number, and that row need not be the current record. The
    // values are therefore read through the model's indexes; Lotes.Valor would give those of the
    // current lot for every row.
    grdLotes->DefinirPrevia([this](int linha) {
        const QModelIndex status = Lotes.index(linha, Lotes.IndiceCampo(QStringLiteral("ST_PENHORA")));
        const QModelIndex fim = Lotes.index(linha, Lotes.IndiceCampo(QStringLiteral("DT_ENCERRAMENTO")));
        return PreviaLotePenhora(status.data(Qt::EditRole).toInt(), fim.data(Qt::EditRole).toDate(), ServerNow().date());
    });
    grdLotes->MostrarPrevia(true);

    grdDividas = new TGradeKolt(pagina);
    grdDividas->setObjectName(QStringLiteral("grdDividas"));
    grdDividas->setModel(&Dividas);
    SincronizarGradeConjunto(grdDividas, &Dividas);
    // The guide release can be turned over row by row in the grid, and LiberacaoEditada writes it.
    // The agreement release is shown disabled there, and changes for the whole lot through
    // LiberarTodas.
    grdDividas->DefinirEstiloColuna(QStringLiteral("LIBERAR_GUIA"), TGradeKolt::TEstiloColuna::MarcacaoEditavel);
    grdDividas->DefinirEstiloColuna(QStringLiteral("LIBERAR_ACORDO"), TGradeKolt::TEstiloColuna::MarcacaoDesabilitada);
    chkGuiaTodas = new QCheckBox(grdDividas);
    chkGuiaTodas->setObjectName(QStringLiteral("chkGuiaTodas"));
    chkAcordoTodas = new QCheckBox(grdDividas);
    chkAcordoTodas->setObjectName(QStringLiteral("chkAcordoTodas"));
    ReposicionarCheckColuna(chkGuiaTodas, grdDividas, Dividas.IndiceCampo(QStringLiteral("LIBERAR_GUIA")));
    ReposicionarCheckColuna(chkAcordoTodas, grdDividas, Dividas.IndiceCampo(QStringLiteral("LIBERAR_ACORDO")));
    // Uses clicked and not toggled: clicked comes from the user, so a check state set by code does
    // not release or block a whole lot.
    connect(chkGuiaTodas, &QCheckBox::clicked, this, [this](bool marcar) { LiberarTodas(false, marcar); });
    connect(chkAcordoTodas, &QCheckBox::clicked, this, [this](bool marcar) { LiberarTodas(true, marcar); });
    // The model emits this for changes of many kinds; LiberacaoEditada sorts out the ones that
    // matter.
    connect(&Dividas, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &inicio) { LiberacaoEditada(inicio); });

    memObservacoes = new QPlainTextEdit(pagina);
    memObservacoes->setObjectName(QStringLiteral("memObservacoes"));
    memObservacoes->setReadOnly(true);
    auto *grpObservacoes = new QGroupBox(QStringLiteral("Observações"), pagina);
    auto *observacoes = new QVBoxLayout(grpObservacoes);
    observacoes->addWidget(memObservacoes);
    // The notes follow the current lot. With the list closed or empty there is no record to read,
    // so the box is blanked.
    connect(&Lotes, &TConjuntoDados::RegistroMudou, this, [this] {
        memObservacoes->setPlainText(Lotes.Ativo() && !Lotes.Vazio() ? Lotes.Valor(QStringLiteral("OBSERVACAO")).toString()
                                                                      : QString());
    });
    auto *lotes = new QSplitter(Qt::Horizontal, pagina);
    lotes->addWidget(grdLotes);
    lotes->addWidget(grpObservacoes);
    lotes->setStretchFactor(0, 5);
    lotes->setStretchFactor(1, 1);

    auto *divisor = new QSplitter(Qt::Vertical, pagina);
    divisor->addWidget(lotes);
    divisor->addWidget(grdDividas);
    divisor->setStretchFactor(0, 1);
    divisor->setStretchFactor(1, 1);

    btnFechar = frmpen_Botao(QStringLiteral("&Fechar"), QStringLiteral("btnFechar"), 24, pagina);
    btnNovo = frmpen_Botao(QStringLiteral("&Novo"), QStringLiteral("btnNovo"), 1, pagina);
    btnImprimir = frmpen_Botao(QStringLiteral("&Imprimir"), QStringLiteral("btnImprimir"), 11, pagina);
    auto *imprimir = new QMenu(btnImprimir);
    imprimir->addAction(QStringLiteral("Registro selecionado"), this, [this] { ImprimirSelecionado(); });
    imprimir->addAction(QStringLiteral("Registros listados"), this, [this] { ImprimirListados(); });
    imprimir->addAction(QStringLiteral("Projeção"), this, [this] {
        ExecutarAcao(this, [this] {
            if (Lotes.Vazio())
                throw ERecusa(QStringLiteral("Imprimir"), QStringLiteral("Não há registro selecionado para imprimir!"));
            // The report runs over its own dataset, opened with the selected lot as its one
            // filter. The list on screen keeps its rows and position, and the other lots stay out
            // of the print.
            TConjuntoDados lote;
            CamposLotesPenhora(lote);
            TFiltroLotesPenhora filtro;
            filtro.Id = LoteSelecionado();
            AbrirLotesPenhora(lote, filtro);
            ImprimirRelatorio(18, lote,
                              QStringLiteral("Projeção de ")
                                  + (lote.Valor(QStringLiteral("TP_PENHORA")).toInt() == 1 ? QStringLiteral("Arresto")
                                                                                           : QStringLiteral("Penhora")));
        });
    });
    btnImprimir->setMenu(imprimir);
    btnProjetar = frmpen_Botao(QStringLiteral("&Projetar"), QStringLiteral("btnProjetar"), 7, pagina);
    btnOpcoes = frmpen_Botao(QStringLiteral("&Opções"), QStringLiteral("btnOpcoes"), 19, pagina);
    auto *opcoes = new QMenu(btnOpcoes);
    QMenu *manutencao = opcoes->addMenu(QStringLiteral("Manutenção"));
    // The four entries and the two boxes over the columns end in the same method: the first
    // argument picks the column, true for agreement and false for guide, and the second picks
    // release or block.
    manutencao->addAction(QStringLiteral("Liberar Guia para Todas as Dívidas"), this, [this] { LiberarTodas(false, true); });
    manutencao->addAction(QStringLiteral("Bloquear Guia para Todas as Dívidas"), this, [this] { LiberarTodas(false, false); });
    manutencao->addAction(QStringLiteral("Liberar Acordo para Todas as Dívidas"), this, [this] { LiberarTodas(true, true); });
    manutencao->addAction(QStringLiteral("Bloquear Acordo para Todas as Dívidas"), this, [this] { LiberarTodas(true, false); });
    opcoes->addSeparator();
    opcoes->addAction(QStringLiteral("Reabrir"), this, [this] { MudarStatus(penhoraAberta); });
    opcoes->addAction(QStringLiteral("Cancelar"), this, [this] { MudarStatus(penhoraCancelada); });
    opcoes->addAction(QStringLiteral("Suspender"), this, [this] { MudarStatus(penhoraSuspensa); });
    opcoes->addAction(QStringLiteral("Encerrar"), this, [this] { MudarStatus(penhoraEncerrada); });
    opcoes->addSeparator();
    QMenu *guias = opcoes->addMenu(QStringLiteral("Guias"));
    guias->addAction(QStringLiteral("Gerar"), this, [this] { GerarGuia(); });
    guias->addAction(QStringLiteral("Consultar"), this, [this] { ConsultarGuias(); });
    btnOpcoes->setMenu(opcoes);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *botao : {btnNovo, btnImprimir, btnProjetar, btnOpcoes})
        botoes->addWidget(botao);
    botoes->addStretch();
    botoes->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(filtro);
    layout->addLayout(status);
    layout->addWidget(divisor, 1);
    layout->addLayout(botoes);

    // Connected after the combo boxes are filled and positioned, so filling them starts no query.
    connect(cbxExibir, &QComboBox::currentIndexChanged, this, [this] { ExecutarAcao(this, [this] { AbrirLotes(); }); });
    connect(cbxFiltrarPor, &QComboBox::currentIndexChanged, this, [this] { FiltroMudou(); });
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { Filtrar(); });
    connect(btnDevedor, &QPushButton::clicked, this, [this] { EscolherDevedor(); });
    LigarBotao(btnNovo, TAcaoCadastro::Novo);
    connect(btnProjetar, &QPushButton::clicked, this, [this] { Projetar(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
    FiltroMudou();
}

void TfrmPenhora::MontarPaginaComposicao(QWidget *pagina)
{
    edtAno = new QSpinBox(pagina);
    edtAno->setObjectName(QStringLiteral("edtAno"));
    // QSpinBox clamps what it is given, so a year outside 2000 to 3000 cannot be kept.
    edtAno->setRange(2000, 3000);
    edtData = NovoCampoDataVazia(pagina, QStringLiteral("edtData"));
    edtObservacao = new QLineEdit(pagina);
    edtObservacao->setObjectName(QStringLiteral("edtObservacao"));
    edtValor = new QDoubleSpinBox(pagina);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setRange(0, 9999999999.0);
    edtValor->setDecimals(2);
    edtValor->setGroupSeparatorShown(true);
    edtValor->setLocale(LocaleBrasil());
    cbxTipo = new QComboBox(pagina);
    cbxTipo->setObjectName(QStringLiteral("cbxTipo"));
    // The position is saved as the lot's type: 0 is "Penhora" and 1 is "Arresto". Reordering the
    // items would change what is written.
    cbxTipo->addItems({QStringLiteral("Penhora"), QStringLiteral("Arresto")});
    auto *grpPenhora = new QGroupBox(QStringLiteral("Penhora"), pagina);
    auto *penhora = new QHBoxLayout(grpPenhora);
    penhora->addWidget(new QLabel(QStringLiteral("Ano:"), grpPenhora));
    penhora->addWidget(edtAno);
    penhora->addWidget(new QLabel(QStringLiteral("Data:"), grpPenhora));
    penhora->addWidget(edtData);
    penhora->addWidget(new QLabel(QStringLiteral("Observação:"), grpPenhora));
    penhora->addWidget(edtObservacao, 1);
    penhora->addWidget(new QLabel(QStringLiteral("Valor:"), grpPenhora));
    penhora->addWidget(edtValor);
    penhora->addWidget(new QLabel(QStringLiteral("Tipo:"), grpPenhora));
    penhora->addWidget(cbxTipo);

    edtProcesso = new QLineEdit(pagina);
    edtProcesso->setObjectName(QStringLiteral("edtProcesso"));
    // Accepts "123/2024" or a fully punctuated CNJ number. A validator blocks only text that
    // cannot grow into a match, so up to twenty bare digits can be typed as well, and Adicionar
    // reads those as a CNJ number without punctuation.
    edtProcesso->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{1,20}/\\d{4}|\\d{7}-\\d{2}\\.\\d{4}\\.\\d\\.\\d{2}\\.\\d{4}")), edtProcesso));
    edtProcesso->setMinimumWidth(edtProcesso->fontMetrics().horizontalAdvance(QStringLiteral("0000000-00.0000.0.00.00000")));
    btnAdicionar = frmpen_Botao(QStringLiteral("&Adicionar"), QStringLiteral("btnAdicionar"), 1, pagina);
    btnAdicionar->setDefault(true);
    auto *adicionar = new QMenu(btnAdicionar);
    adicionar->addAction(QStringLiteral("Processos da mesma inscrição"), this, [this] { AdicionarRelacionados(false); });
    adicionar->addAction(QStringLiteral("Processos do mesmo devedor"), this, [this] { AdicionarRelacionados(true); });
    // The button adds what is typed; its arrow beside offers the others.
    auto *btnAdicionarPor = new QToolButton(pagina);
    btnAdicionarPor->setObjectName(QStringLiteral("btnAdicionarPor"));
    btnAdicionarPor->setToolTip(QStringLiteral("Adicionar processos por"));
    btnAdicionarPor->setPopupMode(QToolButton::InstantPopup);
    btnAdicionarPor->setArrowType(Qt::DownArrow);
    btnAdicionarPor->setMenu(adicionar);
    btnRemover = frmpen_Botao(QStringLiteral("&Remover"), QStringLiteral("btnRemover"), 2, pagina);
    auto *remover = new QMenu(btnRemover);
    // The number given to Remover is the scope: 0 for the selected process, 1 for it and its
    // sub-executions, 2 for everything.
    remover->addAction(QStringLiteral("Processo de execução selecionado"), this, [this] { Remover(0); });
    remover->addAction(QStringLiteral("Todo o processo de execução selecionado incluindo suas subexecuções"), this,
                       [this] { Remover(1); });
    remover->addAction(QStringLiteral("Limpar todos"), this, [this] { Remover(2); });
    btnRemover->setMenu(remover);
    chkComAcordo = new QCheckBox(QStringLiteral("Listar dívidas em acordo"), pagina);
    chkComAcordo->setObjectName(QStringLiteral("chkComAcordo"));
    // Hidden, yet still read: Adicionar and AdicionarRelacionados copy its state into
    // Composicao.ComAcordo before adding. IniciarInsercao unchecks it, so each inclusion starts
    // without debts under agreement.
    chkComAcordo->hide();
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Processo de Execução / Ano ou Processo CNJ:"), pagina));
    linha->addWidget(edtProcesso);
    linha->addStretch();
    auto *acoes = new QHBoxLayout;
    acoes->addWidget(btnAdicionar);
    acoes->addWidget(btnAdicionarPor);
    acoes->addWidget(btnRemover);
    acoes->addStretch();

    grdProcessos = new TGradeKolt(pagina);
    grdProcessos->setObjectName(QStringLiteral("grdProcessos"));
    grdProcessos->setModel(&Processos);
    SincronizarGradeConjunto(grdProcessos, &Processos);
    // Sub-executions share the text of PROCESSO, so grouping by it gathers them under their
    // process. The first total is per group and the second is for the whole list: sub-executions
    // worth 100.00 and 50.00 show 150.00 for the process, and that sum also enters the grand
    // total.
    grdProcessos->DefinirAgrupamento({{QStringLiteral("PROCESSO"), false}});
    grdProcessos->DefinirResumos(
        {TResumoGrade{QStringLiteral("VL_EXECUCAO"), TTipoResumo::Soma, QStringLiteral("Total do Processo R$ ,0.00"), false, true},
         TResumoGrade{QStringLiteral("VL_EXECUCAO"), TTipoResumo::Soma, QStringLiteral("Total R$ ,0.00"), true, false}});
    grdDividasProcesso = new TGradeKolt(pagina);
    grdDividasProcesso->setObjectName(QStringLiteral("grdDividasProcesso"));
    grdDividasProcesso->setModel(&DividasProcesso);
    grdDividasProcesso->DefinirResumos(
        {TResumoGrade{QStringLiteral("D010"), TTipoResumo::Soma, QStringLiteral("R$ ,0.00"), true, false}});
    // Moving to another process swaps the debts shown below it.
    connect(&Processos, &TConjuntoDados::RegistroMudou, this, [this] { MostrarDividasProcesso(); });

    auto *grpDividas = new QGroupBox(QStringLiteral("Dívidas"), pagina);
    auto *dividas = new QVBoxLayout(grpDividas);
    dividas->addLayout(linha);
    dividas->addLayout(acoes);
    dividas->addWidget(chkComAcordo);
    auto *divisor = new QSplitter(Qt::Vertical, grpDividas);
    divisor->addWidget(grdProcessos);
    divisor->addWidget(grdDividasProcesso);
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);
    dividas->addWidget(divisor, 1);

    chkAtualizar = new QCheckBox(QStringLiteral("Atualizar dívidas ao penhorar"), pagina);
    chkAtualizar->setObjectName(QStringLiteral("chkAtualizar"));
    // The parameter decides both the value and who may change it. With 0 the box is checked and
    // locked, with 2 it starts unchecked and the clerk may change it, and with another value it is
    // unchecked and locked.
    chkAtualizar->setChecked(FAtualizaDividas == 0);
    chkAtualizar->setEnabled(FAtualizaDividas == 2);
    btnSalvar = frmpen_Botao(QStringLiteral("&Salvar"), QStringLiteral("btnSalvar"), 42, pagina);
    btnCancelar = frmpen_Botao(QStringLiteral("&Cancelar"), QStringLiteral("btnCancelar"), 24, pagina);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(chkAtualizar);
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);

    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grpPenhora);
    layout->addWidget(grpDividas, 1);
    layout->addLayout(botoes);

    connect(btnAdicionar, &QPushButton::clicked, this, [this] { Adicionar(); });
    LigarBotao(btnSalvar, TAcaoCadastro::Salvar);
    LigarBotao(btnCancelar, TAcaoCadastro::Cancelar);
}

int TfrmPenhora::LoteSelecionado() const
{
    // 0 stands for no lot, which AbrirLotes relies on to know there is nothing to return to.
    return Lotes.Vazio() ? 0 : Lotes.Valor(QStringLiteral("ID_PENHORA")).toInt();
}

TFiltroLotesPenhora TfrmPenhora::Filtro() const
{
    TFiltroLotesPenhora filtro;
    // Positions 0 and 1 are the type codes themselves; position 2, "Ambos", becomes -1, meaning no
    // restriction by type.
    filtro.Tipo = cbxExibir->currentIndex() == 2 ? -1 : cbxExibir->currentIndex();
    filtro.Status.clear();
    // The position in this list is the status number sent to the filter, so the order must not
    // change. With "Abertas" and "Encerradas" checked, the filter gets 0 and 2.
    const QList<QCheckBox *> caixas{chkAbertas, chkCanceladas, chkEncerradas, chkSuspensas};
    for (int i = 0; i < caixas.size(); ++i)
        if (caixas.at(i)->isChecked())
            filtro.Status.append(i);
    // The cast works because the items of cbxFiltrarPor stand in the order of the enum. An item
    // added to one needs its place in the other.
    filtro.Por = static_cast<TFiltroPenhoraPor>(cbxFiltrarPor->currentIndex());
    // The CNJ box holds the mask's punctuation and blanks, so its text is taken out through the
    // mask. The other kinds are passed as typed.
    filtro.Texto = filtro.Por == TFiltroPenhoraPor::ProcessoCnj
                       ? TextoDaMascara(ConverterMascara(frmpen_MascaraCnj), edtFiltro->text())
                       : edtFiltro->text();
    filtro.Modulo = cbxModulo->currentText();
    filtro.Devedor = FDevedor;
    return filtro;
}

void TfrmPenhora::AbrirLotes()
{
    // Read before the reload, which replaces the rows and with them the current position.
    const int atual = LoteSelecionado();
    // Say "Inscrição" was accepted and the combo is then moved to "Devedor". A status box clicked
    // now reloads with no such filter, because the accepted kind and the chosen one differ. Before
    // the first acceptance the property is unset and reads as 0.
    TFiltroLotesPenhora filtro = Filtro();
    // The filter applies once "Filtrar" accepted it.
    if (btnFiltrar->property("aplicado").toInt() != int(filtro.Por))
        filtro.Por = TFiltroPenhoraPor::Todos;
    AbrirLotesPenhora(Lotes, filtro);
    // Opened on the first load only; after that the debts follow Lotes through the master link.
    if (!Dividas.Ativo())
        Dividas.Abrir();
    // Keeps the clerk on the same lot across a reload. A lot that the new filter leaves out cannot
    // be found again.
    if (atual > 0)
        Lotes.Localizar(QStringLiteral("ID_PENHORA"), atual);
}

// One text box serves all the kinds of filter, so whatever the previous kind left on it, mask,
// validator and length, is removed before the new kind sets its own. The list is not reloaded
// here; that waits for "Filtrar".
void TfrmPenhora::FiltroMudou()
{
    const auto por = static_cast<TFiltroPenhoraPor>(cbxFiltrarPor->currentIndex());
    edtFiltro->clear();
    edtFiltro->setInputMask(QString());
    edtFiltro->setValidator(nullptr);
    edtFiltro->setMaxLength(32767);
    // The debtor picked earlier belongs to the text just cleared, so its id goes with it.
    FDevedor = 0;
    cbxModulo->setVisible(por == TFiltroPenhoraPor::Inscricao);
    btnDevedor->setVisible(por == TFiltroPenhoraPor::Devedor);
    edtFiltro->setVisible(por != TFiltroPenhoraPor::Todos);
    switch (por) {
    case TFiltroPenhoraPor::Todos:
        break;
    case TFiltroPenhoraPor::Inscricao:
        edtFiltro->setMaxLength(20);
        break;
    case TFiltroPenhoraPor::Devedor:
        edtFiltro->setMaxLength(100);
        break;
    case TFiltroPenhoraPor::Processo:
        // The box owns the validator. Each return to this kind makes another one, and they are
        // freed together with the box.
        edtFiltro->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{1,20}/\\d{4}")), edtFiltro));
        break;
    case TFiltroPenhoraPor::ProcessoCnj:
        edtFiltro->setInputMask(ConverterMascara(frmpen_MascaraCnj).MascaraQt);
        break;
    }
}

void TfrmPenhora::Filtrar()
{
    ExecutarAcao(this, [this] {
        const TFiltroLotesPenhora filtro = Filtro();
        // A filter that fails the check throws here, before the property is set, so the list and
        // the last accepted kind stay as they were.
        ConferirFiltroLotesPenhora(filtro);
        btnFiltrar->setProperty("aplicado", int(filtro.Por));
        AbrirLotes();
    }, QStringLiteral("Validar Filtro"), IDialogos::TIcone::Aviso);
}

void TfrmPenhora::EscolherDevedor()
{
    // What is already typed goes along as the starting text of the search.
    const TDadosPessoa pessoa =
        TfrmCadPessoaContribuinte::Selecionar(edtFiltro->text().trimmed(), aPesqTodos, QString(), false, false, false, this);
    // No person chosen: the text and the debtor id remain as they were.
    if (pessoa.IDPessoa <= 0)
        return;
    FDevedor = pessoa.IDPessoa;
    edtFiltro->setText(pessoa.Nome);
}

void TfrmPenhora::StatusMudou(QCheckBox *alterada)
{
    // One status at least stays checked.
    if (!chkAbertas->isChecked() && !chkCanceladas->isChecked() && !chkEncerradas->isChecked()
        && !chkSuspensas->isChecked()) {
        // Without the blocker, setting the box back would call this method again and reload a list
        // whose filter has not changed.
        const QSignalBlocker bloqueio(alterada);
        alterada->setChecked(true);
        return;
    }
    ExecutarAcao(this, [this] { AbrirLotes(); });
}

// Rebuilds the upper grid from Composicao and never the other way round, so every change to
// Composicao has to be followed by this call to be seen. Emptying first keeps repeated calls from
// doubling the rows.
void TfrmPenhora::MostrarComposicao()
{
    Processos.Esvaziar();
    for (const TProcessoPenhora &p : Composicao.Processos()) {
        Processos.Adicionar();
        Processos.DefinirValor(QStringLiteral("ID_EXECUCAO"), p.IdExecucao);
        Processos.DefinirValor(QStringLiteral("PROCESSO"), p.Processo);
        Processos.DefinirValor(QStringLiteral("PR_SUBEXECUCAO"), p.SubExecucao);
        Processos.DefinirValor(QStringLiteral("PROTOCOLO"), p.Protocolo);
        Processos.DefinirValor(QStringLiteral("PROCESSO_CNJ"), p.ProcessoCnj);
        Processos.DefinirValor(QStringLiteral("VL_EXECUCAO"), p.ValorExecucao);
        Processos.Gravar();
    }
    grdProcessos->ExpandirTudo();
    // Puts the composition's sum in the value box, replacing a figure typed by hand. An amount to
    // be kept must be typed after the last process is added or removed.
    edtValor->setValue(Composicao.ValorSolicitado());
    // Called even though row changes also trigger it, so that the debts match the row finally left
    // current, or are cleared when no process remains.
    MostrarDividasProcesso();
}

void TfrmPenhora::MostrarDividasProcesso()
{
    DividasProcesso.Esvaziar();
    // Returning here leaves the lower grid empty, a state AdicionarRelacionados tests for.
    if (Processos.Vazio())
        return;
    // Composicao keeps the debts of all processes in one list; only those carrying the current
    // process's id are shown.
    const int processo = Processos.Valor(QStringLiteral("ID_EXECUCAO")).toInt();
    for (const TDividaPenhora &d : Composicao.Dividas()) {
        if (d.IdExecucao != processo)
            continue;
        DividasProcesso.Adicionar();
        DividasProcesso.DefinirValor(QStringLiteral("ID_DIVIDA"), d.IdDivida);
        DividasProcesso.DefinirValor(QStringLiteral("INSCRICAO"), d.Inscricao);
        DividasProcesso.DefinirValor(QStringLiteral("MODULO"), d.Modulo);
        DividasProcesso.DefinirValor(QStringLiteral("DEVEDOR"), d.Devedor);
        DividasProcesso.DefinirValor(QStringLiteral("SITUACAO"), d.Situacao);
        DividasProcesso.DefinirValor(QStringLiteral("D010"), d.D010);
        DividasProcesso.Gravar();
    }
}

void TfrmPenhora::Novo()
{
    CicloNovo();
}

// Prepares the second page for a new lot. The composition is cleared before MostrarComposicao, so
// the grids and the value box start empty too, and the focus ends on the process box, where the
// work begins.
void TfrmPenhora::IniciarInsercao()
{
    const QDate hoje = ServerNow().date();
    edtAno->setValue(hoje.year());
    MostrarDataNoCampo(edtData, hoje);
    edtObservacao->clear();
    cbxTipo->setCurrentIndex(0);
    Composicao.Limpar();
    Composicao.ComAcordo = false;
    chkComAcordo->setChecked(false);
    // Reset only where the clerk may choose. Under the other parameter values the box is locked
    // and must keep the state set when the page was built.
    if (FAtualizaDividas == 2)
        chkAtualizar->setChecked(false);
    MostrarComposicao();
    pgcPaginas->setCurrentIndex(1);
    edtProcesso->clear();
    edtProcesso->setFocus();
}

void TfrmPenhora::Adicionar()
{
    ExecutarAcao(this, [this] {
        const QString titulo = QStringLiteral("Validar Filtro");
        const QString texto = edtProcesso->text().trimmed();
        if (texto.isEmpty())
            throw ERecusa(titulo, QStringLiteral("Processo de execução / ano ou CNJ não informado!"));
        // "number/year" names the process with its sub-executions; any
        // other text is a CNJ number, typed bare or as its mask shows it.
        QString numero = QStringLiteral("-1");
        // -1 fills the criterion that is not in use, as a number or as text. "123/2024" gives
        // number 123, year 2024 and CNJ -1; text without a slash leaves number and year at -1 and
        // fills only the CNJ.
        int ano = -1;
        QString cnj = QStringLiteral("-1");
        if (texto.contains(QLatin1Char('/'))) {
            numero = texto.section(QLatin1Char('/'), 0, 0).trimmed();
            ano = texto.section(QLatin1Char('/'), 1, 1).left(4).toInt();
        } else {
            cnj = texto.contains(QLatin1Char('-')) ? TextoDaMascara(ConverterMascara(frmpen_MascaraCnj), texto).trimmed()
                                                   : texto;
        }
        // Set before the addition, because it governs which debts AdicionarProcesso brings in.
        Composicao.ComAcordo = chkComAcordo->isChecked();
        switch (Composicao.AdicionarProcesso(numero, ano, cnj)) {
        case TAdicaoProcesso::NaoEncontrado:
            throw ERecusa(titulo, QStringLiteral("Processo de execução informado não encontrado!"));
        case TAdicaoProcesso::JaAdicionado:
            throw ERecusa(titulo, QStringLiteral("Processo de execução já adicionado."));
        case TAdicaoProcesso::SemDividas:
            // Redrawn before the refusal is thrown, since the throw skips the call at the end. The
            // grids thus match the composition whatever the attempt left in it.
            MostrarComposicao();
            throw ERecusa(titulo, QStringLiteral("O processo de execução ou alguma de suas\n"
                                                 "subexecuções não contém dívida(s) em aberto!"));
        case TAdicaoProcesso::Adicionado:
            break;
        }
        MostrarComposicao();
    }, QStringLiteral("Validar Filtro"), IDialogos::TIcone::Aviso);
}

void TfrmPenhora::AdicionarRelacionados(bool porDevedor)
{
    ExecutarAcao(this, [this, porDevedor] {
        // The search starts from a debt, the current one of the selected process. An added process
        // without listed debts is therefore not enough.
        if (Composicao.Vazia() || DividasProcesso.Vazio())
            throw ERecusa(QStringLiteral("Adicionar processos por"),
                          QStringLiteral("É necessário adicionar e selecionar ao menos um processo à penhora para "
                                         "localizar os demais!"));
        TConjuntoDados relacionados(QStringLiteral("cdsRelacionados"));
        AbrirProcessosRelacionadosPenhora(relacionados, DividasProcesso.Valor(QStringLiteral("ID_DIVIDA")).toInt(),
                                          porDevedor);
        if (relacionados.Vazio())
            throw ERecusa(QStringLiteral("Adicionar processo por"), QStringLiteral("Não foram encontrados processos para adicionar!"));
        const QVariant escolhidos = TfrmPadraoSelecao::SelecionarRegistros(
            porDevedor ? QStringLiteral("Selecione processos do mesmo devedor")
                       : QStringLiteral("Selecione processos da mesma inscrição"),
            QStringLiteral("ID_EXECUCAO"), relacionados);
        // Null means the selection was given up, which ends the action without a message.
        if (escolhidos.isNull())
            return;
        Composicao.ComAcordo = chkComAcordo->isChecked();
        // The selection returns ids, while AdicionarProcesso wants number and year, so the cursor
        // is moved to each chosen row to read them. The results are not examined: a process that
        // is already in the composition raises no message here, unlike in Adicionar.
        for (const QVariant &id : escolhidos.toList())
            if (relacionados.Localizar(QStringLiteral("ID_EXECUCAO"), id))
                Composicao.AdicionarProcesso(relacionados.Valor(QStringLiteral("PR_EXECUCAO")).toString().trimmed(),
                                             relacionados.Valor(QStringLiteral("PR_EXECUCAO_ANO")).toInt(),
                                             QStringLiteral("*CNJ*"));
        MostrarComposicao();
    }, QStringLiteral("Adicionar processos por"), IDialogos::TIcone::Aviso);
}

void TfrmPenhora::Remover(int modo)
{
    ExecutarAcao(this, [this, modo] {
        if (modo == 2) {
            // Nothing to remove skips the question as well, because the test for an empty
            // composition comes first.
            if (Composicao.Vazia()
                || !Dialogos().Pergunta(QStringLiteral("Remover Todos os Processos"),
                                        QStringLiteral("Deseja realmente remover todos os processos adicionados ao lote?")))
                return;
            Composicao.Limpar();
        } else {
            if (Processos.Vazio())
                return;
            // Taken from the grid's current row before the removals; the loop compares with these
            // two values. In mode 1 an equal number is enough, so removing 123/2024 takes its
            // sub-executions along.
            const int processo = Processos.Valor(QStringLiteral("ID_EXECUCAO")).toInt();
            const QString numero = Processos.Valor(QStringLiteral("PROCESSO")).toString();
            // Walks a copy, since RemoverProcesso changes the list held by Composicao and would
            // upset a loop running over it.
            for (const TProcessoPenhora &p : QList<TProcessoPenhora>(Composicao.Processos()))
                if (p.IdExecucao == processo || (modo == 1 && p.Processo == numero))
                    Composicao.RemoverProcesso(p.IdExecucao);
        }
        // Also reached when only one process was removed, so the value box is recalculated in
        // every mode.
        MostrarComposicao();
    });
}

void TfrmPenhora::Salvar()
{
    CicloSalvar();
}

// Gathers the form, checks it and writes the lot. Every failure leaves by an exception, so nothing
// after the failing step runs, and RegistroGravado can count on FGravado being the lot just saved.
void TfrmPenhora::GravarRegistro(TOperacao)
{
    // A date still being typed and not confirmed stops the save, before a number is drawn for the
    // lot.
    if (!ConfirmarDatasDigitadas(this))
        throw EAbortado(QStringLiteral("Data digitada não confirmada."));
    TDadosPenhora dados;
    // Drawn before the checks: a refused save leaves its number unused.
    dados.Id = NovoIdPenhora();
    dados.Ano = edtAno->value();
    dados.Data = DataDoCampo(edtData);
    dados.Tipo = cbxTipo->currentIndex();
    dados.ValorSolicitado = edtValor->value();
    dados.Observacao = edtObservacao->text();
    dados.AtualizarDividas = chkAtualizar->isChecked();
    if (!dados.Data.isValid())
        throw ERecusa(QStringLiteral("Validar Salvar"), QStringLiteral("Informe a data d%1.").arg(TextoTipoPenhora(dados.Tipo)));
    // The occurrence is asked for when the parameter is "S", which is also the default passed to
    // the lookup, and the composition has at least one debt. Otherwise the lot is saved without
    // one.
    if (ParametroValor(QStringLiteral("OCPENARR"), QStringLiteral("KOLT"), QStringLiteral("S")).toString().trimmed()
            == QStringLiteral("S")
        && !Composicao.Dividas().isEmpty()) {
        TInfoOcorrencia processo = PegarProcesso(true, 213, QString(), nullptr);
        if (!processo.Confirmado)
            throw ERecusa(QStringLiteral("Salvar"), QStringLiteral("Processo abortado pelo usuário."));
        processo.CodSis = 213;
        // The history combines the lot's data with the clerk's text, so the fields of dados it
        // draws on must be filled before this point.
        processo.Historico = HistoricoOcorrenciaPenhora(dados, processo.Historico);
        dados.Ocorrencia = processo;
    }
    SalvarPenhora(Composicao, dados);
    // Copied only after SalvarPenhora has returned; an exception there leaves the previous value.
    FGravado = dados;
}

// The lot saved: back on the list, on the lot, the projection offered, then
// the intermediate petitions of its electronic processes.
void TfrmPenhora::RegistroGravado()
{
    const TDadosPenhora &dados = FGravado;
    // The lot's processes, for its intermediate petitions after the list is emptied.
    const QList<TProcessoPenhora> processos = Composicao.Processos();
    Composicao.Limpar();
    MostrarComposicao();
    pgcPaginas->setCurrentIndex(0);
    AbrirLotes();
    // AbrirLotes goes back to the lot that was current before, so the new one has to be looked up
    // afterwards. If the filters in force leave it out, it is not in the list to be found.
    Lotes.Localizar(QStringLiteral("ID_PENHORA"), dados.Id);
    // The ending agrees with the gender of the type: "salvo" for Arresto, "salva" for Penhora.
    const QString artigo = dados.Tipo == 1 ? QStringLiteral("o") : QStringLiteral("a");
    // The arguments must follow the placeholders strictly: type word, id, year, ending, then three
    // line breaks. Lot 15 of 2024 reads "15/2024 salva com sucesso!" after its type word. The text
    // arguments are converted to UTF-8 because asprintf takes plain char strings.
    if (Dialogos().Pergunta(QStringLiteral("Salvar Penhora / Arresto"),
                            QString::asprintf("%s%d/%d salv%s com sucesso!%sDeseja realizar a projeção?%s(A projeção "
                                              "calculará os valores de multa, juros%se correção previstos por mês até "
                                              "o final do ano corrente).",
                                              PalavraTipoPenhora(dados.Tipo).toUtf8().constData(), dados.Id, dados.Ano,
                                              artigo.toUtf8().constData(), "\n\n", "\n", "\n")))
        ProjetarPenhora(dados.Id, ServerNow().date());
    // Offered whether or not the projection was wanted.
    OferecerIntermediaria(processos, dados.Tipo);
}

// The intermediate petitions of the lot just saved, when they are enabled,
// there is a seizure profile and the clerk wants them.
void TfrmPenhora::OferecerIntermediaria(const QList<TProcessoPenhora> &processos, int tipo)
{
    const TParametroIntermediaria parametro = ParametroIntermediaria();
    if (!parametro.Habilitada)
        return;
    const QList<TPerfilIntermediaria> perfis = PerfisIntermediaria();
    // With no profile there is nothing to generate, so the clerk is not even asked.
    if (perfis.isEmpty()
        || !Dialogos().Pergunta(QStringLiteral("Gerar Intermediária"),
                                QString::asprintf("Deseja gerar peticionamento intermediário para os processos eletrônicos d%s?",
                                                  TextoTipoPenhora(tipo).toUtf8().constData())))
        return;
    const int perfil = frmpen_PerfilIntermediaria(parametro, perfis);
    // Created once the questions have been answered, and gone when the method returns.
    frmpen_ProgressoPeticoes progresso(this);
    GerarIntermediaria(processos, perfil, -1, &progresso.Controle);
}

void TfrmPenhora::Cancelar()
{
    CicloCancelar();
}

// Leaves the composing page as a save does, but without writing: the composition is emptied so
// that the next inclusion does not inherit its processes.
void TfrmPenhora::EdicaoCancelada()
{
    Composicao.Limpar();
    MostrarComposicao();
    pgcPaginas->setCurrentIndex(0);
}

void TfrmPenhora::Projetar()
{
    ExecutarAcao(this, [this] {
        const QString titulo = QStringLiteral("Projetar Dívidas");
        // The test for an empty list comes first, so the status is read only when there is a
        // current lot.
        if (Lotes.Vazio() || Lotes.Valor(QStringLiteral("ST_PENHORA")).toInt() != penhoraAberta)
            throw ERecusa(titulo, QStringLiteral("Somente registros na situação \"Aberta\" podem ser projetados!"));
        if (!Dialogos().Pergunta(titulo, QStringLiteral("A projeção calculará os valores de multa, juros\n"
                                                        "e correção previstos por mês até o final do ano corrente.\n"
                                                        "Caso haja projeção anterior, ela será reprocessada.\n"
                                                        "Deseja realizar a projeção?")))
            return;
        ProjetarPenhora(LoteSelecionado(), ServerNow().date());
    });
}

// Takes one lot through check, confirmation, writing and reload, for all four statuses. A return
// inside the switch means that the clerk gave up, and nothing is written.
void TfrmPenhora::MudarStatus(TStatusPenhora status)
{
    ExecutarAcao(this, [this, status] {
        if (Lotes.Vazio())
            throw ERecusa(QStringLiteral("Selecionar"), QStringLiteral("Selecione um registro!"));
        const int id = LoteSelecionado();
        // The change is checked before the clerk is asked anything, so a forbidden one is refused
        // without a dialog.
        ConferirStatusPenhora(id, status);
        // Reopening and cancelling send these on as a null date and 0. Closing and suspending have
        // them filled in by TfrmDadosPenhora.
        QDate data;
        double valor = 0;
        switch (status) {
        case penhoraAberta:
            if (!Dialogos().Pergunta(QStringLiteral("Reabrir"), QStringLiteral("Deseja realmente reabrir o registro selecionada?")))
                return;
            break;
        case penhoraCancelada:
            if (!Dialogos().Pergunta(QStringLiteral("Cancelar"), QStringLiteral("Deseja realmente cancelar o registro selecionado?")))
                return;
            break;
        case penhoraEncerrada:
        case penhoraSuspensa:
            if (!TfrmDadosPenhora::ObterValores(status == penhoraEncerrada ? TfrmDadosPenhora::acaoEncerrar
                                                                           : TfrmDadosPenhora::acaoSuspender,
                                                data, 0, valor, this))
                return;
            break;
        }
        AlterarStatusPenhora(id, status, data, valor, ServerNow().date());
        // Under the current filters the lot may drop out of the list: with only "Abertas" checked,
        // a lot just cancelled is no longer there to be located.
        AbrirLotes();
        Lotes.Localizar(QStringLiteral("ID_PENHORA"), id);
    }, QStringLiteral("Penhora"), IDialogos::TIcone::Aviso);
}

void TfrmPenhora::LiberacaoEditada(const QModelIndex &inicio)
{
    // A release box turned over in the grid is written at once.
    if (Dividas.Estado() != TEstadoDados::Edicao)
        return;
    const int guia = Dividas.IndiceCampo(QStringLiteral("LIBERAR_GUIA"));
    // Of the columns of a debt, only the guide release is written from the grid; an edit in
    // another column is left alone.
    if (inicio.column() != guia)
        return;
    // ExecutarAcao deals with a refusal itself and comes back normally, so this flag is what tells
    // success from failure afterwards. It is set as the last step, when LiberarDividaPenhora has
    // not thrown.
    bool gravou = false;
    ExecutarAcao(this, [&] {
        LiberarDividaPenhora(Dividas.Valor(QStringLiteral("ID_PENHORA")).toInt(),
                             Dividas.Valor(QStringLiteral("ID_DIVIDA")).toInt(), false,
                             Dividas.Valor(guia).toInt() == 1);
        gravou = true;
    });
    // The row is posted only once the release has been written; otherwise the edit is undone and
    // the box goes back to its former state.
    if (gravou)
        Dividas.Gravar();
    else
        Dividas.Cancelar();
}

void TfrmPenhora::LiberarTodas(bool acordo, bool liberar)
{
    ExecutarAcao(this, [&] {
        if (Dividas.Vazio())
            return;
        // The current debt is remembered first, because closing and reopening the set loses the
        // position. The pending edit is then dropped so it does not linger over the bulk change.
        const TMarcador divida = Dividas.Marcador();
        Dividas.Cancelar();
        LiberarTodasDividasPenhora(LoteSelecionado(), acordo, liberar);
        // The bulk change does not pass through this dataset, so the set is read again to show the
        // new releases.
        Dividas.Fechar();
        Dividas.Abrir();
        Dividas.IrParaMarcador(divida);
    });
}

void TfrmPenhora::GerarGuia()
{
    ExecutarAcao(this, [this] {
        const QString titulo = QStringLiteral("Gerar Guia");
        if (Lotes.Vazio())
            throw ERecusa(QStringLiteral("Selecionar"), QStringLiteral("Selecione um registro!"));
        const int id = LoteSelecionado();
        // Checked ahead of the dialogs, so a lot that cannot have a guide is refused before the
        // clerk types anything.
        ConferirGuiaPenhora(id);
        // The sum over the lot's processes is handed to the dialog as the maximum: processes of
        // 100.00 and 250.50 give 350.50.
        double maximo = 0;
        for (const TProcessoGuiaPenhora &p : ProcessosGuiaPenhora(id))
            maximo += p.Valor;
        QDate vencimento;
        double valor = 0;
        if (!TfrmDadosPenhora::ObterValores(TfrmDadosPenhora::acaoGuia, vencimento, maximo, valor, this))
            return;
        // Only the confirmation matters here; what was filled in is not passed to
        // GerarGuiaPenhora. Giving up ends in a refusal with its message, whereas closing the
        // previous dialog ends silently.
        if (!PegarProcesso(true, 138, QString(), nullptr).Confirmado)
            throw ERecusa(titulo, QStringLiteral("Geração de guia cancelada pelo usuário."));
        GerarGuiaPenhora(id, vencimento, valor);
        Dialogos().Mensagem(titulo, QStringLiteral("Guia gerada com sucesso!"), IDialogos::TIcone::Informacao);
        AbrirLotes();
        Lotes.Localizar(QStringLiteral("ID_PENHORA"), id);
    }, QStringLiteral("Gerar Guia"), IDialogos::TIcone::Aviso);
}

void TfrmPenhora::ConsultarGuias()
{
    ExecutarAcao(this, [this] {
        if (Lotes.Vazio())
            throw ERecusa(QStringLiteral("Selecionar"), QStringLiteral("Selecione um registro!"));
        QList<TProcessoDepositoJudicial> processos;
        // Carries over just the process id and value, the two fields set for the deposit window,
        // one entry for each process of the lot.
        for (const TProcessoGuiaPenhora &p : ProcessosDoLotePenhora(LoteSelecionado())) {
            TProcessoDepositoJudicial processo;
            processo.idProcExecucao = p.IdExecucao;
            processo.Valor = p.Valor;
            processos.append(processo);
        }
        TfrmDepositoJudicial::Depositos(processos, true, this);
    });
}

void TfrmPenhora::ImprimirSelecionado()
{
    ExecutarAcao(this, [this] {
        if (Lotes.Vazio())
            throw ERecusa(QStringLiteral("Imprimir"), QStringLiteral("Não há registro selecionado para imprimir!"));
        TFiltroLotesPenhora filtro;
        // The id alone selects the lot; the filters on screen are not applied to this print.
        filtro.Id = LoteSelecionado();
        TrelPenhora::Imprimir(filtro, PalavraTipoPenhora(Lotes.Valor(QStringLiteral("TP_PENHORA")).toInt())
                                          + Lotes.Valor(QStringLiteral("NR_PENHORA")).toString() + QLatin1Char('/')
                                          + Lotes.Valor(QStringLiteral("ANO_PENHORA")).toString());
    }, QStringLiteral("Imprimir"), IDialogos::TIcone::Aviso);
}

// Describes the list for the report heading. With "Abertas" and "Encerradas" checked and the
// process filter 123/2024 accepted, it gives "Penhoras / Arrestos Abertas / Encerradas /
// 123/2024". Without an accepted filter, or with blank text, the last part is left out.
QString TfrmPenhora::TituloListados() const
{
    QStringList status;
    const QList<QCheckBox *> caixas{chkAbertas, chkCanceladas, chkEncerradas, chkSuspensas};
    for (QCheckBox *caixa : caixas)
        if (caixa->isChecked())
            status.append(caixa->text());
    QString titulo = QStringLiteral("Penhoras / Arrestos ") + status.join(QStringLiteral(" / "));
    if (btnFiltrar->property("aplicado").toInt() > 0 && !edtFiltro->text().trimmed().isEmpty())
        titulo += QStringLiteral(" / ") + edtFiltro->text().trimmed();
    return titulo;
}

void TfrmPenhora::ImprimirListados()
{
    ExecutarAcao(this, [this] {
        if (Lotes.Vazio())
            throw ERecusa(QStringLiteral("Imprimir"), QStringLiteral("Não há registros listados para imprimir!"));
        TFiltroLotesPenhora filtro = Filtro();
        // The same rule as in AbrirLotes: a filter chosen but not yet accepted is ignored, so the
        // print covers the lots the list shows.
        if (btnFiltrar->property("aplicado").toInt() != int(filtro.Por))
            filtro.Por = TFiltroPenhoraPor::Todos;
        TrelPenhora::Imprimir(filtro, TituloListados());
    }, QStringLiteral("Imprimir"), IDialogos::TIcone::Aviso);
}

// Static, so it has no window state to use: it reads the parameter again and keeps its choices in
// opcoes. False means that the options dialog was given up; true means that the run took place,
// even when the log has entries.
bool TfrmPenhora::PenhorarProcesso(const QList<TItemPenhoraLote> &itens, IControleProgresso *progresso, QWidget *pai)
{
    const int atualiza = TParametrosPagamentos::Ler().AtualizacaoDividas.toInt();
    TOpcoesPenhoraLote opcoes;
    // Parameter 0 turns the update on. The dialog may change it only when the parameter is 2,
    // where it starts turned off.
    opcoes.AtualizarDividas = atualiza == 0;
    if (!TfrmDadosPenhora::PenhoraLote(opcoes.Tipo, opcoes.ComAcordo, opcoes.AtualizarDividas, opcoes.Projetar,
                                       atualiza == 2, pai))
        return false;
    // The intermediate petitions' profile, chosen once for the run.
    const TParametroIntermediaria parametro = ParametroIntermediaria();
    // Settled before the run, so no question interrupts the batch.
    if (parametro.Habilitada)
        opcoes.PerfilIntermediaria = frmpen_PerfilIntermediaria(parametro, PerfisIntermediaria());
    frmpen_ProgressoPeticoes progressoPeticoes(pai);
    opcoes.ProgressoPeticoes = &progressoPeticoes.Controle;
    // The leading :: calls the free function of the same name; without it the name would mean this
    // method.
    const QList<TLogPenhoraLote> log = ::PenhorarProcesso(itens, opcoes, ServerNow().date(), progresso);
    // An empty log ends here without showing a grid.
    if (log.isEmpty())
        return true;
    TConjuntoDados dados(QStringLiteral("cdsLog"));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_LOG"), QMetaType::Int, QStringLiteral("ID"), true, 0, 5));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NR_PENHORA"), QMetaType::QString, QStringLiteral("Número Penhora"), true, 30, 14));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CNJ"), QMetaType::QString, QStringLiteral("CNJ"), true, 25, 22));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("LOG"), QMetaType::QString, QStringLiteral("Motivo"), true, 255, 60));
    dados.CriarDados();
    for (const TLogPenhoraLote &linha : log) {
        dados.Adicionar();
        dados.DefinirValor(QStringLiteral("ID_LOG"), linha.IdLog);
        dados.DefinirValor(QStringLiteral("NR_PENHORA"), linha.NrPenhora);
        dados.DefinirValor(QStringLiteral("CNJ"), linha.Cnj);
        dados.DefinirValor(QStringLiteral("LOG"), linha.Log);
        dados.Gravar();
    }
    // Adding rows leaves the cursor on the last one, so it is moved back for the grid to open at
    // the top.
    dados.Primeiro();
    Dialogos().FormAlertaGrid(dados, QStringLiteral("Log de penhoras / arrestos em lote"), QString(), QStringLiteral("ID_LOG"), {},
                              QString(), 0);
    return true;
}

// Ties the window's name to a function that creates it, so it can be opened by name without its
// header. Each call of that function makes a new window for the owner given.
void RegistrarJanelaPenhora()
{
    RegistrarJanela(QStringLiteral("TfrmPenhora"), [](QWidget *dono) { return new TfrmPenhora(dono); });
}
