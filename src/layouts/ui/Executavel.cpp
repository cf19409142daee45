/*
 * Starts an external program and shows its window inside a Qt widget. Abrir launches the process
 * and a timer; each tick, Buscar looks for a window with the expected caption, and Adotar wraps it
 * in a container under FParent and emits DepoisExecutar. A failed start, an early exit, a timeout
 * or a failed adoption goes through Desistir, which closes everything and emits ErroExecutar.
 * FShow marks the change from waiting to embedded, and decides whether the end of the process
 * counts as a failure.
 */
#include "Executavel.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#if defined(KOLT_COM_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace {

#if defined(KOLT_COM_XCB)

// Without a window manager (a bare X server) the programs' windows are
// children of the root; with one, each sits inside its manager's frame.
constexpr int exe_ProfundidadeBusca = 3;

// The 0 asks the server to create the atom if it does not exist, so XCB_ATOM_NONE comes back only
// when the request fails. The reply is allocated by xcb and must be freed here; free accepts null.
xcb_atom_t exe_Atomo(xcb_connection_t *conexao, const char *nome)
{
    const xcb_intern_atom_cookie_t pedido = xcb_intern_atom(conexao, 0, uint16_t(std::strlen(nome)), nome);
    xcb_intern_atom_reply_t *resposta = xcb_intern_atom_reply(conexao, pedido, nullptr);
    const xcb_atom_t atomo = resposta ? resposta->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(resposta);
    return atomo;
}

// A window's caption: _NET_WM_NAME (UTF-8) when it has one, else WM_NAME.
QString exe_TituloXcb(xcb_connection_t *conexao, xcb_window_t janela, xcb_atom_t netWmName, xcb_atom_t utf8)
{
    const auto ler = [&](xcb_atom_t propriedade, xcb_atom_t tipo, bool emUtf8) -> QString {
        // The length is counted in 32-bit units, so 256 reads up to 1024 bytes of caption.
        const xcb_get_property_cookie_t pedido = xcb_get_property(conexao, 0, janela, propriedade, tipo, 0, 256);
        xcb_get_property_reply_t *resposta = xcb_get_property_reply(conexao, pedido, nullptr);
        QString titulo;
        // A window without the property answers with format 0, which leaves the title empty and
        // lets the caller try WM_NAME.
        if (resposta && resposta->format == 8) {
            const char *dados = static_cast<const char *>(xcb_get_property_value(resposta));
            const int tamanho = xcb_get_property_value_length(resposta);
            titulo = emUtf8 ? QString::fromUtf8(dados, tamanho) : QString::fromLatin1(dados, tamanho);
        }
        std::free(resposta);
        return titulo;
    };
    if (netWmName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE) {
        const QString titulo = ler(netWmName, utf8, true);
        if (!titulo.isEmpty())
            return titulo;
    }
    return ler(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, false);
}

// Searches depth first for an exact caption, testing a window before its descendants. Starting
// with depth 3 at the root, it reaches children, grandchildren and great-grandchildren, where
// depth 1 stops the descent.
xcb_window_t exe_BuscarXcb(xcb_connection_t *conexao, xcb_window_t pai, const QString &caption,
                           xcb_atom_t netWmName, xcb_atom_t utf8, int profundidade)
{
    xcb_query_tree_reply_t *arvore = xcb_query_tree_reply(conexao, xcb_query_tree(conexao, pai), nullptr);
    // A window can vanish between being listed and being queried; the missing reply then counts as
    // no match.
    if (!arvore)
        return 0;
    const xcb_window_t *filhas = xcb_query_tree_children(arvore);
    const int quantas = xcb_query_tree_children_length(arvore);
    xcb_window_t achada = 0;
    for (int i = 0; i < quantas && achada == 0; ++i) {
        if (exe_TituloXcb(conexao, filhas[i], netWmName, utf8) == caption)
            achada = filhas[i];
        else if (profundidade > 1)
            achada = exe_BuscarXcb(conexao, filhas[i], caption, netWmName, utf8, profundidade - 1);
    }
    std::free(arvore);
    return achada;
}

// Borrows Qt's own X11 connection, so it must not be closed here. Answers 0 when Qt is not running
// on X11. Only the first screen's root is searched.
WId exe_LocalizarXcb(const QString &caption)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return 0;
    xcb_connection_t *conexao = x11->connection();
    const xcb_screen_t *tela = xcb_setup_roots_iterator(xcb_get_setup(conexao)).data;
    if (!tela)
        return 0;
    const xcb_atom_t netWmName = exe_Atomo(conexao, "_NET_WM_NAME");
    const xcb_atom_t utf8 = exe_Atomo(conexao, "UTF8_STRING");
    return WId(exe_BuscarXcb(conexao, tela->root, caption, netWmName, utf8, exe_ProfundidadeBusca));
}

#endif

} // namespace

WId TExecutavel::LocalizarJanelaDesktop(const QString &caption)
{
#if defined(KOLT_COM_XCB)
    // A build with xcb support can still run on another platform plugin, where there is no X11
    // connection to search.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return exe_LocalizarXcb(caption);
    return 0;
#elif defined(Q_OS_WIN)
    // The null class name makes Windows match top-level windows by title alone.
    return WId(FindWindowW(nullptr, reinterpret_cast<LPCWSTR>(caption.utf16())));
#else
    Q_UNUSED(caption);
    return 0;
#endif
}

// Asking for winId forces the parent to have a native window. The timer is only configured here;
// Abrir starts it.
TExecutavel::TExecutavel(QObject *AOwner, const QString &ANomeExe, const QString &ACaptionExe, QWidget *AParent)
    : QObject(AOwner)
    , FNomeExe(ANomeExe)
    , FCaptionExe(ACaptionExe)
    , FParent(AParent)
    , FHandleParent(AParent ? AParent->winId() : 0)
    , FTimer(new QTimer(this))
{
    FTimer->setInterval(IntervaloBusca);
    connect(FTimer, &QTimer::timeout, this, &TExecutavel::Buscar);
}

TExecutavel::~TExecutavel()
{
    Fechar();
}

void TExecutavel::Abrir(const QString &AAplicacao, const QStringList &AParametros, const QByteArray &AEntrada,
                        const QProcessEnvironment &AAmbiente)
{
    FTimer->stop();
    FShow = false;
    FMensagemErro.clear();
    // A previous run is ended before its object is deleted, which also removes its container from
    // the parent.
    if (FProcesso) {
        Fechar();
        delete FProcesso;
    }
    FProcesso = new QProcess(this);
    FProcesso->setProcessChannelMode(QProcess::ForwardedChannels);
    FProcesso->setProcessEnvironment(AAmbiente);
    // Connected before start so that a failure to launch cannot be missed.
    connect(FProcesso, &QProcess::errorOccurred, this, [this](QProcess::ProcessError erro) {
        if (erro == QProcess::FailedToStart)
            Desistir(QStringLiteral("Não foi possível iniciar o gerador de relatórios."));
    });
    connect(FProcesso, &QProcess::finished, this, [this] {
        if (!FShow)
            Desistir(QStringLiteral("O gerador de relatórios foi encerrado antes de abrir sua janela."));
    });
    FProcesso->start(AAplicacao, AParametros);
    // QProcess buffers this input until the program is running, and closes the channel after the
    // data is written, so the program sees the end of its input.
    FProcesso->write(AEntrada);
    FProcesso->closeWriteChannel();
    FEspera.start();
    FTimer->start();
}

// Does nothing once the window is embedded or the process has ended; the finished handler reports
// an early exit.
void TExecutavel::Buscar()
{
    if (FShow || !ExecutavelAberto())
        return;
    // A registered locator takes the place of the desktop search.
    const WId janela = TFabrica<ILocalizadorJanela>::Registrada()
                           ? TFabrica<ILocalizadorJanela>::Criar()->Executar(FCaptionExe)
                           : LocalizarJanelaDesktop(FCaptionExe);
    if (janela != 0) {
        Adotar(janela);
        return;
    }
    // Tested after the search, so a window that appears on the last tick is still adopted.
    if (FEspera.elapsed() >= FEsperaMaxima)
        Desistir(QStringLiteral("O gerador de relatórios não abriu sua janela no tempo esperado e foi encerrado."));
}

// Needs a parent widget: without FParent there is nowhere to embed the window, and the run is
// given up.
void TExecutavel::Adotar(WId janela)
{
    FTimer->stop();
    QWindow *externa = FParent ? QWindow::fromWinId(janela) : nullptr;
    if (!externa) {
        Desistir(QStringLiteral("Não foi possível exibir a janela do gerador de relatórios."));
        return;
    }
    FHandle = janela;
    FContainer = QWidget::createWindowContainer(externa, FParent);
    FContainer->show();
    // Set before the signal, so a later exit of the program is no longer taken for a failure to
    // open.
    FShow = true;
    Redimensionar(FParent->width(), FParent->height());
    emit DepoisExecutar(this);
}

// The reason is stored before closing, and Fechar leaves it alone, so receivers of the signal find
// the message set and the process already ended.
void TExecutavel::Desistir(const QString &motivo)
{
    FTimer->stop();
    FMensagemErro = motivo;
    Fechar();
    emit ErroExecutar(this);
}

// Has no effect until a window has been adopted; Adotar calls it with the parent's current size.
void TExecutavel::Redimensionar(int AWidth, int AHeight)
{
    if (FContainer)
        FContainer->setGeometry(0, 0, AWidth, AHeight);
}

void TExecutavel::Fechar()
{
    FTimer->stop();
    if (FProcesso) {
        // Ended on purpose: no failure to report.
        disconnect(FProcesso, nullptr, this, nullptr);
        // Asks the program to end and waits up to 3 seconds, then kills it and waits up to 3 more,
        // so this call can block for about 6 seconds.
        if (FProcesso->state() != QProcess::NotRunning) {
            FProcesso->terminate();
            if (!FProcesso->waitForFinished(3000)) {
                FProcesso->kill();
                FProcesso->waitForFinished(3000);
            }
        }
    }
    delete FContainer.data();
    FHandle = 0;
    FShow = false;
}

// A process still starting counts as open, since only NotRunning is excluded.
bool TExecutavel::ExecutavelAberto() const
{
    return FProcesso && FProcesso->state() != QProcess::NotRunning;
}

// Gives 0 both before the first Abrir and when the process is not running.
qint64 TExecutavel::IdProcesso() const
{
    return FProcesso ? FProcesso->processId() : 0;
}
