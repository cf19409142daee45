#include "PaginaWebEngine.h"

#include "PaginaWeb.h"
#include "PonteLinks.h"

#include <QCoreApplication>
#include <QFile>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// A page that keeps script errors to itself (no dialogs, no console).
class TPaginaSilenciosa : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}
};

// Runs in a world of its own, apart from the page's scripts: a click on an
// anchor whose id opens a digital folder is kept from the page and
// reported; every other click goes on as in any browser. The rule is the
// window's (PortalTribunal::IdLinkPasta), which checks it again.
const char *ScriptLinks = R"(
new QWebChannel(qt.webChannelTransport, function (canal) {
  var ponte = canal.objects.ponteLinks;
  document.addEventListener('click', function (evento) {
    var alvo = evento.target;
    if (!alvo || !alvo.tagName || alvo.tagName.toLowerCase() !== 'a')
      return;
    var id = (alvo.getAttribute('id') || '').replace('-2-', '-').toLowerCase().split('-').join('_');
    if (id.indexOf('linkmovvincproc') !== 0 && id.indexOf('linkpasta') !== 0)
      return;
    evento.preventDefault();
    evento.stopPropagation();
    ponte.clicou(alvo.getAttribute('id') || '', alvo.href || '', alvo.textContent || '');
  }, true);
});
)";

QString FonteScriptLinks()
{
    QFile canal(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!canal.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(canal.readAll()) + QString::fromUtf8(ScriptLinks);
}

class TPaginaWebEngine : public TPaginaWeb
{
public:
    explicit TPaginaWebEngine(QWidget *pai)
        : TPaginaWeb(pai)
        , FVisao(new QWebEngineView(this))
    {
        auto *pagina = new TPaginaSilenciosa(FVisao);
        FVisao->setPage(pagina);
        // A certificate the engine cannot verify is refused, never
        // overridden: the load then finishes as failed.
        connect(pagina, &QWebEnginePage::certificateError, this,
                [](QWebEngineCertificateError erro) { erro.rejectCertificate(); });
        connect(pagina, &QWebEnginePage::loadFinished, this,
                [this](bool sucesso) { emit CarregamentoConcluido(sucesso); });
        InstalarLinks(pagina);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(FVisao);
    }

    void Navegar(const QUrl &endereco) override
    {
        FEndereco = endereco;
        FVisao->load(endereco);
    }

    QUrl EnderecoAtual() const override
    {
        const QUrl atual = FVisao->url();
        return atual.isEmpty() ? FEndereco : atual;
    }

    void ExecutarScript(const QString &script) override { FVisao->page()->runJavaScript(script); }

    void TextoVisivel(std::function<void(const QString &texto)> receber) override
    {
        FVisao->page()->toPlainText([receber](const QString &texto) { receber(texto); });
    }

private:
    void InstalarLinks(QWebEnginePage *pagina)
    {
        const QString fonte = FonteScriptLinks();
        if (fonte.isEmpty())
            return;
        auto *canal = new QWebChannel(pagina);
        canal->registerObject(QStringLiteral("ponteLinks"), new TPonteLinks(this));
        pagina->setWebChannel(canal, QWebEngineScript::ApplicationWorld);
        QWebEngineScript script;
        script.setName(QStringLiteral("kolt-links"));
        script.setSourceCode(fonte);
        script.setInjectionPoint(QWebEngineScript::DocumentReady);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setRunsOnSubFrames(false);
        pagina->scripts().insert(script);
    }

    QWebEngineView *FVisao;
};

} // namespace

void PrepararPaginaWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The browser engine's own debug lines mean nothing to a clerk and bury
    // the program's messages on the console: only its fatal errors are kept
    // (unless whoever starts the program chose flags of their own).
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--log-level=3");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.webenginecontext.debug=false;js.debug=false");
}

TPaginaWeb *CriarPaginaWebEngine(QWidget *pai)
{
    // The engine's view turns the window it sits in into a GL surface; on a
    // machine that cannot give a GL context that whole window (the main one)
    // is painted black. There the page is drawn in software, before the
    // first view starts the engine.
    static const bool comGL = [] {
        QOpenGLContext contexto;
        if (contexto.create())
            return true;
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        const QByteArray opcoes = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!opcoes.contains("--disable-gpu"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (opcoes + " --disable-gpu").trimmed());
        return false;
    }();
    Q_UNUSED(comGL);
    return new TPaginaWebEngine(pai);
}
