// The court portal windows and the connection check offscreen, over a
// scripted page in place of the browser engine and the São Paulo court's
// double on 127.0.0.1.

#include "AberturaArquivo.h"
#include "AmbienteTribunal.h"
#include "ArquivoIni.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConfiguracaoAjuizamento.h"
#include "DialogosTeste.h"
#include "Fabricas.h"
#include "JanelaModalTeste.h"
#include "JanelaTeste.h"
#include "PaginaRoteirizada.h"
#include "PaginaWeb.h"
#include "PortalTribunal.h"
#include "PosicaoJanela.h"
#include "ServicosPeticionamento.h"
#include "SituacaoTJSP.h"
#include "TribunalSPTeste.h"
#include "frmConsultaProcessoESAJ.h"
#include "frmConsultaProcessoTJRJ.h"
#include "frmSituacaoTJSP.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Five passes instead of one, because an event handled in one pass may post another that only a
// later pass delivers. processEvents returns once nothing is pending, so this does not wait for a
// timer that is not yet due.
void esperarEventos()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// ---- Portal windows

class PortaisTribunal : public TesteJanela<TesteBanco>
{
protected:
    // The base set-up comes first, since the inserts below already run on AliasPadrao. They leave
    // execution 901 with status 2 and no PROCESSO_CNJ, and its petition 1 with ST_ENVIO 3, so
    // Situacao() starts as "-|2|3" in these tests.
    void SetUp() override
    {
        TesteJanela<TesteBanco>::SetUp();
        // Info is global to the test program. The copy is taken before any field changes, so that
        // TearDown can put back the whole of it, including what a test alters later, such as
        // Estado or Usuario.
        FInfo = Info;
        Info.Cliente.Estado = QStringLiteral("SP");
        Info.Codigo_Usuario = 5;
        TPaginaRoteirizada::Registrar();
        // Addresses meant for the desktop are noted in FAbertos and reported as opened, so nothing
        // is launched. The lambda holds this fixture's pointer and must therefore be removed
        // before the fixture is gone, which TearDown does.
        TFabrica<IAberturaEndereco>::RegistrarChamada([this](const QUrl &endereco) {
            FAbertos << endereco;
            return true;
        });
        Executar(QStringLiteral("insert into ZEQ_LOTE (ID_LOTE, MODULO, TIPO_LOTE, STATUS, DESCRICAO, TIPO_EXECUCAO) "
                                "values (10, 'KOLT', 0, 1, 'Lote', '2')"));
        Executar(QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, ID_LOTE, ID_MESTRE) values (901, 2, 10, 901)"));
        Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D010, D016, D029, ID_EXECUCAO) "
                                "values (9010, 'IPTU', 10, 'P', 2, 901)"));
        // The two petitions differ only in ID_PETICIONAMENTO and ST_PETICIONAMENTO, 0 here and 1
        // in the next. Both start with ST_ENVIO 3, so a test can tell whether an update reached
        // one of them or both.
        Executar(QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, "
                                "ST_ENVIO) values (1, 901, 0, 3)"));
        Executar(QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, "
                                "ST_ENVIO) values (2, 901, 1, 3)"));
    }
    // Undoes SetUp with the base class last. The IConsultaProcessoOnline registration is made by a
    // single test, but it is removed here so that it goes even when that test stops early at a
    // failed ASSERT.
    void TearDown() override
    {
        TFabrica<IAberturaEndereco>::Remover();
        TFabrica<ICriadorPaginaWeb>::Remover();
        TFabrica<IConsultaProcessoOnline>::Remover();
        Info = FInfo;
        TesteJanela<TesteBanco>::TearDown();
    }
    static void Executar(const QString &sql) { ExecutarSQL(AliasPadrao, sql, {}); }
    // Joins three values into one string for comparison: the process number, or "-" when null, the
    // execution's STATUS and petition 1's ST_ENVIO. After a confirmed filing it reads
    // "15001234520248260100|5|1". Petition 2 is not part of it and has to be queried apart.
    static QString Situacao()
    {
        return ValorUnicoSQL(AliasPadrao,
                             QStringLiteral("select coalesce(PROCESSO_CNJ, '-') || '|' || STATUS from KOLT_EXECUCAO "
                                            "where ID_EXECUCAO = 901"),
                             {})
                   .toString()
               + QLatin1Char('|')
               + ValorUnicoSQL(AliasPadrao,
                               QStringLiteral("select ST_ENVIO from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = 1"), {})
                     .toString();
    }
    // Ticks the acknowledgement and picks the option, the state in which btnAplicar is expected to
    // be enabled. An empty number leaves edtProcesso untouched, which suits rbReabilitar, where
    // that field is disabled.
    static void Escolher(TfrmConsultaProcessoESAJ *janela, QRadioButton *opcao, const QString &numero = QString())
    {
        janela->chkCiente->setChecked(true);
        opcao->setChecked(true);
        if (!numero.isEmpty())
            janela->edtProcesso->setText(numero);
    }

    QList<QUrl> FAbertos;

private:
    TInfo FInfo;
};

// Option 1 through the window: a number one digit short is refused and the
// window stays; the whole number, confirmed, files the execution and closes
// the window with a confirmed result.
TEST_P(PortaisTribunal, CorrecaoPelaJanelaRecusaNumeroCurtoEAjuiza)
{
    TDialogosTeste dialogos;
    // A single answer is queued because only the second click should get as far as the question.
    // The short number has to be turned down by a message before that.
    dialogos.respostas.enqueue(true);
    bool recusouCurto = false;
    // The steps are handed over before AbrirConsulta is called, since that call gives back the
    // result only when the window is done. Whatever the lambda learns has to leave it through
    // captured variables.
    QuandoAbrir<TfrmConsultaProcessoESAJ>([&](TfrmConsultaProcessoESAJ *janela) {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Consulta de Processo e-SAJ"));
        EXPECT_EQ(janela->pcAbas->currentWidget(), janela->tabESAJ);
        EXPECT_FALSE(janela->btnAplicar->isEnabled());
        EXPECT_EQ(QUrl(janela->edtURL->text()).path(), QStringLiteral("/cpopg/open.do"));
        // This number has 19 digits where a CNJ number has 20. The button is enabled all the same,
        // so the length is checked on the click and not while typing.
        Escolher(janela, janela->rbAjuizar, QStringLiteral("1500123452024826010"));
        EXPECT_TRUE(janela->btnAplicar->isEnabled());
        janela->resize(760, 560);
        Capturar(*janela, QStringLiteral("consulta_processo_esaj"));
        janela->btnAplicar->click();
        // Taken down while the window is still open, because visibility can't be checked once it
        // has closed. The size test comes before mensagens[0], so the list is never indexed when
        // it is empty.
        recusouCurto = janela->isVisible() && dialogos.mensagens.size() == 1
                       && dialogos.mensagens[0].texto == QStringLiteral("Informe um número de processo da para continuar!");
        janela->edtProcesso->setText(QStringLiteral("15001234520248260100"));
        janela->btnAplicar->click();
    });
    EXPECT_TRUE(TfrmConsultaProcessoESAJ::AbrirConsulta(QString(), QString(), 901));
    EXPECT_TRUE(recusouCurto);
    EXPECT_EQ(dialogos.perguntas, QStringList{QStringLiteral("Deseja realmente ajuizar o processo com o CNJ "
                                                             "15001234520248260100?")});
    // Against the starting "-|2|3", all three parts have changed: the number is stored, the status
    // went from 2 to 5 and petition 1 from 3 to 1.
    EXPECT_EQ(Situacao(), QStringLiteral("15001234520248260100|5|1"));
    EXPECT_EQ(TfrmConsultaProcessoESAJ::Aberta(), nullptr);
}

// Declining the question changes nothing and gives no confirmed result;
// option 0 confirmed touches only the initial filing.
TEST_P(PortaisTribunal, ReabilitarPerguntaESoMudaComSim)
{
    TDialogosTeste dialogos;
    // The answers are used in the order queued: false goes to the first window below and true to
    // the second. Swapping these lines would swap the outcomes.
    dialogos.respostas.enqueue(false);
    dialogos.respostas.enqueue(true);
    QuandoAbrir<TfrmConsultaProcessoESAJ>([&](TfrmConsultaProcessoESAJ *janela) {
        Escolher(janela, janela->rbReabilitar);
        EXPECT_FALSE(janela->edtProcesso->isEnabled());
        janela->btnAplicar->click();
    });
    EXPECT_FALSE(TfrmConsultaProcessoESAJ::AbrirConsulta(QString(), QString(), 901));
    EXPECT_EQ(Situacao(), QStringLiteral("-|2|3"));

    QuandoAbrir<TfrmConsultaProcessoESAJ>([&](TfrmConsultaProcessoESAJ *janela) {
        Escolher(janela, janela->rbReabilitar);
        janela->btnAplicar->click();
    });
    EXPECT_TRUE(TfrmConsultaProcessoESAJ::AbrirConsulta(QString(), QString(), 901));
    // Only the last part moved, from 3 to 0. The process number and the status stay as they were,
    // unlike in a filing.
    EXPECT_EQ(Situacao(), QStringLiteral("-|2|0"));
    // Situacao() looks at petition 1 alone, so petition 2 is read here to show that it kept its 3.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select ST_ENVIO from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = 2"),
                            {})
                  .toInt(),
              3);
    EXPECT_EQ(dialogos.perguntas.size(), 2);
}

// The lookup of an original number presets the portal's search for it in
// the configured forum, hides the login and gives the number typed back
// without asking or changing anything.
TEST_P(PortaisTribunal, LocalizarCNJOriginalSoDevolveONumero)
{
    TDialogosTeste dialogos;
    // Written before the window opens, as the search address is already built when the lambda
    // first reads it. The stored "53" appears there padded to four digits, "0053".
    GravarConfiguracao(1, QStringLiteral("53"));
    QuandoAbrir<TfrmConsultaProcessoESAJ>([&](TfrmConsultaProcessoESAJ *janela) {
        const QUrlQuery consulta(QUrl(janela->edtURL->text()));
        EXPECT_EQ(consulta.queryItemValue(QStringLiteral("foroNumeroUnificado")), QStringLiteral("0053"));
        // The 20 plain digits passed to LocalizarCNJOriginal are cut as 7-2.4.1.2.4:
        // 15009994520248260053 becomes 1500999-45.2024.8.26.0053.
        EXPECT_EQ(consulta.queryItemValue(QStringLiteral("dadosConsulta.valorConsultaNuUnificado")),
                  QStringLiteral("1500999-45.2024.8.26.0053"));
        EXPECT_FALSE(janela->pcAbas->isTabVisible(janela->pcAbas->indexOf(janela->tabLogin)));
        // The number typed differs from the one being looked up, so the result checked below can
        // only have come from the field and not from the argument.
        Escolher(janela, janela->rbAjuizar, QStringLiteral("15001234520248260100"));
        janela->btnAplicar->click();
    });
    EXPECT_EQ(TfrmConsultaProcessoESAJ::LocalizarCNJOriginal(QStringLiteral("15009994520248260053")),
              QStringLiteral("15001234520248260100"));
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
    EXPECT_EQ(Situacao(), QStringLiteral("-|2|3"));
}

// The login tab follows the attorney's way in, the chrome style runs after
// each load, and digital-folder links open a tab each (once); others none.
TEST_P(PortaisTribunal, LoginEstiloELinksDaPastaDigital)
{
    // ID_USUARIO 5 ties this attorney to the Info.Codigo_Usuario set in SetUp. With ADM_LOGINCERT
    // 1 the login tab is titled "Login - Certificado" and its address ends in the fragment
    // aba-certificado.
    Executar(QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO, ID_USUARIO, ADM_LOGINCERT) "
                            "values (1, 'Ana', 'S', 5, 1)"));
    TDialogosTeste dialogos;
    QuandoAbrir<TfrmConsultaProcessoESAJ>([&](TfrmConsultaProcessoESAJ *janela) {
        janela->btnLogin->click();
        // The page's load and the style script that follows it get their turn in the event loop
        // here, before the recorded addresses and scripts are counted.
        esperarEventos();
        const int login = janela->pcAbas->indexOf(janela->tabLogin);
        EXPECT_EQ(janela->pcAbas->currentIndex(), login);
        EXPECT_EQ(janela->pcAbas->tabText(login), QStringLiteral("Login - Certificado"));
        ASSERT_EQ(TPaginaRoteirizada::enderecos.size(), 1);
        EXPECT_EQ(TPaginaRoteirizada::enderecos[0].path(), QStringLiteral("/sajcas/login"));
        EXPECT_EQ(TPaginaRoteirizada::enderecos[0].fragment(), QStringLiteral("aba-certificado"));
        EXPECT_EQ(janela->edtEndereco->text(), TPaginaRoteirizada::enderecos[0].toString());
        ASSERT_EQ(TPaginaRoteirizada::scripts.size(), 1);
        EXPECT_TRUE(TPaginaRoteirizada::scripts[0].contains(QStringLiteral(".esajTabelaRodape {display: none !important}")));

        // The downcast holds because SetUp registered the scripted page as the one the factory
        // creates. With another page registered it would be undefined behaviour.
        auto *pagina = static_cast<TPaginaRoteirizada *>(janela->PaginaLogin());
        const int abas = janela->pcAbas->count();
        pagina->Clicar(QStringLiteral("linkPasta-2-123"), QStringLiteral("https://esaj.tjsp.jus.br/pastadigital/abrir.do"),
                       QStringLiteral("Visualizar autos"));
        ASSERT_EQ(janela->pcAbas->count(), abas + 1);
        // The new tab's name joins the name of the tab clicked in, "linkpasta_" and the last
        // number of the anchor's id: linkPasta-2-123 in tabLogin gives tabLoginlinkpasta_123. The
        // name is what lets a later click find the same tab.
        QWidget *pasta = janela->AbaDoNome(QStringLiteral("tabLoginlinkpasta_123"));
        ASSERT_NE(pasta, nullptr);
        EXPECT_EQ(janela->pcAbas->currentWidget(), pasta);
        EXPECT_EQ(janela->pcAbas->tabText(janela->pcAbas->indexOf(pasta)), QStringLiteral("Pasta Digital - Login - Certificado"));
        EXPECT_EQ(TPaginaRoteirizada::enderecos.last().path(), QStringLiteral("/pastadigital/abrir.do"));
        janela->btnRecarregar->click();
        // Three addresses by now: the login, the folder and the folder again. Reloading therefore
        // acted on the current tab and left the login page alone.
        EXPECT_EQ(TPaginaRoteirizada::enderecos.size(), 3);
        EXPECT_EQ(TPaginaRoteirizada::enderecos.last().path(), QStringLiteral("/pastadigital/abrir.do"));

        // Going back to the login tab first gives the currentWidget check below its meaning, as
        // the folder tab would otherwise still be in front from before.
        janela->pcAbas->setCurrentWidget(janela->tabLogin);
        pagina->Clicar(QStringLiteral("linkPasta-2-123"), QStringLiteral("https://esaj.tjsp.jus.br/pastadigital/abrir.do"),
                       QString());
        EXPECT_EQ(janela->pcAbas->count(), abas + 1);
        EXPECT_EQ(janela->pcAbas->currentWidget(), pasta);

        janela->pcAbas->setCurrentWidget(janela->tabLogin);
        pagina->Clicar(QStringLiteral("linkOutro-9"), QStringLiteral("https://esaj.tjsp.jus.br/outro"), QString());
        // The id has the right prefix but the address is not a web one, so the prefix alone does
        // not open a tab. The click before it is the reverse case, a web address under another
        // prefix.
        pagina->Clicar(QStringLiteral("linkPasta-7"), QStringLiteral("file:///etc/passwd"), QString());
        EXPECT_EQ(janela->pcAbas->count(), abas + 1);
        janela->reject();
    });
    TfrmConsultaProcessoESAJ::AbrirConsulta(QString(), QString(), 901);
}

// The address goes to the desktop only over the web; the preset address
// follows the client's state.
TEST_P(PortaisTribunal, AbrirSiteSoHttpEEnderecoPorEstado)
{
    TDialogosTeste dialogos;
    QuandoAbrir<TfrmConsultaProcessoESAJ>([&](TfrmConsultaProcessoESAJ *janela) {
        janela->btnAbrirSite->click();
        // The field can be edited, so the scheme has to be checked on the click. This second
        // address must add a message and nothing to FAbertos, hence one of each after the window
        // closes.
        janela->edtURL->setText(QStringLiteral("file:///etc/passwd"));
        janela->btnAbrirSite->click();
        janela->reject();
    });
    TfrmConsultaProcessoESAJ::AbrirConsulta(QString(), QString(), 901);
    ASSERT_EQ(FAbertos.size(), 1);
    EXPECT_EQ(FAbertos[0].path(), QStringLiteral("/cpopg/open.do"));
    EXPECT_EQ(dialogos.mensagens.size(), 1);

    for (const auto &[estado, caminho] : {std::pair{QStringLiteral("RJ"), QStringLiteral("/consultas")},
                                          std::pair{QStringLiteral("MG"), QString()}}) {
        // Set before the window opens, because the address is preset from the state at that time.
        // TearDown restores the São Paulo value's predecessor along with the rest of Info.
        Info.Cliente.Estado = estado;
        QuandoAbrir<TfrmConsultaProcessoESAJ>([&](TfrmConsultaProcessoESAJ *janela) {
            EXPECT_EQ(QUrl(janela->edtURL->text()).path(), caminho) << estado.toStdString();
            // An address with only a host also has an empty path, so the path check would let one
            // through for MG. This line demands that the field itself be empty.
            EXPECT_EQ(janela->edtURL->text().isEmpty(), caminho.isEmpty());
            janela->reject();
        });
        TfrmConsultaProcessoESAJ::AbrirConsulta(QString(), QString(), 901);
    }
}

// The window opens where the clerk left it, each clerk his own; a place on
// no screen of this workstation is passed over.
TEST_P(PortaisTribunal, JanelaVoltaOndeOUsuarioDeixou)
{
    TDialogosTeste dialogos;
    const QRect deixada(30, 40, 640, 520);
    Info.Usuario = QStringLiteral("ana");
    QuandoAbrir<TfrmConsultaProcessoESAJ>([&](TfrmConsultaProcessoESAJ *janela) {
        janela->setGeometry(deixada);
        janela->reject();
    });
    TfrmConsultaProcessoESAJ::AbrirConsulta(QString(), QString(), 901);
    // Asked for while Info.Usuario is "ana", since the user's name is a folder in the path. The
    // same path is used further down to alter her saved place.
    const QString arquivo = ArquivoPosicaoJanela(TfrmConsultaProcessoESAJ::NomePosicao);
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("/ana/frmConsultarProcessoESAJ.ini"))) << arquivo.toStdString();

    QRect reaberta;
    // Opens the window for whoever Info.Usuario names at that moment and notes its geometry before
    // closing it. Reading it after AbrirConsulta would be too late, as the pointer belongs to the
    // lambda.
    const auto abrir = [&] {
        QuandoAbrir<TfrmConsultaProcessoESAJ>([&](TfrmConsultaProcessoESAJ *janela) {
            reaberta = janela->geometry();
            janela->reject();
        });
        TfrmConsultaProcessoESAJ::AbrirConsulta(QString(), QString(), 901);
    };
    abrir();
    EXPECT_EQ(reaberta, deixada);

    Info.Usuario = QStringLiteral("bia");
    abrir();
    // Nothing was saved for "bia", so her window must not come up with the 640 by 520 left by
    // "ana".
    EXPECT_NE(reaberta.size(), deixada.size());

    Info.Usuario = QStringLiteral("ana");
    // Only Left is overwritten, so the saved place becomes (90000, 40), far outside the screen.
    // The window may open elsewhere but not at that point.
    GravarIni(arquivo, QStringLiteral("FORM"), QStringLiteral("Left"), QStringLiteral("90000"));
    abrir();
    EXPECT_NE(reaberta.topLeft(), QPoint(90000, 40));
}

// The registered consultation: "SP" opens the São Paulo window without an
// execution (a correction there changes nothing), "RJ" the Rio de Janeiro
// page with its chrome hidden, other states nothing.
TEST_P(PortaisTribunal, ConsultaRegistradaAbreAJanelaDoEstado)
{
    RegistrarConsultaProcessoOnline();
    TDialogosTeste dialogos;
    const auto consultar = [](const QString &uf) {
        TFabrica<IConsultaProcessoOnline>::Criar()->Executar(nullptr, uf, QStringLiteral("15001234520248260100"));
    };
    QuandoAbrir<TfrmConsultaProcessoESAJ>([&](TfrmConsultaProcessoESAJ *janela) {
        // Zero stands for no execution. That is why the same number that files execution 901 in
        // the first test neither asks a question nor changes a row here.
        EXPECT_EQ(janela->IdExecucao(), 0);
        Escolher(janela, janela->rbAjuizar, QStringLiteral("15001234520248260100"));
        janela->btnAplicar->click();
    });
    consultar(QStringLiteral("SP"));
    EXPECT_EQ(Situacao(), QStringLiteral("-|2|3"));
    EXPECT_TRUE(dialogos.perguntas.isEmpty());

    // Drops what the scripted page recorded so far, so that the empty list for "MG" and the single
    // address for "RJ" are counted from zero.
    TPaginaRoteirizada::Limpar();
    consultar(QStringLiteral("MG"));
    EXPECT_TRUE(TPaginaRoteirizada::enderecos.isEmpty());

    consultar(QStringLiteral("RJ"));
    esperarEventos();
    auto *rj = qobject_cast<TfrmConsultaProcessoTJRJ *>(
        [] {
            // The consultation hands back no window, so it is searched for among the top-level
            // widgets. Asking for visibility passes over one that was closed but not yet deleted.
            for (QWidget *janela : QApplication::topLevelWidgets())
                if (qobject_cast<TfrmConsultaProcessoTJRJ *>(janela) && janela->isVisible())
                    return janela;
            // The cast gives both return statements the type QWidget *. A bare nullptr would have
            // another type and the lambda's return type could not be deduced.
            return static_cast<QWidget *>(nullptr);
        }());
    ASSERT_NE(rj, nullptr);
    EXPECT_EQ(rj->windowTitle(), QStringLiteral("Consulta de Processos TJ RJ"));
    EXPECT_EQ(rj->pcAbas->tabText(0), QStringLiteral("Processo - 1500123-45.2024.8.26.0100"));
    ASSERT_EQ(TPaginaRoteirizada::enderecos.size(), 1);
    EXPECT_EQ(QUrlQuery(TPaginaRoteirizada::enderecos[0]).queryItemValue(QStringLiteral("numProcesso")),
              QStringLiteral("1500123-45.2024.8.26.0100"));
    ASSERT_EQ(TPaginaRoteirizada::scripts.size(), 1);
    EXPECT_TRUE(TPaginaRoteirizada::scripts[0].contains(QStringLiteral("#footer {display: none}")));
    EXPECT_EQ(rj->edtEndereco->text(), TPaginaRoteirizada::enderecos[0].toString());
    rj->resize(760, 520);
    Capturar(*rj, QStringLiteral("consulta_processo_tjrj"));
    rj->close();
}

// Runs each TEST_P of the fixture once for every server that ServidoresDeTeste() lists, with
// NomeServidorTeste supplying the name suffix.
INSTANTIATE_TEST_SUITE_P(Servidores, PortaisTribunal, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// ---- Connection check

// The portal probe: a page that answers with more than 500 characters is
// enough for both lines; exactly 500 is no answer, and the public page is
// probed next; a page that never finishes gives up on the clock.
TEST(SondaPortal, RespondeQuandoOTextoPassaDe500)
{
    // This is a plain TEST with no window fixture behind it, so the application object the window
    // code needs is checked for here.
    ASSERT_TRUE(TemQApplication());
    TPaginaRoteirizada::Registrar();
    // The clock and the page factory are static and outlast this test. A destructor puts them back
    // even when an ASSERT returns early, which lines at the end of the body would not.
    struct TRestaurar
    {
        ~TRestaurar()
        {
            TfrmConsultaProcessoESAJ::Relogio = [] { return QDateTime::currentDateTimeUtc(); };
            TFabrica<ICriadorPaginaWeb>::Remover();
        }
    } restaurar;
    bool portal = false;
    bool geral = false;

    TPaginaRoteirizada::textos = {QString(501, QLatin1Char('x'))};
    TfrmConsultaProcessoESAJ::TestarURLTJSP(portal, geral);
    EXPECT_TRUE(portal);
    EXPECT_TRUE(geral);
    // One address only: 501 characters from the login page settle both answers, and the public
    // page is not visited.
    ASSERT_EQ(TPaginaRoteirizada::enderecos.size(), 1);
    EXPECT_EQ(TPaginaRoteirizada::enderecos[0].path(), QStringLiteral("/sajcas/login"));

    TPaginaRoteirizada::Limpar();
    // The texts go to the pages in the order visited, 500 characters for the login page and 800
    // for the public one. The first falls on the limit and fails, the second passes it, so portal
    // is false and geral is true.
    TPaginaRoteirizada::textos = {QString(500, QLatin1Char('x')), QString(800, QLatin1Char('y'))};
    TfrmConsultaProcessoESAJ::TestarURLTJSP(portal, geral);
    EXPECT_FALSE(portal);
    EXPECT_TRUE(geral);
    ASSERT_EQ(TPaginaRoteirizada::enderecos.size(), 2);
    EXPECT_EQ(TPaginaRoteirizada::enderecos[1], PortalTribunal::EnderecoSonda());

    // A clock that runs ten seconds a look: the limit passes at once.
    TPaginaRoteirizada::Limpar();
    TPaginaRoteirizada::terminaCarga = false;
    auto agora = std::make_shared<QDateTime>(QDateTime::currentDateTimeUtc());
    // Every reading moves the time on: the first gives the start plus 10 seconds, the second plus
    // 20. The shared pointer keeps that time alive between calls, and the probe runs out of time
    // without a real wait.
    TfrmConsultaProcessoESAJ::Relogio = [agora] { return *agora = agora->addSecs(10); };
    TfrmConsultaProcessoESAJ::TestarURLTJSP(portal, geral);
    EXPECT_FALSE(portal);
    EXPECT_FALSE(geral);
    // Running out of time on the login page did not end the probe; the public page was tried as
    // well before both answers came out false.
    EXPECT_EQ(TPaginaRoteirizada::enderecos.size(), 2);
}

class SituacaoConexaoTJSP : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        TesteJanela<TesteBanco>::SetUp();
        FInfo = Info;
        // Held by pointer so that TearDown can end it at a chosen moment, before Info is restored
        // and the base class cleans up.
        FAmbiente = std::make_unique<TAmbienteTribunal>();
        FAmbiente->Gravar(QStringLiteral("PrazoResposta"), QStringLiteral("1"));
        TPaginaRoteirizada::Registrar();
        // 600 characters are above the 500 limit, so the portal answers unless a test replaces
        // this text.
        TPaginaRoteirizada::textos = {QString(600, QLatin1Char('x'))};
        Info.Codigo_Usuario = 5;
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into ROJ_URL_SISTEMA (ID_SISTEMA, URL) values (6, :U)"),
                    {{QStringLiteral("U"), FTribunal.Url()}});
        // Only the attorney's certificate is stored here. The institution's is left to the test
        // that needs it, and the test of the missing certificate depends on its absence.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO, ID_USUARIO, CERTIFICADO) "
                                   "values (1, 'Ana', 'S', 5, :C)"),
                    {{QStringLiteral("C"), TAutoridadeTeste::Procurador()}});
    }
    void TearDown() override
    {
        TFabrica<ICriadorPaginaWeb>::Remover();
        FAmbiente.reset();
        Info = FInfo;
        TesteJanela<TesteBanco>::TearDown();
    }

    // The texts of the eight lines after a check, in order.
    static QStringList Verificar(TfrmSituacaoTJSP &janela)
    {
        // Iniciar must succeed before Testar is called. These are EXPECTs because the ASSERT
        // macros return without a value and can't be used in a function that returns a list.
        EXPECT_TRUE(janela.Iniciar());
        janela.Testar();
        QStringList textos;
        // Goes from 0 up to Logon, the last line, so a text's position in the list equals its enum
        // value. The tests rely on this when they index with int(TLinha::Portal) or take last() as
        // the logon.
        for (int linha = 0; linha <= int(SituacaoTJSP::TLinha::Logon); ++linha) {
            const auto l = SituacaoTJSP::TLinha(linha);
            EXPECT_TRUE(janela.Testado(l));
            textos << janela.Rotulo(l)->text();
        }
        return textos;
    }

    TTribunalSPTeste FTribunal;
    std::unique_ptr<TAmbienteTribunal> FAmbiente;

private:
    TInfo FInfo;
};

// Against the court's double: the libraries work, both certificates are
// usable, the portal answers and the logon goes through; then the court
// refuses it with a code, then it does not answer at all.
TEST_P(SituacaoConexaoTJSP, LogonAceitoRecusadoESemResposta)
{
    TDialogosTeste dialogos;
    GravarConfiguracao(ConfigAjuizamento::CertificadoInstituicao.Id, TAutoridadeTeste::Instituicao());
    {
        // Each outcome gets a window of its own in its own block, because a window that has tested
        // its lines does not test them again.
        TfrmSituacaoTJSP janela;
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Situação Conexão - TJSP"));
        EXPECT_EQ(janela.Rotulo(SituacaoTJSP::TLinha::Logon)->text(), QStringLiteral("Aguarde"));
        EXPECT_EQ(Verificar(janela),
                  (QStringList{QStringLiteral("OpenSSL registrada."), QStringLiteral("XMLSec registrada."),
                               QStringLiteral("Assinatura PDF encontrada."), QStringLiteral("Certificado OK."),
                               QStringLiteral("Certificado OK."), QStringLiteral("Conectado."),
                               QStringLiteral("e-SAJ disponível."), QStringLiteral("Login OK.")}));
        for (int linha = 0; linha <= int(SituacaoTJSP::TLinha::Logon); ++linha)
            EXPECT_TRUE(janela.Sucesso(SituacaoTJSP::TLinha(linha))) << linha;
        // The portal answered: no second probe.
        EXPECT_EQ(TPaginaRoteirizada::enderecos.size(), 1);
        janela.show();
        Capturar(janela, QStringLiteral("situacao_tjsp"));
        // Each line is tested once.
        janela.Testar();
        // Counted after the second Testar, so a repeated logon would show as further calls to the
        // court.
        EXPECT_EQ(FTribunal.Chamadas.size(), 2);
    }

    // The double keeps failing this way until told otherwise. The certificates and the portal text
    // are unchanged, so the logon line is the one expected to differ.
    FTribunal.Falhar(TTribunalSPTeste::TFalha::Recusa);
    {
        TfrmSituacaoTJSP janela;
        EXPECT_EQ(Verificar(janela).last(), QStringLiteral("Login não realizado."));
        EXPECT_FALSE(janela.Sucesso(SituacaoTJSP::TLinha::Logon));
    }

    FTribunal.Falhar(TTribunalSPTeste::TFalha::Silencio);
    {
        TfrmSituacaoTJSP janela;
        // Silence has a text of its own, apart from the "Login não realizado." of a refusal, so
        // the user can tell a court that said no from one that can't be reached.
        EXPECT_EQ(Verificar(janela).last(), QStringLiteral("Webservice indisponível para login."));
    }
    // The failures above appear only in the window's lines; none of them raised a message box.
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// Without an institution certificate the logon is not even tried; a portal
// page of exactly 500 characters is no answer.
TEST_P(SituacaoConexaoTJSP, SemCertificadoNaoTentaLogon)
{
    TDialogosTeste dialogos;
    // Replaces the 600 characters from SetUp before the check runs. With no page above the limit,
    // both the portal line and the Internet line come out negative.
    TPaginaRoteirizada::textos = {QString(500, QLatin1Char('x'))};
    TfrmSituacaoTJSP janela;
    const QStringList textos = Verificar(janela);
    EXPECT_EQ(textos.at(int(SituacaoTJSP::TLinha::CertInstituicao)), QStringLiteral("Certificado não encontrado."));
    EXPECT_EQ(textos.at(int(SituacaoTJSP::TLinha::Portal)), QStringLiteral("e-SAJ indisponível."));
    EXPECT_EQ(textos.at(int(SituacaoTJSP::TLinha::Internet)), QStringLiteral("Não conectado."));
    EXPECT_EQ(textos.last(), QStringLiteral("Certificado indisponível para login."));
    EXPECT_FALSE(janela.Sucesso(SituacaoTJSP::TLinha::Logon));
    // The logon line already reads as failed, but that alone would also fit a refused attempt. The
    // empty list shows that the court was not called at all.
    EXPECT_TRUE(FTribunal.Chamadas.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, SituacaoConexaoTJSP, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
