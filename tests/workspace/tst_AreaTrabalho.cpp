/*
 * Checks the desktop of the main window: how shortcut captions wrap, where the buttons are placed,
 * how a click differs from a drag, when changes are saved and how a shortcut's picture is read. In
 * the AreaTrabalho cases Atalho puts rows into the table and Entrar then logs in and builds the
 * window, so the rows must be there before Entrar is called. After that the cases find buttons by
 * their tag, send them mouse events or script the settings dialog, and compare the widgets with
 * what the table holds. The plain TEST cases call the caption, position and picture functions
 * directly, without a database.
 */
#include "AmbienteTeste.h"
#include "ArquivosHostis.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "JanelaModalTeste.h"

#include "AreaTrabalho.h"
#include "AtalhosDesktop.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConfAcessos.h"
#include "DM_Geral.h"
#include "DeskTop.h"
#include "Despachante.h"
#include "F_Principal.h"
#include "FrameTawkTo.h"
#include "Info.h"
#include "PainelAvisos.h"
#include "frmDeskTopConig.h"

#include <QDir>
#include <QEventLoop>
#include <QFrame>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

// Waits until the panel has taken its worker's end, at most a minute (a
// loaded machine is slow, a stuck worker must not hang the run). False when
// the worker has not ended by then.
bool EsperarAvisosArea(TPainelAvisos &painel)
{
    // Needed before the loop: if the worker has already ended, Concluido will not come again and
    // the wait would last the whole minute.
    if (!painel.Trabalhando())
        return true;
    QEventLoop espera;
    QObject::connect(&painel, &TPainelAvisos::Concluido, &espera, &QEventLoop::quit);
    // The loop is the timer's context object, so a timer still pending when the function returns
    // dies with it.
    QTimer::singleShot(60000, &espera, &QEventLoop::quit);
    espera.exec();
    // Asked again because the loop ends in the same way for the signal and for the timeout.
    return !painel.Trabalhando();
}

TEST(AtalhosDesktop, LegendaQuebradaEmLinhasDeDezoito)
{
    struct TCaso {
        const char *texto;
        const char *legenda;
    };
    // "Cadastro de Dívida" has exactly 18 characters and still fits on a line. Its í takes two
    // bytes in UTF-8, so the count is of characters, not bytes. A word longer than 18 stays whole
    // on its own line, and blanks around the text are dropped.
    const TCaso casos[] = {
        {"Cadastro de Dívida Ativa", "Cadastro de Dívida\nAtiva"},
        {"  Acordos  ", "Acordos"},
        {"Parcelamento Extraordinário de Débitos", "Parcelamento\nExtraordinário de\nDébitos"},
        {"Desmembramentoextraordinário x", "Desmembramentoextraordinário\nx"},
        {"", ""},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.texto);
        EXPECT_EQ(GetCaption(QString::fromUtf8(caso.texto)), QString::fromUtf8(caso.legenda));
    }
}

TEST(AtalhosDesktop, AlinhamentoESoltura)
{
    // The grid starts at (15, 70), with steps of 130 across and 95 down. Filled by columns it
    // takes five per column: index 4 is at 70 + 4 * 95 = 450, and index 5 starts the next column
    // at 15 + 130 = 145.
    const QList<QPoint> colunas = PosicoesAlinhadas(7, false);
    EXPECT_EQ(colunas[0], QPoint(15, 70));
    EXPECT_EQ(colunas[4], QPoint(15, 450));
    EXPECT_EQ(colunas[5], QPoint(145, 70));
    EXPECT_EQ(colunas[6], QPoint(145, 165));
    // Filled by rows it takes eight per row, so index 8 is back at x = 15, one step down at 70 +
    // 95 = 165.
    const QList<QPoint> linhas = PosicoesAlinhadas(9, true);
    EXPECT_EQ(linhas[7], QPoint(15 + 7 * 130, 70));
    EXPECT_EQ(linhas[8], QPoint(15, 165));

    // A dropped button is held to x of at least 20 and y of at least 70, each on its own: (300,
    // 69) changes only its y. The left limit differs from the grid's 15.
    EXPECT_EQ(PosicaoSoltura(QPoint(5, 10)), QPoint(20, 70));
    EXPECT_EQ(PosicaoSoltura(QPoint(300, 69)), QPoint(300, 70));
    EXPECT_EQ(PosicaoSoltura(QPoint(21, 71)), QPoint(21, 71));
}

// The main window with its work area over a fresh database, logged in as
// user 1 by a scripted login window.
class AreaTrabalho : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A fatal failure in the base class only leaves its own function, so it has to be looked
        // for here.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(TemQApplication());
        ASSERT_TRUE(FPasta.isValid());
        Info.VersaoExe = QStringLiteral("6.21.0.0");
        Info.CaminhoDATA = FPasta.path() + QLatin1Char('/');
        Info.RefreshPrincipal = true;
        // Reads FUsuario when the login runs, not when it is registered, so a case may change it
        // before Entrar. It holds this fixture's pointer, so TearDown has to remove it.
        TFabrica<IJanelaLogin>::RegistrarChamada([this](TConfAcessos &) {
            Info.Codigo_Usuario = FUsuario;
            Info.Usuario = FUsuario == 1 ? QStringLiteral("ADMINISTRADOR") : QStringLiteral("MARIA");
            return true;
        });
        FDados = std::make_unique<TDM_Geral>();
        // The program's work area; no revisions to end at the first paint.
        TFabrica<ICriarAreaTrabalho>::RegistrarChamada(&CriarAreaTrabalho);
        TFabrica<IFinalizarProcessoRevisao>::RegistrarChamada([] {});
    }

    void TearDown() override
    {
        // The window goes first, while the data module, the registered functions and the database
        // it was built on still exist. The data module follows further down, and the base class
        // comes last.
        FJanela.reset();
        LimparRegistroJanelas();
        TFabrica<ICriarAreaTrabalho>::Remover();
        TFabrica<IFinalizarProcessoRevisao>::Remover();
        TFabrica<IJanelaLogin>::Remover();
        ConfAcessos1().Limpar();
        Info.Codigo_Usuario = 0;
        Info.SysAdmin = false;
        Info.CaminhoDATA.clear();
        FDados.reset();
        TesteBanco::TearDown();
    }

    // Logs in and builds the desktop but does not show the window; cases that need it visible call
    // show() themselves. The reference is valid until TearDown.
    TF_Principal &Entrar()
    {
        FJanela = std::make_unique<TF_Principal>();
        FJanela->resize(1280, 800);
        EXPECT_TRUE(FJanela->FormShow());
        FJanela->FormPaint2();
        return *FJanela;
    }

    // Inserts one shortcut for a user. A position of 0, 0 stands for none saved, and the button is
    // then given a place when the shortcuts are loaded.
    void Atalho(int usuario, int tag, const QString &texto, int esquerda = 0, int topo = 0)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_USUARIO_DESKTOP (MODULO, ID_USUARIO, TAG_ACESSO, DS_ATALHO, IMG, "
                                  "ESQUERDA, TOPO) values ('KOLT', :U, :T, :D, '', :E, :P)"));
        c.Vincular(QStringLiteral("U"), usuario);
        c.Vincular(QStringLiteral("T"), tag);
        c.Vincular(QStringLiteral("D"), texto);
        c.Vincular(QStringLiteral("E"), esquerda);
        c.Vincular(QStringLiteral("P"), topo);
        c.Executar();
    }

    // Finds the button by its object name, "btn" plus the tag. Gives nullptr when the desktop has
    // no such shortcut, which the cases use to check that one is gone. Entrar must have run.
    TBotaoAtalho *Botao(int tag)
    {
        return FJanela->Area()->viewport()->findChild<TBotaoAtalho *>(QStringLiteral("btn%1").arg(tag));
    }

    // Delivers the event at once, without the event queue. The point is relative to the widget,
    // and its global position is worked out at each call, so it follows a button that has moved in
    // between. On release no button is reported as still held down.
    static void Mouse(QWidget *alvo, QEvent::Type tipo, const QPoint &ponto)
    {
        QMouseEvent evento(tipo, QPointF(ponto), alvo->mapToGlobal(QPointF(ponto)), Qt::LeftButton,
                           tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(alvo, &evento);
    }

    QTemporaryDir FPasta;
    int FUsuario = 1;
    // Declared before FJanela, so that even without TearDown the window would be destroyed before
    // the data module.
    std::unique_ptr<TDM_Geral> FDados;
    std::unique_ptr<TF_Principal> FJanela;
};

TEST_P(AreaTrabalho, SeteAtalhosSemPosicaoAbremSegundaColuna)
{
    TDialogosTeste dialogos;
    for (int tag = 1; tag <= 7; ++tag)
        Atalho(1, tag, QStringLiteral("Janela %1").arg(tag));
    // Belongs to user 2, so it must stay away until the user changes below.
    Atalho(2, 8, QStringLiteral("De outro usuário"));
    Entrar();

    // Without saved positions the loading puts six in a column, the last at 70 + 5 * 95 = 545, and
    // the seventh opens the next one. The alignment tested above puts only five.
    const int topos[] = {70, 165, 260, 355, 450, 545};
    for (int tag = 1; tag <= 6; ++tag) {
        ASSERT_NE(Botao(tag), nullptr);
        EXPECT_EQ(Botao(tag)->pos(), QPoint(15, topos[tag - 1])) << tag;
    }
    ASSERT_NE(Botao(7), nullptr);
    EXPECT_EQ(Botao(7)->pos(), QPoint(145, 70));
    EXPECT_EQ(Botao(8), nullptr);
    EXPECT_EQ(Botao(1)->size(), QSize(120, 90));

    // After a change of user only the new user's shortcuts remain once the
    // login has loaded them again.
    Info.Codigo_Usuario = 2;
    // Loading removes the buttons already there before it creates those of the current user, so no
    // login window is needed here.
    FJanela->AreaTrabalho().CarregarAtalhos();
    EXPECT_EQ(Botao(1), nullptr);
    ASSERT_NE(Botao(8), nullptr);
    EXPECT_EQ(Botao(8)->pos(), QPoint(15, 70));
}

TEST_P(AreaTrabalho, CliqueSemArrastoAbreArrastoMoveESalvaAoFechar)
{
    TDialogosTeste dialogos;
    Atalho(1, 1014, QStringLiteral("Preferências"), 200, 200);
    TF_Principal &janela = Entrar();
    janela.show();
    TBotaoAtalho *botao = Botao(1014);
    ASSERT_NE(botao, nullptr);

    // A drag: the button moves and nothing opens; above 70 it snaps.
    Mouse(botao, QEvent::MouseButtonPress, QPoint(10, 10));
    // From the press at (10, 10) this is a shift of (50, -160). The button at (200, 200) would
    // land at (250, 40), and the upper limit brings it to (250, 70).
    Mouse(botao, QEvent::MouseMove, QPoint(60, -150));
    Mouse(botao, QEvent::MouseButtonRelease, QPoint(60, -150));
    EXPECT_EQ(botao->pos(), QPoint(250, 70));
    EXPECT_TRUE(janela.Area()->subWindowList().isEmpty());

    // A drag that ends where it started is a click.
    Mouse(botao, QEvent::MouseButtonPress, QPoint(10, 10));
    Mouse(botao, QEvent::MouseMove, QPoint(40, 40));
    Mouse(botao, QEvent::MouseButtonRelease, QPoint(10, 10));
    EXPECT_EQ(botao->pos(), QPoint(250, 70));
    EXPECT_EQ(janela.Area()->subWindowList().size(), 1);

    // The close request saves the positions, whatever the answer.
    dialogos.respostas.enqueue(false);
    // The queued answer is no, so the window stays open; the positions must have been written all
    // the same.
    EXPECT_FALSE(janela.close());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select TOPO from UVE_USUARIO_DESKTOP where TAG_ACESSO = 1014")).toInt(), 70);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ESQUERDA from UVE_USUARIO_DESKTOP where TAG_ACESSO = 1014")).toInt(), 250);
    // The refused close left the window opened by the click in place, so it is closed here.
    janela.Area()->closeAllSubWindows();
}

TEST_P(AreaTrabalho, ConfiguracaoGravaCadaMudancaMesmoAoCancelar)
{
    TDialogosTeste dialogos;
    // Both get positions away from the grid, so that the alignment done by "Aplicar" can be seen
    // at the end.
    Atalho(1, 1, QStringLiteral("Sumário"), 300, 300);
    Atalho(1, 3, QStringLiteral("Dados Anuais"), 400, 300);
    TF_Principal &janela = Entrar();

    // Remove the first, rename the other, then "Cancelar".
    QuandoAbrir<TfrmDeskTopConig>([](TfrmDeskTopConig *config) {
        ASSERT_EQ(config->dxDBGrid2->rowCount(), 2);
        // RemoverClick acts on the current row, so the first must be selected. The other shortcut
        // then moves up to row 0, which is the one renamed.
        config->dxDBGrid2->setCurrentCell(0, 0);
        config->RemoverClick();
        ASSERT_EQ(config->dxDBGrid2->rowCount(), 1);
        config->dxDBGrid2->item(0, 0)->setText(QStringLiteral("Anuais"));
        config->btnCancelar->click();
    });
    // Returns only after the script registered above has closed the modal dialog, which is why the
    // script has to be registered first.
    janela.mmAtalhoClick();
    // The removal and the new name were written as they were made; "Cancelar" did not take them
    // back.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_USUARIO_DESKTOP")).toInt(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DS_ATALHO from UVE_USUARIO_DESKTOP")).toString(), QStringLiteral("Anuais"));
    // The buttons change only after "Aplicar".
    EXPECT_NE(Botao(1), nullptr);

    // Nothing is edited this time: applying alone rebuilds the buttons from what the first visit
    // left in the table.
    QuandoAbrir<TfrmDeskTopConig>([](TfrmDeskTopConig *config) { config->btnAplicar->click(); });
    janela.mmAtalhoClick();
    EXPECT_EQ(Botao(1), nullptr);
    ASSERT_NE(Botao(3), nullptr);
    EXPECT_EQ(Botao(3)->text(), QStringLiteral("Anuais"));
    EXPECT_EQ(Botao(3)->pos(), QPoint(15, 70));   // aligned in rows
}

// Renders the main window with shortcuts, notices and the chat open into a
// picture under the build folder, for a person to look at.
TEST_P(AreaTrabalho, RetratoDaAreaDeTrabalho)
{
    TDialogosTeste dialogos;
    Info.Cliente.ClienteExtenso = QStringLiteral("Prefeitura Municipal de Exemplo");
    Info.SysAdmin = true;
    // The second caption is longer than 18 characters, so the picture also shows one that wraps.
    for (int tag = 1; tag <= 7; ++tag)
        Atalho(1, tag, tag == 2 ? QStringLiteral("Cadastro de Dívida Ativa") : QStringLiteral("Janela número %1").arg(tag));
    Banco().Executar(QStringLiteral("insert into UVE_AVISOS (MODULO, ID_AVISO, TITULO, SQL, ST_ATIVO) values ('KOLT', 1, "
                                    "'Usuários ativos', 'select codigo_usuario, nome from uve_usuarios', 1)"));
    Banco().Executar(QStringLiteral("insert into UVE_AVISOS (MODULO, ID_AVISO, TITULO, SQL, ST_ATIVO) values ('KOLT', 2, "
                                    "'Módulos', 'select modulo from uve_modulos', 1)"));
    TF_Principal &janela = Entrar();
    janela.show();
    TPainelAvisos *painel = PainelAvisosDe(janela);
    ASSERT_NE(painel, nullptr);
    // The notices are filled in by a worker; a picture taken before it ends would miss them.
    ASSERT_TRUE(EsperarAvisosArea(*painel));
    EXPECT_EQ(painel->Blocos().size(), 2);
    TFrameTawkTo *chat = FrameTawkToDe(janela);
    ASSERT_NE(chat, nullptr);
    chat->AjustarTela();
    // Lets the pending layout and paint events run before the chat is checked and the picture
    // taken.
    QCoreApplication::processEvents();
    EXPECT_TRUE(chat->Aberto());

    const QPixmap retrato = janela.grab();
    // The server is part of the name, so that the run on one server does not overwrite the picture
    // of the other.
    const QString arquivo = QDir(PastaImagensTeste()).filePath(
        QStringLiteral("AreaTrabalho-%1.png").arg(Postgres() ? QStringLiteral("postgres") : QStringLiteral("firebird")));
    EXPECT_TRUE(retrato.save(arquivo));
}

// A shortcut's picture is a name the clerk chose: a pipe, a device, a folder
// or a huge file there gives the default icon at once instead of holding
// the desktop up.
TEST(ImagemAtalho, ArquivosHostisDaoOIconePadrao)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // Declared before the buttons made in the loop, so it outlives them. Each button takes itself
    // off its parent when it is destroyed, and is not deleted twice.
    QWidget superficie;
    // The reader's own size limit is handed over, so the oversized file follows that limit if it
    // changes.
    for (const TArquivoHostil &hostil : ArquivosHostis(pasta.path(), TamanhoMaximoImagemAtalho)) {
        SCOPED_TRACE(hostil.Nome);
        const TVigia vigia(QStringLiteral("O ícone %1").arg(hostil.Caminho));
        // A refused file gives empty data, not an exception; the button below must still come up
        // with an icon.
        EXPECT_TRUE(LerImagemAtalho(hostil.Caminho).isEmpty());
        const TBotaoAtalho botao(1, QStringLiteral("Atalho"), hostil.Caminho, &superficie);
        EXPECT_FALSE(botao.icon().isNull());
    }
    // The counterpart: an ordinary picture must pass through the same function whole, or a reader
    // that refused everything would pass the loop above.
    QPixmap figura(16, 16);
    figura.fill(Qt::red);
    const QString bmp = pasta.filePath(QStringLiteral("icone.bmp"));
    ASSERT_TRUE(figura.save(bmp, "BMP"));
    QPixmap lida;
    EXPECT_TRUE(lida.loadFromData(LerImagemAtalho(bmp)));
    EXPECT_EQ(lida.size(), QSize(16, 16));
}

// Repeats only the AreaTrabalho cases for each server; the plain TEST cases above run once.
INSTANTIATE_TEST_SUITE_P(Servidores, AreaTrabalho, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
