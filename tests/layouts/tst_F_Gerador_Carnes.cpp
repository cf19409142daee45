/*
 * Runs the layout generator window against a test database, once per server. Changing tabs gives
 * the embedded frame a numeric report kind and a list of data sets, and the cases read both back
 * from the frame after they move the tab index. The fixture switches the shared Info to module
 * KOLT and user 80 and puts it back in TearDown, so a case can grant keys to user 80 before it
 * builds a window. Keys, rows and dialog answers have to be in place before the action that
 * consults them.
 */
#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "Despachante.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "F_Gerador_Carnes.h"
#include "Frame_Layout.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelaTeste.h"
#include "JanelasLayouts.h"
#include "RelatoriosEspecificos.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

namespace {

// Puts the frame's main set first, when it has one, and then the sets of Tabelas() in their own
// order. The cases compare the whole list, so the same names in another order fail.
QStringList gercartst_Nomes(const TFrame_Layout &frame)
{
    QStringList nomes;
    if (frame.TB_Dados())
        nomes.append(frame.TB_Dados()->objectName());
    for (const TConjuntoDados *dados : frame.Tabelas())
        nomes.append(dados->objectName());
    return nomes;
}

// Names are put in upper case because the servers differ in the case they give to unquoted column
// names: PostgreSQL folds them to lower case, Firebird to upper. One expected list then serves
// both.
QStringList gercartst_Campos(const TConjuntoDados &dados)
{
    QStringList nomes;
    for (const TCampo &campo : dados.Campos())
        nomes.append(campo.Nome.toUpper());
    return nomes;
}

// A picture to look at, under the build folder, one per server.
void gercartst_Capturar(QWidget &janela, const QString &nome)
{
    // The suffix follows the server in use, so the run on one server does not overwrite the
    // picture of the other. The result of save() is not checked: a picture that cannot be written
    // does not fail the case.
    janela.grab().save(QDir(PastaImagensTeste())
                           .filePath(nome + (BancoSQL.Postgres ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png"))));
}

} // namespace

class JanelaGeradorCarnes : public TesteBanco
{
protected:
    void SetUp() override
    {
        // The base goes first because the next statement already uses Banco().
        TesteBanco::SetUp();
        // The cases count and number the layouts they write themselves.
        Banco().Executar(QStringLiteral("delete from UVE_RELATORIOS_ESPECIFICOS"));
        // A fatal failure here leaves SetUp at once, and googletest then skips the body of the
        // case.
        ASSERT_TRUE(TemQApplication());
        // Info is shared by the whole process, so both values are kept before they are overwritten
        // and TearDown writes them back.
        FModulo = Info.Modulo;
        FUsuario = Info.Codigo_Usuario;
        Info.Modulo = QStringLiteral("KOLT");
        Info.Codigo_Usuario = 80;
        // The user's number must equal Info.Codigo_Usuario: the cases grant their keys to 80 and
        // expect the window to obey them.
        CriarUsuarioTeste(80, QStringLiteral("MARIA"));
        TF_Padrao::AutoSaveGridError = true;   // no layout files here
    }
    void TearDown() override
    {
        // Clears the rights held in memory, so that keys granted in one case do not carry over to
        // the next.
        ConfAcessos1().Limpar();
        TF_Padrao::AutoSaveGridError = false;
        Info.Modulo = FModulo;
        Info.Codigo_Usuario = FUsuario;
        TesteBanco::TearDown();
    }

    // Two complementary registers of the debt register (sub-dictionaries
    // 7 and 8), with their tables.
    void CriarComplementares()
    {
        // The old row goes first, so the insert below leaves exactly one entry for this table
        // under module KOLT.
        Banco().Executar(QStringLiteral("delete from UVE_DICIONARIO_TABELAS where TABELA = 'KOLT_LDivida'"));
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_TABELAS (TABELA, MODULO) values ('KOLT_LDivida', 'KOLT')"));
        // REFERENCIAL is the number that the report kind is built from: 7 here leads to kind 107,
        // and 8 below to kind 108.
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_CADASTROS (REFERENCIAL, TABELA, TABELA_PAI, DESCRICAO) "
                                        "values (7, 'DIVIDA_EXTRA', 'KOLT_LDivida', 'Dados extras da dívida')"));
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_CADASTROS (REFERENCIAL, TABELA, TABELA_PAI, DESCRICAO) "
                                        "values (8, 'DIVIDA_NOTA', 'KOLT_LDivida', 'Notas da dívida')"));
        // The physical table is the register's TABELA with DIC_ in front: DIVIDA_EXTRA is stored
        // in DIC_DIVIDA_EXTRA. The two names must stay in step.
        Banco().Executar(QStringLiteral("create table DIC_DIVIDA_EXTRA (REFERENCIAL integer not null, ID_EXECUCAO integer, "
                                        "CONTA varchar(10))"));
        Banco().Executar(QStringLiteral("create table DIC_DIVIDA_NOTA (REFERENCIAL integer not null, NOTA varchar(40))"));
        // CONTA is the one column described in the data dictionary. DIC_DIVIDA_NOTA gets no
        // description, and its fields are still expected in TB_Dados when that register is chosen.
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, MODULO, TIPO, TIPO_DADO, "
                                        "ORDEM_GRID) values ('DIC_DIVIDA_EXTRA', 'CONTA', 'KOLT', 'C', 0, 1)"));
    }

    // The module and user found in Info before the case, held for TearDown.
    QString FModulo;
    int FUsuario = 0;
};

// The tabs come in order; showing the window binds the frame to the first
// one; each tab hands the frame its kind and its data sets in order, and
// the register's TB_Dados is rebuilt after a guide tab changed it.
TEST_P(JanelaGeradorCarnes, AbasEntregamTipoEDadosAoFrame)
{
    TF_Gerador_Carnes janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Gerador de Layouts"));
    QStringList titulos;
    for (int i = 0; i < janela.pgcLayouts->count(); ++i)
        titulos.append(janela.pgcLayouts->tabText(i));
    // The captions are compared with their & shortcut marks. Their order also fixes the indexes
    // used below: index 3 is "&Guia de Quitação" and index 7 is "Pr&evisão de Acordo (Execução)".
    EXPECT_EQ(titulos,
              QStringList({QStringLiteral("&Carnê"), QStringLiteral("C&adastro"), QStringLiteral("&Base de Dados"),
                           QStringLiteral("&Guia de Quitação"), QStringLiteral("G&uia de Agrupamento de Parcelas"),
                           QStringLiteral("Processo de E&xecução"), QStringLiteral("Pre&visão de Acordo (Dívida)"),
                           QStringLiteral("Pr&evisão de Acordo (Execução)"), QStringLiteral("Guia de Depósito &Judicial"),
                           QStringLiteral("Notificação"), QStringLiteral("Projeção de Pen&hora"),
                           QStringLiteral("No&tificação de Cancelamento"), QStringLiteral("Cert&idão Cadastral")}));
    EXPECT_EQ(janela.Frame_Layout1->BT_EditarRel->text(), QStringLiteral("Rela&tório"));

    // The binding is checked after show() with no tab touched, so kind 2 and the open Query come
    // from showing the window alone.
    janela.show();
    EXPECT_EQ(janela.Frame_Layout1->TipoRelatorio(), 2);
    EXPECT_EQ(janela.Frame_Layout1->TB_Dados(), janela.Dados->Query);
    EXPECT_TRUE(janela.Dados->Query->Ativo());
    EXPECT_FALSE(janela.pnlComplementar->isVisible());

    // A row gives the tab index, the kind expected and the set names in the order of
    // gercartst_Nomes. An empty list skips the comparison of names. The order of rows matters: tab
    // 1 comes before and after tab 3 to prove that TB_Dados is rebuilt, and tab 7 is last because
    // the check after the loop reads its sets.
    const struct Caso
    {
        int aba;
        int tipo;
        QStringList nomes;
    } casos[] = {
        {1, 5, {QStringLiteral("TB_Dados"), QStringLiteral("TB_DadosGrid")}},
        {3, 7, {QStringLiteral("TB_Detalhes"), QStringLiteral("TB_Dados")}},
        {1, 5, {QStringLiteral("TB_Dados"), QStringLiteral("TB_DadosGrid")}},
        {2, 6, {QStringLiteral("Query")}},
        {4, 8, {QStringLiteral("TB_Detalhes"), QStringLiteral("TB_Dados")}},
        {5, 20, {QStringLiteral("TB_DadosGrid"), QStringLiteral("TB_Dados")}},
        {6, 22, {QStringLiteral("MD_Impressao"), QStringLiteral("MD_Vencimento"), QStringLiteral("TB_MemPrevia")}},
        {8, 12, {QStringLiteral("TB_Detalhes"), QStringLiteral("TB_Dados")}},
        {9, 11, {QStringLiteral("mdtRelatorio"), QStringLiteral("mdtConfig")}},
        {10, 18, {QStringLiteral("TB_Dados")}},
        {11, 21, {QStringLiteral("TB_Dados")}},
        {12, 1100, {QStringLiteral("TB_Dados"), QStringLiteral("qryCertidao")}},
        {7, 13, {}},
    };
    for (const Caso &c : casos) {
        // Adds the kind to a failure message, since the same expectations run for all the rows.
        SCOPED_TRACE(c.tipo);
        janela.pgcLayouts->setCurrentIndex(c.aba);
        EXPECT_EQ(janela.Frame_Layout1->TipoRelatorio(), c.tipo);
        if (!c.nomes.isEmpty()) {
            EXPECT_EQ(gercartst_Nomes(*janela.Frame_Layout1), c.nomes);
        }
        // Kinds 5 and 7 both use a set named TB_Dados, so its name cannot show whether the content
        // was changed. The fields can: D029 belongs to the register and VENCIMENTO to the guide.
        if (c.tipo == 5) {
            EXPECT_TRUE(gercartst_Campos(*janela.Dados->TB_Dados).contains(QStringLiteral("D029")));
        } else if (c.tipo == 7) {
            EXPECT_TRUE(gercartst_Campos(*janela.Dados->TB_Dados).contains(QStringLiteral("VENCIMENTO")));
        }
    }
    // The window is still on tab 7, kind 13, whose row has no names. Its sets are checked by
    // number instead, 12 in Tabelas().
    EXPECT_EQ(janela.Frame_Layout1->Tabelas().size(), 12);
    EXPECT_FALSE(janela.pnlComplementar->isVisible());
    gercartst_Capturar(janela, QStringLiteral("F_Gerador_Carnes"));

    janela.close();
    // The window is a local object, so it outlives close() and its Query can still be examined.
    EXPECT_FALSE(janela.Dados->Query->Ativo());
}

// A module with sub-dictionaries gets their tab last; the register chosen
// in the list binds its kind, 100 + its number, with its own data.
TEST_P(JanelaGeradorCarnes, CadastrosComplementares)
{
    // The sub-dictionaries must exist before the window is built, as the extra tab depends on
    // them.
    CriarComplementares();
    TF_Gerador_Carnes janela;
    janela.show();
    // The 13 fixed tabs plus this one make 14, so the new tab has index 13. The check is fatal
    // because the rest of the case moves to that index.
    ASSERT_EQ(janela.pgcLayouts->count(), 14);
    EXPECT_EQ(janela.pgcLayouts->tabText(13), QStringLiteral("Cadastros Co&mplementares"));
    EXPECT_EQ(janela.cbxComplementar->count(), 2);

    janela.pgcLayouts->setCurrentIndex(13);
    EXPECT_TRUE(janela.pnlComplementar->isVisible());
    EXPECT_EQ(janela.cbxComplementar->currentText(), QStringLiteral("Dados extras da dívida"));
    // The first register in the list has number 7, and 100 + 7 = 107.
    EXPECT_EQ(janela.Frame_Layout1->TipoRelatorio(), 107);
    EXPECT_EQ(gercartst_Nomes(*janela.Frame_Layout1), QStringList({QStringLiteral("TB_DadosGrid"), QStringLiteral("TB_Dados")}));
    EXPECT_EQ(gercartst_Campos(*janela.Dados->TB_DadosGrid), QStringList({QStringLiteral("ID_EXECUCAO"), QStringLiteral("CONTA")}));
    gercartst_Capturar(janela, QStringLiteral("F_Gerador_Carnes_Complementar"));

    // Changing the index is enough to bind the other register: no activated signal is sent here.
    // Its number is 8, so the kind becomes 108.
    janela.cbxComplementar->setCurrentIndex(1);
    EXPECT_EQ(janela.Frame_Layout1->TipoRelatorio(), 108);
    EXPECT_EQ(gercartst_Campos(*janela.Dados->TB_Dados), QStringList({QStringLiteral("REFERENCIAL"), QStringLiteral("NOTA")}));

    // Leaving and coming back keeps the register chosen.
    janela.pgcLayouts->setCurrentIndex(0);
    EXPECT_FALSE(janela.pnlComplementar->isVisible());
    EXPECT_EQ(janela.Frame_Layout1->TipoRelatorio(), 2);
    janela.pgcLayouts->setCurrentIndex(13);
    EXPECT_EQ(janela.Frame_Layout1->TipoRelatorio(), 108);
}

// The menu's Tag 21 opens the window for a holder of the consulting key
// alone, and the entry is audited.
TEST_P(JanelaGeradorCarnes, Tag21AbreComChaveDeConsulta)
{
    // The key is granted before the dispatcher runs, and it is the single key this user receives
    // in the case.
    ConcederChavesTeste(80, {QStringLiteral("KOLT_PESQ_GELAY")});
    TPrincipalTeste principal(RegistrarJanelasLayouts);
    principal.Despachante.AbreModulo(21);
    ASSERT_EQ(principal.Area->subWindowList().size(), 1);
    // qobject_cast gives null when the subwindow holds a window of another class, and the fatal
    // check below then stops the case before the pointer is used.
    auto *janela = qobject_cast<TF_Gerador_Carnes *>(principal.Area->subWindowList().first()->widget());
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->AuditStr, QStringLiteral("Gerador de Relatórios"));
    EXPECT_EQ(janela->Frame_Layout1->TipoRelatorio(), 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like "
                                           "'%Gerador de Relatórios%'")).toInt(), 1);
    // The windows close before the registry is emptied, which leaves no registration behind for
    // the next case.
    principal.Area->closeAllSubWindows();
    LimparRegistroJanelas();
}

// The same clerk sees the layouts of every tab and may preview and print
// them, but neither add, change, design nor delete one.
TEST_P(JanelaGeradorCarnes, ConsultaVisualizaMasNaoAltera)
{
    ASSERT_TRUE(CriarCamposContador());
    // The rows are written by SQL because the user of this case has no right to create layouts.
    // Their kinds, 2 and 7, are those of tabs 0 and 3 visited below, so both tabs have a layout to
    // show.
    Banco().Executar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, DESCRICAO, TIPO, "
                                    "ST_RELATORIO) values (1, 'KOLT', 'Carnê padrão', 2, 1)"));
    Banco().Executar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, DESCRICAO, TIPO, "
                                    "ST_RELATORIO) values (2, 'KOLT', 'Guia padrão', 7, 1)"));
    ConcederChavesTeste(80, {QStringLiteral("KOLT_PESQ_GELAY")});
    TF_Gerador_Carnes janela;
    janela.show();
    for (int aba : {0, 3}) {
        SCOPED_TRACE(aba);
        janela.pgcLayouts->setCurrentIndex(aba);
        TFrame_Layout &frame = *janela.Frame_Layout1;
        EXPECT_TRUE(frame.BT_Visualizar->isEnabled());
        EXPECT_TRUE(frame.BT_Imprimir->isEnabled());
        // These are the buttons that lead to a change. The text streamed after the check names the
        // one that was wrongly enabled.
        for (QPushButton *botao : {frame.BT_Novo, frame.BT_Editar, frame.BT_EditarRel, frame.BT_Excluir, frame.BT_Opcoes})
            EXPECT_FALSE(botao->isEnabled()) << botao->text().toStdString();
    }
}

// A new layout being typed is not lost by closing the window: Cancelar
// keeps it in edit, Não drops it and the window closes.
TEST_P(JanelaGeradorCarnes, LayoutEmEdicaoPerguntaAntesDeFechar)
{
    ConcederChavesTeste(80, {QStringLiteral("KOLT_GERE_GELAY")});
    TDialogosTeste dialogos;
    // Created with new because a completed close destroys the window. The QPointer turns null at
    // that moment, which is how the case detects it.
    auto *janela = new TF_Gerador_Carnes;
    QPointer<TF_Gerador_Carnes> viva = janela;
    janela->show();
    TFrame_Layout &frame = *janela->Frame_Layout1;
    frame.BT_NovoClick();
    ASSERT_TRUE(frame.Editando());
    frame.edDescricao->setText(QStringLiteral("Carnê novo"));

    // The answer is queued before close(), which asks its question and needs the reply before it
    // can return.
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    EXPECT_FALSE(janela->close());
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(dialogos.mensagensBotoes[0].texto,
              QStringLiteral("Existem alterações não salvas em Gerador de Layouts. Deseja salvá-las?"));
    EXPECT_TRUE(frame.Editando());
    EXPECT_EQ(frame.edDescricao->text(), QStringLiteral("Carnê novo"));

    dialogos.botoes.enqueue(IDialogos::mrNao);
    EXPECT_TRUE(janela->close());
    // No event loop runs here, so the pending deferred delete has to be delivered by hand. From
    // this point janela and frame refer to a destroyed window and must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viva.isNull());
    // SetUp emptied the table, so a count of 0 proves that the typed layout was not stored.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_RELATORIOS_ESPECIFICOS")).toInt(), 0);
}

// Runs the cases above once for each server that ServidoresDeTeste() returns, with the server's
// name in the test name.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaGeradorCarnes, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
