#include "PaginaWebEngine.h"

#include "PaginaWeb.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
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
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(FVisao);
    }

    void Navegar(const QUrl &endereco) override
    {
        FEndereco = endereco;
        FVisao->load(endereco);
    }

    void ExecutarScript(const QString &script) override { FVisao->page()->runJavaScript(script); }

    void TextoVisivel(std::function<void(const QString &texto)> receber) override
    {
        FVisao->page()->toPlainText([receber](const QString &texto) { receber(texto); });
    }

private:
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
    return new TPaginaWebEngine(pai);
}
