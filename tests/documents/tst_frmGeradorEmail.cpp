/*
 * Works the e-mail generator window and its body editor as a user would, clicking their buttons
 * and checking the widgets, the database and the mail received by a local SMTP double. The long
 * first test is one chain: the source it creates feeds the layout, the layout takes a parameter,
 * an attachment and a body, and these feed the preview and the sending. The others cover closing
 * during an edit, the limits on sources, the version check and the editor. Answers to questions
 * come from queues in TDialogosTeste, so they must be enqueued before the action that asks.
 */
#include "EnvioEmailTeste.h"

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "EditorPaginado.h"
#include "FuncoesArquivos.h"
#include "GradeKolt.h"
#include "Win1252.h"
#include "frmEditorEmail.h"
#include "frmGeradorEmail.h"
#include "CadastroEmail.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QPointer>
#include <QMenu>
#include <QAction>

namespace {

using TModo = TServidorSmtpTeste::TModo;

// Saves a picture of the window under the given name, to which the extension is added. No
// expectation depends on the image.
void fge_Foto(QWidget &janela, const char *nome)
{
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

// Adds a counting query to the shared fixture, for checking what a deletion removed and what it
// left.
class frmGeradorEmail : public TesteEnvioEmail
{
protected:
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }
};

// A source, a layout with a parameter, an attachment and a body, its
// preview and its sending, as a clerk goes through them.
TEST_P(frmGeradorEmail, FonteLayoutVisualizacaoEEnvio)
{
    // The steps below cannot be reordered freely: later ones rely on ids, pages and rows left by
    // earlier ones.
    TDialogosTeste dialogos;
    TServidorSmtpTeste dupla(ConfiguracaoDupla(TModo::Simples));
    Servidor(1, dupla.Porta());
    TfrmGeradorEmail janela;
    janela.show();
    QApplication::processEvents();
    EXPECT_TRUE(janela.isVisible());
    // Opening must be silent; a module version that is too old would show here as a message.
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    fge_Foto(janela, "frmGeradorEmail-fontes");

    // A new source.
    janela.btnNovo->click();
    EXPECT_TRUE(janela.Ciclo().Inserindo());
    janela.edNomeArquivo->setText(QStringLiteral("Pessoas com nome"));
    // The text starts at the column list, without the word SELECT, which the box refuses.
    janela.edSelect->setPlainText(QStringLiteral("a.id, a.nome, a.email from env_pessoas a"));
    fge_Foto(janela, "frmGeradorEmail-fonte-edicao");
    // The main pages stay while it is edited.
    janela.pcPrincipal->setCurrentWidget(janela.tsLayout);
    EXPECT_EQ(janela.pcPrincipal->currentWidget(), janela.tsFonteDados);
    janela.btnSalvar->click();
    // On failure the first recorded message explains why the save was refused; value(0) gives an
    // empty entry if there was none.
    ASSERT_TRUE(janela.Ciclo().Navegando()) << dialogos.mensagens.value(0).texto.toStdString();
    EXPECT_EQ(janela.pcFonte->currentWidget(), janela.tsCampos);
    // One field record per selected column: id, nome and email.
    EXPECT_EQ(janela.quCampos->Quantidade(), 3);
    fge_Foto(janela, "frmGeradorEmail-campos");
    const int fonte = janela.quFontes->Valor(QStringLiteral("ID_ARQUIVO")).toInt();
    // The queries below have the id 2 written into them, so another number here would make them
    // look at the wrong source.
    EXPECT_EQ(fonte, 2);

    // A title typed in place is stored; the only key mark cannot be cleared.
    const auto celula = [&janela](int linha, const char *campo) {
        return janela.quCampos->index(linha, janela.quCampos->IndiceCampo(QString::fromLatin1(campo)));
    };
    EXPECT_FALSE(janela.quCampos->flags(celula(1, "SQL_CAMPO")) & Qt::ItemIsEditable);
    janela.quCampos->setData(celula(1, "DESC_CAMPO"), QStringLiteral("Nome completo"), Qt::EditRole);
    // Pending events run before the table is read, so work queued by the edit is finished by then.
    QApplication::processEvents();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DESC_CAMPO from ROJ_ARQUIVO_EMAIL_CAMPO where ID_ARQUIVO = 2 "
                                           "and upper(SQL_CAMPO) = 'NOME'")).toString(),
              QStringLiteral("Nome completo"));
    // Row 0 holds the only key mark. Clearing it must bring the message and put the value back to
    // 1, leaving the source with its key.
    janela.quCampos->setData(celula(0, "CAMPO_CHAVE"), 0, Qt::EditRole);
    QApplication::processEvents();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Deve haver apenas um campo chave por arquivo."));
    EXPECT_EQ(janela.quCampos->data(celula(0, "CAMPO_CHAVE"), Qt::EditRole).toInt(), 1);
    dialogos.mensagens.clear();

    // A layout over it: the bad reply-to list is refused, then fixed.
    janela.pcPrincipal->setCurrentWidget(janela.tsLayout);
    ASSERT_EQ(janela.pcPrincipal->currentWidget(), janela.tsLayout);
    janela.btnNovoLayout->click();
    ASSERT_TRUE(janela.CicloLayout().Inserindo());
    EXPECT_EQ(janela.pcLayout->currentWidget(), janela.tsDetalhes);
    janela.edNomeEmail->setText(QStringLiteral("Aviso"));
    janela.edAssunto->setText(QStringLiteral("Débitos em aberto"));
    // Looked up by the source's id, so the position in the list does not matter.
    janela.cbFonte->setCurrentIndex(janela.cbFonte->findData(fonte));
    janela.btnReplyTo->click();
    // The trailing semicolon alone makes this list invalid; the one accepted below has the same
    // two addresses without it.
    janela.edReplyTo->setText(QStringLiteral("a@b.com;c@d.com;"));
    fge_Foto(janela, "frmGeradorEmail-detalhes-edicao");
    janela.btnSalvarLayout->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("E-mail(s) na seção Responder Para inválido!"));
    // The refusal keeps the insertion open, so the correction below continues the same record.
    EXPECT_TRUE(janela.CicloLayout().Inserindo());
    // The layout's pages are held during an edit too: the request is made, but the details page
    // stays current.
    janela.pcLayout->setCurrentWidget(janela.tsEmail);
    EXPECT_EQ(janela.pcLayout->currentWidget(), janela.tsDetalhes);
    janela.edReplyTo->setText(QStringLiteral("a@b.com;c@d.com"));
    janela.btnSalvarLayout->click();
    ASSERT_TRUE(janela.CicloLayout().Navegando());
    // A successful save moves on to the e-mail page by itself, which is also the starting point
    // for the next check.
    EXPECT_EQ(janela.pcLayout->currentWidget(), janela.tsEmail);
    const int layout = janela.quLayouts->Valor(QStringLiteral("ID_EMAIL")).toInt();
    EXPECT_EQ(layout, 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select REPLY_TO from ROJ_EMAIL_LAYOUT where ID_EMAIL = 2")).toString(),
              QStringLiteral("a@b.com;c@d.com"));
    fge_Foto(janela, "frmGeradorEmail-layouts");

    // "Visualização" is reached only from "Dados".
    janela.pcLayout->setCurrentWidget(janela.tsVisualizacao);
    EXPECT_EQ(janela.pcLayout->currentWidget(), janela.tsEmail);

    // A parameter.
    janela.pcLayout->setCurrentWidget(janela.tsParametros);
    janela.btnNovoParametro->click();
    janela.edNomeParametro->setText(QStringLiteral("DATA"));
    janela.edDsParametro->setText(QStringLiteral("Data da cobrança"));
    // This value must reappear in the preview as "em 10/03/2026".
    janela.edVlParametro->setText(QStringLiteral("10/03/2026"));
    fge_Foto(janela, "frmGeradorEmail-parametro");
    janela.btnSalvarParametro->click();
    EXPECT_TRUE(janela.CicloParametro().Navegando());
    EXPECT_EQ(janela.quParametros->Quantidade(), 1);

    // An attachment.
    QTemporaryDir pasta;
    // The extra dot checks that the name reaches the message whole, not cut at the first dot.
    const QString arquivo = pasta.filePath(QStringLiteral("relatorio.final.pdf"));
    GravarArquivoInteiro(arquivo, "%PDF-1.4 anexo");
    // Takes the place of the file choice, so the button's click needs no file dialog.
    janela.EscolherAnexo = [arquivo] { return arquivo; };
    janela.pcLayout->setCurrentWidget(janela.tsAnexo);
    janela.btnAdicionarAnexo->click();
    EXPECT_EQ(janela.quAnexos->Quantidade(), 1);
    fge_Foto(janela, "frmGeradorEmail-anexo");

    // The body, from the editor: a column the source lacks.
    janela.pcLayout->setCurrentWidget(janela.tsEmail);
    // Takes the place of the editor window: the body goes back through the first argument as
    // Windows-1252 bytes, and true says it was accepted. The source has only id, nome and email,
    // so [[CPF]] must turn into the invalid field marker while the other two tags resolve.
    janela.EditarCorpo = [this](QByteArray &saida, int, const QByteArray &, int) {
        saida = ParaWin1252(CorpoLayout(QStringLiteral("Prezado(a) [[NOME]], em <<DATA>>, CPF [[CPF]].")));
        return true;
    };
    janela.btnLayout->click();

    // "Dados" reads a page at a time; the count is every row's.
    janela.quDados->DefinirLinhasPorPagina(2);
    janela.pcLayout->setCurrentWidget(janela.tsDados);
    ASSERT_EQ(janela.pcLayout->currentWidget(), janela.tsDados);
    EXPECT_TRUE(janela.btnEnviarEmail->isVisible());
    EXPECT_EQ(janela.quDados->QuantidadeLida(), 2);
    fge_Foto(janela, "frmGeradorEmail-dados");

    // Emptied so that the single message expected below can only be the preview's warning.
    dialogos.mensagens.clear();
    janela.pcLayout->setCurrentWidget(janela.tsVisualizacao);
    ASSERT_EQ(janela.pcLayout->currentWidget(), janela.tsVisualizacao);
    EXPECT_TRUE(janela.txtVisualizacao->toPlainText().contains(QStringLiteral("Prezado(a) Ana Conceição, em 10/03/2026")));
    EXPECT_TRUE(janela.txtVisualizacao->toPlainText().contains(QStringLiteral("||CAMPO INVÁLIDO||")));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(QStringLiteral("Há campo(s) ou parâmetro(s) inválido(s)")));
    fge_Foto(janela, "frmGeradorEmail-visualizacao");
    // The preview was entered from "Dados", and the sending button and the row selection used next
    // belong to that page.
    janela.pcLayout->setCurrentWidget(janela.tsDados);

    // A body with a marker is not sent; mended, it is.
    janela.EditarCorpo = [this](QByteArray &saida, int, const QByteArray &, int) {
        // The same body without [[CPF]], so no marker is left to hold back the sending.
        saida = ParaWin1252(CorpoLayout(QStringLiteral("Prezado(a) [[NOME]], em <<DATA>>.")));
        return true;
    };
    janela.EditarCorpoClick();
    dialogos.mensagens.clear();

    // Every row of the source, after the question with their count.
    dialogos.respostas.enqueue(true);
    janela.btnEnviarEmail->click();
    EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Deseja mesmo enviar e-mail's relativo(s) ao(s) 4 registros?"));
    // Four records are asked about but three messages leave, as the row without an address is
    // skipped.
    EXPECT_EQ(dupla.Mensagens().size(), 3);

    // "Individual": the selected row only.
    janela.quDados->IrPara(1);
    janela.chkIndividual->setChecked(true);
    janela.btnEnviarEmail->click();
    ASSERT_EQ(dupla.Mensagens().size(), 4);
    EXPECT_TRUE(dupla.Mensagens().last().Dados.contains("bruno@kolt.test"));
    // The attachment belongs to the layout, so it travels with an individual sending as well.
    EXPECT_TRUE(dupla.Mensagens().last().Dados.contains("relatorio.final.pdf"));

    // Deleting the layout keeps its source.
    janela.pcLayout->setCurrentWidget(janela.tsEmail);
    dialogos.respostas.enqueue(true);
    janela.btnExcluirLayout->click();
    // Layout and attachment rows must both be gone, while the source, which other layouts may use,
    // stays.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_EMAIL_LAYOUT where ID_EMAIL = 2")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_EMAIL_ANEXO where ID_EMAIL = 2")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_ARQUIVO_EMAIL_SQL where ID_ARQUIVO = 2")), 1);
}

TEST_P(frmGeradorEmail, FecharDuranteEdicaoPergunta)
{
    TDialogosTeste dialogos;
    auto *janela = new TfrmGeradorEmail;
    janela->show();
    janela->pcPrincipal->setCurrentWidget(janela->tsLayout);
    janela->btnEditarLayout->click();
    ASSERT_TRUE(janela->CicloLayout().EmEdicao());
    // Answers the question raised by close(). Cancelling must keep both the window and the
    // unfinished edit.
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    janela->close();
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(janela->CicloLayout().EmEdicao());
    // The refused close leaves the window alive, so the test frees it itself; deleting does not
    // ask the question again.
    delete janela;
}

// Outside the administration module only the module's sources are listed;
// a select box that begins with SELECT is refused when it loses the focus.
TEST_P(frmGeradorEmail, FontesDoModuloESelectRecusado)
{
    // Source 7 belongs to another module. Both the list and the layout's combo box must go on
    // showing a single source.
    Banco().Executar(QStringLiteral("insert into ROJ_ARQUIVO_EMAIL_SQL (ID_ARQUIVO, NOME_ARQUIVO, MODULO, SQL_SELECT) "
                                    "values (7, 'Outra', 'OUTR', 'A.ID FROM ENV_PESSOAS A')"));
    TDialogosTeste dialogos;
    TfrmGeradorEmail janela;
    janela.show();
    EXPECT_EQ(janela.quFontes->Quantidade(), 1);
    EXPECT_EQ(janela.cbFonte->count(), 1);
    janela.btnEditar->click();
    ASSERT_TRUE(janela.Ciclo().EmEdicao());
    // Leading blanks and lower case must not hide the forbidden word.
    janela.edSelect->setPlainText(QStringLiteral("  select a.id from env_pessoas a"));
    // The leaving of the box is called directly, so the check does not depend on real focus
    // changes. Recusa hands back the text of the refusal for comparison.
    EXPECT_EQ(Recusa([&] { janela.SairDoTextoSQL(janela.edSelect); }),
              QStringLiteral("Não é permitido inserir a instrução: SELECT"));
    // Leaving the box turns the text to upper case except between quotes: a.nome becomes A.NOME,
    // but 'Ana Conceição' must survive, or the comparison would look for a different value.
    janela.edSelect->setPlainText(QStringLiteral("a.id, a.nome from env_pessoas a where a.nome = 'Ana Conceição'"));
    janela.SairDoTextoSQL(janela.edSelect);
    EXPECT_EQ(janela.edSelect->toPlainText(),
              QStringLiteral("A.ID, A.NOME FROM ENV_PESSOAS A WHERE A.NOME = 'Ana Conceição'"));
    janela.btnCancelar->click();
    EXPECT_TRUE(janela.Ciclo().Navegando());
}

TEST_P(frmGeradorEmail, VersaoAntigaNaoAbre)
{
    // The version stands in two tables, and both are lowered to 9.1, just under the 9.2 the window
    // asks for.
    Banco().Executar(QStringLiteral("update UVE_VERSOES set VERSAO = '9.1' where MODULO = 'UVEZ'"));
    Banco().Executar(QStringLiteral("update UVE_MODULOS set VERSAO = '9.1' where MODULO = 'UVEZ'"));
    TDialogosTeste dialogos;
    // The pointer turns null if the window is destroyed while refusing to open. That lets the
    // check below accept either outcome, and deleting a null pointer does nothing.
    QPointer<TfrmGeradorEmail> janela = new TfrmGeradorEmail;
    janela->show();
    QApplication::processEvents();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos.mensagens[0].texto,
              QStringLiteral("Para utilizar o Layout de E-mail, é necessário a\r\nversão 9.2 ou superior do módulo UVE."));
    EXPECT_TRUE(janela.isNull() || !janela->isVisible());
    delete janela.data();
}

TEST_P(frmGeradorEmail, EditorInsereValidaEConfereAoFechar)
{
    TDialogosTeste dialogos;
    TfrmEditorEmail editor(1, QByteArray(), 1);
    editor.show();
    EXPECT_EQ(editor.rceTexto->Documento().Pagina.MargemEsquerda, 760);
    // The menus offer what this layout can use: three fields and one parameter.
    EXPECT_EQ(editor.mnuCampos->actions().size(), 3);
    ASSERT_EQ(editor.mnuParametros->actions().size(), 1);
    editor.rceTexto->InserirTexto(QStringLiteral("Olá "));
    // Menu entries insert complete tags at the caret. Entry 1 gives [[NOME]] and parameter entry 0
    // gives <<DATA>>, between the typed pieces of text.
    editor.mnuCampos->actions().at(1)->trigger();
    editor.rceTexto->InserirTexto(QStringLiteral(", em "));
    editor.mnuParametros->actions().at(0)->trigger();
    EXPECT_TRUE(editor.rceTexto->Texto().contains(QStringLiteral("Olá [[NOME]], em <<DATA>>"), Qt::CaseInsensitive));
    editor.Validar();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Nenhum erro encontrado!"));
    fge_Foto(editor, "frmEditorEmail");

    // A tag broken across lines.
    editor.rceTexto->InserirTexto(QStringLiteral(" [[NO"));
    editor.rceTexto->InserirTexto(QStringLiteral("\n"));
    editor.rceTexto->InserirTexto(QStringLiteral("ME]]"));
    editor.Validar();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Campo [[NOME]] inválido."));

    // An open "[[" keeps the window open.
    editor.rceTexto->InserirTexto(QStringLiteral(" [[EMAIL"));
    // The pair check comes before the question about saving: the list of questions compared
    // further down holds just one, from the second close.
    editor.close();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(dialogos.mensagens.last().texto, TValidacaoLayoutEmail::MensagemInconsistente);

    // Closed, modified: the question with No preselected; No hands nothing back.
    editor.rceTexto->InserirTexto(QStringLiteral("]]"));
    // False stands for No, so the window closes but Salvo() must stay false.
    dialogos.respostas.enqueue(false);
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(dialogos.perguntasPadraoNao, QStringList{QStringLiteral("Deseja salvar o layout de E-Mail?")});
    EXPECT_FALSE(editor.Salvo());
}

// What the clerk types first, before any click, is the body's text; a
// click on the grey around the sheet does not take the typing away from
// the body; closing with Sim hands it all back.
TEST_P(frmGeradorEmail, EditorGuardaOPrimeiroTextoDigitado)
{
    TDialogosTeste dialogos;
    TfrmEditorEmail editor(1, QByteArray(), 1);
    editor.show();
    editor.activateWindow();
    // Keys are sent to the focused widget, and there is one only once the window is active, so the
    // test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The target is whatever has the focus on opening, not the editor by name; that way a wrong
    // initial focus shows as missing text.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Prezado contribuinte"));
    EXPECT_EQ(editor.rceTexto->Texto().trimmed(), QStringLiteral("Prezado contribuinte"));
    EXPECT_TRUE(editor.rceTexto->Modificado());

    // A point near the viewport's corner falls on the grey area, outside the sheet.
    QTest::mouseClick(editor.rceTexto->Vista->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The focus is asked for again because the click may have moved it. The new text must land
    // right after the first, so the caret has to keep its place too.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(", bom dia"));
    EXPECT_EQ(editor.rceTexto->Texto().trimmed(), QStringLiteral("Prezado contribuinte, bom dia"));

    dialogos.respostas.enqueue(true);
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(editor.Salvo());
    // Plain ASCII words are not escaped in RTF, so the whole sentence can be searched for directly
    // in the bytes handed back.
    EXPECT_TRUE(QString::fromLatin1(editor.RTF()).contains(QStringLiteral("Prezado contribuinte, bom dia")));
}

} // namespace

// Every case of this fixture, editor tests included, runs once per entry of ServidoresDeTeste(); a
// TEST_P body does not run without such an instantiation.
INSTANTIATE_TEST_SUITE_P(Servidores, frmGeradorEmail, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
