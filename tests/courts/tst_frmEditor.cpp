/*
 * Drives the editor window through EditarRTF, NovoRTF and Visualizar, once per test server. Each
 * test first gives QuandoAbrir the steps to run on the window and only then makes the call that
 * opens it. The steps work the window's actions, copy what they see into the test's locals and
 * close the window. The checks after the call compare those locals, the shown dialogs and the RTF
 * left in the stream.
 */
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "EditorPaginado.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "LeitorRTF.h"
#include "ModelosDocumento.h"
#include "frmEditor.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextCursor>

#include <memory>

namespace {

// The text is pasted in raw, so accents must be written as code page 1252 escapes (\'e7 is ç), and
// a brace or backslash in it acts as RTF syntax.
QByteArray Rtf(const QByteArray &texto)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\plain\\f0\\fs24 " + texto + "\\par}";
}

// One record with two fields, of which only NOME gets a value. The caller owns the set and must
// keep it alive while the editor uses it.
std::unique_ptr<TConjuntoDados> DadosPeticao()
{
    auto dados = std::make_unique<TConjuntoDados>();
    dados->AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
    dados->AdicionarCampo(NovoCampo(QStringLiteral("CDA"), QMetaType::QString, QStringLiteral("CDA")));
    dados->CriarDados();
    dados->Adicionar();
    dados->DefinirValor(QStringLiteral("NOME"), QStringLiteral("Ana"));
    dados->Gravar();
    return dados;
}

void IrParaOFim(TEditorPaginado *editor)
{
    // A QTextCursor copy moves on its own, so the moved one has to be handed back to the editor.
    QTextCursor c = editor->Cursor();
    c.movePosition(QTextCursor::End);
    editor->DefinirCursor(c);
}

} // namespace

class JanelaEditor : public TesteBanco
{
protected:
    // Info.Modulo is read while the fixture object is built, which is before SetUp runs.
    TModelosDocumento Modelos{AliasPadrao, Info.Modulo, 0};
};

// The petition's own text opens even with a default model; a field from
// "Campos do cadastro" goes in as one tag, and "&Salvar" hands back RTF.
TEST_P(JanelaEditor, EditarInsereCampoESalva)
{
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    Modelos.TornarPadrao(Modelos.SalvarNovo(QStringLiteral("Padrão"), Rtf("Texto do modelo")));
    const auto dados = DadosPeticao();
    QByteArray stream = Rtf("Texto da peti\\'e7\\'e3o: ");
    QString aberto, pagina, posicao, menus;
    // The locals are captured by reference, so they must outlive the EditarRTF call below. An
    // ASSERT in here leaves only the lambda, not the test.
    QuandoAbrir<TfrmEditor>([&](TfrmEditor *janela) {
        aberto = janela->Editor->Texto();
        // With the cursor at the end, the tag lands after "petição: ", as the final text expects.
        IrParaOFim(janela->Editor);
        janela->actCamposCadastro->trigger();
        ASSERT_NE(janela->lstCampos, nullptr);
        EXPECT_EQ(janela->lstCampos->count(), 2);
        EXPECT_EQ(janela->FormCustomizar->size(), QSize(150, 200));
        janela->lstCampos->setCurrentRow(0);
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(janela->lstCampos, &enter);
        EXPECT_EQ(janela->lblModificado->text(), QStringLiteral("Modificado"));
        janela->actSalvar->trigger();
        EXPECT_EQ(janela->lblModificado->text(), QString());
        pagina = janela->lblPagina->text();
        posicao = janela->lblPosicao->text();
        for (QAction *menu : janela->Menu->actions())
            menus += menu->text() + QLatin1Char(' ');
        // The position counts characters, so another zoom must not alter it.
        janela->Editor->DefinirZoom(75);
        EXPECT_EQ(janela->lblPosicao->text(), posicao);
        janela->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("frmEditor.png")));
        janela->close();
    });
    ASSERT_TRUE(TfrmEditor::EditarRTF(0, stream, dados.get()));
    EXPECT_EQ(aberto, QStringLiteral("Texto da petição: "));
    EXPECT_EQ(pagina, QStringLiteral("Página 1 de 1"));
    // "Texto da petição: " has 18 characters and [[NOME]] has 8; after 26 characters the cursor
    // stands at column 27, counted from 1.
    EXPECT_EQ(posicao, QStringLiteral("Linha 1 - Coluna 27"));
    EXPECT_EQ(menus, QStringLiteral("Arquivo Editar Inserir Formatar Modelos "));
    EXPECT_TRUE(stream.startsWith("{\\rtf1"));
    // The tag must sit in the RTF in one piece, with no formatting codes between its characters.
    EXPECT_TRUE(stream.contains("[[NOME]]")) << stream.toStdString();
    EXPECT_EQ(TLeitorRTF::Ler(stream).Texto(), QStringLiteral("Texto da petição: [[NOME]]"));
}

TEST_P(JanelaEditor, NovoComecaDoModeloPadrao)
{
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    // A second model, saved first and not the default, shows that NovoRTF goes by the default mark
    // and not by the first model saved.
    Modelos.SalvarNovo(QStringLiteral("Outro"), Rtf("Outro modelo"));
    Modelos.TornarPadrao(Modelos.SalvarNovo(QStringLiteral("Citação"), Rtf("Modelo de cita\\'e7\\'e3o")));
    QString aberto, itens;
    QuandoAbrir<TfrmEditor>([&](TfrmEditor *janela) {
        aberto = janela->Editor->Texto();
        // Models listed in the menu by default, the default one marked.
        for (QAction *a : janela->mnuModelos->actions())
            if (!a->isSeparator() && !a->menu())
                itens += a->text() + QLatin1Char('|');
        janela->close();
    });
    QByteArray stream;
    // Nothing changed: the text is accepted as it opened.
    ASSERT_TRUE(TfrmEditor::NovoRTF(0, stream, nullptr));
    EXPECT_EQ(aberto, QStringLiteral("Modelo de citação"));
    // "Exibir" passes the filter too, being a plain action with neither separator nor submenu.
    EXPECT_EQ(itens, QStringLiteral("Exibir|Outro|Citação (Padrão)|"));
    EXPECT_EQ(TLeitorRTF::Ler(stream).Texto(), QStringLiteral("Modelo de citação"));
}

// "Validar" and closing with an open "[[": the Part's messages, the refusal
// to close, the question with No as default, and an empty text refused.
TEST_P(JanelaEditor, ValidarEFechar)
{
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    bool ficouAberta = false;
    QuandoAbrir<TfrmEditor>([&](TfrmEditor *janela) {
        // Both kinds of tag start out open: "<[" lacks its "]>" and "[[" lacks its "]]".
        janela->Editor->InserirTexto(QStringLiteral("Prazo <[PRAZO] de [[NOME"));
        janela->actValidar->trigger();
        janela->close();
        ficouAberta = janela->isVisible();
        IrParaOFim(janela->Editor);
        // This closes [[NOME]] but leaves "<[PRAZO]" open, so the next validation must still fail.
        janela->Editor->InserirTexto(QStringLiteral("]] "));
        janela->actValidar->trigger();
        // The "]>" completes the earlier "<[" although another tag stands between them.
        janela->Editor->InserirTexto(QStringLiteral("]>"));
        janela->actValidar->trigger();
        // Queued only now because the first close is refused with a message, before the question
        // is asked.
        dialogos.respostas.enqueue(true);
        janela->close();
    });
    QByteArray stream;
    ASSERT_TRUE(TfrmEditor::NovoRTF(0, stream, nullptr));
    EXPECT_TRUE(ficouAberta);
    EXPECT_EQ(dialogos.perguntasPadraoNao, QStringList{QStringLiteral("Deseja salvar o conteúdo definido?")});
    // Three validations and one refused close give four messages; the ASSERT also guards the
    // indexes below.
    ASSERT_EQ(dialogos.mensagens.size(), 4);
    const QString incompleto = QStringLiteral("Há campos incompletos (Sem abrir ou fechar corretamente com a tag [[]]");
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Validar"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Documento inconsistente.\r\n") + incompleto + QStringLiteral(" ou <[]>"));
    EXPECT_EQ(dialogos.mensagens[1].titulo, QStringLiteral("Salvar"));
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("Layout inconsistente.\r\n") + incompleto + QStringLiteral(")"));
    EXPECT_EQ(dialogos.mensagens[2].texto, QStringLiteral("Documento inconsistente.\r\n") + incompleto + QStringLiteral(" ou <[]>"));
    EXPECT_EQ(dialogos.mensagens[3].texto, QStringLiteral("Documento validado com sucesso!"));
    EXPECT_EQ(TLeitorRTF::Ler(stream).Texto(), QStringLiteral("Prazo <[PRAZO] de [[NOME]] ]>"));

    // An emptied text is never accepted, even when the clerk says "Sim".
    QuandoAbrir<TfrmEditor>([&](TfrmEditor *janela) {
        janela->Limpar();
        dialogos.respostas.enqueue(true);
        janela->close();
    });
    QByteArray vazio = Rtf("Algo");
    EXPECT_FALSE(TfrmEditor::EditarRTF(0, vazio, nullptr));
    // On refusal the caller's stream keeps its original bytes.
    EXPECT_EQ(vazio, Rtf("Algo"));
}

TEST_P(JanelaEditor, VisualizarSomenteLeitura)
{
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    // They start as true so that the test fails if the window's steps never run.
    bool modelos = true, salvar = true, limpar = true, validar = true;
    QString texto;
    QuandoAbrir<TfrmEditor>([&](TfrmEditor *janela) {
        modelos = janela->mnuModelos->menuAction()->isVisible();
        salvar = janela->actSalvar->isVisible();
        limpar = janela->actLimpar->isVisible();
        validar = janela->actValidar->isVisible();
        // A read-only editor ignores even text inserted from code, which the unchanged text below
        // proves.
        janela->Editor->InserirTexto(QStringLiteral("não entra"));
        texto = janela->Editor->Texto();
        janela->close();
    });
    TfrmEditor::Visualizar(Rtf("Intima\\'e7\\'e3o [[NOME"));
    EXPECT_FALSE(modelos || salvar || limpar || validar);
    EXPECT_EQ(texto, QStringLiteral("Intimação [[NOME"));
    // The open "[[" would block closing in edit mode; a viewed text closes without a message.
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaEditor, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
