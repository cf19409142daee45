#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "ConfAcessos.h"
#include "Criptografia.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "Despachante.h"
#include "Executavel.h"
#include "Info.h"
#include "JanelasLayouts.h"
#include "LinhaComandoGerador.h"
#include "frmGeradorRelatorios.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QScreen>

#include <functional>

#include <signal.h>
#include <unistd.h>

namespace {

// The stand-in generator, built beside the program.
QString fgrt_PastaPrograma()
{
    // The path is relative to the test binary. It ends in a slash like the other value given to
    // Info.Caminho.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../../src/app")) + u'/';
}

// Runs the event loop until the condition holds or the time is up; a loaded
// machine gets a generous bound.
bool fgrt_Esperar(const std::function<bool()> &condicao, int ms = 15000)
{
    QElapsedTimer espera;
    espera.start();
    // The condition is tried before any event is processed, so one that already holds costs no
    // time. Evaluating it again on return counts a change made by the last round of events.
    while (!condicao() && espera.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condicao();
}

bool fgrt_ProcessoVivo(qint64 pid)
{
    // Signal 0 delivers nothing and merely checks that the process exists. The pid > 0 guard
    // matters because 0 and negative numbers address process groups. A child that has ended but
    // was not yet collected still counts as alive.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// Processes of the stand-in that are children of this test program.
int fgrt_GeradoresFilhos()
{
    int quantos = 0;
    const QStringList entradas = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entrada : entradas) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entrada));
        // A process may end between the listing and this open; it is then skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ..."
        const QByteArray linha = stat.readAll();
        // The name in parentheses may itself contain spaces or a parenthesis, so the split starts
        // after the last one. For "412 (vorovar) S 300 1" the rest is "S 300 1", and field 1 is
        // the parent, 300.
        const int fim = linha.lastIndexOf(')');
        const QList<QByteArray> campos = linha.mid(fim + 2).split(' ');
        if (linha.contains("(vorovar)") && campos.size() > 1 && campos.at(1).toLongLong() == ::getpid())
            ++quantos;
    }
    return quantos;
}

} // namespace

// The stand-in accepts the program's call and shows its window under the
// caption "vorovar" + the host handle; a call whose check fails is refused.
TEST(GeradorSubstituto, ConfereAChamada)
{
    const auto pasta = PastaTemporariaTeste(QStringLiteral("vorovar"));
    // Set before the first use of ChaveSegredos(); the child process inherits it with the rest of
    // the environment.
    TVariavelAmbiente chave("KOLT_CHAVE_SEGREDOS", QDir(pasta->path()).filePath(QStringLiteral("chave")));
    const QString executavel = ExecutavelGerador(fgrt_PastaPrograma());
    ASSERT_TRUE(QFileInfo::exists(executavel)) << executavel.toStdString();

    TChamadaGerador chamada;
    // An arbitrary handle that must come back in the caption, as "vorovar90210".
    chamada.HandleHost = 90210;
    chamada.Banco = QStringLiteral("/dados/KOLT.FDB");
    chamada.Modulo = QStringLiteral("KOLT");
    chamada.IdSessao = 17;
    chamada.AnoCompetencia = QStringLiteral("2024");

    QProcess aceito;
    aceito.start(executavel, ArgumentosProcessoGerador(chamada));
    aceito.write(EntradaPadraoGerador(chamada, ChaveSegredos()));
    // Closing the channel gives the child the end of its input, so it does not wait for more.
    aceito.closeWriteChannel();
    ASSERT_TRUE(aceito.waitForReadyRead(15000));
    EXPECT_EQ(aceito.readLine().trimmed(), QByteArrayLiteral("vorovar90210"));
    // Printing the caption must not be the end of it: the accepted generator stays running until
    // it is told to stop.
    EXPECT_EQ(aceito.state(), QProcess::Running);
    aceito.terminate();
    EXPECT_TRUE(aceito.waitForFinished(5000));

    QProcess recusado;
    recusado.start(executavel, ArgumentosProcessoGerador(chamada));
    // The arguments are the same and only the key differs, so the refusal comes from the check on
    // the standard input. It ends with code 2 and prints no caption.
    recusado.write(EntradaPadraoGerador(chamada, QByteArray(32, 'x')));
    recusado.closeWriteChannel();
    ASSERT_TRUE(recusado.waitForFinished(15000));
    EXPECT_EQ(recusado.exitCode(), 2);
    EXPECT_TRUE(recusado.readAllStandardOutput().isEmpty());
}

class JanelaGeradorRelatorios : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FPasta = PastaTemporariaTeste(QStringLiteral("gerador"));
        FChave = std::make_unique<TVariavelAmbiente>("KOLT_CHAVE_SEGREDOS",
                                                     QDir(FPasta->path()).filePath(QStringLiteral("chave")));
        Info.Modulo = QStringLiteral("KOLT");
        Info.VersaoExe = QStringLiteral("9.0.182");
        Info.Caminho = fgrt_PastaPrograma();
        Info.Codigo_Usuario = 80;
        CriarUsuarioTeste(80, QStringLiteral("MARIA"));
        // The administration module's version is the new database's own.
        TF_Padrao::AutoSaveGridError = true;   // no layout files here
        // Offscreen there is no window list: the search only records what
        // it was asked for and finds nothing.
        TFabrica<ILocalizadorJanela>::RegistrarChamada([this](const QString &caption) {
            FCaptions.append(caption);
            return WId(0);
        });
    }
    // Undoes the process-wide changes: the search factory, the access rights and the static flag
    // of TF_Padrao. The factory's lambda points to this fixture, so it cannot stay registered.
    void TearDown() override
    {
        TFabrica<ILocalizadorJanela>::Remover();
        ConfAcessos1().Limpar();
        TF_Padrao::AutoSaveGridError = false;
        TesteBanco::TearDown();
    }

    void GravarVersaoUVE(const QString &versao)
    {
        // Deletes first so that the module has a single version row, whatever the database came
        // with.
        Banco().Executar(QStringLiteral("delete from UVE_VERSOES where MODULO = 'UVEZ'"));
        Banco().Executar(QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('UVEZ', '%1')").arg(versao));
    }

    std::unique_ptr<QTemporaryDir> FPasta;
    // Its path lies inside FPasta; being declared later, it is destroyed before the folder.
    std::unique_ptr<TVariavelAmbiente> FChave;
    TDialogosTeste FDialogos;
    QStringList FCaptions;
};

// From its menu row: one generator however often the window paints, asked
// for by the window's handle; closing the window (before the generator's
// window appeared) ends the generator.
TEST_P(JanelaGeradorRelatorios, PeloMenuUmProcessoAteFechar)
{
    // The key must exist in the catalogue, or the grant on the next line would mean nothing.
    ASSERT_GT(PosicaoChaveTeste(QStringLiteral("UVEZ"), QStringLiteral("UVE_MONITOR_REL")), 0);
    ConcederChavesTeste(80, {QStringLiteral("UVE_MONITOR_REL")});
    QMainWindow principal;
    auto *area = new QMdiArea;
    principal.setCentralWidget(area);
    principal.resize(1000, 700);
    TDespachante despachante(&principal, area);
    // Empties the registry first, so that the module opened below comes from this registration.
    LimparRegistroJanelas();
    RegistrarJanelasLayouts();
    principal.show();

    despachante.AbreModulo(1017);
    ASSERT_EQ(area->subWindowList().size(), 1);
    // QPointer, because closing the subwindow may delete it.
    QPointer<QMdiSubWindow> sub = area->subWindowList().first();
    auto *janela = qobject_cast<TfrmGeradorRelatorios *>(sub->widget());
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Gerador de Relatórios"));
    EXPECT_GE(janela->width(), 825);
    EXPECT_GE(janela->height(), 400);

    // AbrirExe() is null until the launcher has been created, hence the test before its state is
    // asked.
    ASSERT_TRUE(fgrt_Esperar([&] { return janela->AbrirExe() && janela->AbrirExe()->ExecutavelAberto(); }));
    TExecutavel *lancador = janela->AbrirExe();
    const qint64 pid = lancador->IdProcesso();
    EXPECT_TRUE(fgrt_ProcessoVivo(pid));
    EXPECT_FALSE(janela->Gerencia);   // UVE_GERADOR_REL is in no catalogue

    // Further paints and a resize must not start a second generator: the launcher, its process
    // number and the count of children are compared afterwards.
    for (int vez = 0; vez < 2; ++vez) {
        janela->repaint();
        QApplication::processEvents();
    }
    sub->resize(sub->width() + 40, sub->height() + 20);
    // A recorded caption shows that the launcher has begun to look for the generator's window.
    ASSERT_TRUE(fgrt_Esperar([&] { return !FCaptions.isEmpty(); }));
    EXPECT_EQ(janela->AbrirExe(), lancador);
    EXPECT_EQ(lancador->IdProcesso(), pid);
    EXPECT_EQ(fgrt_GeradoresFilhos(), 1);
    EXPECT_EQ(FCaptions.first(), QStringLiteral("vorovar%1").arg(janela->winId()));
    // The search finds nothing here, so the waiting label stays in place.
    EXPECT_TRUE(janela->lblAguarde->isVisible());
    janela->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("gerador_relatorios.png")));
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());

    sub->close();
    // The process must be ended and also collected by its parent, or fgrt_ProcessoVivo would still
    // see it.
    EXPECT_TRUE(fgrt_Esperar([&] { return !fgrt_ProcessoVivo(pid); }, 5000));
    EXPECT_EQ(fgrt_GeradoresFilhos(), 0);
}

// Refusals: an administration module below 9.74 keeps the window from
// opening; a missing executable closes it; a generator whose window never
// appears is ended and the clerk told.
TEST_P(JanelaGeradorRelatorios, Recusas)
{
    {
        SCOPED_TRACE("versão");
        GravarVersaoUVE(QStringLiteral("9.000073"));
        // The refusal happens in the constructor, so there is no window left to close.
        EXPECT_THROW(TfrmGeradorRelatorios janela, EAbortado);
        ASSERT_EQ(FDialogos.mensagens.size(), 1);
        EXPECT_EQ(FDialogos.mensagens[0].titulo, QStringLiteral("Validação de Versão"));
        EXPECT_EQ(FDialogos.mensagens[0].texto, QStringLiteral("Para utilizar essa funcionalidade é necessária a "
                                                              "versão 9.74 ou superior do módulo UVE."));
        EXPECT_EQ(FDialogos.mensagens[0].icone, IDialogos::TIcone::Informacao);
        // 9.000074 is the stored form of 9.74, the lowest version accepted; 9.000073 just missed
        // it. The value stays in place for the two sections below, which need the window to open.
        GravarVersaoUVE(QStringLiteral("9.000074"));
        FDialogos.mensagens.clear();
    }
    {
        SCOPED_TRACE("executável");
        // A folder without the executable, which makes the launch fail.
        Info.Caminho = FPasta->path() + u'/';
        QPointer<TfrmGeradorRelatorios> janela = new TfrmGeradorRelatorios;
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->show();
        // Covers both outcomes of closing: deleted, which clears the QPointer, or merely hidden.
        EXPECT_TRUE(fgrt_Esperar([&] { return !janela || !janela->isVisible(); }));
        ASSERT_EQ(FDialogos.mensagens.size(), 1);
        EXPECT_EQ(FDialogos.mensagens[0].titulo, QStringLiteral("Validação"));
        EXPECT_EQ(FDialogos.mensagens[0].texto, QStringLiteral("Executável de gerenciamento de relatórios não disponível."));
        EXPECT_EQ(FDialogos.mensagens[0].icone, IDialogos::TIcone::Erro);
        EXPECT_EQ(fgrt_GeradoresFilhos(), 0);
        // Harmless when the window has already deleted itself, since deleting null does nothing.
        delete janela.data();
        Info.Caminho = fgrt_PastaPrograma();
        FDialogos.mensagens.clear();
    }
    {
        SCOPED_TRACE("janela que não aparece");
        QPointer<TfrmGeradorRelatorios> janela = new TfrmGeradorRelatorios;
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->show();
        ASSERT_TRUE(fgrt_Esperar([&] { return janela && janela->AbrirExe() && janela->AbrirExe()->ExecutavelAberto(); }));
        // Taken now, because the launcher may be gone with the window once the wait is over.
        const qint64 pid = janela->AbrirExe()->IdProcesso();
        // Shortens the wait of a generator that is already running, so the case need not sit
        // through the normal limit.
        janela->AbrirExe()->DefinirEsperaMaxima(300);
        EXPECT_TRUE(fgrt_Esperar([&] { return !janela || !janela->isVisible(); }));
        EXPECT_FALSE(fgrt_ProcessoVivo(pid));
        ASSERT_EQ(FDialogos.mensagens.size(), 1);
        EXPECT_EQ(FDialogos.mensagens[0].titulo, QStringLiteral("Gerador de Relatórios"));
        EXPECT_EQ(FDialogos.mensagens[0].texto,
                  QStringLiteral("O gerador de relatórios não abriu sua janela no tempo esperado e foi encerrado."));
        delete janela.data();
    }
}

// Where a window system lists its windows, the generator's window is found
// by its caption, adopted into ours and kept at its size.
TEST_P(JanelaGeradorRelatorios, AdotaAJanelaDoGerador)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "a plataforma " << QGuiApplication::platformName().toStdString()
                     << " não tem lista de janelas: a janela do gerador só é adotada num servidor X (xcb)";
    // Takes out the recording search from SetUp, so the generator's window has to be found for
    // real.
    TFabrica<ILocalizadorJanela>::Remover();
    QPointer<TfrmGeradorRelatorios> janela = new TfrmGeradorRelatorios;
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
    ASSERT_TRUE(fgrt_Esperar([&] { return janela->AbrirExe() && janela->AbrirExe()->Adotada(); }, 30000))
        << janela->AbrirExe()->MensagemErro().toStdString();
    const qint64 pid = janela->AbrirExe()->IdProcesso();
    QWidget *container = janela->AbrirExe()->Container();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->parentWidget(), janela.data());
    EXPECT_FALSE(janela->lblAguarde->isVisible());
    // The container must fill the window right after adoption and again after the resize below.
    EXPECT_TRUE(fgrt_Esperar([&] { return container->size() == janela->size(); }, 5000));
    janela->resize(janela->width() + 60, janela->height() + 30);
    EXPECT_TRUE(fgrt_Esperar([&] { return container->size() == janela->size(); }, 5000));
    // The generator draws its own window: only the X server's picture of
    // ours shows it.
    fgrt_Esperar([] { return false; }, 500);
    // Taken from the screen, unlike the grab() in the menu case, which has the widget paint
    // itself. The wait before it, whose condition never holds, lets events run for the full 500 ms
    // so that the generator can draw.
    QGuiApplication::primaryScreen()->grabWindow(janela->winId()).save(
        QDir(PastaImagensTeste()).filePath(QStringLiteral("gerador_relatorios_adotado.png")));

    janela->close();
    // Closing must end the generator after adoption too, not just while its window is still being
    // awaited.
    EXPECT_TRUE(fgrt_Esperar([&] { return !fgrt_ProcessoVivo(pid); }, 5000));
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());
}

// Applies to the cases of the fixture; GeradorSubstituto is a plain TEST and runs once, without a
// database.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaGeradorRelatorios, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);
