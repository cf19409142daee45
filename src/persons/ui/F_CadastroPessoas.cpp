/*
 * Runs the person register's window: a list tab with a quick filter, the edit pages built from the
 * dictionary, and the tabs of linked data, all over the one register object FCad. The constructor
 * creates the widgets, then the menus, then the action rules, and Abrir last fills them with data;
 * if that fails, FAtivo stays false and FormShow closes the window. Browsing reaches
 * RegistroMudou, which refreshes the name, the linked tab and the buttons. Editing goes through
 * the hooks of the base class's cycle, from IniciarInsercao or IniciarEdicao to GravarRegistro or
 * EdicaoCancelada. Most menu and filter work runs inside Executar.
 */
#include "F_CadastroPessoas.h"

#include "AbasDadosVinculadosPessoa.h"
#include "AcaoJanela.h"
#include "Acessos.h"
#include "Banco.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Imprime_Dic.h"
#include "F_Pre_Cadastro.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "PaginasDicionario.h"
#include "PegarPessoa.h"
#include "PegarPessoa1.h"
#include "ServicosDicionario.h"
#include "SincronizaGrade.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A negative image number makes a button with text only, as for btnPessoa and btnAcoes.
QPushButton *fcadp_Botao(const QString &texto, int imagem, const char *nome, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    if (imagem >= 0)
        ImgBotao(botao, imagem);
    return botao;
}

// The window's extra actions of the record cycle.
const QString fcadp_Anterior = QStringLiteral("Anterior");
const QString fcadp_Proximo = QStringLiteral("Proximo");
const QString fcadp_Filtrar = QStringLiteral("Filtrar");
const QString fcadp_Memoria = QStringLiteral("Memoria");
const QString fcadp_Acoes = QStringLiteral("Acoes");
const QString fcadp_CancelaSenha = QStringLiteral("CancelaSenha");

// `dados` is written only when the dialog is accepted; a refusal answers false, which
// IniciarInsercao turns into EAbortado.
bool fcadp_PreCadastroPadrao(QWidget *pai, TDadosPreCadastro &dados)
{
    TF_Pre_Cadastro dialogo(pai);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    dados = dialogo.Dados();
    return true;
}

} // namespace

TF_CadastroPessoas::TPedirPreCadastro &TF_CadastroPessoas::PedirPreCadastro()
{
    // One function shared by all windows of the process. It is returned by reference, so a caller
    // can put another in its place; an empty one counts as a refusal in IniciarInsercao.
    static TPedirPreCadastro pedir = &fcadp_PreCadastroPadrao;
    return pedir;
}

TF_CadastroPessoas::TF_CadastroPessoas(QWidget *pai)
    : TfrmCicloCadastro(TCadastroPessoas::Titulo, pai)
{
    setObjectName(QStringLiteral("F_CadastroPessoas"));
    // The order matters: the menus and rules attach to buttons made by CriarComponentes, and Abrir
    // ends by refreshing buttons whose rules must already be defined.
    CriarComponentes();
    CriarMenus();
    DefinirAcoes();
    resize(860, 560);
    Abrir();
}

TF_CadastroPessoas::~TF_CadastroPessoas()
{
    // The child widgets are deleted by the base destructor, after this class's members are gone.
    // The pages are therefore released while the page control and the dictionary still exist, and
    // the grid lets go of the data set reached through FCad.
    FPaginas.reset();
    if (dxDBGrid)
        dxDBGrid->setModel(nullptr);
}

void TF_CadastroPessoas::CriarComponentes()
{
    auto *disposicao = new QVBoxLayout(this);
    disposicao->setContentsMargins(4, 4, 4, 4);

    pnlIdentidade = new QLabel(this);
    pnlIdentidade->setObjectName(QStringLiteral("pnlIdentidade"));
    pnlIdentidade->setFrameShape(QFrame::StyledPanel);
    QFont negrito = pnlIdentidade->font();
    negrito.setBold(true);
    pnlIdentidade->setFont(negrito);
    pnlIdentidade->setMinimumHeight(24);
    disposicao->addWidget(pnlIdentidade);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // No parent is needed here; addTab below gives the page to PageControl1.
    TabPrincipal = new QWidget();
    TabPrincipal->setObjectName(QStringLiteral("TabPrincipal"));
    auto *principal = new QVBoxLayout(TabPrincipal);
    principal->setContentsMargins(2, 2, 2, 2);

    pnlFiltroRapido = new QWidget(TabPrincipal);
    pnlFiltroRapido->setObjectName(QStringLiteral("pnlFiltroRapido"));
    auto *filtro = new QHBoxLayout(pnlFiltroRapido);
    filtro->setContentsMargins(0, 0, 0, 0);
    filtro->addWidget(new QLabel(QStringLiteral("Campo"), pnlFiltroRapido));
    cbCampo = new QComboBox(pnlFiltroRapido);
    cbCampo->setObjectName(QStringLiteral("cbCampo"));
    // cbCampoChange casts the index of the chosen item to TCampoFiltroRapido, so these items must
    // stay in the order of that enumeration.
    cbCampo->addItems({QStringLiteral("Nome"), QStringLiteral("CPF"), QStringLiteral("RG"), QStringLiteral("CNPJ"),
                       QStringLiteral("Filtrar Todos")});
    // No field is chosen at first. Abrir may select the default one, and FormShow starts a filter
    // only when the index is 0 or more.
    cbCampo->setCurrentIndex(-1);
    filtro->addWidget(cbCampo);
    edtPessoa = new QLineEdit(pnlFiltroRapido);
    edtPessoa->setObjectName(QStringLiteral("edtPessoa"));
    // The name is filled in by PegarPessoa and cannot be typed.
    edtPessoa->setReadOnly(true);
    edtPessoa->setMinimumWidth(280);
    filtro->addWidget(edtPessoa);
    btnPessoa = fcadp_Botao(QStringLiteral("..."), -1, "btnPessoa", pnlFiltroRapido);
    filtro->addWidget(btnPessoa);
    edtDocumento = new QLineEdit(pnlFiltroRapido);
    edtDocumento->setObjectName(QStringLiteral("edtDocumento"));
    edtDocumento->setMinimumWidth(180);
    // The key presses of this field pass through eventFilter, which refuses invalid characters.
    edtDocumento->installEventFilter(this);
    filtro->addWidget(edtDocumento);
    btnSelecionar = fcadp_Botao(QStringLiteral("&Selecionar"), 26, "btnSelecionar", pnlFiltroRapido);
    filtro->addWidget(btnSelecionar);
    filtro->addStretch(1);
    principal->addWidget(pnlFiltroRapido);
    // Hidden until cbCampoChange shows the pair that fits the chosen field: name and picker
    // button, or document and select button.
    for (QWidget *w : {static_cast<QWidget *>(edtPessoa), static_cast<QWidget *>(btnPessoa),
                       static_cast<QWidget *>(edtDocumento), static_cast<QWidget *>(btnSelecionar)})
        w->hide();

    dxDBGrid = new TGradeKolt(TabPrincipal);
    dxDBGrid->setObjectName(QStringLiteral("dxDBGrid"));
    dxDBGrid->setToolTip(QStringLiteral("CTRL + L para Pesquisa de Pessoas"));
    dxDBGrid->horizontalHeader()->setStretchLastSection(true);
    principal->addWidget(dxDBGrid, 1);
    PageControl1->addTab(TabPrincipal, QStringLiteral("&Principal"));
    PageControl1->tabBar()->installEventFilter(this);
    disposicao->addWidget(PageControl1, 1);

    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    auto *barra = new QHBoxLayout(painel);
    barra->setContentsMargins(0, 4, 0, 0);
    btnAnterior = fcadp_Botao(QString(), 12, "btnAnterior", painel);
    btnAnterior->setToolTip(QStringLiteral("Move para\r\no Registro\r\nAnterior"));
    btnProximo = fcadp_Botao(QString(), 16, "btnProximo", painel);
    btnProximo->setToolTip(QStringLiteral("Move para\r\no Registro\r\nPosterior"));
    Btn_Incluir = fcadp_Botao(QStringLiteral("&Novo"), 35, "Btn_Incluir", painel);
    Btn_Alterar = fcadp_Botao(QStringLiteral("E&ditar"), 20, "Btn_Alterar", painel);
    Btn_Filtrar = fcadp_Botao(QStringLiteral("Filtra&r"), 25, "Btn_Filtrar", painel);
    // A click flips a checkable button by itself, whether or not the filter was applied;
    // EstadoMudou sets it back to what FCad.FiltroAtivo() says.
    Btn_Filtrar->setCheckable(true);
    Btn_Gravar = fcadp_Botao(QStringLiteral("&Salvar"), 42, "Btn_Gravar", painel);
    Btn_Cancelar = fcadp_Botao(QStringLiteral("&Cancelar"), 10, "Btn_Cancelar", painel);
    Btn_Memoria = fcadp_Botao(QStringLiteral("&Memória"), 34, "Btn_Memoria", painel);
    btnAcoes = fcadp_Botao(QStringLiteral("Ações"), -1, "btnAcoes", painel);
    btnImprimir = fcadp_Botao(QStringLiteral("Imprimir"), 32, "btnImprimir", painel);
    Btn_Fechar = fcadp_Botao(QStringLiteral("&Fechar"), 24, "Btn_Fechar", painel);
    for (QPushButton *botao : {btnAnterior, btnProximo, Btn_Incluir, Btn_Alterar, Btn_Filtrar, Btn_Gravar, Btn_Cancelar,
                               Btn_Memoria, btnAcoes, btnImprimir})
        barra->addWidget(botao);
    barra->addStretch(1);
    barra->addWidget(Btn_Fechar);
    disposicao->addWidget(painel);

    // Moves by one row of the data set, so row 4 goes to row 3. No bounds are checked here; the
    // rules in DefinirAcoes keep the two buttons off at the ends of the list.
    connect(btnAnterior, &QPushButton::clicked, this, [this] {
        if (TConjuntoDados *grade = FCad.Dic().GridDataSet())
            dxDBGrid->IrParaLinhaOrigem(grade->Linha() - 1);
    });
    connect(btnProximo, &QPushButton::clicked, this, [this] {
        if (TConjuntoDados *grade = FCad.Dic().GridDataSet())
            dxDBGrid->IrParaLinhaOrigem(grade->Linha() + 1);
    });
    // Btn_Incluir, Btn_Alterar, Btn_Gravar and Btn_Cancelar are not connected here, because
    // DefinirAcoes binds them to the cycle with LigarBotao.
    connect(Btn_Filtrar, &QPushButton::clicked, this, &TF_CadastroPessoas::Btn_FiltrarClick);
    connect(Btn_Memoria, &QPushButton::clicked, this, &TF_CadastroPessoas::Btn_MemoriaClick);
    connect(Btn_Fechar, &QPushButton::clicked, this, &TF_CadastroPessoas::FecharJanela);
    // `activated` comes only from the user, also when the same item is picked again. Selecting the
    // default field in Abrir therefore starts no filter, and FormShow has to call cbCampoChange
    // itself.
    connect(cbCampo, &QComboBox::activated, this, &TF_CadastroPessoas::cbCampoChange);
    connect(btnPessoa, &QPushButton::clicked, this, &TF_CadastroPessoas::PegarPessoa);
    connect(btnSelecionar, &QPushButton::clicked, this, &TF_CadastroPessoas::btnSelecionarClick);
    auto *procurar = new QShortcut(QKeySequence(QStringLiteral("Ctrl+L")), dxDBGrid);
    // The shortcut acts only while the grid itself has the focus, not on the other pages or in the
    // filter fields.
    procurar->setContext(Qt::WidgetShortcut);
    connect(procurar, &QShortcut::activated, this, &TF_CadastroPessoas::ProcurarNaGrade);
    // Connected after TabPrincipal was added, since adding the first tab already emits
    // currentChanged.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TF_CadastroPessoas::PaginaMudou);
}

void TF_CadastroPessoas::CriarMenus()
{
    auto *acoes = new QMenu(this);
    acoes->setObjectName(QStringLiteral("ppmAcoes"));
    mniCancelaSenha = acoes->addAction(QStringLiteral("C&ancela Senha"));
    mniCancelaSenha->setObjectName(QStringLiteral("mniCancelaSenha"));
    connect(mniCancelaSenha, &QAction::triggered, this, &TF_CadastroPessoas::mniCancelaSenhaClick);
    // setMenu does not take ownership; the menu lives as long as the window, its parent.
    btnAcoes->setMenu(acoes);

    auto *imprimir = new QMenu(this);
    imprimir->setObjectName(QStringLiteral("ppmImprimir"));
    mniLayout = imprimir->addAction(QStringLiteral("Layout"));
    mniLayout->setObjectName(QStringLiteral("mniLayout"));
    mniGrid = imprimir->addAction(QStringLiteral("Grid"));
    mniGrid->setObjectName(QStringLiteral("mniGrid"));
    connect(mniLayout, &QAction::triggered, this, &TF_CadastroPessoas::mniLayoutClick);
    connect(mniGrid, &QAction::triggered, this, &TF_CadastroPessoas::mniGridClick);
    btnImprimir->setMenu(imprimir);
}

// New, edit, save, cancel, print and close follow the cycle's rules; the
// moves, the filter, the change memory and the actions menu are browsing
// extras, the password item follows its own right.
void TF_CadastroPessoas::DefinirAcoes()
{
    TCicloCadastro &ciclo = Ciclo();
    // The rules call these lambdas each time they are evaluated, so they must ask for the data set
    // anew: it is not open yet when DefinirAcoes runs. Without one, both answer -1, and neither
    // move is allowed.
    const auto linha = [this] {
        const TConjuntoDados *grade = FCad.Dic().GridDataSet();
        return grade ? grade->Linha() : -1;
    };
    const auto ultima = [this] {
        const TConjuntoDados *grade = FCad.Dic().GridDataSet();
        return grade ? grade->Quantidade() - 1 : -1;
    };
    // In a list of five, rows 0 to 4, this one is allowed on rows 1 to 4 and the next on rows 0 to
    // 3.
    ciclo.DefinirAcao(fcadp_Anterior,
                      [linha](const TSituacaoCadastro &s) { return s.Navegando() && !s.ListaVazia && linha() > 0; });
    ciclo.DefinirAcao(fcadp_Proximo, [linha, ultima](const TSituacaoCadastro &s) {
        return s.Navegando() && !s.ListaVazia && linha() < ultima();
    });
    // An active filter keeps the button enabled even over an empty list; otherwise a filter that
    // matched nobody could not be reached again.
    ciclo.DefinirAcao(fcadp_Filtrar,
                      [this](const TSituacaoCadastro &s) { return s.Navegando() && (FCad.FiltroAtivo() || !s.ListaVazia); });
    ciclo.DefinirAcao(fcadp_Memoria, [](const TSituacaoCadastro &s) { return s.Navegando() && !s.ListaVazia; });
    ciclo.DefinirAcao(fcadp_Acoes, [](const TSituacaoCadastro &s) { return s.Navegando(); });
    // Ignores the cycle's state and reads Gerencia2 as Botoes last set it.
    ciclo.DefinirAcao(fcadp_CancelaSenha, [this](const TSituacaoCadastro &) { return Gerencia2; });

    LigarBotao(btnAnterior, fcadp_Anterior);
    LigarBotao(btnProximo, fcadp_Proximo);
    LigarBotao(Btn_Incluir, TAcaoCadastro::Novo);
    LigarBotao(Btn_Alterar, TAcaoCadastro::Editar);
    LigarBotao(Btn_Filtrar, fcadp_Filtrar);
    // Save and cancel are bound as visible in editing, print and close as visible in browsing, so
    // the two pairs take turns on the bar.
    LigarBotao(Btn_Gravar, TAcaoCadastro::Salvar, TVisivel::EmEdicao);
    LigarBotao(Btn_Cancelar, TAcaoCadastro::Cancelar, TVisivel::EmEdicao);
    LigarBotao(Btn_Memoria, fcadp_Memoria);
    LigarBotao(btnAcoes, fcadp_Acoes);
    LigarBotao(mniCancelaSenha, fcadp_CancelaSenha);
    LigarBotao(btnImprimir, TAcaoCadastro::Imprimir, TVisivel::Navegando);
    LigarBotao(Btn_Fechar, TAcaoCadastro::Fechar, TVisivel::Navegando);
}

// The dictionary builds the list and the pages; the window adds the row
// colours, the address picker and the linked tabs.
void TF_CadastroPessoas::Abrir()
{
    FPaginas = std::make_unique<TPaginasDicionario>(FCad.Dic(), *PageControl1);
    // Set before Gerar builds the pages, so the address fields have their picker from the start.
    FPaginas->SelecionarEndereco = [this](int atual) { return SelecionarEndereco(atual); };
    Gerencia = Acessos().Conferir(TCadastroPessoas::DireitosGerencia);
    if (!ExecutarAcao(this, [this] {
            // Ativar can refuse without an exception. The lambda then returns early and FAtivo
            // stays false, with no grid or page built.
            FAtivo = FCad.Ativar();
            if (!FAtivo)
                return;
            FGrade = new TGradeDicionario(FCad.Dic(), *dxDBGrid, objectName());
            FGrade->Montar();
            // An invalid QColor means no colour of its own for the row, so only inactive persons
            // stand out.
            dxDBGrid->DefinirCorLinha(
                [this](int linha) { return FCad.LinhaAtiva(linha) ? QColor() : TCadastroPessoas::CorInativo; });
            SincronizarGradeConjunto(dxDBGrid, FCad.Dic().GridDataSet());
            FPaginas->GerenciarSubDicionarios = Gerencia;
            FAtivo = FPaginas->Gerar();
        }))
        FAtivo = false;
    // Past this point the window is usable. Returning here leaves FAbas null, which is why
    // RegistroMudou and PaginaMudou test it.
    if (!FAtivo)
        return;
    // Connected only now, so record moves during the building are not followed; the direct call to
    // RegistroMudou below catches up with the current record.
    connect(FCad.Dic().DataSet(), &TConjuntoDados::RegistroMudou, this, &TF_CadastroPessoas::RegistroMudou);
    // Created after Gerar, so the linked tabs are appended behind the pages already there. The
    // callbacks read the person at each use.
    FAbas = new TAbasDadosVinculadosPessoa(
        PageControl1, [this] { return FCad.CodigoAtual(); }, [this] { return FCad.NomeAtual(); }, this);
    pnlFiltroRapido->setVisible(FCad.Parametros.FiltroRapido);
    // A parameter beyond the items is ignored: with five items, 0 to 4 select one, and 5 leaves
    // the box without a choice.
    if (FCad.Parametros.FiltroRapido && FCad.Parametros.PesquisaPadrao < cbCampo->count())
        cbCampo->setCurrentIndex(FCad.Parametros.PesquisaPadrao);
    PageControl1->setCurrentWidget(TabPrincipal);
    RegistroMudou();
    Botoes();
}

void TF_CadastroPessoas::FormShow()
{
    TF_Padrao::FormShow();
    if (!FAtivo) {
        // The close is queued, so it happens once the showing of the window has finished and
        // control is back in the event loop.
        QTimer::singleShot(0, this, &TF_CadastroPessoas::FecharJanela);
        return;
    }
    // Queued for the same reason: with the name as default field, this opens the person picker,
    // which should come over a window already shown.
    if (FCad.Parametros.FiltroRapido && cbCampo->currentIndex() >= 0)
        QTimer::singleShot(0, this, &TF_CadastroPessoas::cbCampoChange);
}

// One error boundary: a refused action has said why (EAbortado); any other
// failure is shown here.
void TF_CadastroPessoas::Executar(const std::function<void()> &acao)
{
    // The result of ExecutarAcao is dropped, so callers cannot tell a failure from a success.
    // Those that must refresh the buttons call Botoes afterwards in either case.
    ExecutarAcao(this, [&] {
        acao();
    });
}

void TF_CadastroPessoas::RegistroMudou()
{
    // The name follows the record even while editing, but the linked lists and the buttons are
    // left alone until the edit ends.
    pnlIdentidade->setText(FCad.NomeAtual());
    if (FCad.Editando())
        return;
    if (FAbas)
        FAbas->PaginaMudou();
    Botoes();
}

void TF_CadastroPessoas::Botoes()
{
    // The rights are asked again at each refresh. They and the empty-list flag must be set before
    // AtualizarBotoes, because the action rules are judged on them.
    Gerencia = Acessos().Conferir(TCadastroPessoas::DireitosGerencia);
    Gerencia2 = Acessos().Conferir(TCadastroPessoas::DireitoCancelaSenha);
    Ciclo().DefinirGerencia(Gerencia);
    Ciclo().DefinirListaVazia(FCad.Vazio());
    AtualizarBotoes();
}

void TF_CadastroPessoas::EstadoMudou()
{
    Btn_Filtrar->setChecked(FCad.FiltroAtivo());
    // The quick filter is locked during an edit, so the list cannot be changed under the record
    // being edited.
    pnlFiltroRapido->setEnabled(Ciclo().Navegando());
}

// ---- Editing

void TF_CadastroPessoas::IniciarInsercao()
{
    TDadosPreCadastro dados;
    // Stays null when the parameter is not "S", which tells Novo that there is no pre-registration
    // data.
    const TDadosPreCadastro *pre = nullptr;
    if (FCad.Parametros.PreCadastro == QStringLiteral("S")) {
        // Thrown before Novo is called, so a cancelled pre-registration has nothing to undo in
        // FCad.
        if (!PedirPreCadastro() || !PedirPreCadastro()(this, dados))
            throw EAbortado(QStringLiteral("Pré-cadastro cancelado"));
        pre = &dados;
    }
    FCad.Novo(pre);
    FPegarImovel.SetTipoDeEndereco(tInterno);
    // Must follow Novo: on an empty list PaginaMudou sends the user back to the main tab unless
    // FCad is already editing. Index 0 is the main tab, hence the count test.
    if (PageControl1->count() > 1)
        PageControl1->setCurrentIndex(1);
}

void TF_CadastroPessoas::IniciarEdicao()
{
    FCad.Editar();
    // Only an edit started from the list changes the page; one started on a detail page stays
    // there.
    if (PageControl1->count() > 1 && PageControl1->currentWidget() == TabPrincipal)
        PageControl1->setCurrentIndex(1);
}

// The clerk answers the save's questions in their order: "Não" to the new
// name drops the edit; "Não" to dropping a document keeps the edit (the
// save refuses it); "Não" to the reactivation saves the person inactive.
void TF_CadastroPessoas::GravarRegistro(TOperacao)
{
    TConfirmacoesPessoa confirmadas;
    // Each "Sim" adds its kind to the list given to Salvar. If the first of two questions is about
    // dropping a document and gets a "Não", the second is not asked and Salvar receives an empty
    // list.
    for (const TPerguntaPessoa &pergunta : FCad.PerguntasDaGravacao()) {
        if (Dialogos().Pergunta(pergunta.Titulo, pergunta.Texto)) {
            confirmadas.append(pergunta.Tipo);
        } else if (pergunta.Tipo == TPerguntaGravacaoPessoa::NomeAlterado) {
            // The cycle is cancelled before the throw, so the save is abandoned with the edit
            // already closed.
            Ciclo().Cancelar();
            throw EAbortado(QStringLiteral("Alteração do nome cancelada"));
        } else if (pergunta.Tipo != TPerguntaGravacaoPessoa::Reativar) {
            // Leaves the loop, not the method: Salvar still runs, with the confirmations gathered
            // so far.
            break;
        }
    }
    FCad.Salvar(confirmadas);
}

void TF_CadastroPessoas::RegistroGravado()
{
    // The save may have changed the name, so the label is written again.
    pnlIdentidade->setText(FCad.NomeAtual());
    Botoes();
}

void TF_CadastroPessoas::EdicaoCancelada()
{
    // FCad must leave the edit first. While it is still editing, PaginaMudou would answer the
    // return to the main tab with "Grave ou Cancele antes de voltar" and go back.
    FCad.Cancelar();
    // Cancelling the first insertion leaves the list empty, and the cycle has to know it for its
    // rules.
    Ciclo().DefinirListaVazia(FCad.Vazio());
    PageControl1->setCurrentWidget(TabPrincipal);
    dxDBGrid->setFocus();
}

void TF_CadastroPessoas::Btn_FiltrarClick()
{
    Executar([this] { FCad.Filtrar(); });
    // Outside Executar on purpose of order: it runs after a failure too, so the buttons show the
    // filter that is really active.
    Botoes();
}

void TF_CadastroPessoas::Btn_MemoriaClick()
{
    Executar([this] {
        TF_Mem::Executa(TCadastroPessoas::TabelaMemoria, QStringLiteral("P000"), FCad.CodigoAtual(), 0, QString(),
                        objectName(), QString(), QString());
    });
}

void TF_CadastroPessoas::mniCancelaSenhaClick()
{
    // An empty list ends the method before the question is put, thanks to the order of the two
    // conditions.
    if (FCad.Vazio() || !Dialogos().Pergunta(QStringLiteral("Aviso"), QStringLiteral("Confirma o cancelamento da Senha?")))
        return;
    Executar([this] { FCad.CancelarSenha(); });
}

// ---- Printing

void TF_CadastroPessoas::mniLayoutClick()
{
    Executar([this] {
        auto ficha = TF_Imprime_Dic::CriaDaTabela(this, TCadastroPessoas::Tabela,
                                                  QStringLiteral("Cadastro de Pessoas Físicas e Juridicas"),
                                                  FCad.Dic().GetOrder(), FCad.FiltroFicha(), QString());
        // The print is audited only when a form was created and its dialog was accepted.
        if (ficha && ficha->exec() == QDialog::Accepted)
            FCad.AuditarImpressao();
    });
}

void TF_CadastroPessoas::mniGridClick()
{
    if (!FCad.Parametros.GradeAvancada) {
        Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Disponivel apenas para o grid avancado"),
                            IDialogos::TIcone::Informacao);
        return;
    }
    Executar([this] {
        // The filter's readable text goes on the print; without a filter object it is empty.
        const QString filtro = FCad.Dic().FilterObj() ? FCad.Dic().FilterObj()->LinhaApres : QString();
        PrintGrid(*dxDBGrid, TCadastroPessoas::Titulo + QLatin1Char(' ') + Info.Modulo, filtro, true, 0);
        // Comes after PrintGrid, so a print that throws is not audited.
        FCad.AuditarImpressao();
    });
}

// ---- Quick filter

void TF_CadastroPessoas::cbCampoChange()
{
    const auto campo = static_cast<TCampoFiltroRapido>(cbCampo->currentIndex());
    const bool nome = campo == TCampoFiltroRapido::Nome;
    const bool documento = campo == TCampoFiltroRapido::CPF || campo == TCampoFiltroRapido::RG
                           || campo == TCampoFiltroRapido::CNPJ;
    edtPessoa->setVisible(nome);
    btnPessoa->setVisible(nome);
    edtDocumento->setVisible(documento);
    btnSelecionar->setVisible(documento);
    if (nome) {
        PegarPessoa();
    } else if (documento) {
        edtDocumento->clear();
        edtDocumento->setFocus();
    } else if (campo == TCampoFiltroRapido::Todos) {
        Executar([this] { FCad.FiltrarTodos(); });
        Botoes();
    }
}

void TF_CadastroPessoas::PegarPessoa()
{
    Executar([this] {
        TPegarPessoa &pegar = PegarPessoa1();
        // The picker starts from the person in FCad.Pessoa. Cancelling it, or a code of 0 or less,
        // leaves both the filter and the name shown as they were.
        pegar.SetCodigo(FCad.Pessoa);
        if (!pegar.Executar() || pegar.Codigo() <= 0)
            return;
        FCad.FiltrarPorPessoa(pegar.Codigo());
        // Written after the filter, so a filter that fails does not put a new name in the field.
        edtPessoa->setText(TCadastroPessoas::NomeDaPessoa(pegar.Codigo()));
    });
    Botoes();
}

void TF_CadastroPessoas::btnSelecionarClick()
{
    // The button is shown only for CPF, RG and CNPJ, so `campo` names the document to look for.
    // Spaces around the typed text are dropped.
    const auto campo = static_cast<TCampoFiltroRapido>(cbCampo->currentIndex());
    Executar([this, campo] { FCad.FiltrarPorDocumento(campo, edtDocumento->text().trimmed()); });
    Botoes();
}

void TF_CadastroPessoas::ProcurarNaGrade()
{
    QAbstractItemModel *modelo = dxDBGrid->model();
    if (!modelo || modelo->rowCount() == 0)
        return;
    // Searches the column of the current cell, or the first column when no cell is current; its
    // title becomes the prompt.
    const int coluna = dxDBGrid->currentIndex().isValid() ? dxDBGrid->currentIndex().column() : 0;
    const QString titulo = modelo->headerData(coluna, Qt::Horizontal).toString().toUpper();
    QString texto;
    if (!Dialogos().EntrarTexto(QStringLiteral("Procurar"), titulo, texto) || texto.isEmpty())
        return;
    // Starts from the top each time, so the same text finds the same first row again. The
    // displayed text must begin with what was typed, in either case: "mar" finds "MARIA" but not
    // "Ana Maria".
    for (int linha = 0; linha < modelo->rowCount(); ++linha) {
        const QModelIndex indice = modelo->index(linha, coluna);
        if (dxDBGrid->TextoExibido(indice).startsWith(texto, Qt::CaseInsensitive)) {
            dxDBGrid->setCurrentIndex(indice);
            return;
        }
    }
    Dialogos().Mensagem(QStringLiteral("Procurar"), QStringLiteral("Expressão nao encontrada"),
                        IDialogos::TIcone::Informacao);
}

// ---- Pages

void TF_CadastroPessoas::PaginaMudou(int indice)
{
    // setCurrentIndex below emits currentChanged at once and re-enters this method. The inner call
    // stops here, and the outer one finishes the work for the final page.
    if (FVoltando)
        return;
    const int principal = PageControl1->indexOf(TabPrincipal);
    int destino = indice;
    // UltimaGuia is the last page accepted. Editing on page 2 and clicking the main tab shows the
    // message and sets the target back to 2.
    if (indice == principal && FCad.Editando() && UltimaGuia != principal) {
        Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Grave ou Cancele antes de voltar"),
                            IDialogos::TIcone::Informacao);
        destino = UltimaGuia;
    } else if (indice != principal && !FCad.Editando() && FCad.Vazio()) {
        // With an empty list and no edit there is no record for the other pages to show.
        destino = principal;
    }
    if (destino != indice) {
        FVoltando = true;
        PageControl1->setCurrentIndex(destino);
        FVoltando = false;
    }
    UltimaGuia = destino;
    // Runs after any return, so only the page finally shown has its query opened.
    if (FAbas)
        FAbas->PaginaMudou();
    if (!FCad.Editando())
        Botoes();
}

// The address fields: both kinds of address, without the block sections.
int TF_CadastroPessoas::SelecionarEndereco(int atual)
{
    // Stays 0 when the picker is cancelled or Executar catches a failure. It can be captured by
    // reference because the action has finished before the value is read.
    int escolhido = 0;
    Executar([this, atual, &escolhido] {
        FPegarImovel.SetTrabalharCom(TTipo::Ambos);
        FPegarImovel.SetMostraSecoes(false);
        // An address code of 0 or less means none is set yet, and the picker receives -1.
        FPegarImovel.SetReferencial(atual > 0 ? atual : -1);
        if (FPegarImovel.Executar())
            escolhido = FPegarImovel.Referencial();
    });
    // The caller gets a positive code or 0 for nothing chosen, not a negative one.
    return escolhido > 0 ? escolhido : 0;
}

// Documents are typed as digits.
bool TF_CadastroPessoas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edtDocumento && evento->type() == QEvent::KeyPress) {
        const QString texto = static_cast<QKeyEvent *>(evento)->text();
        // Keys such as the arrows carry no text and pass. Only a press that yields exactly one
        // character is tested.
        if (texto.size() == 1 && TCadastroPessoas::CaracterInvalido(texto.at(0))) {
            Dialogos().Mensagem(QStringLiteral("Atenção!!!"), QStringLiteral("Carácter Inválido."),
                                IDialogos::TIcone::Aviso);
            // Answering true consumes the key press, so the character does not enter the field.
            return true;
        }
    }
    return TfrmCicloCadastro::eventFilter(objeto, evento);
}
