/*
 * Builds the program's main window and drives its session, from login to closing. The constructor
 * lays out the MDI area, menus, tool bar and status bar; the first show then queues the login, and
 * a login that succeeds runs the once-per-login steps and the menu rules. Later paints of the MDI
 * area queue those rules again, with FLogado, FEntrou and Info.RefreshPrincipal deciding which
 * parts run. A change of user resets these flags and takes the same path. Menu commands run inside
 * a shared error boundary, while leaving goes through closeEvent, which asks first.
 */
#include "F_Principal.h"

#include "AboutBox.h"
#include "AcaoJanela.h"
#include "Auditoria.h"
#include "BancoSQL.h"
#include "ConfAcessos.h"
#include "DM_Geral.h"
#include "Despachante.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Padrao.h"
#include "F_ParamUser.h"
#include "FormBarra.h"
#include "FuncoesTexto.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "LayoutBarra.h"
#include "NovidadesVersao.h"
#include "Parametros.h"
#include "ParametrosPrincipal.h"
#include "ServicoLogin.h"
#include "frmConfigurarBarra.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

TF_Principal *F_Principal = nullptr;

namespace {

// A step of a subsystem above the shell, through its registered factory.
template <class TPasso>
void principalChamar()
{
    // The factory is used without asking Registrada(), so the step must be registered by the time
    // this runs. Callers with a step that may be absent test Registrada() themselves and do not
    // come through here.
    TFabrica<TPasso>::Criar()->Executar();
}

// Runs a step of the main window inside its error boundary. A request to
// end the program is not an error to show: it ends the program, after its
// own notice when it has one.
bool principalExecutar(const QWidget *janela, const std::function<void()> &passo, const QString &titulo = QString())
{
    // The inner catch swallows EEncerrarPrograma, so ExecutarAcao sees a step that ended normally.
    // This flag carries the request past it and turns the result into false.
    bool encerrou = false;
    const bool concluiu = ExecutarAcao(
        janela,
        [&] {
            try {
                passo();
            } catch (const EEncerrarPrograma &erro) {
                encerrou = true;
                if (erro.Avisar())
                    Dialogos().Mensagem(erro.Titulo(), erro.Mensagem(), erro.Icone());
                // exit() only tells the event loop to stop: control comes back here and the caller
                // goes on, so it must heed the false result.
                QCoreApplication::exit(1);
            }
        },
        titulo);
    return concluiu && !encerrou;
}

bool principalParametroSim(const QString &parametro, const QString &modulo)
{
    // Only an exact upper-case "S" gives true; "N", "s" or any other text gives false.
    return ParametroValor(parametro, modulo, QStringLiteral("N")).toString() == QStringLiteral("S");
}

// A caption without its accelerator marks, upper-cased.
QString principalTextoLimpo(const QString &texto)
{
    // Works on a copy because remove() changes the string in place. For example "&Ferramentas"
    // becomes "FERRAMENTAS", so captions can be compared whatever their accelerator or case.
    QString limpo = texto;
    return limpo.remove(QLatin1Char('&')).trimmed().toUpper();
}

} // namespace

TF_Principal::TF_Principal(QWidget *pai)
    : QMainWindow(pai)
{
    // Set before anything is built, so that code reached from FormCreate can already find the
    // window through the global pointer.
    F_Principal = this;
    FormCreate();
    // Created last, when the central row and the splitter that take the side panels exist. Until
    // this line returns FAreaTrabalho is not set, so FormCreate may connect commands to it but
    // must not call it.
    FAreaTrabalho = TFabrica<ICriarAreaTrabalho>::Criar()->Executar(*this);
}

TF_Principal::~TF_Principal()
{
    // Taken off before the child widgets are destroyed, so that application-wide events no longer
    // reach a window being torn down.
    qApp->removeEventFilter(this);
    // Cleared only when it still points here, so the end of one window cannot wipe out the pointer
    // to another.
    if (F_Principal == this)
        F_Principal = nullptr;
}

// ---- Creation

void TF_Principal::FormCreate()
{
    setObjectName(QStringLiteral("F_Principal"));
    setWindowTitle(QStringLiteral("Tessaly"));
    setWindowIcon(IconePrograma());
    setMinimumSize(400, 300);
    resize(1024, 700);

    FArea = new QMdiArea(this);
    FArea->setObjectName(QStringLiteral("AreaMDI"));
    FArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The MDI area between the side panels; the right one after a splitter.
    auto *centro = new QWidget(this);
    FColunaCentral = new QVBoxLayout(centro);
    FColunaCentral->setContentsMargins(0, 0, 0, 0);
    FColunaCentral->setSpacing(0);
    FLinhaCentral = new QHBoxLayout;
    FColunaCentral->addLayout(FLinhaCentral, 1);
    FLinhaCentral->setContentsMargins(0, 0, 0, 0);
    FLinhaCentral->setSpacing(0);
    FDivisor = new QSplitter(Qt::Horizontal, centro);
    FDivisor->setObjectName(QStringLiteral("cxSplitter1"));
    // Dragging the splitter can then shrink a panel to its minimum size but not make it vanish.
    FDivisor->setChildrenCollapsible(false);
    FDivisor->addWidget(FArea);
    FDivisor->setStretchFactor(0, 1);
    FLinhaCentral->addWidget(FDivisor, 1);
    setCentralWidget(centro);
    // Paint events of an MDI area go to its viewport, not to the area itself, so the filter sits
    // there. The filter on the application sees the same paints; FPinturaAgendada keeps the two
    // sightings down to one queued run.
    FArea->viewport()->installEventFilter(this);

    // The order matters from here on: the tool bar and LigarMenus look their entries up in the
    // dispatcher's menu tree and add what they do not find. Run before ConstruirMenus, they would
    // not find the tree's own entries.
    FDespachante = new TDespachante(this, FArea);
    RegistrarJanela(QStringLiteral("TF_ParamUser"), [](QWidget *dono) { return new TF_ParamUser(dono); });
    FDespachante->ConstruirMenus();
    TomarBarraDeFerramentas();
    LigarMenus();
    CriarBarraDeStatus();

    // The data folder and the module folder below it.
    if (Info.CaminhoDATA.isEmpty())
        Info.CaminhoDATA = Info.Caminho + QStringLiteral("DATA");
    // The slash is added only when absent, because file and folder names are later appended
    // directly. With a Caminho of "C:/Sis/" and a module "ABC", the folders become "C:/Sis/DATA/"
    // and "C:/Sis/DATA/ABC/". Caminho must bring its own final separator, as "DATA" is joined to
    // it without one.
    if (!Info.CaminhoDATA.endsWith(QLatin1Char('/')))
        Info.CaminhoDATA += QLatin1Char('/');
    Info.CaminhoModulo = Info.CaminhoDATA + Info.Modulo + QLatin1Char('/');
    QDir().mkpath(Info.CaminhoModulo);

    // Full-screen mode: no border icons.
    if (TParametrosPrincipal::Ler().TelaCheia)
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // Installed at the very end because eventFilter uses FArea and the status panels, which must
    // exist before the first event arrives.
    qApp->installEventFilter(this);
}

void TF_Principal::CriarBarraDeStatus()
{
    auto *barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    for (int i = 0; i < 6; ++i) {
        FPaineis[i] = new QLabel(barra);
        FPaineis[i]->setObjectName(QStringLiteral("Painel%1").arg(i));
        FPaineis[i]->setFrameShape(QFrame::StyledPanel);
        FPaineis[i]->setAlignment(i < 5 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        // Panel 5 alone gets a stretch factor and takes the width left over; the others rest on
        // the minimum widths that UpdateKeyPanel gives them. SetaMenus fills panels 0 and 1.
        barra->addWidget(FPaineis[i], i == 5 ? 1 : 0);
    }
    setStatusBar(barra);
    UpdateKeyPanel();
}

// An entry of the menu tree by its name; when the tree has none, it is
// added to the named menu.
QAction *TF_Principal::Entrada(const QString &nome, const QString &nomeMenu, const QString &tituloMenu,
                               const QString &texto)
{
    // An entry found in the tree is returned as it is: its caption and place win, and the menu and
    // text passed in are used only for a new one.
    if (QAction *acao = FDespachante->Entrada(nome))
        return acao;
    auto *acao = new QAction(texto, this);
    acao->setObjectName(nome);
    MenuDe(nomeMenu, tituloMenu)->addAction(acao);
    return acao;
}

QMenu *TF_Principal::MenuDe(const QString &nome, const QString &titulo)
{
    // Three lookups come before a new menu is made: the dispatcher's tree, the menu bar's children
    // by object name, then the visible caption. The last finds a menu built under another name, as
    // "&Janela" and "Janela" both compare as "JANELA". A new menu takes the given name, so the
    // second lookup finds it next time.
    if (QMenu *menu = FDespachante->Menu(nome))
        return menu;
    if (auto *menu = menuBar()->findChild<QMenu *>(nome))
        return menu;
    for (QAction *acao : menuBar()->actions()) {
        if (acao->menu() && principalTextoLimpo(acao->text()) == principalTextoLimpo(titulo))
            return acao->menu();
    }
    QMenu *menu = menuBar()->addMenu(titulo);
    menu->setObjectName(nome);
    return menu;
}

void TF_Principal::Ligar(QAction *acao, void (TF_Principal::*comando)())
{
    // Each call adds one more connection, so an action must pass here once or its command runs
    // twice per click. The member pointer is captured by value and called inside Executar, which
    // keeps exceptions out of Qt's signal code.
    connect(acao, &QAction::triggered, this, [this, comando] { Executar([this, comando] { (this->*comando)(); }); });
}

void TF_Principal::LigarMenus()
{
    const QString usuario = QStringLiteral("mmUsuario");
    const QString tituloUsuario = QStringLiteral("&Usuário");
    Ligar(Entrada(QStringLiteral("Verificar1"), usuario, tituloUsuario, QStringLiteral("&Verificar seus Acessos")),
          &TF_Principal::Verificar1Click);
    Ligar(Entrada(QStringLiteral("Atualizar1"), usuario, tituloUsuario, QStringLiteral("&Atualizar seus Acessos")),
          &TF_Principal::Atualizar1Click);
    Ligar(Entrada(QStringLiteral("AlteraraSenha1"), usuario, tituloUsuario, QStringLiteral("Alterar a &Senha")),
          &TF_Principal::AlteraraSenha1Click);
    Ligar(Entrada(QStringLiteral("TrocardeUsurio1"), usuario, tituloUsuario, QStringLiteral("&Trocar de Usuário")),
          &TF_Principal::TrocardeUsurio1Click);
    QAction *sair = Entrada(QStringLiteral("Sair1"), usuario, tituloUsuario, QStringLiteral("Sair"));
    // Leaving means closing the window, so closeEvent can ask its question and check for unsaved
    // edits.
    connect(sair, &QAction::triggered, this, &QWidget::close);

    const QString janela = QStringLiteral("mmJanela");
    const QString tituloJanela = QStringLiteral("&Janela");
    Ligar(Entrada(QStringLiteral("Cascata1"), janela, tituloJanela, QStringLiteral("&Cascata")),
          &TF_Principal::Cascata1Click);
    Ligar(Entrada(QStringLiteral("LadoaLadoHorizontal1"), janela, tituloJanela,
                  QStringLiteral("Lado a Lado &Horizontal")),
          &TF_Principal::LadoaLadoHorizontal1Click);
    Ligar(Entrada(QStringLiteral("LadoaLadoVertical1"), janela, tituloJanela,
                  QStringLiteral("Lado a Lado &Vertical")),
          &TF_Principal::LadoaLadoVertical1Click);
    Ligar(Entrada(QStringLiteral("MinimizarTodasasJanelas1"), janela, tituloJanela,
                  QStringLiteral("&Minimizar Todas as Janelas")),
          &TF_Principal::MinimizarTodasasJanelas1Click);
    Ligar(Entrada(QStringLiteral("FecharTodasasJanelas1"), janela, tituloJanela,
                  QStringLiteral("Fecha&r Todas as Janelas")),
          &TF_Principal::FecharTodasasJanelas1Click);
    // The desktop shortcuts' commands.
    QMenu *menuJanela = MenuDe(janela, tituloJanela);
    menuJanela->addSeparator()->setObjectName(QStringLiteral("mmSeparadorDSK"));
    Ligar(Entrada(QStringLiteral("mmAtalho"), janela, tituloJanela, QStringLiteral("Gerenciar atalhos")),
          &TF_Principal::mmAtalhoClick);
    Ligar(Entrada(QStringLiteral("mmAlinharH"), janela, tituloJanela, QStringLiteral("Alinhar ícones na horizontal")),
          &TF_Principal::mmIconHorizontalClick);
    Ligar(Entrada(QStringLiteral("mmAlinharV"), janela, tituloJanela, QStringLiteral("Alinhar ícones na vertical")),
          &TF_Principal::mmIconVerticalClick);
    // The open module windows are listed under the window menu.
    connect(menuJanela, &QMenu::aboutToShow, this, [this, menuJanela] { ListarJanelas(menuJanela); });

    const QString ajuda = QStringLiteral("mmAjuda");
    const QString tituloAjuda = QStringLiteral("A&juda");
    QAction *topicos = Entrada(QStringLiteral("TopicosdaAjuda1"), ajuda, tituloAjuda,
                               QStringLiteral("&Help/Manual do Sistema"));
    topicos->setShortcut(QKeySequence(Qt::Key_F1));
    connect(topicos, &QAction::triggered, this, [this] { Executar([this] { FFormBarra->SpeedItem16Click(); }); });
    QAction *demanda = Entrada(QStringLiteral("SuporteOnLine1"), ajuda, tituloAjuda,
                               QStringLiteral("Solicitação de Demanda"));
    demanda->setShortcut(QKeySequence(Qt::Key_F2));
    connect(demanda, &QAction::triggered, this, [this] { Executar([this] { FFormBarra->spiSOSClick(); }); });
    QAction *portal = Entrada(QStringLiteral("Atualizaes1"), ajuda, tituloAjuda,
                              QStringLiteral("Portal de Comunicação"));
    portal->setShortcut(QKeySequence(Qt::Key_F3));
    connect(portal, &QAction::triggered, this, [this] { Executar([this] { FFormBarra->spiPortalClick(); }); });
    QAction *suporte = Entrada(QStringLiteral("SuporteOnline2"), ajuda, tituloAjuda, QStringLiteral("Suporte Online"));
    // FAreaTrabalho is still unset when this connection is made, since the constructor assigns it
    // after FormCreate. The lambda reads the member at the click, not now.
    connect(suporte, &QAction::triggered, this, [this] { Executar([this] { FAreaTrabalho->SuporteOnline(); }); });
    Ligar(Entrada(QStringLiteral("Sobre2"), ajuda, tituloAjuda, QStringLiteral("&Sobre")), &TF_Principal::Sobre2Click);

    // Entries of the menu tree that open flows of their own (no Tag).
    if (QAction *acao = FDespachante->Entrada(QStringLiteral("CancelamentodeAcordos1")))
        Ligar(acao, &TF_Principal::CancelamentodeAcordos1Click);
    // Unlike the entries above, these two are not created when the menu tree lacks them.
    if (QAction *acao = FDespachante->Entrada(QStringLiteral("InscricaoIndividual")))
        Ligar(acao, &TF_Principal::InscricaoIndividualClick);
}

// The tools: their bar goes on top, their actions dispatch, and their
// entries follow the tool-bar submenu of "&Ferramentas".
void TF_Principal::TomarBarraDeFerramentas()
{
    FFormBarra = new TFormBarra(this);
    addToolBar(Qt::TopToolBarArea, FFormBarra->SpeedBar1);
    for (QAction *acao : std::as_const(FFormBarra->ActionList1)) {
        // An action without the property reads as 0 and is not dispatched.
        if (acao->property("Tag").toInt() > 0)
            FDespachante->Ligar(acao);
    }
    connect(FFormBarra->actSair, &QAction::triggered, this, &QWidget::close);

    QMenu *ferramentas = MenuDe(QStringLiteral("mnFerramentas"), QStringLiteral("&Ferramentas"));
    // The same QAction objects go into both menus, so a change of tick, caption or visibility
    // shows in both places.
    for (QAction *acao : FFormBarra->xFerramentas->actions())
        ferramentas->addAction(acao);

    LigarBarraDeFerramentas();
}

// An entry of the tools bar's submenu; a bare action when the menu tree
// has none.
QAction *TF_Principal::AcaoDaBarra(const QString &nome, const QString &texto)
{
    // Unlike Entrada, this puts a new action in no menu; the caller has to place it, as the pop-up
    // menu does below.
    if (QAction *acao = FDespachante->Entrada(nome))
        return acao;
    auto *acao = new QAction(texto, this);
    acao->setObjectName(nome);
    return acao;
}

// The strip above the client area, the bar's pop-up menu and its commands
// "&Exibir" and "Etiquetas de Te&xto" (both ticked at start) and
// "Configurar", shared by the pop-up and the tools menu.
void TF_Principal::LigarBarraDeFerramentas()
{
    // Index 0 puts the strip above the row that FormCreate has already added to this column.
    FColunaCentral->insertWidget(0, FFormBarra->Image1);

    FExibir = AcaoDaBarra(QStringLiteral("Exibir1"), QStringLiteral("&Exibir"));
    FExibir->setCheckable(true);
    FExibir->setChecked(true);
    connect(FExibir, &QAction::triggered, this, [this] { Executar([this] { Exibir1Click(); }); });
    // The tick follows the bar when it is shown or hidden by other means. This cannot loop back
    // into Exibir1Click, because setChecked() does not emit triggered, the signal that command
    // listens to.
    connect(FFormBarra, &TFormBarra::BarraMudou, FExibir, &QAction::setChecked);

    QAction *configurar = AcaoDaBarra(QStringLiteral("Configurar1"), QStringLiteral("&Configurar"));
    Ligar(configurar, &TF_Principal::Configurar1Click);

    FEtiqueta = AcaoDaBarra(QStringLiteral("EtiquetasdeTexto1"), QStringLiteral("Etiquetas de Te&xto"));
    FEtiqueta->setCheckable(true);
    FEtiqueta->setChecked(true);
    Ligar(FEtiqueta, &TF_Principal::EtiquetasdeTexto1Click);

    FPopupMenu1 = new QMenu(this);
    FPopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    FPopupMenu1->addAction(FExibir);
    FPopupMenu1->addAction(configurar);
    FPopupMenu1->addAction(FEtiqueta);
    QToolBar *barra = FFormBarra->SpeedBar1;
    // Without this policy a right click on the bar would bring up the main window's own list of
    // tool bars instead of PopupMenu1.
    barra->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(barra, &QWidget::customContextMenuRequested, this,
            [this, barra](const QPoint &ponto) { FPopupMenu1->popup(barra->mapToGlobal(ponto)); });
}

void TF_Principal::Exibir1Click()
{
    // Qt flips the tick of a checkable action before it emits triggered, so isChecked() is already
    // the state the user wants.
    FFormBarra->MostrarBarra(FExibir->isChecked());
}

// Large buttons with text labels or small ones with pictures only; the
// choice is saved at once.
void TF_Principal::EtiquetasdeTexto1Click()
{
    // The new state comes from the bar, not from the menu tick. With labels showing, Etiquetas()
    // is true, the layout gets false, and the tick is then set to match, so the two agree
    // afterwards even if they had drifted apart.
    TLayoutBarra layout = FFormBarra->Layout();
    layout.Etiquetas = !FFormBarra->Etiquetas();
    FFormBarra->AplicarLayout(layout);
    FEtiqueta->setChecked(layout.Etiquetas);
    SaveSpeedBar();
}

void TF_Principal::Configurar1Click()
{
    // An empty result means no layout was chosen: nothing is applied or saved, yet the rights are
    // set again below in either case.
    const std::optional<TLayoutBarra> escolhido = TfrmConfigurarBarra::Configurar(*FFormBarra, this);
    if (escolhido) {
        FFormBarra->AplicarLayout(*escolhido);
        SaveSpeedBar();
    }
    // The rights again on the entries; the bar stays as chosen even when it
    // could not be saved.
    FDespachante->SetaMenus();
}

void TF_Principal::SaveSpeedBar()
{
    const QString pasta = Info.CaminhoDATA;
    // mkpath() also succeeds when the folder is already there, so the message appears only when it
    // is missing and cannot be made.
    if (!QDir().mkpath(pasta)) {
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"),
                            QStringLiteral("O Programa não pode criar o Diretório:\r") + pasta
                                + QStringLiteral(" , logo não foi possível gravar a configuração da barra de ferramentas."),
                            IDialogos::TIcone::Aviso);
        return;
    }
    const QString arquivo = ArquivoIniUsuario();
    // The write error is turned into ERecusa inside the step, so ExecutarAcao receives it with a
    // title and the file's name. The layout already applied to the bar stays in use for this
    // session.
    ExecutarAcao(
        this,
        [&] {
            try {
                GravarLayoutBarra(arquivo, FFormBarra->Layout());
            } catch (const EKoltErro &) {
                // The clerk is told which file could not be written.
                throw ERecusa(QStringLiteral("Atenção!!!"),
                              QStringLiteral("Não foi possível gravar o arquivo \r") + arquivo
                                  + QStringLiteral("no diretório, logo não foi possível gravar a configuração da barra "
                                                   "de ferramentas."));
            }
        },
        QString(), IDialogos::TIcone::Aviso);
}

// The user's own bar, or the default one when the user has none or it is
// damaged (a change of user must not keep the previous user's bar).
void TF_Principal::RestaurarBarra()
{
    // The item names go to the reader along with the file. No usable result means the default
    // layout, so the bar is replaced on every call.
    const TLayoutBarra layout =
        LerLayoutBarra(ArquivoIniUsuario(), FFormBarra->NomesItens()).value_or(FFormBarra->LayoutPadrao());
    FFormBarra->AplicarLayout(layout);
    FEtiqueta->setChecked(layout.Etiquetas);
    // EsconderSair runs once per login, but each layout applied here could bring the exit button
    // back, so it is hidden again afterwards.
    if (FSairEscondido) {
        if (QAction *item = FFormBarra->ItemBarra(QStringLiteral("SpeedItem5")))
            item->setVisible(false);
    }
}

void TF_Principal::ListarJanelas(QMenu *menu)
{
    // The entries of the last opening carry the "ListaJanelas" mark and are deleted first;
    // otherwise the list would grow each time the menu opens. actions() returns a copy, so
    // deleting while looping does not disturb the loop.
    for (QAction *acao : menu->actions()) {
        if (acao->property("ListaJanelas").toBool())
            delete acao;
    }
    const QList<QMdiSubWindow *> janelas = FArea->subWindowList();
    if (janelas.isEmpty())
        return;
    QAction *separador = menu->addSeparator();
    // The separator carries the mark too, so it goes away with the list.
    separador->setProperty("ListaJanelas", true);
    int numero = 0;
    for (QMdiSubWindow *sub : janelas) {
        // The counter rises before use, so the first window reads "&1 Title" and the second "&2
        // Title". The accelerator is the first digit, so window 10 answers to 1 as well.
        QAction *acao = menu->addAction(QStringLiteral("&%1 %2").arg(++numero).arg(sub->windowTitle()));
        acao->setProperty("ListaJanelas", true);
        acao->setCheckable(true);
        acao->setChecked(sub == FArea->activeSubWindow());
        // The raw window pointer is good enough here because the list is made afresh from the open
        // windows at each opening of the menu.
        connect(acao, &QAction::triggered, this, [this, sub] { FArea->setActiveSubWindow(sub); });
    }
}

// ---- Show and first paint

void TF_Principal::showEvent(QShowEvent *evento)
{
    QMainWindow::showEvent(evento);
    // Qt sends a show event each time the window is shown again, and the login must be queued only
    // for the first.
    if (FMostrado)
        return;
    FMostrado = true;
    // The login runs once the window is on screen and the event loop runs.
    QTimer::singleShot(0, this, [this] { IniciarSessao(); });
}

// A session that cannot start ends the program, the clerk told why.
void TF_Principal::IniciarSessao()
{
    // There are three ways out: an exception or a request to end gives exit code 1, a login that
    // was refused or given up gives 0, and a successful one leaves the event loop running. The
    // flag lives outside the lambda so that the second case can be told from the third.
    bool logado = false;
    const bool concluiu = principalExecutar(
        this,
        [&] {
            logado = FormShow();
            if (logado)
                FormPaint2();
        },
        QStringLiteral("Tessaly"));
    if (!concluiu)
        QCoreApplication::exit(1);
    else if (!logado)
        QCoreApplication::exit(0);
}

bool TF_Principal::FormShow()
{
    // Cleared first, so that paints arriving while the login is open queue no menu rules. This
    // matters on a change of user, when the flag is still true from the previous session.
    FLogado = false;
    try {
        if (!ConfAcessos1().Login())
            return false;
    } catch (const ERecusa &recusa) {
        // A refused login ends the program quietly after its notice; any
        // other failure ends it as an error.
        Dialogos().Mensagem(recusa.Titulo(), recusa.Mensagem(), IDialogos::TIcone::Aviso);
        return false;
    }
    if (ConfAcessos1().AlarmeFollowUp())
        Dialogos().Mensagem(QStringLiteral("Follow-Up"), QStringLiteral("Verifique seu Follow-Up!"),
                            IDialogos::TIcone::Aviso);
    FLogado = true;
    SetaMenus();
    AjustarCaption();
    FAreaTrabalho->CarregarAtalhos();
    if (QAction *acao = FDespachante->Entrada(QStringLiteral("SuporteOnLine1")))
        acao->setText(QStringLiteral("Solicitação de Demanda"));
    if (QAction *acao = FDespachante->Entrada(QStringLiteral("Atualizaes1")))
        acao->setText(QStringLiteral("Portal de Comunicação"));
    return true;
}

void TF_Principal::AjustarCaption()
{
    // The base title is built once and kept. A change of user comes through here again, and
    // starting from windowTitle() each time would pile up versions and suffixes.
    if (FPrincipal.isEmpty())
        FPrincipal = windowTitle() + QStringLiteral(" - ") + Info.VersaoExe;
    QString sufixo;
    // The alias is compared without regard to case, and another one shows from its tenth character
    // on. "QELM2000_ABC" adds "  {ABC} " to the title; an alias of nine characters or fewer leaves
    // the braces empty.
    if (BancoSQL.Alias.toUpper() != QStringLiteral("QELM2000"))
        sufixo = QStringLiteral("  {") + BancoSQL.Alias.mid(9, 60) + QStringLiteral("} ");
    setWindowTitle(FPrincipal + sufixo);
}

void TF_Principal::SetaMenus()
{
    RestaurarBarra();
    FDespachante->SetaMenus();
    FPaineis[0]->setText(Info.Usuario);
    FPaineis[1]->setText(Info.Cliente.ClienteExtenso);
}

void TF_Principal::FormPaint2()
{
    // A run queued earlier may arrive after a change of user has cleared the login, so the flag is
    // tested again here.
    if (!FLogado)
        return;
    // Runs once per login: FormPaint sets FEntrou, and TrocardeUsurio1Click clears it for the next
    // user.
    if (!FEntrou) {
        FormPaint();
        FAreaTrabalho->SuporteOn();
        if (TFabrica<ICarregarTodasPessoas>::Registrada())
            TFabrica<ICarregarTodasPessoas>::Criar()->Executar(
                principalParametroSim(QStringLiteral("CARPESS"), QStringLiteral("IPTU")));
        principalChamar<IFinalizarProcessoRevisao>();
        FAreaTrabalho->AvisosOn();
        Visivel(QStringLiteral("mmParcDebitoNI"), principalParametroSim(QStringLiteral("PDNI"), Info.Modulo));
    }
    if (Info.RefreshPrincipal) {
        RegrasDeParametros();
        // Cleared after the rules, so if one of them throws, the request stands and the next paint
        // tries again.
        Info.RefreshPrincipal = false;
    }
    RegrasDoCliente();
}

// Once per login: the session's initialisation, the rights on the menu, the
// schema check, the module's missing parameter declarations and the version
// news.
void TF_Principal::FormPaint()
{
    // Set before the work, because the steps below may open dialogs and cause paints, and a second
    // FormPaint2 must not start them over. It also means that a step that throws is not repeated
    // for this login.
    FEntrou = true;
    if (DM_Geral)
        DM_Geral->Inicializa(true);
    // FormShow has done this already; it is repeated so that the panels and rights reflect what
    // Info holds after Inicializa.
    SetaMenus();
    if (DM_Geral) {
        DM_Geral->AtualizarDB();
        // Past the upgrade gate, the module's declared parameters that this
        // database lacks become rows; rows there are keep what was chosen.
        CarregaParametrosAoIniciar();
    }
    if (TParametrosPrincipal::Ler().TelaCheia)
        EsconderSair();
    VerificarNovidades();
}

void TF_Principal::EsconderSair()
{
    // Set first, so that later calls of RestaurarBarra keep the button hidden.
    FSairEscondido = true;
    if (QAction *item = FFormBarra->ItemBarra(QStringLiteral("SpeedItem5")))
        item->setVisible(false);
    FFormBarra->actSair->setVisible(false);
    for (QAction *acao : findChildren<QAction *>()) {
        const QString texto = principalTextoLimpo(acao->text());
        // The whole cleaned caption must match: "&Sair" is hidden, while a longer caption that
        // merely contains the word stays.
        if (texto == QStringLiteral("SAIR"))
            acao->setVisible(false);
    }
}

void TF_Principal::VerificarNovidades()
{
    // The leading :: is needed: without it the name would resolve to this method, which takes no
    // arguments.
    const TNovidadesVersao novidades = ::VerificarNovidades(
        Info.CaminhoDATA + QStringLiteral("Atualizacao.ini"), Info.Usuario, Info.Modulo, Info.VersaoExe);
    if (novidades.Atualizada)
        TAboutBox::ShowAboutAlteracao(novidades.VersaoAnterior, this);
}

// Entries that follow the user's rights and the module's parameters.
void TF_Principal::RegrasDeParametros()
{
    // A missing right greys an entry out, while a parameter other than "S" takes it out of sight.
    // These rules run only when Info.RefreshPrincipal is set, so whatever changes rights or
    // parameters must set it to have them applied.
    Habilitado(QStringLiteral("InscricaoIndividual"), ConfAcessos1().Conferir(QStringLiteral("KOLT_GERE_INSIN")));
    Habilitado(QStringLiteral("CancelamentodeAcordos1"), ConfAcessos1().Conferir(QStringLiteral("KOLT_GERE_CAACO")));
    Visivel(QStringLiteral("VoltarparaaOrigememLote1"), principalParametroSim(QStringLiteral("REATORIG"), QStringLiteral("KOLT")));
    const bool execucao = principalParametroSim(QStringLiteral("HABPETEL"), Info.Modulo);
    Visivel(QStringLiteral("mniExecucaoEletronica"), execucao);
    Visivel(QStringLiteral("mniLayoutPeticaoCDA"), execucao);
    const bool intimacao = principalParametroSim(QStringLiteral("HABINTPS"), Info.Modulo);
    Visivel(QStringLiteral("mniIntimacao"), intimacao);
    Visivel(QStringLiteral("mniPainelSituacional"), intimacao);
    const bool deposito = principalParametroSim(QStringLiteral("ARQUIDJO"), Info.Modulo);
    Visivel(QStringLiteral("mniImportacaoDJOBB"), deposito);
    Visivel(QStringLiteral("mniImportacaoDJO"), deposito);
    Visivel(QStringLiteral("mniImportacaoDJO184"), deposito);
    Visivel(QStringLiteral("mniProtesto"), principalParametroSim(QStringLiteral("HABPROTE"), Info.Modulo));
}

// Entries that follow the client's data, on every paint.
void TF_Principal::RegrasDoCliente()
{
    if (QAction *pessoas = FDespachante->Entrada(QStringLiteral("Pessoas"))) {
        const int tag = Info.UsaRojPessoa ? 59 : 25;
        // The number is kept both as the "Tag" property and as the action's data, and the two must
        // change together so that either gives the same answer: 59 with UsaRojPessoa, 25 without.
        pessoas->setProperty("Tag", tag);
        pessoas->setData(tag);
        pessoas->setText(Info.UsaRojPessoa ? QStringLiteral("Contribuintes")
                                           : QStringLiteral("Pessoas Físicas e Jurídicas"));
    }
    Visivel(QStringLiteral("UnificacaodeContribuintes"), Info.UsaRojPessoa);
    const bool rj = Info.Cliente.Estado == QStringLiteral("RJ");
    Visivel(QStringLiteral("mniDeliberao247"), rj);
    // The result of the step is kept: once it returns true it is not run again, and while it
    // returns false the next paint tries once more.
    if (rj && !FAlterouTagDeliberacao247 && TFabrica<IPrepararDeliberacao247>::Registrada())
        FAlterouTagDeliberacao247 = TFabrica<IPrepararDeliberacao247>::Criar()->Executar();
}

void TF_Principal::Visivel(const QString &nome, bool visivel)
{
    // The name is tried as an entry first, then as a menu, and a name the tree does not know is
    // ignored, so the rules may list entries that a module lacks. A menu is hidden through its
    // menuAction(), which is its item in the parent menu.
    if (QAction *acao = FDespachante->Entrada(nome))
        acao->setVisible(visivel);
    else if (QMenu *menu = FDespachante->Menu(nome))
        menu->menuAction()->setVisible(visivel);
}

void TF_Principal::Habilitado(const QString &nome, bool habilitado)
{
    if (QAction *acao = FDespachante->Entrada(nome))
        acao->setEnabled(habilitado);
    else if (QMenu *menu = FDespachante->Menu(nome))
        menu->menuAction()->setEnabled(habilitado);
}

// ---- Paint, activation and key release

void TF_Principal::AgendarPintura()
{
    if (FPinturaAgendada || !FLogado)
        return;
    FPinturaAgendada = true;
    // The paint itself must not open dialogs: the rules run right after it.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rules run, so a paint that happens during them can queue a further
        // run instead of being lost.
        FPinturaAgendada = false;
        principalExecutar(this, [this] { FormPaint2(); });
    });
}

bool TF_Principal::eventFilter(QObject *objeto, QEvent *evento)
{
    // The application filter brings in events of every widget, so the viewport is checked by
    // address, whereas a key release counts wherever it happens. Events are only watched here and
    // passed on to the base class.
    if (evento->type() == QEvent::Paint && objeto == FArea->viewport())
        AgendarPintura();
    else if (evento->type() == QEvent::KeyRelease)
        UpdateKeyPanel();
    return QMainWindow::eventFilter(objeto, evento);
}

void TF_Principal::changeEvent(QEvent *evento)
{
    QMainWindow::changeEvent(evento);
    // Qt sends this change both on gaining and on losing activation; only gaining it needs the
    // panels set again.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        UpdateKeyPanel();
}

void TF_Principal::UpdateKeyPanel()
{
    const QScreen *tela = screen();
    // Exactly 1024 pixels still counts as wide, and so does having no known screen. An 800-pixel
    // screen takes the second row, where panel 1 shrinks from 400 to 320. Width 0 hides a panel,
    // which is why 2 and 3 do not show in either row.
    const bool estreita = tela && tela->geometry().width() < 1024;
    const int larguras[2][6] = {{200, 400, 0, 0, 200, 100}, {100, 320, 0, 0, 120, 100}};
    for (int i = 0; i < 6; ++i) {
        const int largura = larguras[estreita ? 1 : 0][i];
        FPaineis[i]->setVisible(largura > 0);
        FPaineis[i]->setMinimumWidth(largura);
    }
}

// ---- Commands

void TF_Principal::Executar(const std::function<void()> &comando)
{
    // Calling an empty std::function would throw, so an empty command is ignored.
    if (!comando)
        return;
    principalExecutar(this, comando);
}

void TF_Principal::Verificar1Click()
{
    ConfAcessos1().AcessosDisponiveis();
}

// Asks every module window with edits not yet saved what to do with them,
// one window after the other; false when the clerk kept one open.
bool TF_Principal::ConfirmarAlteracoesPendentes()
{
    for (QMdiSubWindow *sub : FArea->subWindowList()) {
        auto *janela = qobject_cast<TF_Padrao *>(sub->widget());
        // A window whose widget is not a TF_Padrao has nothing to ask and is passed over. The
        // first refusal stops the round, so windows before it have already had their answer
        // carried out while those after it are not asked.
        if (janela != nullptr && !janela->ConfirmarAlteracoesPendentes())
            return false;
    }
    return true;
}

// Closes every module window; false, after telling the clerk, when some
// remain open. A clerk who kept a window to finish its edits knows why:
// nothing more is said then.
bool TF_Principal::FecharTodasOuAvisar()
{
    // True from FecharTodas does not mean that all windows are closed: it also comes back when the
    // clerk answers no to its question. With two windows open and a no, the list is not empty, so
    // the notice appears and the result is false.
    if (!FecharTodas())
        return false;
    if (FArea->subWindowList().isEmpty())
        return true;
    Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Não foi possivel fechar todas as janelas ativas."),
                        IDialogos::TIcone::Informacao);
    return false;
}

void TF_Principal::Atualizar1Click()
{
    // The rights are renewed only with no module window open, so none goes on working under the
    // old ones.
    if (!FecharTodasOuAvisar())
        return;
    ConfAcessos1().Atualizar();
    SetaMenus();
    Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Operação Concluida com Sucesso"),
                        IDialogos::TIcone::Informacao);
}

void TF_Principal::AlteraraSenha1Click()
{
    if (TFabrica<ITrocaSenha>::Registrada())
        TFabrica<ITrocaSenha>::Criar()->Executar(Info.Codigo_Usuario);
}

void TF_Principal::TrocardeUsurio1Click()
{
    if (!FecharTodasOuAvisar())
        return;
    // Makes FormPaint2 run its once-per-login steps again for the new user. The windows are closed
    // before this point, so a clerk who keeps one open also keeps the current session untouched.
    FEntrou = false;
    Info.Competencia.clear();
    Info.Suplementar = -1;
    ConfAcessos1().Limpar();
    if (!FormShow()) {
        // The previous session is already cleared, so without a new login there is nothing to
        // return to. exit() does not pass through closeEvent, so no question is asked.
        QCoreApplication::exit(0);
        return;
    }
    // Has RegrasDeParametros run in the call below, so the new user does not keep the entries
    // enabled for the previous one.
    Info.RefreshPrincipal = true;
    FormPaint2();
}

void TF_Principal::FecharTodasasJanelas1Click()
{
    FecharTodas();
}

// False only when the clerk kept a window open to finish its edits.
bool TF_Principal::FecharTodas()
{
    if (FArea->subWindowList().isEmpty())
        return true;
    if (!Dialogos().Pergunta(QStringLiteral("Atenção"), QStringLiteral("Isto fechará todas as janelas ativas. Continua?")))
        return true;
    // All windows are asked before the first is closed, so a refusal leaves every one of them
    // open.
    if (!ConfirmarAlteracoesPendentes())
        return false;
    for (QMdiSubWindow *sub : FArea->subWindowList())
        sub->close();
    // processEvents() does not handle deferred deletions, so they are sent explicitly. Closed
    // windows that wait to be deleted are then gone when the caller looks at subWindowList().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return true;
}

void TF_Principal::MinimizarTodasasJanelas1Click()
{
    const QList<QMdiSubWindow *> janelas = FArea->subWindowList();
    for (qsizetype i = janelas.size() - 1; i >= 0; --i)
        janelas[i]->showMinimized();
}

void TF_Principal::Cascata1Click()
{
    FArea->cascadeSubWindows();
}

void TF_Principal::LadoaLadoHorizontal1Click()
{
    LadoaLado(true);
}

void TF_Principal::LadoaLadoVertical1Click()
{
    LadoaLado(false);
}

// Horizontal: the windows one above the other, each as wide as the area;
// vertical: side by side, each as tall as the area.
void TF_Principal::LadoaLado(bool horizontal)
{
    QList<QMdiSubWindow *> janelas;
    for (QMdiSubWindow *sub : FArea->subWindowList()) {
        // Minimised and hidden windows are left out and do not count, so the others share the
        // whole area.
        if (!sub->isMinimized() && sub->isVisible())
            janelas.append(sub);
    }
    if (janelas.isEmpty())
        return;
    const QRect area = FArea->viewport()->rect();
    const int quantos = int(janelas.size());
    for (int i = 0; i < quantos; ++i) {
        // A maximised window has to return to its normal state first, or the geometry set below
        // would not take hold as its visible size.
        janelas[i]->showNormal();
        if (horizontal) {
            // The division drops the remainder: 700 pixels for three windows give 233 each, at 0,
            // 233 and 466, with one pixel left free at the bottom. The vertical case does the same
            // with the width.
            const int altura = area.height() / quantos;
            janelas[i]->setGeometry(0, i * altura, area.width(), altura);
        } else {
            const int largura = area.width() / quantos;
            janelas[i]->setGeometry(i * largura, 0, largura, area.height());
        }
    }
}

void TF_Principal::Sobre2Click()
{
    TAboutBox::ShowAboutBox(this);
}

void TF_Principal::CancelamentodeAcordos1Click()
{
    // The right is checked again although the menu entry may be greyed out, because that state
    // dates from the last run of RegrasDeParametros.
    if (!ConfAcessos1().Conferir(QStringLiteral("KOLT_GERE_CAACO"))) {
        Dialogos().Mensagem(QStringLiteral("Acesso Negado"), QStringLiteral("Usuário sem acesso a esta tela."),
                            IDialogos::TIcone::Aviso);
        return;
    }
    principalChamar<ICancelamentoAcordos>();
}

void TF_Principal::InscricaoIndividualClick()
{
    if (!ConfAcessos1().Conferir(QStringLiteral("KOLT_GERE_INSIN"))) {
        Dialogos().Mensagem(QStringLiteral("Acesso Negado"), QStringLiteral("Usuário sem acesso a esta tela."),
                            IDialogos::TIcone::Aviso);
        return;
    }
    principalChamar<IInscricaoIndividual>();
}

void TF_Principal::mmAtalhoClick()
{
    FAreaTrabalho->GerenciarAtalhos();
}

void TF_Principal::mmIconHorizontalClick()
{
    // The argument gives the direction: 1 for horizontal, 0 for vertical.
    FAreaTrabalho->AlinharAtalhos(1);
}

void TF_Principal::mmIconVerticalClick()
{
    FAreaTrabalho->AlinharAtalhos(0);
}

void TF_Principal::InstalarPainelEsquerdo(QWidget *painel)
{
    // The left panel goes into the row before the splitter, so it has no drag handle. A second
    // panel would be placed to the left of the first.
    FLinhaCentral->insertWidget(0, painel);
}

void TF_Principal::InstalarPainelDireito(QWidget *painel)
{
    FDivisor->addWidget(painel);
    // With factor 0 the panel tends to keep its width when the window grows, and the MDI area, at
    // 1, takes the extra space.
    FDivisor->setStretchFactor(FDivisor->indexOf(painel), 0);
}

// ---- Closing

void TF_Principal::closeEvent(QCloseEvent *evento)
{
    bool encerrar =
        Dialogos().Pergunta(QStringLiteral("Confirmação"), QStringLiteral("Deseja encerrar o processamento?"));
    // Unsaved edits are asked about only after a yes, and one refusal calls the closing off before
    // any window is closed.
    if (encerrar && !ConfirmarAlteracoesPendentes())
        encerrar = false;
    if (encerrar) {
        for (QMdiSubWindow *sub : FArea->subWindowList())
            sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Runs before the decision is looked at, so the shortcuts are saved even when the clerk
    // chooses to stay.
    FAreaTrabalho->SalvarAtalhos();
    if (!encerrar) {
        evento->ignore();
        return;
    }
    // The exit is recorded only once the closing is certain. It has its own error boundary, so
    // that a failed audit entry does not keep the window from closing.
    if (DM_Geral && DM_Geral->Auditor())
        ExecutarAcao(this, [] { DM_Geral->Auditor()->Auditar(QStringLiteral("Saiu do Sistema")); });
    evento->accept();
}

#include "moc_F_Principal.cpp"
