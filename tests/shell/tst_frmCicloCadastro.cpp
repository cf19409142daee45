// The base window of the record cycle: the bound buttons follow the cycle,
// a refused save shows its message and keeps what was typed, the delete
// question is the window's, and closing with unsaved edits asks first, in a
// module window and in a dialog on a cycle of its own.

#include "AcaoJanela.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "frmCicloCadastro.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A register of one name, kept in memory; "ERRO" is refused as the server
// would refuse it.
class cicjt_TJanela : public TfrmCicloCadastro
{
public:
    cicjt_TJanela()
        : TfrmCicloCadastro(QStringLiteral("Cadastro de Cores"))
    {
        setWindowTitle(QStringLiteral("Cadastro de Cores"));
        edNome = new QLineEdit(this);
        // The loop goes over the addresses of the pointers, so each member receives its own
        // button. It has to run before the binding calls below, which would otherwise be handed
        // null pointers.
        for (auto **botao : {&btNovo, &btEditar, &btExcluir, &btSalvar, &btCancelar, &btFechar, &btCopiar})
            *botao = new QPushButton(this);
        LigarBotoesPadrao(btNovo, btEditar, btExcluir, btSalvar, btCancelar, btFechar);
        // The name ties this rule to the button bound on the next line. The rule looks at the
        // browsing state alone and not at the management right, so Copiar stays enabled after
        // DefinirGerencia(false), as the first test expects.
        Ciclo().DefinirAcao(QStringLiteral("Copiar"), [](const TSituacaoCadastro &s) { return s.Navegando(); });
        LigarBotao(btCopiar, QStringLiteral("Copiar"));
        LigarCamposEdicao({edNome});
        TituloExclusao = QStringLiteral("Excluir Cor");
        PerguntaExclusao = QStringLiteral("Deseja realmente excluir a cor selecionada?");
        // With the right granted and a list that is not empty, Novo, Editar and Excluir all start
        // enabled; the tests count on this starting point.
        Ciclo().DefinirGerencia(true);
        Ciclo().DefinirListaVazia(false);
        AtualizarBotoes();
    }

    QLineEdit *edNome = nullptr;
    QPushButton *btNovo = nullptr, *btEditar = nullptr, *btExcluir = nullptr, *btSalvar = nullptr,
                *btCancelar = nullptr, *btFechar = nullptr, *btCopiar = nullptr;
    // Plays the stored record: a save copies the typed name here and a cancelled edit copies it
    // back into the editor.
    QString guardado = QStringLiteral("AZUL");
    int exclusoes = 0;
    int mudancas = 0;

protected:
    void IniciarInsercao() override { edNome->clear(); }
    void GravarRegistro(TOperacao) override
    {
        // The throw comes before the assignment, so a refused save leaves the stored name as it
        // was.
        if (edNome->text() == QStringLiteral("ERRO"))
            throw EBancoDados(EBancoDados::TTipo::Duplicado, QStringLiteral("Registro já existe."), QString(), QString());
        guardado = edNome->text();
    }
    void EdicaoCancelada() override { edNome->setText(guardado); }
    void ExcluirRegistro() override { ++exclusoes; }
    void EstadoMudou() override { ++mudancas; }
};

} // namespace

TEST(frmCicloCadastro, BotoesSeguemOCiclo)
{
    ASSERT_NE(qApp, nullptr);
    cicjt_TJanela janela;
    // Two letters per button: H or - for enabled, V or o for visible, so "-o" is disabled and
    // hidden. isVisibleTo answers for a window that was never shown, where isVisible would be
    // false for every button.
    const auto estado = [&janela](QPushButton *botao) {
        return QString::fromLatin1(botao->isEnabled() ? "H" : "-") + QString::fromLatin1(botao->isVisibleTo(&janela) ? "V" : "o");
    };
    const auto todos = [&] {
        return QStringList{estado(janela.btNovo), estado(janela.btEditar), estado(janela.btExcluir),
                           estado(janela.btSalvar), estado(janela.btCancelar), estado(janela.btFechar),
                           estado(janela.btCopiar)};
    };
    EXPECT_EQ(todos(), QStringList({"HV", "HV", "HV", "-o", "-o", "HV", "HV"}));
    EXPECT_FALSE(janela.edNome->isEnabled());

    janela.btEditar->click();
    // In the edit the browse buttons are only disabled and keep their place, while Fechar gives
    // way to Salvar and Cancelar.
    EXPECT_EQ(todos(), QStringList({"-V", "-V", "-V", "HV", "HV", "-o", "-V"}));
    EXPECT_TRUE(janela.edNome->isEnabled());

    // The right is taken away in the middle of the edit. Cancelar must still work, and back in
    // browsing the three record buttons stay disabled while Copiar, whose rule ignores the right,
    // comes back.
    janela.Ciclo().DefinirGerencia(false);
    janela.btCancelar->click();
    EXPECT_EQ(todos(), QStringList({"-V", "-V", "-V", "-o", "-o", "HV", "HV"}));
    EXPECT_GT(janela.mudancas, 0);
}

TEST(frmCicloCadastro, GravacaoRecusadaMostraEFicaComODigitado)
{
    ASSERT_NE(qApp, nullptr);
    TDialogosTeste dialogos;
    cicjt_TJanela janela;
    janela.btNovo->click();
    janela.edNome->setText(QStringLiteral("ERRO"));
    // The exception thrown in GravarRegistro must not reach the test through the click; it has to
    // end as one recorded message, with the insertion still open.
    janela.btSalvar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Registro já existe."));
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Cadastro de Cores"));
    EXPECT_TRUE(janela.Ciclo().Inserindo());
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("ERRO"));
    EXPECT_TRUE(janela.btSalvar->isEnabled());

    // No second click on Novo: the insertion that was refused goes on and is saved with the new
    // text.
    janela.edNome->setText(QStringLiteral("VERDE"));
    janela.btSalvar->click();
    EXPECT_TRUE(janela.Ciclo().Navegando());
    EXPECT_EQ(janela.guardado, QStringLiteral("VERDE"));
}

TEST(frmCicloCadastro, PerguntaDeExclusaoEAlteracoesAoFechar)
{
    ASSERT_NE(qApp, nullptr);
    TDialogosTeste dialogos;
    cicjt_TJanela janela;
    // Answers are used in the order queued: the first click gets "no" and the second "yes", hence
    // two questions but a single deletion.
    dialogos.respostas.enqueue(false);
    dialogos.respostas.enqueue(true);
    janela.btExcluir->click();
    janela.btExcluir->click();
    EXPECT_EQ(dialogos.perguntas,
              QList<QString>(2, QStringLiteral("Deseja realmente excluir a cor selecionada?")));
    EXPECT_EQ(janela.exclusoes, 1);

    // Closing with an edit: "Cancelar" keeps it, "Não" drops it.
    janela.show();
    janela.btEditar->click();
    janela.edNome->setText(QStringLiteral("ROXO"));
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    dialogos.botoes.enqueue(IDialogos::mrNao);
    // False means the window must stay open, true that it may close. The first call takes the
    // Cancelar answer and leaves the edit alone; the second takes Não and cancels it, which brings
    // AZUL back through EdicaoCancelada.
    EXPECT_FALSE(janela.ConfirmarAlteracoesPendentes());
    EXPECT_TRUE(janela.Ciclo().EmEdicao());
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("ROXO"));
    EXPECT_TRUE(janela.ConfirmarAlteracoesPendentes());
    EXPECT_TRUE(janela.Ciclo().Navegando());
    EXPECT_EQ(janela.edNome->text(), QStringLiteral("AZUL"));
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 2);
    EXPECT_EQ(dialogos.mensagensBotoes.first().texto,
              QStringLiteral("Existem alterações não salvas em Cadastro de Cores. Deseja salvá-las?"));
}

namespace {

// A dialog that keeps one name on a cycle of its own; "ERRO" is refused.
class cicjt_TDialogo : public QDialog
{
public:
    cicjt_TDialogo()
    {
        setWindowTitle(QStringLiteral("Avisos"));
        edNome = new QLineEdit(this);
        // The steps capture this and use the editor and the stored name, so they are valid only
        // while the dialog lives; the cycle is a member and goes with it.
        ciclo.Passos.Gravar = [this](TOperacao) {
            if (edNome->text() == QStringLiteral("ERRO"))
                throw EKoltErro(QStringLiteral("Nome recusado."));
            guardado = edNome->text();
        };
        ciclo.Passos.Cancelar = [this] { edNome->setText(guardado); };
        ciclo.DefinirGerencia(true);
        // The save is wrapped in ExecutarAcao because the Gravar step can throw; the "Sim
        // recusado" case needs that refusal to leave the dialog open instead of escaping from the
        // close.
        PerguntarAoFecharDialogo(
            this, ciclo, [this] { ExecutarAcao(this, [this] { ciclo.Salvar(); }); }, [this] { ciclo.Cancelar(); });
    }

    TCicloCadastro ciclo;
    QLineEdit *edNome = nullptr;
    QString guardado = QStringLiteral("AZUL");
};

} // namespace

// Esc and the title bar's close button ask while a record is typed: Sim
// saves and closes (a refused save stays open with the text), Não drops and
// closes, Cancelar stays; with nothing typed they close without a question.
TEST(frmCicloCadastro, DialogoPerguntaAntesDeFecharComRegistroDigitado)
{
    ASSERT_TRUE(qobject_cast<QApplication *>(QCoreApplication::instance()));
    struct TCaso {
        const char *nome;
        bool esc;
        bool editar;
        int resposta;
        const char *digitado;
        bool fecha;
        const char *guardado;
    };
    // In "Sim recusado" the answer is Sim but the text is ERRO: the save throws before storing, so
    // the dialog stays open and AZUL remains. Accented or not, the texts are read as UTF-8.
    const TCaso casos[] = {
        {"fechar, Sim", false, true, IDialogos::mrSim, "VERDE", true, "VERDE"},
        {"Esc, Sim", true, true, IDialogos::mrSim, "VERDE", true, "VERDE"},
        {"Sim recusado", false, true, IDialogos::mrSim, "ERRO", false, "AZUL"},
        {"Esc, Não", true, true, IDialogos::mrNao, "VERDE", true, "AZUL"},
        {"fechar, Cancelar", false, true, IDialogos::mrCancelar, "VERDE", false, "AZUL"},
        {"nada digitado", true, false, IDialogos::mrCancelar, "", true, "AZUL"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TDialogosTeste dialogos;
        cicjt_TDialogo dialogo;
        dialogo.show();
        if (caso.editar) {
            dialogo.ciclo.Novo();
            dialogo.edNome->setText(QString::fromUtf8(caso.digitado));
        }
        // Queued even when nothing was typed. That case must close without using the answer, which
        // the count of 0 questions below confirms.
        dialogos.botoes.enqueue(caso.resposta);
        if (caso.esc) {
            // Sent to the line edit, where the focus would be while typing. QLineEdit does not
            // take Esc, so the key travels up to the dialog, which treats it as a rejection.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialogo.edNome, &esc);
        } else {
            dialogo.close();
        }
        // The dialog lives on the stack, so closing shows as hidden, not as destroyed, and its
        // members can still be read.
        EXPECT_EQ(!dialogo.isVisible(), caso.fecha);
        EXPECT_EQ(dialogo.guardado, QString::fromUtf8(caso.guardado));
        EXPECT_EQ(dialogos.mensagensBotoes.size(), caso.editar ? 1 : 0);
        if (!caso.fecha) {
            EXPECT_EQ(dialogo.edNome->text(), QString::fromUtf8(caso.digitado)) << "nada do que foi digitado se perde";
        }
    }
}
