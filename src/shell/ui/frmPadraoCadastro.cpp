/*
 * Drives a register window made of a list (quPadrao) and the single record being viewed or edited
 * (quPadraoEdicao), joined by the key NomeCampoID. FormCreate takes over the names and rights, and
 * FormShow runs the first search. Search, status and filter each change a macro, after which
 * AbrirLista expands the list's SQL again and reopens it. The grid's row and the list's row follow
 * each other, with FSincronizando stopping the echo. Saving and cancelling go through the cycle,
 * and the button and page steps switch the window between browsing and editing.
 */
#include "frmPadraoCadastro.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CampoData.h"
#include "ConfAcessos.h"
#include "Configuracao.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "MenuGrade.h"
#include "Parametros.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

// Turns every letter typed into a line edit to upper case; a validator the
// editor had before still judges the text.
class cadj_TValidadorMaiusculas : public QValidator
{
public:
    explicit cadj_TValidadorMaiusculas(QObject *pai, const QValidator *original = nullptr)
        : QValidator(pai)
        , FOriginal(original)
    {
    }

    State validate(QString &texto, int &posicao) const override
    {
        // Changes the text in place, which QLineEdit then shows, so the earlier validator already
        // judges the upper-case form. Without one, any text is Acceptable.
        texto = texto.toUpper();
        return FOriginal ? FOriginal->validate(texto, posicao) : Acceptable;
    }

    void fixup(QString &texto) const override
    {
        if (FOriginal)
            FOriginal->fixup(texto);
    }

    // AplicarMaiusculas uses this to put the earlier validator back when upper case is turned off.
    const QValidator *Original() const { return FOriginal; }

private:
    // A guarded pointer, since this class does not own the earlier validator: if that one is
    // deleted, this becomes null and any text is accepted.
    QPointer<const QValidator> FOriginal;
};

// Takes Enter away from the search box and runs the search instead, so
// that the key never reaches a default button of an enclosing dialog.
class cadj_TFiltroEnter : public QObject
{
public:
    cadj_TFiltroEnter(QObject *pai, std::function<void()> acao)
        : QObject(pai)
        , FAcao(std::move(acao))
    {
    }

    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        // Return is the main key and Enter the one on the numeric keypad; both start the action.
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
            return false;
        FAcao();
        // True ends the key's handling here, so neither the line edit nor an enclosing dialog sees
        // it.
        return true;
    }

private:
    std::function<void()> FAcao;
};

QPushButton *cadj_Botao(const QString &texto, QWidget *pai, const char *nome)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    // Inside a dialog a push button is auto-default unless told otherwise, and Enter in a field
    // could then press it.
    botao->setAutoDefault(false);
    return botao;
}

QToolButton *cadj_BotaoNavegacao(QStyle::StandardPixmap figura, const QString &dica, QWidget *pai, const char *nome)
{
    auto *botao = new QToolButton(pai);
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setIcon(pai->style()->standardIcon(figura));
    botao->setToolTip(dica);
    botao->setAutoRaise(true);
    return botao;
}

} // namespace

// ---- Construction

TfrmPadraoCadastro::TfrmPadraoCadastro(const QString &titulo, QWidget *pai)
    : TfrmCicloCadastro(titulo, pai)
{
    quPadrao = new TConjuntoDados(QStringLiteral("quPadrao"), this);
    quPadraoEdicao = new TConjuntoDados(QStringLiteral("quPadraoEdicao"), this);
    MontarComponentes();
    ColocarFiguras();
    resize(800, 480);

    // The link between editors and record asks this before writing, so a change in an editor
    // counts only while the cycle is in edit.
    FLigacao.PodeGravar = [this] { return Editando(); };
    FLigacao.DefinirConjunto(quPadraoEdicao);
    // One half of the row tie: the list moves the grid here, and the grid moves the list in
    // GradeMudouDeLinha.
    connect(quPadrao, &TConjuntoDados::RegistroMudou, this, &TfrmPadraoCadastro::ListaMudouDeLinha);
}

TfrmPadraoCadastro::~TfrmPadraoCadastro() = default;

void TfrmPadraoCadastro::MontarComponentes()
{
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);
    principal->setSpacing(4);

    // Search panel
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *linhaPesquisa = new QHBoxLayout(Panel1);
    linhaPesquisa->setContentsMargins(0, 0, 0, 0);
    pnlBotaoPesquisa = new QWidget(Panel1);
    pnlBotaoPesquisa->setObjectName(QStringLiteral("pnlBotaoPesquisa"));
    auto *caixaBotao = new QHBoxLayout(pnlBotaoPesquisa);
    caixaBotao->setContentsMargins(0, 0, 0, 0);
    btPesquisar = cadj_Botao(QStringLiteral("&Pesquisar"), pnlBotaoPesquisa, "btPesquisar");
    caixaBotao->addWidget(btPesquisar);
    pnlInputPesquisar = new QWidget(Panel1);
    pnlInputPesquisar->setObjectName(QStringLiteral("pnlInputPesquisar"));
    auto *caixaTexto = new QHBoxLayout(pnlInputPesquisar);
    caixaTexto->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(QStringLiteral("Pesquisa:"), pnlInputPesquisar);
    Label1->setObjectName(QStringLiteral("Label1"));
    edPesquisa = new QLineEdit(pnlInputPesquisar);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    edPesquisa->setValidator(new cadj_TValidadorMaiusculas(edPesquisa));
    Label1->setBuddy(edPesquisa);
    caixaTexto->addWidget(Label1);
    caixaTexto->addWidget(edPesquisa, 1);
    linhaPesquisa->addWidget(pnlInputPesquisar, 1);
    linhaPesquisa->addWidget(pnlBotaoPesquisa);
    principal->addWidget(Panel1);

    // Pages
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsPrincipal = new QWidget(PageControl1);
    tsPrincipal->setObjectName(QStringLiteral("tsPrincipal"));
    // Tag sorts the pages: AtivaEdicao enables those with 1 and DesativaEdicao the rest, while a
    // page with 2 hides the list's buttons in PageControl1Change.
    tsPrincipal->setProperty("Tag", 0);
    auto *caixaLista = new QVBoxLayout(tsPrincipal);
    caixaLista->setContentsMargins(2, 2, 2, 2);
    dxDBGrid1 = new TGradeKolt(tsPrincipal);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    // Its layout is kept in the registers' own file, not with the module's.
    dxDBGrid1->setProperty("Tag", -1);
    dxDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    dxDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dxDBGrid1->setModel(quPadrao);
    dxDBGrid1->horizontalHeader()->setStretchLastSection(true);
    caixaLista->addWidget(dxDBGrid1, 1);
    auto *grupos = new QHBoxLayout;
    btnExpandir = cadj_BotaoNavegacao(QStyle::SP_ArrowDown, QStringLiteral("Expandir"), tsPrincipal, "btnExpandir");
    btnRetrair = cadj_BotaoNavegacao(QStyle::SP_ArrowUp, QStringLiteral("Retrair"), tsPrincipal, "btnRetrair");
    // Both start hidden; dxDBGrid1ReloadGroupList shows them when the grid is grouped.
    btnExpandir->hide();
    btnRetrair->hide();
    grupos->addWidget(btnExpandir);
    grupos->addWidget(btnRetrair);
    grupos->addStretch();
    caixaLista->addLayout(grupos);
    tsDetalhes = new QWidget(PageControl1);
    tsDetalhes->setObjectName(QStringLiteral("tsDetalhes"));
    tsDetalhes->setProperty("Tag", 1);
    PageControl1->addTab(tsPrincipal, QStringLiteral("In&formações principais"));
    PageControl1->addTab(tsDetalhes, QStringLiteral("&Detalhes"));
    principal->addWidget(PageControl1, 1);

    MontarPainelBotoes();
    principal->addWidget(Panel2);

    connect(btPesquisar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btPesquisarClick(); }); });
    // Enter bypasses the button, so its enabled state is checked here: BotoesEdicao disables it,
    // and a search must not replace the list under a record being edited.
    edPesquisa->installEventFilter(new cadj_TFiltroEnter(edPesquisa, [this] {
        if (btPesquisar->isEnabled())
            ExecutarAcao(this, [this] { btPesquisarClick(); });
    }));
    QWidget::setTabOrder(edPesquisa, btPesquisar);
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int pagina) { ExecutarAcao(this, [this, pagina] { PaginaMudou(pagina); }); });
    // Has to come after setModel above, because a view gets a new selection model with each model
    // and this connection would stay on the old one.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) { ExecutarAcao(this, [this, atual] { GradeMudouDeLinha(atual); }); });
    // A click on a column title sorts the rows: the current row moves.
    connect(dxDBGrid1->model(), &QAbstractItemModel::layoutChanged, this, [this] { BotoesNavegacao(); });
    connect(dxDBGrid1, &TGradeKolt::AgrupamentoMudou, this, &TfrmPadraoCadastro::dxDBGrid1ReloadGroupList);
    // A reset, as when the list is opened again, may leave no rows to expand, so the group buttons
    // are judged again.
    connect(dxDBGrid1->model(), &QAbstractItemModel::modelReset, this, &TfrmPadraoCadastro::dxDBGrid1ReloadGroupList);
    connect(btnExpandir, &QToolButton::clicked, this, &TfrmPadraoCadastro::btnExpandirClick);
    connect(btnRetrair, &QToolButton::clicked, this, &TfrmPadraoCadastro::btnRetrairClick);
}

void TfrmPadraoCadastro::ColocarFiguras()
{
    // Needs every button built already; the constructor therefore calls this after
    // MontarComponentes.
    const QList<QPair<QAbstractButton *, int>> figuras = {
        {btVisualizar, 25}, {btPrimeiro, 14}, {btAnterior, 12}, {btProximo, 16}, {btUltimo, 18},
        {btMemoria, 34},    {btNovo, 35},     {btEditar, 20},   {btImprimir, 32}, {btFiltrar, 25},
        {btFechar, 24},     {btSalvar, 42},   {btCancelar, 10}, {btnExpandir, 1}, {btnRetrair, 40},
        {btPesquisar, 37}};
    for (const auto &[botao, figura] : figuras)
        ImgBotao(botao, figura);
}

void TfrmPadraoCadastro::MontarPainelBotoes()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *linha = new QHBoxLayout(Panel2);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(3);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    mnAtivos = PopupMenu1->addAction(QStringLiteral("&Ativos"));
    mnAtivos->setObjectName(QStringLiteral("mnAtivos"));
    mnInativos = PopupMenu1->addAction(QStringLiteral("&Inativos"));
    mnInativos->setObjectName(QStringLiteral("mnInativos"));
    PopupMenu1->addSeparator();
    mnAmbos = PopupMenu1->addAction(QStringLiteral("A&mbos"));
    mnAmbos->setObjectName(QStringLiteral("mnAmbos"));
    // An action group is exclusive by default, so ticking one status unticks the other two.
    FGrupoStatus = new QActionGroup(this);
    for (QAction *item : {mnAtivos, mnInativos, mnAmbos}) {
        item->setCheckable(true);
        FGrupoStatus->addAction(item);
    }
    mnAtivos->setChecked(true);
    connect(mnAtivos, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { mnAtivosClick(); }); });
    connect(mnInativos, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { mnInativosClick(); }); });
    connect(mnAmbos, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { mnAmbosClick(); }); });

    btVisualizar = cadj_BotaoNavegacao(QStyle::SP_FileDialogListView, QStringLiteral("Visualizar"), Panel2,
                                       "btVisualizar");
    btVisualizar->setMenu(PopupMenu1);
    // The button has no action of its own: a click opens the status menu at once.
    btVisualizar->setPopupMode(QToolButton::InstantPopup);
    btPrimeiro = cadj_BotaoNavegacao(QStyle::SP_MediaSkipBackward, QStringLiteral("Primeiro"), Panel2, "btPrimeiro");
    btAnterior = cadj_BotaoNavegacao(QStyle::SP_MediaSeekBackward, QStringLiteral("Anterior"), Panel2, "btAnterior");
    btProximo = cadj_BotaoNavegacao(QStyle::SP_MediaSeekForward, QStringLiteral("Próximo"), Panel2, "btProximo");
    btUltimo = cadj_BotaoNavegacao(QStyle::SP_MediaSkipForward, QStringLiteral("Último"), Panel2, "btUltimo");
    for (QToolButton *botao : {btVisualizar, btPrimeiro, btAnterior, btProximo, btUltimo})
        linha->addWidget(botao);
    linha->addStretch();

    btMemoria = cadj_Botao(QStringLiteral("&Memória"), Panel2, "btMemoria");
    btNovo = cadj_Botao(QStringLiteral("&Novo"), Panel2, "btNovo");
    btEditar = cadj_Botao(QStringLiteral("&Editar"), Panel2, "btEditar");
    btImprimir = cadj_Botao(QStringLiteral("&Imprimir"), Panel2, "btImprimir");
    btFiltrar = cadj_Botao(QStringLiteral("&Filtrar"), Panel2, "btFiltrar");
    btSalvar = cadj_Botao(QStringLiteral("&Salvar"), Panel2, "btSalvar");
    btCancelar = cadj_Botao(QStringLiteral("&Cancelar"), Panel2, "btCancelar");
    btFechar = cadj_Botao(QStringLiteral("&Fechar"), Panel2, "btFechar");
    for (QPushButton *botao : {btMemoria, btNovo, btEditar, btImprimir, btFiltrar, btSalvar, btCancelar, btFechar})
        linha->addWidget(botao);

    connect(btPrimeiro, &QToolButton::clicked, this, [this] { ExecutarAcao(this, [this] { btPrimeiroClick(); }); });
    connect(btAnterior, &QToolButton::clicked, this, [this] { ExecutarAcao(this, [this] { btAnteriorClick(); }); });
    connect(btProximo, &QToolButton::clicked, this, [this] { ExecutarAcao(this, [this] { btProximoClick(); }); });
    connect(btUltimo, &QToolButton::clicked, this, [this] { ExecutarAcao(this, [this] { btUltimoClick(); }); });
    connect(btMemoria, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btMemoriaClick(); }); });
    connect(btNovo, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btNovoClick(); }); });
    connect(btEditar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btEditarClick(); }); });
    connect(btImprimir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btImprimirClick(); }); });
    connect(btFiltrar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btFiltrarClick(); }); });
    connect(btSalvar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btSalvarClick(); }); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btCancelarClick(); }); });
    connect(btFechar, &QPushButton::clicked, this, [this] { btFecharClick(); });
}

// ---- Set-up, show and close

void TfrmPadraoCadastro::FormCreate()
{
    // The subclass must have set its names (NomeTabela, NomeCampoID, ChaveAcesso and the like)
    // before this point, since they are read and copied below.
    Frame = false;
    CanUngroup = true;
    FHandlersPrincipal = true;

    AuditoriaForm = QStringLiteral("Formulário: ") + windowTitle() + QStringLiteral(" || ");
    AuditoriaCriar = QStringLiteral("o novo registro");
    AuditoriaEditar = QStringLiteral("o registro");
    AuditoriaImprimir = windowTitle();
    AuditoriaCampo.clear();
    AuditoriaValor.clear();

    // Without a status field the macro becomes 0=0, a condition true for every row, so the list's
    // SQL stays valid. With one, the list starts on the active rows.
    if (NomeCampoStatus.trimmed().isEmpty())
        Macros.Definir(QStringLiteral("ativos"), QStringLiteral("0=0"));
    else
        DefinirMacroAtivos(Macros, NomeCampoStatus, QStringLiteral("1"));
    mnAtivos->setChecked(true);

    // The list keeps its position across reopenings by the key.
    if (quPadrao->CamposChave().isEmpty())
        quPadrao->DefinirCamposChave(NomeCampoID);

    // FCadastro works from its own copies, and of these only ChaveAcesso is copied again later, by
    // SincronizarTextosAuditoria. A change to the others after this point does not reach it.
    FCadastro.NomeTabela = NomeTabela;
    FCadastro.NomeCampoID = NomeCampoID;
    FCadastro.NomeGeradorID = NomeGeradorID;
    FCadastro.TabelaMemoria = TabelaMemoria;
    FCadastro.ChaveAcesso = ChaveAcesso;
    FCadastro.VerificarMemoria();
    btMemoria->setVisible(!TabelaMemoria.isEmpty());

    if (BotaoFiltro)
        DeclararCamposFiltro();
    ConstrutorDeFiltro1.SetMode(TConstrutorDeFiltro::moSQL);
    ConstrutorDeFiltro1.SetExibeLimite(false);
    // metaObject() is virtual, so the name is that of the subclass and different registers get
    // different screen names. A name set by the subclass is kept.
    if (ConstrutorDeFiltro1.NomeTela.isEmpty())
        ConstrutorDeFiltro1.NomeTela = TConstrutorDeFiltro::NomeTelaDaClasse(metaObject()->className());
    btFiltrar->setVisible(BotaoFiltro);

    // The result of the access check becomes the cycle's right to manage records, from which
    // BotoesPesquisa works out the buttons.
    Ciclo().DefinirGerencia(ConfAcessos1().Conferir(ChaveAcesso));

    FMaiusculas = ParametroValor(QStringLiteral("MODOMAIU"), Info.Modulo, QStringLiteral("N")).toString()
                  == QLatin1String("S");
    // LigarCampo may have linked editors before FMaiusculas was read, so they are all gone over
    // once more here.
    AplicarMaiusculas();
    OrdenarTabulacao();
    BotoesPesquisa();
}

// Tab goes from the search box to its button, through the pages with the
// editors the subclass put on them, and ends on the bottom buttons (made
// before those editors).
void TfrmPadraoCadastro::OrdenarTabulacao()
{
    QWidget *ultimo = PageControl1;
    QWidget *widget = PageControl1->nextInFocusChain();
    // The focus chain is a ring, so the walk ends on coming back to PageControl1; the step count
    // bounds it should that never happen.
    for (int passos = 0; widget != nullptr && widget != PageControl1 && passos < 100000; ++passos) {
        // Keeps the last widget inside the pages that Tab can reach; the bottom buttons are hung
        // after it. With no such widget they follow the tab control itself.
        if (PageControl1->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus))
            ultimo = widget;
        widget = widget->nextInFocusChain();
    }
    for (QWidget *botao : std::initializer_list<QWidget *>{btVisualizar, btPrimeiro, btAnterior, btProximo, btUltimo,
                                                           btMemoria, btNovo, btEditar, btImprimir, btFiltrar,
                                                           btSalvar, btCancelar, btFechar}) {
        // Each button is placed after the one before it, so ultimo must move along in every round.
        QWidget::setTabOrder(ultimo, botao);
        ultimo = botao;
    }
}

void TfrmPadraoCadastro::FormShow()
{
    TF_Padrao::FormShow();
    PadronizadxGrid(dxDBGrid1);
    edPesquisa->clear();
    // The layout is loaded after the first search has opened the list. An error in either stays
    // inside this boundary, and the steps below still put the window in its browsing state.
    ExecutarAcao(this, [this] {
        EntradaForm();
        dxDBGrid1->CarregarLayout(ArquivoLayout(), windowTitle());
    });
    // Run even after a failed search, so that the record pages never start out enabled.
    DesativaEdicao();
    edPesquisa->setFocus();
}

QString TfrmPadraoCadastro::PastaLayout() const
{
    return PastaConfiguracoesModulo();
}

QString TfrmPadraoCadastro::ArquivoLayout() const
{
    return QDir(PastaLayout()).filePath(QStringLiteral("Cadastros.ini"));
}

void TfrmPadraoCadastro::FormClose(TCloseAction &acao)
{
    TF_Padrao::FormClose(acao);
    const QString pasta = PastaLayout();
    // Without a folder there is nowhere to save the layout; the clerk is warned and acao stays as
    // the base left it.
    if (!QDir().mkpath(pasta)) {
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"),
                            QStringLiteral("O Programa não pode criar o Diretório:\r") + pasta,
                            IDialogos::TIcone::Aviso);
        return;
    }
    // Runs inside the boundary so that a failed save ends in a warning and does not escape from
    // the close.
    ExecutarAcao(
        this,
        [&] {
            try {
                dxDBGrid1->SalvarLayout(ArquivoLayout(), windowTitle());
            } catch (const EKoltErro &) {
                // The clerk is told which folder could not be written.
                throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Não foi possível gravar no Diretório:\r") + pasta);
            }
        },
        QString(), IDialogos::TIcone::Aviso);
}

// The list fields with a Tag above 0, offered to the filter composer with
// the expressions that name them in the list statement.
void TfrmPadraoCadastro::DeclararCamposFiltro()
{
    // FSQLLista is filled by the first AbrirLista. Until then quPadrao still holds the subclass's
    // own statement, with its macros unexpanded.
    const QString sql = FSQLLista.isEmpty() ? quPadrao->SQL() : FSQLLista;
    for (const TCampo &campo : quPadrao->Campos()) {
        // Tag 0 or below keeps a field out of the filter; 2 also offers its name as tabela, for
        // text and whole-number fields.
        if (campo.Tag <= 0)
            continue;
        QChar tipo;
        int decimais = 0;
        bool comTabela = false;
        switch (campo.Tipo) {
        case QMetaType::QString:
            tipo = u'C';
            comTabela = true;
            break;
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::LongLong:
            tipo = u'N';
            comTabela = true;
            break;
        case QMetaType::Float:
        // Fractional numbers share the letter N with whole ones but get 2 decimals and no tabela,
        // even with Tag 2.
        case QMetaType::Double:
            tipo = u'N';
            decimais = 2;
            break;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            tipo = u'D';
            break;
        default:
            // This continues the for loop, not just the switch: a field of another type is left
            // out of the filter altogether.
            continue;
        }
        // A text field CIDADE with Tag 2 passes CIDADE; the same field with Tag 1, or a date with
        // Tag 2, passes the word nil.
        const QString tabela = campo.Tag == 2 && comTabela ? campo.Nome : QStringLiteral("nil");
        ConstrutorDeFiltro1.AddCampos(ExpressaoColunaFiltro(sql, campo.Nome), campo.RotuloExibido(), tipo,
                                      campo.Tamanho, decimais, tabela, QStringLiteral("ecNormal"));
    }
}

// ---- Data-aware editors

void TfrmPadraoCadastro::LigarCampo(QWidget *editor, const QString &campo)
{
    // Upper case first, so that the row receives the text as shown.
    if (auto *texto = qobject_cast<QPlainTextEdit *>(editor)) {
        // Qt runs slots in the order they were connected, so this has to stand before
        // FLigacao.Ligar. Text being loaded from the record is skipped: only what the clerk
        // changes is turned to upper case.
        connect(texto, &QPlainTextEdit::textChanged, this, [this, texto] {
            if (FMaiusculas && !FLigacao.Carregando())
                MaiusculasNoTexto(texto);
        });
    }
    FLigacao.Ligar(editor, campo);
    // Covers an editor linked after FormCreate has read the setting; before that FMaiusculas
    // decides nothing final, and FormCreate repeats the call.
    AplicarMaiusculas();
}

QWidget *TfrmPadraoCadastro::ControleDoCampo(const QString &campo) const
{
    return FLigacao.Controle(campo);
}

void TfrmPadraoCadastro::AplicarMaiusculas()
{
    for (QWidget *editor : FLigacao.Editores()) {
        auto *linha = qobject_cast<QLineEdit *>(editor);
        if (linha == nullptr)
            continue;
        // The cast tells whether the upper-case validator is already in place, so calling this
        // repeatedly does not wrap it in itself.
        const auto *maiusculas = dynamic_cast<const cadj_TValidadorMaiusculas *>(linha->validator());
        // The validator the editor already had is wrapped, not lost, so a length or pattern rule
        // keeps working on the upper-case text.
        if (FMaiusculas && maiusculas == nullptr)
            linha->setValidator(new cadj_TValidadorMaiusculas(linha, linha->validator()));
        else if (!FMaiusculas && maiusculas != nullptr)
            linha->setValidator(maiusculas->Original());
    }
}

void TfrmPadraoCadastro::MaiusculasNoTexto(QPlainTextEdit *editor)
{
    const QString texto = editor->toPlainText();
    const QString maiusculo = texto.toUpper();
    // Nothing to change means no setPlainText, which would needlessly reset the cursor and the
    // undo history.
    if (maiusculo == texto)
        return;
    QTextCursor cursor = editor->textCursor();
    const int posicao = cursor.position();
    // Keeps the editor from announcing this replacement as another change, which would call the
    // method again from inside itself.
    const QSignalBlocker bloqueio(editor);
    editor->setPlainText(maiusculo);
    cursor = editor->textCursor();
    // setPlainText sends the cursor to the start. With abc and the cursor at 2, the text becomes
    // ABC and the cursor returns to 2; qMin keeps it within the new text.
    cursor.setPosition(qMin(posicao, maiusculo.size()));
    editor->setTextCursor(cursor);
}

// ---- States

bool TfrmPadraoCadastro::Editando() const
{
    return Ciclo().EmEdicao();
}

bool TfrmPadraoCadastro::ListaVazia() const
{
    // A closed list counts as empty, so callers need no separate test before reading its current
    // row.
    return !quPadrao->Ativo() || quPadrao->Quantidade() == 0;
}

int TfrmPadraoCadastro::TagPagina(const QWidget *pagina)
{
    // A page without the property also gives 0, the same as the list page, so a subclass's page
    // needs Tag 1 to be enabled in edit.
    return pagina == nullptr ? 0 : pagina->property("Tag").toInt();
}

QString TfrmPadraoCadastro::IdEdicao() const
{
    // An empty id stands for no record: the set is closed or has no key field.
    if (!quPadraoEdicao->Ativo() || quPadraoEdicao->IndiceCampo(NomeCampoID) < 0)
        return QString();
    return quPadraoEdicao->Valor(NomeCampoID).toString();
}

void TfrmPadraoCadastro::SincronizarTextosAuditoria()
{
    // The texts are public to the subclass and may change between actions, so they are copied just
    // before each audited step, not once at set-up.
    FCadastro.Auditoria.Form = AuditoriaForm;
    FCadastro.Auditoria.Criar = AuditoriaCriar;
    FCadastro.Auditoria.Editar = AuditoriaEditar;
    FCadastro.Auditoria.Imprimir = AuditoriaImprimir;
    FCadastro.Auditoria.Campo = AuditoriaCampo;
    FCadastro.Auditoria.Valor = AuditoriaValor;
    FCadastro.ChaveAcesso = ChaveAcesso;
}

// ---- The ten steps

void TfrmPadraoCadastro::BotoesPesquisa()
{
    // Read once so that all the buttons below are judged on the same state of the list.
    const bool vazia = ListaVazia();
    edPesquisa->setEnabled(true);
    btPesquisar->setEnabled(true);
    btMemoria->setVisible(QueryMemoria());
    btMemoria->setEnabled(!vazia);
    btNovo->setVisible(true);
    // The buttons of browsing, as the cycle allows them on this list.
    Ciclo().DefinirListaVazia(vazia);
    // Builds the browsing situation by hand, so the buttons follow the rules of browsing whatever
    // state the cycle reports at this moment.
    const TSituacaoCadastro navegando{TEstadoCadastro::Navegando, Ciclo().Gerencia(), vazia};
    btNovo->setEnabled(Ciclo().Habilitada(TAcaoCadastro::Novo, navegando));
    btEditar->setVisible(true);
    btEditar->setEnabled(Ciclo().Habilitada(TAcaoCadastro::Editar, navegando));
    btImprimir->setVisible(true);
    btImprimir->setEnabled(Ciclo().Habilitada(TAcaoCadastro::Imprimir, navegando));
    btFiltrar->setVisible(BotaoFiltro);
    btFechar->setVisible(true);
    btSalvar->setVisible(false);
    btCancelar->setVisible(false);
    for (QToolButton *botao : {btVisualizar, btPrimeiro, btAnterior, btProximo, btUltimo})
        botao->setVisible(true);
    BotoesNavegacao();
}

void TfrmPadraoCadastro::BotoesEdicao()
{
    edPesquisa->setEnabled(false);
    btPesquisar->setEnabled(false);
    // The browsing buttons are hidden, not just disabled, leaving Salvar and Cancelar as the way
    // out of the edit.
    for (QWidget *botao : std::initializer_list<QWidget *>{btMemoria, btNovo, btEditar, btFiltrar, btImprimir, btFechar,
                                                           btVisualizar, btPrimeiro, btAnterior, btProximo, btUltimo})
        botao->setVisible(false);
    btSalvar->setVisible(true);
    btCancelar->setVisible(true);
}

void TfrmPadraoCadastro::BotoesNavegacao()
{
    const int linha = LinhaDaGrade();
    const int ultima = dxDBGrid1->model()->rowCount() - 1;
    const bool primeira = linha <= 0;
    // With 10 rows, row 0 disables the two backward buttons and row 9 the two forward ones. With
    // no current row (-1) both tests hold and all four are disabled.
    const bool derradeira = linha < 0 || linha >= ultima;
    btPrimeiro->setEnabled(!primeira);
    btAnterior->setEnabled(!primeira);
    btProximo->setEnabled(!derradeira);
    btUltimo->setEnabled(!derradeira);
}

void TfrmPadraoCadastro::AtivaEdicao()
{
    // Only the record's pages take input during an edit; the list page is disabled so its row
    // cannot move under the record.
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->widget(i)->setEnabled(TagPagina(PageControl1->widget(i)) == 1);
    // A new record starts on page 1. An edit stays where it is when the current page already
    // belongs to the record.
    if (Ciclo().Inserindo() || TagPagina(PageControl1->currentWidget()) != 1)
        MudarPagina(1);
    // Turned off only after the page change: on leaving the list, tsPrincipalHide still has to
    // open the record.
    FHandlersPrincipal = false;
}

void TfrmPadraoCadastro::DesativaEdicao()
{
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->widget(i)->setEnabled(TagPagina(PageControl1->widget(i)) != 1);
    // Turned on before the page change, the reverse of AtivaEdicao, so that tsPrincipalShow runs
    // and closes the record's set.
    FHandlersPrincipal = true;
    MudarPagina(0);
}

void TfrmPadraoCadastro::FiltraStatus(const QString &Valor)
{
    // The list is closed before its condition changes; AbrirLista then opens it with the new one.
    // Valor is 1 for active, 0 for inactive and empty for both.
    quPadrao->Fechar();
    if (NomeCampoStatus.trimmed().isEmpty())
        Macros.Definir(QStringLiteral("ativos"), QStringLiteral("0=0"));
    else
        DefinirMacroAtivos(Macros, NomeCampoStatus, Valor);
    AbrirLista();
    BotoesNavegacao();
    // On a record page the editors would still show the row of the former list, so the record is
    // read again for the new current row.
    if (TagPagina(PageControl1->currentWidget()) == 1)
        ReabrirEdicaoNaLinhaAtual();
}

void TfrmPadraoCadastro::NovoRegistro()
{
    BotoesEdicao();
    AtivaEdicao();
    // AtivaEdicao may have opened the set through the page change; if not, it is opened with id 0,
    // because a row can only be added to an open set.
    if (!quPadraoEdicao->Ativo())
        AbrirEdicao(0);
    SincronizarTextosAuditoria();
    // Audited before the row is added, with the texts copied just above.
    FCadastro.Auditar(FCadastro.Auditoria.AntesInserir());
    quPadraoEdicao->Adicionar();
    // The editors are refreshed after the append, or they would go on showing the former record.
    FLigacao.MostrarRegistro();
}

void TfrmPadraoCadastro::EditaRegistro()
{
    BotoesEdicao();
    AtivaEdicao();
    // The set must be open before the audit below, since IdEdicao gives an empty id for a closed
    // one.
    if (!quPadraoEdicao->Ativo())
        ReabrirEdicaoNaLinhaAtual();
    SincronizarTextosAuditoria();
    FCadastro.Auditar(FCadastro.Auditoria.AntesEditar(IdEdicao()));
    // From here the record's set is in edit, the state EdicaoCancelada looks for when it decides
    // whether there is something to undo.
    quPadraoEdicao->Editar();
    FLigacao.MostrarRegistro();
}

void TfrmPadraoCadastro::EntradaForm()
{
    btPesquisarClick();
}

void TfrmPadraoCadastro::GeraCabecalho()
{
    // The list has no filter of its own besides the status and the search.
    const QString filtroGrade;
    QString titulo;
    // Ambos adds no status text to the heading; the other two choices name theirs on the second
    // line.
    if (mnAmbos->isChecked()) {
        titulo = filtroGrade;
    } else {
        titulo = mnAtivos->isChecked() ? QStringLiteral("Registros Ativos") : QStringLiteral("Registros Inativos");
        if (!filtroGrade.isEmpty())
            titulo += QStringLiteral(" - ") + filtroGrade;
    }
    CabecalhoRelatorio = windowTitle() + QStringLiteral("\r\n") + titulo;
}

// ---- Lists and pages

void TfrmPadraoCadastro::AbrirLista()
{
    // The statement with its macros: the one the subclass gave, kept apart
    // from the expanded text the data set runs.
    if (quPadrao->SQL() != FSQLExpandido)
        FSQLLista = quPadrao->SQL();
    // Expansion always starts from the statement with macros. Expanding the already expanded text
    // would find no macros left, and a second search could not change the condition.
    Macros.Aplicar(*quPadrao, FSQLLista);
    // Remembered so the next call can tell its own result from a new statement: if quPadrao's SQL
    // differs from this, the subclass has assigned another one and it becomes FSQLLista.
    FSQLExpandido = quPadrao->SQL();
    quPadrao->Abrir();
    // Puts the grid on the row the list stands on after opening; -1 leaves the grid without a
    // current row.
    MoverGradePara(quPadrao->Linha() < 0 ? -1 : LinhaDaGradeDoRegistro());
}

void TfrmPadraoCadastro::AbrirEdicao(const QVariant &id)
{
    // The set is closed first because the new id takes effect when the query is opened again.
    quPadraoEdicao->Fechar();
    quPadraoEdicao->DefinirParametro(QStringLiteral("id"), id);
    quPadraoEdicao->Abrir();
}

void TfrmPadraoCadastro::ReabrirEdicaoNaLinhaAtual()
{
    // An empty list has no key to read, so id 0 is used, as for a new record.
    AbrirEdicao(ListaVazia() ? 0 : quPadrao->Valor(NomeCampoID).toInt());
}

void TfrmPadraoCadastro::tsPrincipalHide()
{
    // The record is read only when the clerk leaves the list, not on each row passed while
    // browsing. A set already open is left alone.
    if (quPadrao->Ativo() && !quPadraoEdicao->Ativo())
        ReabrirEdicaoNaLinhaAtual();
}

void TfrmPadraoCadastro::tsPrincipalShow()
{
    // Closing it makes the next visit to a record page read the row that is current by then.
    quPadraoEdicao->Fechar();
}

void TfrmPadraoCadastro::MudarPagina(int indice)
{
    // Asking for the page already shown would emit no signal, so neither tsPrincipalHide nor
    // tsPrincipalShow runs in that case.
    if (PageControl1->currentIndex() == indice)
        return;
    // setCurrentIndex calls PaginaMudou before it returns, and this flag tells it that the
    // program, not the clerk, changed the page.
    FMudandoPagina = true;
    try {
        PageControl1->setCurrentIndex(indice);
    } catch (...) {
        // Left set, the flag would make the clerk's next page changes pass as the program's and
        // skip their checks.
        FMudandoPagina = false;
        throw;
    }
    FMudandoPagina = false;
}

// A page change, made by the program (MudarPagina) or by the clerk. The
// clerk's change may be refused: then the previous page comes back, with
// nothing else done.
void TfrmPadraoCadastro::PaginaMudou(int pagina)
{
    // The signal brings only the new page, so the former one has to be remembered here from one
    // change to the next.
    const int anterior = FPaginaAtual;
    FPaginaAtual = pagina;
    const bool doUsuario = !FMudandoPagina;
    if (doUsuario && !PageControl1Changing(anterior)) {
        FPaginaAtual = anterior;
        // Without the blocker, going back would emit currentChanged and run this method again for
        // a change that was refused.
        const QSignalBlocker bloqueio(PageControl1);
        PageControl1->setCurrentIndex(anterior);
        return;
    }
    const int indicePrincipal = PageControl1->indexOf(tsPrincipal);
    // Leaving the list is handled before entering a page, so the record is already open when
    // PageControl1Change runs.
    if (FHandlersPrincipal && anterior == indicePrincipal)
        tsPrincipalHide();
    if (FHandlersPrincipal && pagina == indicePrincipal)
        tsPrincipalShow();
    if (doUsuario)
        PageControl1Change(pagina);
}

bool TfrmPadraoCadastro::PageControl1Changing(int anterior)
{
    UltimaGuia = PageControl1->widget(anterior);
    // In edit the change is let through with the list's handlers off, so the record's set is
    // neither opened nor closed; PageControl1Change then sends the clerk back if the page is not
    // one of the record's.
    if (Editando()) {
        FHandlersPrincipal = false;
        return true;
    }
    FHandlersPrincipal = true;
    // With no rows there is no record to show, so the clerk stays on the current page.
    return !ListaVazia();
}

void TfrmPadraoCadastro::PageControl1Change(int pagina)
{
    QWidget *nova = PageControl1->widget(pagina);
    if (Editando()) {
        // Clicking the list (Tag 0) while editing on the details page (Tag 1) returns to
        // UltimaGuia. MudarPagina is used so that this return is not checked as another change by
        // the clerk.
        if (TagPagina(nova) != 1 && UltimaGuia)
            MudarPagina(PageControl1->indexOf(UltimaGuia));
        return;
    }
    // A page with Tag 2 has nothing to do with the list's current row, so the buttons that act on
    // it are hidden there and come back on other pages.
    const bool visiveis = TagPagina(nova) != 2;
    for (QWidget *botao : std::initializer_list<QWidget *>{btVisualizar, btPrimeiro, btAnterior, btProximo, btUltimo,
                                                           btNovo, btEditar, btImprimir})
        botao->setVisible(visiveis);
}

// ---- The list's grid and the list's current row

int TfrmPadraoCadastro::LinhaDaGrade() const
{
    const QModelIndex atual = dxDBGrid1->currentIndex();
    // This is a row of the grid's own model; sorting and grouping can make it differ from the row
    // in quPadrao.
    return atual.isValid() ? atual.row() : -1;
}

int TfrmPadraoCadastro::LinhaDaGradeDoRegistro() const
{
    // A row in a collapsed group opens its groups.
    return dxDBGrid1->IndiceNaGrade(quPadrao->index(quPadrao->Linha(), 0)).row();
}

void TfrmPadraoCadastro::MoverGradePara(int linha)
{
    // A row outside the grid clears the current row, so callers may pass -1 for none.
    if (linha < 0 || linha >= dxDBGrid1->model()->rowCount()) {
        dxDBGrid1->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex indice = dxDBGrid1->model()->index(linha, 0);
    dxDBGrid1->setCurrentIndex(indice);
    // Also when it was the grid's row already: rows the register counted
    // late may have come above it.
    dxDBGrid1->scrollTo(indice);
}

void TfrmPadraoCadastro::GradeMudouDeLinha(const QModelIndex &atual)
{
    if (FSincronizando)
        return;
    // During an edit the list must keep the row of the record being edited, so a move in the grid
    // is not passed on.
    if (atual.isValid() && quPadrao->Ativo() && !Editando()) {
        FSincronizando = true;
        // Translates the grid's row to the list's. A grid row with no list row behind it gives -1
        // and leaves the list where it is.
        const int origem = dxDBGrid1->IndiceOrigem(atual).row();
        if (origem >= 0 && origem != quPadrao->Linha())
            quPadrao->IrPara(origem);
        FSincronizando = false;
    }
    BotoesNavegacao();
}

void TfrmPadraoCadastro::ListaMudouDeLinha()
{
    // Ignored when the grid itself caused the move: without the flag each side would answer the
    // other's signal.
    if (FSincronizando || !quPadrao->Ativo() || quPadrao->Linha() < 0)
        return;
    FSincronizando = true;
    MoverGradePara(LinhaDaGradeDoRegistro());
    FSincronizando = false;
}

void TfrmPadraoCadastro::Navegar(int linha)
{
    if (ListaVazia())
        return;
    // The move goes through the grid, so it follows the order the clerk sees; the change of
    // current row then takes quPadrao along.
    MoverGradePara(linha);
    BotoesNavegacao();
    // On the details page the record's set is reopened, since moving the list does not change what
    // the editors show.
    if (PageControl1->currentIndex() == 1)
        ReabrirEdicaoNaLinhaAtual();
}

void TfrmPadraoCadastro::dxDBGrid1ReloadGroupList()
{
    dxDBGrid1->DefinirPainelAgrupamento(CanUngroup);
    const bool agrupada = dxDBGrid1->Agrupada();
    // Expanding needs groups, the permission to change them and at least one row; otherwise both
    // buttons are hidden.
    const bool botoes = agrupada && CanUngroup && !ListaVazia();
    btnExpandir->setVisible(botoes);
    btnRetrair->setVisible(botoes);
}

void TfrmPadraoCadastro::btnExpandirClick()
{
    dxDBGrid1->ExpandirTudo();
    dxDBGrid1->setFocus();
}

void TfrmPadraoCadastro::btnRetrairClick()
{
    dxDBGrid1->RetrairTudo();
    dxDBGrid1->setFocus();
}

void TfrmPadraoCadastro::btPrimeiroClick()
{
    Navegar(0);
}

void TfrmPadraoCadastro::btAnteriorClick()
{
    // From row 0 this asks for -1, which qMax turns into 0: the grid stays put and is not cleared.
    Navegar(qMax(LinhaDaGrade() - 1, 0));
}

void TfrmPadraoCadastro::btProximoClick()
{
    // With 10 rows and row 9 current, qMin(10, 9) keeps row 9. With no current row, -1 + 1 goes to
    // the first.
    Navegar(qMin(LinhaDaGrade() + 1, dxDBGrid1->model()->rowCount() - 1));
}

void TfrmPadraoCadastro::btUltimoClick()
{
    Navegar(dxDBGrid1->model()->rowCount() - 1);
}

// ---- Buttons

void TfrmPadraoCadastro::btPesquisarClick()
{
    quPadrao->Fechar();
    // A register without a search field lists everything its other conditions allow, whatever is
    // typed.
    if (NomeCampoPesquisa.trimmed().isEmpty())
        Macros.Definir(QStringLiteral("pesquisa"), QStringLiteral("0=0"));
    else
        DefinirMacroPesquisa(Macros, NomeCampoPesquisa, edPesquisa->text());
    AbrirLista();
    // Going back to the list page also closes the record's set, so no record of the former result
    // stays open.
    MudarPagina(0);
    BotoesPesquisa();
    // A search begins on the first row found, unlike a reopening after a save, which goes back to
    // its former row.
    MoverGradePara(ListaVazia() ? -1 : 0);
    BotoesNavegacao();
    dxDBGrid1->setFocus();
}

void TfrmPadraoCadastro::mnAtivosClick()
{
    // The status is applied before the tick is set again and the buttons are judged, because those
    // depend on the rows of the reopened list.
    FiltraStatus(QStringLiteral("1"));
    mnAtivos->setChecked(true);
    BotoesPesquisa();
}

void TfrmPadraoCadastro::mnInativosClick()
{
    FiltraStatus(QStringLiteral("0"));
    mnInativos->setChecked(true);
    BotoesPesquisa();
}

void TfrmPadraoCadastro::mnAmbosClick()
{
    FiltraStatus(QString());
    mnAmbos->setChecked(true);
    BotoesPesquisa();
}

void TfrmPadraoCadastro::btNovoClick()
{
    Ciclo().Novo();
}

void TfrmPadraoCadastro::btEditarClick()
{
    Ciclo().Editar();
}

bool TfrmPadraoCadastro::btSalvarClick()
{
    try {
        // Only EAbortado is caught here, as its reason has already been shown. Other errors go on
        // to the caller's boundary, which shows their message.
        return Ciclo().Salvar();
    } catch (const EAbortado &) {
        return false;   // a check refused the row and said why; it stays in edit
    }
}

void TfrmPadraoCadastro::GravarRegistro(TOperacao operacao)
{
    // Runs before any other check, so dates the clerk does not confirm stop the save before
    // anything is written.
    if (!ConfirmarDatasDigitadas(this))
        throw EAbortado(QStringLiteral("Data digitada não confirmada."));
    const int faltando = CampoObrigatorioFaltando(*quPadraoEdicao);
    if (faltando >= 0) {
        const TCampo &campo = quPadraoEdicao->Campos().at(faltando);
        FLigacao.MostrarRegistro();
        Dialogos().Mensagem(QStringLiteral("Atenção"),
                            QStringLiteral("O campo \"") + campo.RotuloExibido() + QStringLiteral("\" deve ser preenchido."),
                            IDialogos::TIcone::Aviso);
        // For the record's fields Tag is the index of the page that holds the editor: Tag 1 opens
        // the second page. An index outside the tabs changes nothing.
        if (campo.Tag >= 0 && campo.Tag < PageControl1->count())
            MudarPagina(campo.Tag);
        // After the page change, because a widget on a hidden page cannot take the focus. A field
        // with no linked editor is only named in the message.
        if (QWidget *controle = ControleDoCampo(campo.Nome))
            controle->setFocus();
        // The exception is what refuses the save; returning normally would let the cycle take the
        // record as saved.
        throw EAbortado(QStringLiteral("Campo obrigatório sem valor."));
    }
    SincronizarTextosAuditoria();
    // Does the writing, and an error from here leaves through the cycle as well, so nothing after
    // it may assume a saved record.
    FCadastro.Gravar(*quPadraoEdicao, operacao);
}

void TfrmPadraoCadastro::RegistroGravado()
{
    // Saved: the list shows the row as it is now, on the same position.
    const bool tinhaLinhas = !ListaVazia();
    // The marker has to be taken before the list is closed below, while there is still a current
    // row.
    const TMarcador marcador = tinhaLinhas ? quPadrao->Marcador() : TMarcador();
    quPadrao->Fechar();
    AbrirLista();
    // The saved row may have left the list, for example when its status no longer matches the one
    // shown; the marker is then ignored and AbrirLista's position stands.
    if (tinhaLinhas && quPadrao->MarcadorValido(marcador))
        quPadrao->IrParaMarcador(marcador);
    // Returns to the list page and closes the record's set, after the list has been read again.
    DesativaEdicao();
    BotoesPesquisa();
    dxDBGrid1->setFocus();
    AuditoriaValor.clear();
}

void TfrmPadraoCadastro::btCancelarClick()
{
    // Cancelar answers false when there was nothing to cancel, so the window is put back into
    // browsing directly.
    if (!Ciclo().Cancelar())
        EdicaoCancelada();
}

// Also what "&Cancelar" does when nothing is being edited: the list page
// and its buttons come back.
void TfrmPadraoCadastro::EdicaoCancelada()
{
    // Looks at the data set, not at the cycle, to learn whether a row is really open for change; a
    // set in another state has nothing to undo or audit.
    const TEstadoDados estado = quPadraoEdicao->Estado();
    if (estado == TEstadoDados::Edicao || estado == TEstadoDados::Insercao) {
        SincronizarTextosAuditoria();
        // Audited before the undo, while IdEdicao and the state still belong to the edit being
        // dropped.
        FCadastro.Auditar(estado == TEstadoDados::Insercao ? FCadastro.Auditoria.CancelouCriacao()
                                                           : FCadastro.Auditoria.CancelouAlteracao(IdEdicao()));
        quPadraoEdicao->Cancelar();
        // The editors still hold what was typed, so they are filled again from the restored row.
        FLigacao.MostrarRegistro();
    }
    AuditoriaValor.clear();
    DesativaEdicao();
    BotoesPesquisa();
    dxDBGrid1->setFocus();
}

void TfrmPadraoCadastro::btImprimirClick()
{
    GeraCabecalho();
    PrintGrid(*dxDBGrid1, CabecalhoRelatorio, QString(), true, 30000);
    SincronizarTextosAuditoria();
    // Recorded after PrintGrid returns, so an error while printing leaves no record of a print.
    FCadastro.Auditar(FCadastro.Auditoria.Imprimiu());
}

void TfrmPadraoCadastro::btFiltrarClick()
{
    // When the composer is left without confirming, the list, the macro and the icon stay as they
    // were.
    if (!ConstrutorDeFiltro1.Executar())
        return;
    quPadrao->Fechar();
    const QString condicao = ConstrutorDeFiltro1.Resultado.trimmed();
    if (!condicao.isEmpty()) {
        btFiltrar->setIcon(IconeFiltro(1));
        // A search condition containing -123 is replaced with one true for all rows, so that the
        // composed filter alone decides what is found; another search condition stays and is
        // combined with it.
        if (Macros.Condicao(QStringLiteral("pesquisa")).contains(QStringLiteral("-123")))
            Macros.Definir(QStringLiteral("pesquisa"), QStringLiteral("0=0"));
        Macros.Definir(QStringLiteral("Filtro"), condicao);
    } else {
        btFiltrar->setIcon(IconeFiltro(0));
        // An empty result removes the filter, but the macro must still hold a valid condition,
        // hence 0=0.
        Macros.Definir(QStringLiteral("Filtro"), QStringLiteral("0=0"));
    }
    AbrirLista();
    // With nothing found there is no record for the other pages to show, so the clerk is taken to
    // the empty list.
    if (ListaVazia()) {
        MudarPagina(0);
        dxDBGrid1->setFocus();
    }
    BotoesPesquisa();
}

void TfrmPadraoCadastro::btMemoriaClick()
{
    // The key of the current row is needed below, and an empty list has none.
    if (ListaVazia())
        return;
    TF_Mem::Executa(TabelaMemoria, NomeCampoID, quPadrao->Valor(NomeCampoID).toInt(), 0, QString(), QString(),
                    QString(), QString());
}

void TfrmPadraoCadastro::btFecharClick()
{
    // When embedded in another window, the whole enclosing window is closed; on its own, the
    // window closes itself.
    if (Frame && parentWidget() != nullptr) {
        parentWidget()->window()->close();
        return;
    }
    FecharJanela();
}

#include "moc_frmPadraoCadastro.cpp"
