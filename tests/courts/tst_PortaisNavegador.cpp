// The court portal windows on the program's own browser engine, against
// doubles of the portals on 127.0.0.1: the chrome the style hides, the
// digital-folder links the page's script reports, and the connection
// probe on a hidden page.

#include "AmbienteTeste.h"
#include "ArquivoIni.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Configuracao.h"
#include "DialogosTeste.h"
#include "Fabricas.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelaTeste.h"
#include "PaginaWeb.h"
#include "PaginaWebEngine.h"
#include "ServidorHttpTeste.h"
#include "frmConsultaProcessoESAJ.h"
#include "frmConsultaProcessoTJRJ.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The engine is set up as the program sets it up, before the application
// object of the test program exists.
const bool EnginePreparado = (PrepararPaginaWebEngine(), true);

bool Esperar(const std::function<bool()> &condicao, int ms = 30000)
{
    const QDeadlineTimer prazo(ms);
    while (!condicao()) {
        if (prazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The page's visible text as the engine lays it out (hidden elements have
// none); empty when the engine gave none in time.
QString TextoDe(TPaginaWeb *pagina)
{
    auto texto = std::make_shared<QString>();
    auto recebido = std::make_shared<bool>(false);
    pagina->TextoVisivel([texto, recebido](const QString &t) {
        *texto = t;
        *recebido = true;
    });
    Esperar([recebido] { return *recebido; }, 10000);
    return *texto;
}

// Waits until the page shows mostra and no longer shows esconde.
bool PaginaMostra(TPaginaWeb *pagina, const QString &mostra, const QString &esconde)
{
    return Esperar([&] {
        const QString texto = TextoDe(pagina);
        return texto.contains(mostra) && (esconde.isEmpty() || !texto.contains(esconde));
    });
}

TServidorHttpTeste::TResposta Html(const QByteArray &corpo)
{
    TServidorHttpTeste::TResposta resposta;
    resposta.Corpo = "<!DOCTYPE html><html><head><meta charset=\"utf-8\">" + corpo + "</body></html>";
    resposta.Cabecalhos = {{"Content-Type", "text/html; charset=utf-8"}};
    return resposta;
}

// The portal's login page: its chrome, a digital-folder anchor and another
// anchor, each a block in a place of its own.
QByteArray PaginaLoginPortal(bool folhaDeEstilo)
{
    return QByteArray(folhaDeEstilo ? "<style>body { font-family: sans-serif }</style>" : "")
        + "</head><body style=\"margin:0\">"
          "<table class=\"esajTabelaCabecalhoCliente\"><tr><td>CABECALHO DO PORTAL</td></tr></table>"
          "<p>Identifique-se no portal</p>"
          "<a id=\"linkPasta-2-123\" href=\"/pastadigital/abrir.do?processo=123\" "
          "style=\"position:absolute;left:0;top:150px;width:400px;height:60px;display:block\">Visualizar autos</a>"
          "<a id=\"linkOutro-9\" href=\"/outro\" "
          "style=\"position:absolute;left:0;top:250px;width:400px;height:60px;display:block\">Outra página</a>"
          "<div class=\"esajTabelaRodape\">RODAPE DO PORTAL</div>";
}

QWidget *VisaoDa(TPaginaWeb *pagina)
{
    for (QWidget *filho : pagina->findChildren<QWidget *>())
        if (filho->focusProxy())
            return filho->focusProxy();
    return nullptr;
}

// A person's click at a point of the page.
void Clicar(TPaginaWeb *pagina, const QPoint &ponto)
{
    QWidget *visao = VisaoDa(pagina);
    ASSERT_NE(visao, nullptr);
    QTest::mouseMove(visao, ponto);
    QTest::mousePress(visao, Qt::LeftButton, {}, ponto);
    QTest::mouseRelease(visao, Qt::LeftButton, {}, ponto, 30);
}

int PedidosDe(const TServidorHttpTeste &servidor, const QString &caminho)
{
    int n = 0;
    for (const QString &pedido : servidor.Pedidos)
        if (pedido.section(QLatin1Char(' '), 1, 1).section(QLatin1Char('?'), 0, 0) == caminho)
            ++n;
    return n;
}

} // namespace

class PortaisNavegador : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnginePreparado);
        TesteJanela<TesteBanco>::SetUp();
        FInfo = Info;
        FPasta = PastaTemporariaTeste(QStringLiteral("portais"));
        Info.Caminho = FPasta->path();
        Info.Cliente.Estado = QStringLiteral("SP");
        Info.Codigo_Usuario = 5;
        const QString arquivo = QDir(FPasta->path()).filePath(QLatin1String(NomeArquivoConfiguracao));
        const QString local = QStringLiteral("http://127.0.0.1:%1").arg(FPortal.Porta());
        for (const char *chave : {"PortalTJSP", "PortalTJRJ", "ProcessosTJRJ", "SondaInternet"})
            GravarIni(arquivo, QStringLiteral("Servicos"), QString::fromLatin1(chave), local);
        TFabrica<ICriadorPaginaWeb>::RegistrarChamada(&CriarPaginaWebEngine);
    }
    void TearDown() override
    {
        TFabrica<ICriadorPaginaWeb>::Remover();
        Info = FInfo;
        TesteJanela<TesteBanco>::TearDown();
    }

    TServidorHttpTeste FPortal{404, QByteArrayLiteral("")};

private:
    TInfo FInfo;
    std::unique_ptr<QTemporaryDir> FPasta;
};

// The login page with its chrome hidden once loaded; a person's click on a
// digital-folder anchor opens its tab and the page stays where it was, a
// second click only brings the tab back, and any other anchor is followed
// by the page as in any browser.
TEST_P(PortaisNavegador, LoginSemCromoEPastaDigitalEmAba)
{
    FPortal.ResponderEm(QStringLiteral("/sajcas/login"), Html(PaginaLoginPortal(true)));
    FPortal.ResponderEm(QStringLiteral("/pastadigital/abrir.do"),
                        Html("</head><body><p>Autos do processo 123</p>"));
    FPortal.ResponderEm(QStringLiteral("/outro"), Html("</head><body><p>Página seguida</p>"));
    TDialogosTeste dialogos;
    QuandoAbrir<TfrmConsultaProcessoESAJ>([&](TfrmConsultaProcessoESAJ *janela) {
        janela->resize(800, 600);
        janela->btnLogin->click();
        TPaginaWeb *login = janela->PaginaLogin();
        ASSERT_TRUE(PaginaMostra(login, QStringLiteral("Identifique-se no portal"), QStringLiteral("CABECALHO")))
            << TextoDe(login).toStdString();
        EXPECT_FALSE(TextoDe(login).contains(QStringLiteral("RODAPE")));
        EXPECT_TRUE(TextoDe(login).contains(QStringLiteral("Visualizar autos")));
        EXPECT_EQ(QUrl(janela->edtEndereco->text()).path(), QStringLiteral("/sajcas/login"));
        // The picture once the engine has drawn the page anew.
        Esperar([] { return false; }, 1500);
        Capturar(*janela, QStringLiteral("portal_esaj_motor_login"));

        const int abas = janela->pcAbas->count();
        Clicar(login, QPoint(100, 180));
        ASSERT_TRUE(Esperar([&] { return janela->pcAbas->count() == abas + 1; }));
        QWidget *pasta = janela->AbaDoNome(QStringLiteral("tabLoginlinkpasta_123"));
        ASSERT_NE(pasta, nullptr);
        EXPECT_EQ(janela->pcAbas->currentWidget(), pasta);
        EXPECT_EQ(janela->pcAbas->tabText(janela->pcAbas->indexOf(pasta)), QStringLiteral("Pasta Digital - Login"));
        TPaginaWeb *paginaPasta = pasta->findChild<TPaginaWeb *>();
        ASSERT_NE(paginaPasta, nullptr);
        EXPECT_TRUE(PaginaMostra(paginaPasta, QStringLiteral("Autos do processo 123"), QString()));
        Esperar([] { return false; }, 1000);
        Capturar(*janela, QStringLiteral("portal_esaj_motor_pasta"));
        EXPECT_EQ(paginaPasta->EnderecoAtual().query(), QStringLiteral("processo=123"));
        EXPECT_EQ(login->EnderecoAtual().path(), QStringLiteral("/sajcas/login"));
        EXPECT_EQ(PedidosDe(FPortal, QStringLiteral("/pastadigital/abrir.do")), 1);

        janela->pcAbas->setCurrentWidget(janela->tabLogin);
        Clicar(login, QPoint(100, 180));
        ASSERT_TRUE(Esperar([&] { return janela->pcAbas->currentWidget() == pasta; }, 10000));
        EXPECT_EQ(janela->pcAbas->count(), abas + 1);

        janela->pcAbas->setCurrentWidget(janela->tabLogin);
        Clicar(login, QPoint(100, 280));
        EXPECT_TRUE(PaginaMostra(login, QStringLiteral("Página seguida"), QString()));
        EXPECT_EQ(login->EnderecoAtual().path(), QStringLiteral("/outro"));
        EXPECT_EQ(janela->pcAbas->count(), abas + 1);
        janela->reject();
    });
    TfrmConsultaProcessoESAJ::AbrirConsulta(QString(), QString(), 0);
}

// The Rio de Janeiro process page without its chrome; a page that has no
// style sheet of its own is left as it came.
TEST_P(PortaisNavegador, ProcessoRJSemCromo)
{
    const QByteArray corpo = "</head><body><div id=\"heading\">CABECALHO TJRJ</div><p>Processo em andamento</p>"
                             "<div id=\"footer\">RODAPE TJRJ</div>";
    for (const bool folhaDeEstilo : {true, false}) {
        SCOPED_TRACE(folhaDeEstilo ? "com folha de estilo" : "sem folha de estilo");
        FPortal.ResponderEm(QStringLiteral("/consultaProcessoWebV2/consultaProc.do"),
                            Html((folhaDeEstilo ? QByteArray("<link rel=\"stylesheet\" href=\"/estilo.css\">") : "")
                                 + corpo));
        FPortal.ResponderEm(QStringLiteral("/estilo.css"), {200, "p { color: #333 }", {{"Content-Type", "text/css"}}});
        TfrmConsultaProcessoTJRJ *janela = TfrmConsultaProcessoTJRJ::AbrirConsulta(QStringLiteral("15001234520248190001"));
        ASSERT_NE(janela, nullptr);
        TPaginaWeb *pagina = janela->Pagina();
        ASSERT_TRUE(PaginaMostra(pagina, QStringLiteral("Processo em andamento"), QString()));
        if (folhaDeEstilo) {
            EXPECT_TRUE(PaginaMostra(pagina, QStringLiteral("Processo em andamento"), QStringLiteral("CABECALHO TJRJ")));
            EXPECT_FALSE(TextoDe(pagina).contains(QStringLiteral("RODAPE TJRJ")));
            EXPECT_EQ(QUrl(janela->edtEndereco->text()).path(), QStringLiteral("/consultaProcessoWebV2/consultaProc.do"));
        } else {
            // The style would have run right after the load: give it time.
            Esperar([] { return false; }, 500);
            EXPECT_TRUE(TextoDe(pagina).contains(QStringLiteral("CABECALHO TJRJ")));
        }
        janela->close();
    }
}

// The probe on a hidden page counts the text the engine lays out: more
// than 500 characters answer, exactly 500 do not (and the public page is
// probed next), markup and hidden text do not count.
TEST_P(PortaisNavegador, SondaContaOTextoDaPagina)
{
    const auto pagina = [](int caracteres) {
        return Html("</head><body><p>" + QByteArray(caracteres, 'x') + "</p><p style=\"display:none\">"
                    + QByteArray(900, 'y') + "</p>");
    };
    bool portal = false;
    bool geral = false;
    FPortal.ResponderEm(QStringLiteral("/sajcas/login"), pagina(501));
    TfrmConsultaProcessoESAJ::TestarURLTJSP(portal, geral);
    EXPECT_TRUE(portal);
    EXPECT_TRUE(geral);
    EXPECT_EQ(PedidosDe(FPortal, QStringLiteral("/")), 0);

    FPortal.ResponderEm(QStringLiteral("/sajcas/login"), pagina(500));
    FPortal.ResponderEm(QStringLiteral("/"), pagina(800));
    TfrmConsultaProcessoESAJ::TestarURLTJSP(portal, geral);
    EXPECT_FALSE(portal);
    EXPECT_TRUE(geral);
    EXPECT_EQ(PedidosDe(FPortal, QStringLiteral("/")), 1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, PortaisNavegador, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
