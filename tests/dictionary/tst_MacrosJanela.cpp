// The macros' window offscreen: opened by the menu's Tag 45, a macro
// defined, refused, deleted, and run over the records its condition and a
// typed parameter select.

#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "DialogosTeste.h"
#include "Despachante.h"
#include "DireitosTeste.h"
#include "F_Macro.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelaTeste.h"
#include "JanelasDicionario.h"
#include "frmPadraoSelecao.h"
#include "frmParametrosMacro.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QTableView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Saves a picture of the window with a suffix for the server in use, so the same test run on the
// other server does not overwrite it. The result of the save is not checked: a picture that cannot
// be written does not fail the test.
void macjt_Capturar(QWidget &janela, const QString &nome)
{
    janela.grab().save(QDir(PastaImagensTeste())
                           .filePath(nome + (BancoSQL.Postgres ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png"))));
}

// Finds a row by the exact text, case included, of the grid's first column. Returns -1 when no row
// has it, so callers check the result before selecting.
int macjt_LinhaDoCampo(const QTableWidget &grade, const QString &campo)
{
    for (int linha = 0; linha < grade.rowCount(); ++linha) {
        if (grade.item(linha, 0)->text() == campo)
            return linha;
    }
    return -1;
}

} // namespace

// Works on three debts of which the last two share the same D019, so a condition on that column
// alone cannot single one out. The signed-in user is 81, but each test grants the keys itself,
// before it opens the window.
class JanelaMacros : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Widgets cannot exist without a QApplication. A fatal failure here ends SetUp, and
        // googletest then skips the test body.
        ASSERT_TRUE(TemQApplication());
        // Info outlives the test, so the previous user is kept here for TearDown to put back.
        FUsuario = Info.Codigo_Usuario;
        Info.Codigo_Usuario = 81;
        CriarUsuarioTeste(81, QStringLiteral("JOANA"));
        TF_Padrao::AutoSaveGridError = true;   // no layout files here
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D019, D031) values (1, 'A', 'PAGO')"));
        // The doubled quote is SQL escaping: the stored value is X'Y, which the parameter test
        // later types as it stands.
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D019, D031) values (2, 'X''Y', 'ABERTO')"));
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D019, D031) values (3, 'X''Y', 'ABERTO')"));
        Banco().Executar(QStringLiteral("update UVE_DICIONARIO_DADOS set ORDEM_GRID = 1 where TABELA = 'KOLT_LDivida' "
                                        "and NOME_CAMPO in ('D029', 'D031')"));
    }
    // Undoes what the test left in objects shared by the whole process, before the base class does
    // its own cleaning up.
    void TearDown() override
    {
        ConfAcessos1().Limpar();
        TF_Padrao::AutoSaveGridError = false;
        Info.Codigo_Usuario = FUsuario;
        TesteBanco::TearDown();
    }

    // A value that is null or not a number also comes back as 0.
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    // Stands in for the message and question boxes: the tests read the texts from mensagens and
    // perguntas, and queue the answers in respostas before the click that asks.
    TDialogosTeste dialogos;
    int FUsuario = 0;
};

// A holder of the query key opens the window from the menu; without the
// manage key he cannot define macros nor manage their users.
TEST_P(JanelaMacros, Tag45AbreComChaveDeMacro)
{
    ConcederChavesTeste(81, {QStringLiteral("KOLT_PESQ_MACRO")});
    TPrincipalTeste principal(RegistrarJanelasDicionario);
    principal.Despachante.AbreModulo(45);
    ASSERT_EQ(principal.Area->subWindowList().size(), 1);
    // The cast gives null for a window of another class, so the next check also proves that the
    // tag opened the right one.
    auto *janela = qobject_cast<TF_Macro *>(principal.Area->subWindowList().first()->widget());
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Processo de Macro Substituição"));
    EXPECT_FALSE(janela->btNovo->isEnabled());
    EXPECT_FALSE(janela->btUsuarios->isVisible());
    // The windows close while the main one still exists, and only then is the registration made
    // for this test emptied.
    principal.Area->closeAllSubWindows();
    LimparRegistroJanelas();
}

// Defined through the details, refused without a column, kept when the
// delete is answered No, gone when answered Yes.
TEST_P(JanelaMacros, DefineRecusaEExclui)
{
    ConcederChavesTeste(81, {QStringLiteral("KOLT_GERE_MACRO")});
    TF_Macro janela;
    // isVisible is true only for a widget whose window is shown, so the visibility checks below
    // depend on this call.
    janela.show();
    EXPECT_TRUE(janela.btUsuarios->isVisible());
    janela.btNovo->click();
    ASSERT_TRUE(janela.Editando());
    EXPECT_EQ(janela.pcPaginas->currentIndex(), 1);
    EXPECT_FALSE(janela.btNovo->isVisible());
    janela.edNome->setText(QStringLiteral("Acerto"));
    janela.edConteudo->setText(QStringLiteral("QUITADO"));
    janela.memWhere->setPlainText(QStringLiteral("(a.D000 > 1 and a.D019 = :VALOR)"));
    janela.btSalvar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Campo Destino Inválido"));
    EXPECT_TRUE(janela.Editando());

    // The row is looked up by column name, so the test does not depend on the order in which the
    // grid lists the columns.
    const int linha = macjt_LinhaDoCampo(*janela.grdCampos, QStringLiteral("D031"));
    ASSERT_GE(linha, 0);
    janela.grdCampos->selectRow(linha);
    macjt_Capturar(janela, QStringLiteral("F_Macro_Detalhes"));
    // The refused save left the window editing with its texts intact, so choosing the column is
    // all this second attempt needs.
    janela.btSalvar->click();
    EXPECT_FALSE(janela.Editando());
    ASSERT_EQ(janela.Lista().size(), 1);
    EXPECT_EQ(janela.Lista().first().CampoDestino, QStringLiteral("D031"));
    EXPECT_EQ(janela.grdMacros->item(0, 3)->text(), QStringLiteral("QUITADO"));
    macjt_Capturar(janela, QStringLiteral("F_Macro_Principal"));

    // The question is asked during the click, so its answer has to be queued first.
    dialogos.respostas.enqueue(false);
    janela.btExcluir->click();
    EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Confirma a exclusão da macro Acerto ?"));
    EXPECT_EQ(Contar("select count(*) from UVE_MACROS"), 1);
    EXPECT_EQ(Contar("select count(*) from UVE_AUDITORIA where OCORRENCIA like '%Excluiu a Macro%'"), 0);
    dialogos.respostas.enqueue(true);
    janela.btExcluir->click();
    EXPECT_EQ(Contar("select count(*) from UVE_MACROS"), 0);
    EXPECT_TRUE(janela.Lista().isEmpty());
}

// The parameter's value, quote and all, selects the records; an empty one
// is refused first. The run changes only them and says so.
TEST_P(JanelaMacros, ExecucaoComParametro)
{
    ConcederChavesTeste(81, {QStringLiteral("KOLT_GERE_MACRO")});
    // Stored before the window is created, so that the window finds it when it loads. Of the
    // debts, 1 fails both parts of the condition and 2 has the right D019 but fails D000 > 2,
    // which leaves only 3.
    Banco().Executar(QStringLiteral("insert into UVE_MACROS (MODULO, TABELA, NOME_MACRO, CAMPO_DESTINO, CONTEUDO, "
                                    "MACROWHERE) values ('KOLT', 'KOLT_LDivida', 'Quitar', 'D031', 'QUITADO', "
                                    "'(a.D000 > 2 and a.D019 = :VALOR)')"));
    TF_Macro janela;
    janela.show();
    int vezes = 0;
    // Runs while the dialog is open. The first confirm is refused and leaves it open for the value
    // to be typed; the second one is accepted. The counter shows that the dialog came up just
    // once.
    std::function<void(TfrmParametrosMacro *)> preencher = [&](TfrmParametrosMacro *dialogo) {
        ++vezes;
        EXPECT_EQ(dialogo->grdParametros->item(0, 0)->text(), QStringLiteral("VALOR"));
        dialogo->btConfirmar->click();   // still empty: refused, the dialog stays
        dialogo->grdParametros->item(0, 1)->setText(QStringLiteral("X'Y"));
        macjt_Capturar(*dialogo, QStringLiteral("frmParametrosMacro"));
        dialogo->btConfirmar->click();
    };
    // Registered before the page changes, because the dialog opens and is answered inside that
    // call.
    QuandoAbrir<TfrmParametrosMacro>(preencher);
    janela.pcPaginas->setCurrentIndex(2);
    EXPECT_EQ(vezes, 1);
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Preencha todos os parâmetros para continuar!"));
    TConjuntoDados *registros = janela.Motor()->GridDataSet();
    ASSERT_NE(registros, nullptr);
    ASSERT_EQ(registros->Quantidade(), 1);
    EXPECT_EQ(registros->Valor(QStringLiteral("D000")).toInt(), 3);
    EXPECT_FALSE(janela.pnlBotoes->isVisible());
    EXPECT_TRUE(janela.btProcessar->isEnabled());
    macjt_Capturar(janela, QStringLiteral("F_Macro_Execucao"));

    janela.btProcessar->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Execucao Concluida!"));
    // No debt starts as QUITADO, so a count of 1 shows that debts 1 and 2 were left alone.
    EXPECT_EQ(Contar("select count(*) from KOLT_LDIVIDA where D031 = 'QUITADO'"), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select D031 from KOLT_LDIVIDA where D000 = 3")).toString(),
              QStringLiteral("QUITADO"));
}

// The users panel lists who a macro is restricted to: a user of the
// module is added through the row picker and removed again.
TEST_P(JanelaMacros, UsuariosDaMacro)
{
    CriarUsuarioTeste(82, QStringLiteral("PEDRO"));
    // With this key 82 also counts as a user of the module, so the picker offers two rows: 81 and
    // 82.
    ConcederChavesTeste(82, {QStringLiteral("KOLT_PESQ_MACRO")});
    Info.Codigo_Usuario = 81;
    ConcederChavesTeste(81, {QStringLiteral("KOLT_GERE_MACRO")});
    Banco().Executar(QStringLiteral("insert into UVE_MACROS (MODULO, TABELA, NOME_MACRO, CAMPO_DESTINO, CONTEUDO) "
                                    "values ('KOLT', 'KOLT_LDivida', 'Quitar', 'D031', 'QUITADO')"));
    TF_Macro janela;
    janela.show();
    janela.btUsuarios->click();
    ASSERT_TRUE(janela.pnlUsuarios->isVisible());
    EXPECT_EQ(janela.grdUsuarios->rowCount(), 0);
    // Rows count from zero, so row 1 is the second one, PEDRO, as the grid confirms afterwards.
    QuandoAbrir<TfrmPadraoSelecao>([](TfrmPadraoSelecao *picker) {
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("Selecione o usuário"));
        EXPECT_EQ(picker->grdSelecao->model()->rowCount(), 2);
        picker->grdSelecao->selectRow(1);
        picker->btnSelecionar->click();
    });
    janela.btAdicionarUsuario->click();
    ASSERT_EQ(janela.grdUsuarios->rowCount(), 1);
    EXPECT_EQ(janela.grdUsuarios->item(0, 1)->text(), QStringLiteral("PEDRO"));
    EXPECT_EQ(Contar("select count(*) from UVE_MACROS_USUARIOS where ID_USUARIO = 82 and MACRO_NOME = 'Quitar'"), 1);
    macjt_Capturar(janela, QStringLiteral("F_Macro_Usuarios"));

    // The removal acts on the selected row, so the user is selected first.
    janela.grdUsuarios->selectRow(0);
    janela.btRemoverUsuario->click();
    EXPECT_EQ(janela.grdUsuarios->rowCount(), 0);
    EXPECT_EQ(Contar("select count(*) from UVE_MACROS_USUARIOS"), 0);
    EXPECT_EQ(Contar("select count(*) from UVE_AUDITORIA where OCORRENCIA = 'Removeu o usuário [82] da macro [Quitar]'"), 1);
}

// Runs each test of the fixture once per server in the list, with the server's name as part of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaMacros, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
