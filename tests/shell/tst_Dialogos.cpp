/*
 * Checks the program's dialogs as the clerk meets them: questions, countdown messages, input
 * dialogs, the alert window, the text viewer and the print preview. Most calls to Dialogos() block
 * until they are answered, so a test first arms QuandoAbrir with what to do to the window, then
 * makes the call and checks its answer. Other tests build the window directly and read its
 * buttons, sizes and texts without running it. The dialogs are installed program-wide, so an
 * object on the test's stack puts them in place and takes them out again. The tests on the
 * database fixture run on each server.
 */
#include "AberturaArquivo.h"
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosEntrada.h"
#include "DialogosQt.h"
#include "DialogosTeste.h"
#include "FormAlerta.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "JanelaModalTeste.h"
#include "MensagemBotoes.h"
#include "frmPrintGridConfig.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

// The Qt dialogs answer Dialogos() while it lives.
class dlgt_TDialogosQtInstalados
{
public:
    dlgt_TDialogosQtInstalados() { InstalarDialogos(&FDialogos); }
    // Leaves no dialogs installed rather than the earlier ones, so two of these objects must not
    // overlap. The pointer is cleared before the member it points to is destroyed.
    ~dlgt_TDialogosQtInstalados() { InstalarDialogos(nullptr); }

private:
    TDialogosQt FDialogos;
};

// Captions in the order of Botoes(), left to right; the ampersand of a shortcut key is part of the
// text.
QStringList dlgt_Legendas(const TDialogoMensagem &dialogo)
{
    QStringList legendas;
    for (const QPushButton *botao : dialogo.Botoes())
        legendas.append(botao->text());
    return legendas;
}

// Same order as dlgt_Legendas, so position i in both lists is the same button.
QList<bool> dlgt_Habilitados(const TDialogoMensagem &dialogo)
{
    QList<bool> habilitados;
    for (const QPushButton *botao : dialogo.Botoes())
        habilitados.append(botao->isEnabled());
    return habilitados;
}

// Runs the event loop for about that many milliseconds.
void dlgt_Esperar(int milissegundos)
{
    QEventLoop laco;
    // The pause runs in an event loop of its own, so other timers, such as a dialog's countdown,
    // keep ticking; a plain sleep would hold them still.
    QTimer::singleShot(milissegundos, &laco, &QEventLoop::quit);
    laco.exec();
}

// The refusals of a batch: ID, GRUPO and LOG, in that order.
void dlgt_PreencherLog(TConjuntoDados &log)
{
    // Only the number sets a type; the two texts stay with the field's default. The labels matter
    // as well: the group rows are headed by "Situação", not by GRUPO.
    TCampo id;
    id.Nome = QStringLiteral("ID");
    id.Tipo = QMetaType::Int;
    id.Rotulo = QStringLiteral("Ref.");
    TCampo grupo;
    grupo.Nome = QStringLiteral("GRUPO");
    grupo.Rotulo = QStringLiteral("Situação");
    TCampo texto;
    texto.Nome = QStringLiteral("LOG");
    texto.Rotulo = QStringLiteral("Motivo");
    log.AdicionarCampo(id);
    log.AdicionarCampo(grupo);
    log.AdicionarCampo(texto);
    log.CriarDados();
    // The two Penhora rows are kept apart by the Protesto one, so a grid that groups has to bring
    // rows 1 and 3 together.
    const QList<QVariantList> linhas{
        {1, QStringLiteral("Penhora"), QStringLiteral("Dívida em penhora")},
        {2, QStringLiteral("Protesto"), QStringLiteral("Dívida em protesto")},
        {3, QStringLiteral("Penhora"), QStringLiteral("Lote 7 bloqueado")},
    };
    for (const QVariantList &linha : linhas) {
        log.Adicionar();
        for (int coluna = 0; coluna < linha.size(); ++coluna)
            log.DefinirValor(coluna, linha.at(coluna));
        log.Gravar();
    }
}

} // namespace

// For windows that need no database. The check is fatal in SetUp, so without a QApplication the
// test body is not run at all.
class DialogosJanelas : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(TemQApplication()) << "the window tests need a QApplication"; }
};

// ---- Questions

// Enter presses "&Sim" on a plain question and "&Não" on one whose mistaken
// "Sim" would lose work; either way the answer is the button pressed.
TEST_F(DialogosJanelas, PerguntaComBotaoPadrao)
{
    dlgt_TDialogosQtInstalados qt;
    // Arms the answer before the question opens. The default button's caption goes out through a
    // pointer because the inner function runs later, while the question is on screen, when this
    // one has already returned.
    const auto responder = [](QString *padrao, QMessageBox::StandardButton botao) {
        QuandoAbrir<QMessageBox>([padrao, botao](QMessageBox *caixa) {
            // A box with no default button gives an empty text, which fails the caption check
            // below instead of crashing here.
            EXPECT_EQ(caixa->text(), QStringLiteral("Deseja salvar?"));
            *padrao = caixa->defaultButton() ? caixa->defaultButton()->text() : QString();
            caixa->button(botao)->click();
        });
    };
    QString padrao;
    responder(&padrao, QMessageBox::Yes);
    EXPECT_TRUE(Dialogos().Pergunta(QStringLiteral("Salvar"), QStringLiteral("Deseja salvar?")));
    EXPECT_EQ(padrao, QStringLiteral("&Sim"));

    responder(&padrao, QMessageBox::No);
    EXPECT_FALSE(Dialogos().PerguntaPadraoNao(QStringLiteral("Salvar"), QStringLiteral("Deseja salvar?")));
    EXPECT_EQ(padrao, QStringLiteral("&Não"));

    // "&Não" as the default only decides what Enter does; pressing "&Sim" still answers true.
    responder(&padrao, QMessageBox::Yes);
    EXPECT_TRUE(Dialogos().PerguntaPadraoNao(QStringLiteral("Salvar"), QStringLiteral("Deseja salvar?")));
}

// ---- MessageTimer

// The confirming buttons (Sim, OK, Todos, Sim para todos) count down from N
// (N at the start and at the first tick, then N-1 ... 1) and come back,
// enabled, at the tick after that; the other buttons are usable at once.
TEST_F(DialogosJanelas, MessageTimerContaOsSegundosNosBotoesQueConfirmam)
{
    const int todos = IDialogos::btnSim | IDialogos::btnNao | IDialogos::btnOK | IDialogos::btnCancelar
                      | IDialogos::btnTodos | IDialogos::btnNaoParaTodos | IDialogos::btnSimParaTodos;
    // The dialog is created but not run, with 3 seconds to count.
    const auto dialogo =
        CriarMessageTimer(QStringLiteral("Deseja continuar?"), QStringLiteral("Atenção"),
                          IDialogos::TTipoMensagem::Confirmacao, todos, 3);
    ASSERT_NE(dialogo->Timer, nullptr);
    EXPECT_EQ(dialogo->Timer->interval(), 1000);
    EXPECT_TRUE(dialogo->Timer->isActive());

    auto legendas = [](const QString &n) {
        return QStringList{QStringLiteral("&Sim") + n, QStringLiteral("&Não"), QStringLiteral("&OK") + n,
                           QStringLiteral("&Cancelar"), QStringLiteral("&Todos") + n,
                           QStringLiteral("Não para todos"), QStringLiteral("Sim para todos") + n};
    };
    const QList<bool> contando{false, true, false, true, false, true, false};
    EXPECT_EQ(dlgt_Legendas(*dialogo), legendas(QStringLiteral(" -> 3")));
    EXPECT_EQ(dlgt_Habilitados(*dialogo), contando);

    // The suffix " -> 3" is expected a second time: the first tick still shows N. Three seconds
    // therefore take four ticks: 3, 2, 1, free.
    for (const char *n : {" -> 3", " -> 2", " -> 1"}) {
        SCOPED_TRACE(n);
        // Ticks by hand. No event loop runs in this test, so the real timer adds no tick of its
        // own and the test needs no waiting.
        dialogo->Timer->DialogTimer();
        EXPECT_EQ(dlgt_Legendas(*dialogo), legendas(QString::fromLatin1(n)));
        EXPECT_EQ(dlgt_Habilitados(*dialogo), contando);
    }
    // The fourth tick clears the suffixes, frees the seven buttons and stops the timer, so no
    // later tick can touch the captions.
    dialogo->Timer->DialogTimer();
    EXPECT_EQ(dlgt_Legendas(*dialogo), legendas(QString()));
    EXPECT_EQ(dlgt_Habilitados(*dialogo), QList<bool>(7, true));
    EXPECT_FALSE(dialogo->Timer->isActive());
}

// Without seconds the dialog is a plain message in Portuguese: every button
// in the fixed order with its caption, enabled; the two long ones 110 wide.
TEST_F(DialogosJanelas, MessageTimerSemSegundosEhUmaMensagemComum)
{
    // 0x7FF has its eleven lowest bits set, one for each of the eleven captions below. With 0
    // seconds no timer is created at all.
    const auto dialogo = CriarMessageTimer(QStringLiteral("Texto"), QStringLiteral("Título"),
                                           IDialogos::TTipoMensagem::Aviso, 0x7FF, 0);
    EXPECT_EQ(dialogo->Timer, nullptr);
    EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Título"));
    EXPECT_EQ(dlgt_Legendas(*dialogo),
              (QStringList{QStringLiteral("&Sim"), QStringLiteral("&Não"), QStringLiteral("&OK"),
                           QStringLiteral("&Cancelar"), QStringLiteral("&Anular"), QStringLiteral("&Repetir"),
                           QStringLiteral("&Ignorar"), QStringLiteral("&Todos"), QStringLiteral("Não para todos"),
                           QStringLiteral("Sim para &todos"), QStringLiteral("Aj&uda")}));
    EXPECT_EQ(dlgt_Habilitados(*dialogo), QList<bool>(11, true));
    // Before the layout has run, a button's width is not its final one; this forces it without
    // showing the window.
    dialogo->adjustSize();
    EXPECT_GE(dialogo->Botao(IDialogos::btnNaoParaTodos)->width(), 110);
    EXPECT_GE(dialogo->Botao(IDialogos::btnSimParaTodos)->width(), 110);
    EXPECT_TRUE(dialogo->Botao(IDialogos::btnOK)->isDefault());
}

// Through the installed dialogs: "&Não" answers at once while "&Sim" still
// counts; Esc answers mrCancelar; the real timer frees "&Sim" after N + 1
// seconds, and it answers mrSim.
TEST_F(DialogosJanelas, MessageTimerRespondeOBotaoPressionado)
{
    dlgt_TDialogosQtInstalados qt;
    const int simNao = IDialogos::btnSim | IDialogos::btnNao;

    // Não is pressed while the 5 seconds are still running, so the answer has to come without
    // waiting for the countdown.
    QuandoAbrir<TDialogoMensagem>([](TDialogoMensagem *dialogo) {
        EXPECT_FALSE(dialogo->Botao(IDialogos::btnSim)->isEnabled());
        dialogo->Botao(IDialogos::btnNao)->click();
    });
    EXPECT_EQ(Dialogos().MessageTimer(QStringLiteral("Excluir?"), QStringLiteral("Excluir"),
                                      IDialogos::TTipoMensagem::Confirmacao, simNao, 5),
              IDialogos::mrNao);

    // Esc on a QDialog ends in reject(), so this takes the same path without a key event. The
    // answer is mrCancelar even though this dialog has no Cancelar button.
    QuandoAbrir<TDialogoMensagem>([](TDialogoMensagem *dialogo) { dialogo->reject(); });
    EXPECT_EQ(Dialogos().MessageTimer(QStringLiteral("Excluir?"), QStringLiteral("Excluir"),
                                      IDialogos::TTipoMensagem::Confirmacao, simNao, 5),
              IDialogos::mrCancelar);

    // Starts at -1 so that the lower limit below fails if the dialog never opened.
    qint64 liberadoEm = -1;
    QuandoAbrir<TDialogoMensagem>([&liberadoEm](TDialogoMensagem *dialogo) {
        QElapsedTimer relogio;
        relogio.start();
        QPushButton *sim = dialogo->Botao(IDialogos::btnSim);
        // The 5000 ms bound keeps the wait from going on for ever should the button stay locked;
        // the short pauses let the dialog's own timer tick.
        while (!sim->isEnabled() && relogio.elapsed() < 5000)
            dlgt_Esperar(50);
        liberadoEm = relogio.elapsed();
        sim->click();
    });
    // N = 1: the first tick, near 1 s, still shows 1, and the second, near 2 s, frees the button.
    EXPECT_EQ(Dialogos().MessageTimer(QStringLiteral("Excluir?"), QStringLiteral("Excluir"),
                                      IDialogos::TTipoMensagem::Confirmacao, simNao, 1),
              IDialogos::mrSim);
    // The clock starts once the dialog is open, a little after its timer, so slightly less than
    // 2000 ms can be measured. The upper limit leaves room for a slow machine.
    EXPECT_GE(liberadoEm, 1800);
    EXPECT_LT(liberadoEm, 4000);
}

// ---- CustomMessage

// The captions go to the buttons present in the fixed order; a button
// beyond the list keeps its own. Each is at least 75 wide and 10 wider than
// its text, the row 1 pixel apart.
TEST_F(DialogosJanelas, CustomMessageTrocaAsLegendasEmOrdem)
{
    dlgt_TDialogosQtInstalados qt;
    // The flags are combined starting with Cancelar, but their order here means nothing: the
    // dialog lays the buttons out as Sim, Não, Cancelar.
    const int botoes = IDialogos::btnCancelar | IDialogos::btnSim | IDialogos::btnNao;
    const QString longa = QStringLiteral("Descartar as alterações e sair do cadastro");

    // Two captions for three buttons: Sim becomes "Gravar", Não takes the long text and Cancelar
    // keeps its own.
    QuandoAbrir<TDialogoMensagem>([&](TDialogoMensagem *dialogo) {
        EXPECT_EQ(dlgt_Legendas(*dialogo), (QStringList{QStringLiteral("Gravar"), longa, QStringLiteral("&Cancelar")}));
        const QList<QPushButton *> lista = dialogo->Botoes();
        // "Gravar" with its 10 extra pixels is narrower than the minimum, so 75 applies; the long
        // caption in the next line shows the other side of the rule.
        EXPECT_EQ(lista.at(0)->width(), 75);
        EXPECT_EQ(lista.at(1)->width(), lista.at(1)->fontMetrics().horizontalAdvance(longa) + 10);
        EXPECT_EQ(lista.at(1)->x(), lista.at(0)->x() + lista.at(0)->width() + 1);
        EXPECT_EQ(lista.at(2)->x(), lista.at(1)->x() + lista.at(1)->width() + 1);
        // The window grows with the row: it must leave at least 51 pixels to the right of the last
        // button.
        EXPECT_GE(dialogo->width(), lista.at(2)->x() + lista.at(2)->width() + 1 + 50);
        lista.at(1)->click();
    });
    // The answer follows the button and not its caption: the long text sits on Não, so mrNao comes
    // back.
    EXPECT_EQ(Dialogos().CustomMessage(QStringLiteral("O cadastro foi alterado."), QStringLiteral("Sair"),
                                       IDialogos::TTipoMensagem::Aviso, botoes,
                                       {QStringLiteral("Gravar"), longa}),
              IDialogos::mrNao);
}

// ---- Input dialogs

// The suite's masks: the answer drops the blank places, and drops the
// literal characters unless the mask keeps them.
TEST_F(DialogosJanelas, InputMaskDevolveOTextoComoAMascaraPede)
{
    struct TCaso {
        const char *nome;
        QString mascara;
        QString digitado;
        QString esperado;
    };
    // A mask has three parts split by semicolons: the places, 1 or 0 for keeping the literals in
    // the answer, and the character shown in blank places. With 12345678 typed, the CEP mask gives
    // 12.345-678 under 1 and 12345678 under 0. In the escaped case the mask holds a backslash
    // before the A, which makes it a literal and not a place to fill.
    const QList<TCaso> casos{
        {"CEP sem literais", QStringLiteral("99.999-999;0; "), QStringLiteral("12345678"), QStringLiteral("12345678")},
        {"CEP com literais", QStringLiteral("00.000-000;1;_"), QStringLiteral("12345678"),
         QStringLiteral("12.345-678")},
        {"opcionais em branco", QStringLiteral("99999;0;_"), QStringLiteral("12"), QStringLiteral("12")},
        {"maiúsculas", QStringLiteral(">LLL;0;_"), QStringLiteral("abc"), QStringLiteral("ABC")},
        {"literal escapado", QStringLiteral("\\A-000;1;_"), QStringLiteral("123"), QStringLiteral("A-123")},
        {"sem máscara", QString(), QStringLiteral("livre ção"), QStringLiteral("livre ção")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto dialogo = TDialogoEntrada::CriarMascara(QStringLiteral("CEP"), QStringLiteral("Digite:"),
                                                           caso.mascara, QString());
        dialogo->Texto->setFocus();
        // The literals are already in the editor, so typing has to start at the first place and
        // step over them.
        dialogo->Texto->setCursorPosition(0);
        Digitar(dialogo->Texto, caso.digitado);
        // The answer is read straight from the dialog, which was neither shown nor accepted.
        EXPECT_EQ(dialogo->RespostaTexto(), caso.esperado);
    }
}

// Laid out in dialog units: 180 x 63 (100 for login and password), the
// editor at (8, 19) 164 wide, the buttons 50 x 14 at top 41 (70), OK at
// left 38 and Cancelar at 92. The password shows "*" for each character.
TEST_F(DialogosJanelas, InputDialogsEmUnidadesDeDialogo)
{
    const auto mascara = TDialogoEntrada::CriarMascara(QStringLiteral("Título"), QStringLiteral("Valor:"),
                                                       QString(), QStringLiteral("abc"));
    // The expected positions are computed from the dialog's own font, so the test holds whatever
    // font size the machine uses.
    const TUnidadesDialogo u = UnidadesDialogo(mascara->font());
    // With a unit of zero the sizes compared below would be zero on both sides and prove nothing,
    // so the test stops here.
    ASSERT_GT(u.X, 0);
    EXPECT_EQ(mascara->size(), QSize(u.Horizontal(180), u.Vertical(63)));
    EXPECT_EQ(mascara->Texto->geometry().topLeft(), QPoint(u.Horizontal(8), u.Vertical(19)));
    EXPECT_EQ(mascara->Texto->width(), u.Horizontal(164));
    EXPECT_EQ(mascara->OK->geometry(), QRect(u.Horizontal(38), u.Vertical(41), u.Horizontal(50), u.Vertical(14)));
    EXPECT_EQ(mascara->Cancelar->geometry().topLeft(), QPoint(u.Horizontal(92), u.Vertical(41)));
    EXPECT_EQ(mascara->OK->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(mascara->OK->isDefault());
    // The starting value comes up selected, so the first key typed replaces it.
    EXPECT_EQ(mascara->Texto->selectedText(), QStringLiteral("abc"));

    // Holds a second editor for the password, so its buttons sit 29 units lower than in the
    // one-field dialog: 70 against 41.
    const auto login = TDialogoEntrada::CriarUsuarioSenha(QStringLiteral("Usuário Proxy"));
    EXPECT_EQ(login->size(), QSize(u.Horizontal(180), u.Vertical(100)));
    EXPECT_EQ(login->Senha->geometry().topLeft(), QPoint(u.Horizontal(8), u.Vertical(50)));
    EXPECT_EQ(login->OK->y(), u.Vertical(70));
    Digitar(login->Senha, QStringLiteral("s3nh@"));
    // Five characters typed, five asterisks shown; the answer in the next line still has the real
    // text.
    EXPECT_EQ(login->Senha->displayText(), QStringLiteral("*****"));
    EXPECT_EQ(login->RespostaSenha(), QStringLiteral("s3nh@"));

    // The list dialog: the prompt wraps, buttons 15 below the list, 13 below them the edge.
    const auto combo = TDialogoEntrada::CriarCombo(
        QStringLiteral("Escolha"), QStringLiteral("Um texto de pergunta bem comprido que precisa quebrar em linhas"),
        {QStringLiteral("A")});
    // Taller than one line of its font means that the prompt did wrap; the positions below are
    // then measured from that real height.
    EXPECT_GT(combo->Prompt->height(), combo->Prompt->fontMetrics().height());
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach its real edge;
    // the 5 after it is the gap. The next two checks count the same way.
    EXPECT_EQ(combo->Lista->y(), combo->Prompt->geometry().bottom() + 1 + 5);
    EXPECT_EQ(combo->OK->y(), combo->Lista->geometry().bottom() + 1 + 15);
    EXPECT_EQ(combo->height(), combo->OK->geometry().bottom() + 1 + 13);
    EXPECT_EQ(combo->OK->text(), QStringLiteral("OK"));
}

// What each input dialog answers through the installed dialogs; Cancelar
// leaves the value as it was.
TEST_F(DialogosJanelas, InputDialogsRespondemPeloDialogoInstalado)
{
    dlgt_TDialogosQtInstalados qt;

    // The starting text is not a CEP, so a dialog that wrote back its masked version on Cancelar
    // would be noticed.
    QString cep = QStringLiteral("antes");
    QuandoAbrir<TDialogoEntrada>([](TDialogoEntrada *d) { d->Cancelar->click(); });
    EXPECT_FALSE(Dialogos().InputMask(QStringLiteral("Pesquisa por CEP"), QStringLiteral("Digite o CEP desejado:"),
                                      QStringLiteral("99.999-999;0; "), cep));
    EXPECT_EQ(cep, QStringLiteral("antes"));

    // The digits go in without literals, are shown with them, and come out without them, as the 0
    // in the mask asks.
    cep = QStringLiteral("13000000");
    QuandoAbrir<TDialogoEntrada>([](TDialogoEntrada *d) {
        EXPECT_EQ(d->Texto->displayText(), QStringLiteral("13.000-000"));
        d->OK->click();
    });
    EXPECT_TRUE(Dialogos().InputMask(QStringLiteral("Pesquisa por CEP"), QStringLiteral("Digite o CEP desejado:"),
                                     QStringLiteral("99.999-999;0; "), cep));
    EXPECT_EQ(cep, QStringLiteral("13000000"));

    // An empty list still opens the dialog, and OK then answers an empty text, the same as
    // Cancelar does further down: the caller gets no item in both cases.
    QuandoAbrir<TDialogoEntrada>([](TDialogoEntrada *d) { d->OK->click(); });
    EXPECT_EQ(Dialogos().InputCombo(QStringLiteral("Lista"), QStringLiteral("Escolha:"), {}), QString());
    QuandoAbrir<TDialogoEntrada>([](TDialogoEntrada *d) {
        // The first item is already chosen on opening, so the test moves to the second to prove
        // that the choice is what comes back.
        EXPECT_EQ(d->Lista->currentIndex(), 0);
        d->Lista->setCurrentIndex(1);
        d->OK->click();
    });
    EXPECT_EQ(Dialogos().InputCombo(QStringLiteral("Lista"), QStringLiteral("Escolha:"),
                                    {QStringLiteral("Um"), QStringLiteral("Dois")}),
              QStringLiteral("Dois"));
    QuandoAbrir<TDialogoEntrada>([](TDialogoEntrada *d) { d->Cancelar->click(); });
    EXPECT_EQ(Dialogos().InputCombo(QStringLiteral("Lista"), QStringLiteral("Escolha:"), {QStringLiteral("Um")}),
              QString());

    // Whole numbers within the limits; equal limits mean none.
    double prazo = 30;
    // A whole-number request fills the Inteiro editor and a real one the Real editor; the pointer
    // is checked before it is used.
    QuandoAbrir<TDialogoEntrada>([](TDialogoEntrada *d) {
        ASSERT_NE(d->Inteiro, nullptr);
        EXPECT_EQ(d->Inteiro->value(), 30);
        // 500 is over the limit, so the spin box cuts it to 90 and OK returns that instead of
        // refusing.
        d->Inteiro->setValue(500);
        d->OK->click();
    });
    // The last two numbers are the limits, the upper one first: 90 and 1 here, 0 and 0 in the
    // real-number call below, where being equal turns them off.
    EXPECT_TRUE(Dialogos().InputNumber(QStringLiteral("Editar Prazo"), QStringLiteral("Novo prazo:"), prazo, 1, 90,
                                       1, IDialogos::vtInt));
    EXPECT_EQ(prazo, 90);
    double valor = 2.5;
    QuandoAbrir<TDialogoEntrada>([](TDialogoEntrada *d) {
        ASSERT_NE(d->Real, nullptr);
        // Shown with a decimal comma and two places, the Portuguese form, whatever the value's own
        // digits.
        EXPECT_EQ(d->Real->text(), QStringLiteral("2,50"));
        // A negative value shows that no lower limit is left. Being a sum of powers of two, .25 is
        // exact in a double, so the plain equality below is fair.
        d->Real->setValue(-1234.25);
        d->OK->click();
    });
    EXPECT_TRUE(Dialogos().InputNumber(QStringLiteral("Valor"), QStringLiteral("Valor:"), valor, 1, 0, 0,
                                       IDialogos::vtFloat));
    EXPECT_EQ(valor, -1234.25);

    QDate data(2024, 5, 31);
    QuandoAbrir<TDialogoEntrada>([](TDialogoEntrada *d) {
        EXPECT_EQ(d->Data->text(), QStringLiteral("31/05/2024"));
        d->Data->setDate(QDate(2024, 6, 3));
        d->OK->click();
    });
    EXPECT_TRUE(Dialogos().InputDate(QStringLiteral("Data"), QStringLiteral("Seleciona a data da Simulação"), data,
                                     IDialogos::csDialog));
    EXPECT_EQ(data, QDate(2024, 6, 3));

    QString usuario = QStringLiteral("x");
    QString senha = QStringLiteral("y");
    // Both editors open empty although the variables hold "x" and "y": they only carry the answer
    // out and do not fill the dialog.
    QuandoAbrir<TDialogoEntrada>([](TDialogoEntrada *d) {
        EXPECT_TRUE(d->Texto->text().isEmpty());
        EXPECT_TRUE(d->Senha->text().isEmpty());
        Digitar(d->Texto, QStringLiteral("proxy"));
        // An apostrophe, a percent sign, a space and accents must all come back as typed.
        Digitar(d->Senha, QStringLiteral("p'% ção"));
        d->OK->click();
    });
    EXPECT_TRUE(Dialogos().InputUserPassword(QStringLiteral("Usuário Proxy"), usuario, senha));
    EXPECT_EQ(usuario, QStringLiteral("proxy"));
    EXPECT_EQ(senha, QStringLiteral("p'% ção"));
}

// ---- The compulsory choice

const QStringList dlgt_ItensAcordo{QStringLiteral("Parcelamento"), QStringLiteral("Reparcelamento"),
                                   QStringLiteral("Transação")};

// The dialog offers OK alone; Esc and the title bar's close leave it open,
// and OK answers the index of the item chosen.
// The date dialog takes a date typed whole, as every date field does, and
// OK takes it without leaving the field.
TEST_F(DialogosJanelas, InputDateTomaADataDigitada)
{
    dlgt_TDialogosQtInstalados qt;
    // Types into the date editor one key at a time, as a clerk would, because setDate would skip
    // the parsing this test is about.
    const auto digitar = [](TDialogoEntrada *d, const QString &texto) {
        d->Data->setFocus();
        // Ctrl+A selects the whole date, so the first digit replaces it instead of landing in one
        // section.
        QKeyEvent tudo(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(d->Data, &tudo);
        for (const QChar c : texto) {
            // The digit keys follow Key_0 in Qt's numbering, so digit 5 is Key_0 + 5; the slash
            // has no digit value and needs its own code.
            QKeyEvent tecla(QEvent::KeyPress, c == u'/' ? Qt::Key_Slash : Qt::Key_0 + c.digitValue(), Qt::NoModifier,
                            QString(c));
            QApplication::sendEvent(d->Data, &tecla);
        }
    };
    QDate data(2026, 3, 2);
    QuandoAbrir<TDialogoEntrada>([&](TDialogoEntrada *d) {
        EXPECT_EQ(d->Data->text(), QStringLiteral("02/03/2026"));
        // Eight digits without slashes: 15032024 is read as day 15, month 03, year 2024.
        digitar(d, QStringLiteral("15032024"));
        // click() does not move the focus, so the date has to be taken while the cursor is still
        // in the field.
        d->OK->click();
    });
    EXPECT_TRUE(Dialogos().InputDate(QStringLiteral("Prescrição"), QStringLiteral("Informe a Data"), data,
                                     IDialogos::csPopup));
    EXPECT_EQ(data, QDate(2024, 3, 15));
}

TEST_F(DialogosJanelas, EscolhaObrigatoriaSoTerminaComUmItemEscolhido)
{
    dlgt_TDialogosQtInstalados qt;
    QuandoAbrir<TDialogoEntrada>([](TDialogoEntrada *d) {
        // The button is not merely hidden: the pointer is null, so code shared by the input
        // dialogs must test it before use.
        EXPECT_EQ(d->Cancelar, nullptr);
        EXPECT_FALSE(d->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(d->Lista->currentIndex(), 0);
        EXPECT_EQ(d->OK->text(), QStringLiteral("OK"));
        d->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("EscolhaObrigatoria.png")));
        // Centred under the list.
        EXPECT_NEAR(d->OK->geometry().center().x(), d->width() / 2, 2);

        // The key is delivered at once by sendEvent, so the check on the next line already sees
        // its effect.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(d, &esc);
        EXPECT_TRUE(d->isVisible()) << "Esc closed a compulsory choice";
        // close() goes the same way as the title bar button, and the dialog must refuse that as
        // well.
        d->close();
        EXPECT_TRUE(d->isVisible()) << "the title bar closed a compulsory choice";

        // Index 2 is the third item, away from the first one chosen on opening, so the answer 2
        // can only come from this choice.
        d->Lista->setCurrentIndex(2);
        d->OK->click();
    });
    EXPECT_EQ(Dialogos().EscolherObrigatorio(QStringLiteral("Acordo"), QStringLiteral("Tipo do acordo:"),
                                             dlgt_ItensAcordo),
              2);
}

// With nothing to choose no dialog opens; without dialogs installed the
// first item is taken, as the dialog offers it.
TEST_F(DialogosJanelas, EscolhaObrigatoriaListaVaziaESemDialogos)
{
    {
        // The inner block ends the installed dialogs, so the calls after it run with none in
        // place.
        dlgt_TDialogosQtInstalados qt;
        EXPECT_EQ(Dialogos().EscolherObrigatorio(QStringLiteral("Acordo"), QStringLiteral("Tipo:"), {}), -1);
    }
    // With no dialog to ask, index 0 stands for the first item; an empty list still gives -1, so a
    // caller must test for that before using the answer as an index.
    EXPECT_EQ(Dialogos().EscolherObrigatorio(QStringLiteral("Acordo"), QStringLiteral("Tipo:"), dlgt_ItensAcordo), 0);
    EXPECT_EQ(Dialogos().EscolherObrigatorio(QStringLiteral("Acordo"), QStringLiteral("Tipo:"), {}), -1);
}

// ---- The alert window

// Without grouping: the program's grid over the data set, no group panel;
// an empty notice shows no memo; the print title falls back to the caption.
// Grouped: one group row per value, every group expanded, the grouping
// column hidden, the expand and collapse buttons working while grouped.
TEST_F(DialogosJanelas, FormAlertaMostraAvisoEGrupos)
{
    // Declared before the two windows so that it outlives them: the grid works directly on this
    // data set, as the ModeloOrigem check shows.
    TConjuntoDados log(QStringLiteral("cdsLog"));
    dlgt_PreencherLog(log);

    // Notice, grouping and print title are all left empty here, to show what each one falls back
    // to.
    TFormAlert simples(log, QStringLiteral("Validação do Acordo"), QString(), {}, QString(), 50);
    EXPECT_EQ(simples.windowTitle(), QStringLiteral("Validação do Acordo"));
    EXPECT_EQ(simples.size(), QSize(1000, 600));
    EXPECT_EQ(simples.minimumSize(), QSize(300, 300));
    EXPECT_TRUE(simples.Aviso->isHidden());
    EXPECT_TRUE(simples.PainelGrupo->isHidden());
    ASSERT_NE(simples.Grade, nullptr);
    EXPECT_EQ(simples.Grade->ModeloOrigem(), &log);
    EXPECT_EQ(simples.TituloRelAlerta(), QStringLiteral("Validação do Acordo"));

    // Column 9 does not exist in a log of three columns and is dropped from the grouping, which
    // leaves {1}. The carriage return in the notice has to come out as a line break.
    TFormAlert agrupado(log, QStringLiteral("ATENÇÃO"), QStringLiteral("As seguintes dívidas\rimpedem o acordo"), {1, 9},
                        QStringLiteral("Dívidas recusadas"), 50);
    EXPECT_FALSE(agrupado.Aviso->isHidden());
    EXPECT_EQ(agrupado.Aviso->height(), 50);
    EXPECT_EQ(agrupado.Aviso->toPlainText(), QStringLiteral("As seguintes dívidas\nimpedem o acordo"));
    EXPECT_TRUE(agrupado.Aviso->font().bold());
    EXPECT_EQ(agrupado.Aviso->font().pointSize(), 12);
    EXPECT_EQ(agrupado.TituloRelAlerta(), QStringLiteral("Dívidas recusadas"));
    EXPECT_EQ(agrupado.Agrupamento(), QList<int>{1});
    EXPECT_FALSE(agrupado.PainelGrupo->isHidden());
    EXPECT_FALSE(agrupado.btnExpandir->isHidden());
    // Pictures 1 and 40 of the button list, not text.
    EXPECT_FALSE(agrupado.btnExpandir->icon().isNull());
    EXPECT_FALSE(agrupado.btnRetrair->icon().isNull());
    EXPECT_TRUE(agrupado.btnExpandir->text().isEmpty());
    agrupado.show();
    agrupado.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("FormAlertaAgrupado.png")));

    TGradeKolt *grade = agrupado.Grade;
    const QAbstractItemModel *modelo = grade->model();
    // Two group rows and three records: Penhora, its two records, Protesto, its one record.
    ASSERT_EQ(modelo->rowCount(), 5);
    // A group row reads as the column's label, the value and the number of records in the group.
    EXPECT_EQ(modelo->index(0, 0).data(TAgrupamentoGrade::PapelTextoGrupo).toString(),
              QStringLiteral("Situação : Penhora (2)"));
    EXPECT_EQ(modelo->index(3, 0).data(TAgrupamentoGrade::PapelTextoGrupo).toString(),
              QStringLiteral("Situação : Protesto (1)"));
    // Row 2 is the second Penhora record, the third one in the log: grouping has moved it up past
    // the Protesto record.
    EXPECT_EQ(modelo->index(2, 2).data().toString(), QStringLiteral("Lote 7 bloqueado"));
    EXPECT_TRUE(grade->isColumnHidden(1));   // the grouping column: its value is on the group rows
    // Collapsed, only the two group rows are left; expanding brings back the five.
    agrupado.btnRetrair->click();
    EXPECT_EQ(modelo->rowCount(), 2);
    agrupado.btnExpandir->click();
    EXPECT_EQ(modelo->rowCount(), 5);
    // The clerk ungroups: the panel and its buttons go.
    grade->DesagruparColuna(QStringLiteral("GRUPO"));
    EXPECT_TRUE(agrupado.PainelGrupo->isHidden());
    EXPECT_TRUE(agrupado.btnExpandir->isHidden());
}

// Printing needs the server's clock; export only a file.
class DialogosAlertaBanco : public TesteBanco
{
protected:
    void TearDown() override
    {
        // These registrations are program-wide and hold references to the test's local variables,
        // so they must go before another test can call them.
        TFabrica<IVisualizacaoImpressao>::Remover();
        TFabrica<IEscolhaArquivoExportacao>::Remover();
        TFabrica<IAberturaArquivo>::Remover();
        TesteBanco::TearDown();
    }
};

// "&Imprimir" prints the grouped rows under the caption when no print
// title was given; "&Exportar" writes every row, groups included, and opens
// the file.
TEST_P(DialogosAlertaBanco, ImprimeSobOTituloEExporta)
{
    // This fixture starts from the database one, so the check that DialogosJanelas makes in its
    // SetUp has to be made here.
    ASSERT_TRUE(TemQApplication());
    TConjuntoDados log(QStringLiteral("cdsLog"));
    dlgt_PreencherLog(log);
    TFormAlert janela(log, QStringLiteral("Erros ao gerar guia"), QStringLiteral("Aviso"), {1}, QString(), 50);

    TImpressaoGrade impresso;
    bool imprimiu = false;
    // Takes the place of the preview window: the print job is copied, since the reference serves
    // only during the call, and nothing opens.
    TFabrica<IVisualizacaoImpressao>::RegistrarChamada([&](QWidget *, const TImpressaoGrade &impressao) {
        impresso = impressao;
        imprimiu = true;
    });
    // Printing first asks for its settings; the dialog is accepted as it comes up, so the values
    // checked below are its starting ones.
    QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *configuracao) { configuracao->accept(); });
    janela.btnImprimir->click();
    ASSERT_TRUE(imprimiu);
    EXPECT_TRUE(impresso.Cabecalho.Centro.contains(QStringLiteral("Erros ao gerar guia")));
    EXPECT_EQ(impresso.MargemSuperior, 30000);
    // One level per printed row: 0 for a group row, 1 for a record under it, in the grid's order
    // of Penhora, two records, Protesto, one record.
    EXPECT_EQ(impresso.Niveis, (QList<int>{0, 1, 1, 0, 1}));

    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("alerta.csv"));
    QString aberto;
    // Answers the file choice without a dialog; the path is in a temporary folder that is deleted
    // when the test ends.
    TFabrica<IEscolhaArquivoExportacao>::RegistrarChamada([&](QWidget *, TTipoGrade, const QString &) {
        return arquivo;
    });
    // Notes the path instead of starting another program; true tells the caller that the file was
    // opened.
    TFabrica<IAberturaArquivo>::RegistrarChamada([&](const QString &caminho) {
        aberto = caminho;
        return true;
    });
    janela.btnExportar->click();
    EXPECT_EQ(aberto, arquivo);
    QFile exportado(arquivo);
    ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
    // Read as Latin-1, so the accents in "Situação" match only if the file was written with one
    // byte per character.
    const QString texto = QString::fromLatin1(exportado.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("Situação : Protesto")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Lote 7 bloqueado")));
}

// Repeats the print and export test on each server the test setup returns.
INSTANTIATE_TEST_SUITE_P(Servidores, DialogosAlertaBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// Qt's own buttons and dialogs speak Portuguese: the test programs load Qt's
// translations as the program does.
// A log to read: plain lines, read-only, captioned with the title.
TEST(VisualizadorTexto, LinhasSoParaLer)
{
    // The third line is empty on purpose: a blank line in the log must stay a line of its own in
    // the viewer.
    const QStringList linhas{QStringLiteral("-> Erro na Tabela 'DAV_CARNES' com o campo 'DEVEDOR'"),
                             QStringLiteral("Erro Encontrado: 'violação'"), QString(),
                             QStringLiteral("Nome / Razão Social: 'JOÃO' - Inscrição: '12'")};
    const auto janela = CriarVisualizadorTexto(QStringLiteral("Log de Erros da Unificação de Pessoas"), linhas, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Log de Erros da Unificação de Pessoas"));
    auto *texto = janela->findChild<QPlainTextEdit *>();
    ASSERT_NE(texto, nullptr);
    EXPECT_TRUE(texto->isReadOnly());
    // Splitting the shown text at its line breaks must give back the same list, with nothing
    // joined, added or trimmed.
    EXPECT_EQ(texto->toPlainText().split(u'\n'), linhas);
    janela->show();
    janela->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("VisualizadorTexto.png")));
}

TEST(TraducoesQt, BotoesDoQtEmPortugues)
{
    QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    // The shortcut mark is taken out first because its place in the caption depends on the
    // translation and the style.
    EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancelar"));
    EXPECT_EQ(botoes.button(QDialogButtonBox::Save)->text().remove(u'&'), QStringLiteral("Salvar"));
}

// A grid's print preview opens readable: a Portuguese caption, maximised,
// zoomed to the width of the page.
TEST(PreviaImpressao, MaximizadaNaLarguraDaPagina)
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                         QPageLayout::Millimeter));
    QPrintPreviewDialog previa(&impressora);
    // The preview asks for its pages through this signal, so the drawing is connected before the
    // window is shown; without it there would be no content to look at.
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa, [](QPrinter *destino) {
        QPainter pintor(destino);
        pintor.drawRect(QRect(0, 0, destino->width() - 1, destino->height() / 3));
        pintor.drawText(QRect(0, 0, destino->width(), destino->height() / 3), Qt::AlignCenter,
                        QStringLiteral("Inscrição | Contribuinte | Valor"));
    });
    // Prepares the window before it is shown, so that it already opens with the caption, state and
    // zoom checked below.
    PrepararPreviaImpressao(previa);
    previa.resize(1200, 900);
    previa.show();
    // Lets the pending show, resize and layout events run, since the zoom and the scroll position
    // settle only with them.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(previa.windowTitle(), QStringLiteral("Visualização de Impressão"));
    EXPECT_TRUE(previa.windowState() & Qt::WindowMaximized);
    auto *pagina = previa.findChild<QPrintPreviewWidget *>();
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(pagina->zoomMode(), QPrintPreviewWidget::FitToWidth);
    // The page shows from its top, also once the window is sized again.
    auto *vista = pagina->findChild<QGraphicsView *>();
    ASSERT_NE(vista, nullptr);
    // Compares in scene coordinates: the visible area is mapped from the viewport, and the page's
    // top is the smallest top among the scene's items. A fiftieth of the visible height is allowed
    // as slack.
    const auto topoVisivel = [vista] {
        const QRectF visivel = vista->mapToScene(vista->viewport()->rect()).boundingRect();
        // Starts far below a real page, so the first item found replaces it.
        double topo = 1e9;
        // Items with a parent are skipped: they are parts drawn on a page, not the page itself.
        for (const QGraphicsItem *item : vista->scene()->items()) {
            if (!item->parentItem())
                topo = std::min(topo, item->sceneBoundingRect().top());
        }
        // The view stops at the scene's edge, a hair below the page's top.
        return visivel.top() <= topo + visivel.height() / 50 && visivel.bottom() > topo;
    };
    EXPECT_TRUE(topoVisivel());
    // A new size makes the preview fit the width again, which could move the view; the page's top
    // has to be in sight afterwards too.
    previa.resize(1000, 700);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(topoVisivel());
    previa.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("PreviaImpressaoGrade.png")));
    previa.close();
}
