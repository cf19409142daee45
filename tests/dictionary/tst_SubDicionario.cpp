/*
 * Checks sub-dictionaries, the child record lists of a parent register, first through the class
 * that holds their rules and then through the window built on it. The database set-up creates one
 * sub-dictionary, EQUIP, and the tests insert rows and access rights as they need them. They then
 * act through the class or the window and read the result back from the grid, the audit table and
 * plain SQL. The tests share the current user held in the global Info, which is saved before a
 * test and put back after it. The suites run against the servers that ServidoresDeTeste lists.
 */
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "F_SubDic.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "PaginasDicionario.h"
#include "SubDicionario.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Creates the sub-dictionary "EQUIP" of the register TST_PAI: its versioned
// table DIC_EQUIP (one field U001, which the server refuses as 'PROIBIDO'),
// its catalogue row (id 7) and its dictionary rows.
void CriarSubDicionarioEquip(TBancoTeste &banco)
{
    // REF_ORIGEM is the parent record's key, ID_PRINCIPAL the key shared by the versions of one
    // record, and a null ID_USUARIO marks the current version. The tests below read the history
    // through these three columns.
    banco.Executar(QStringLiteral("create table DIC_EQUIP (REFERENCIAL integer not null primary key, REF_ORIGEM integer, "
                                  "ID_PRINCIPAL integer, ATIVO smallint, ID_USUARIO integer, DT_ALTERACAO timestamp, "
                                  "U001 varchar(40), constraint CK_DIC_EQUIP_U001 check (U001 <> 'PROIBIDO'))"));
    // The catalogue uses the bare name EQUIP, while the section and field rows below use the table
    // name DIC_EQUIP. Key 7 is what the access rows point to.
    banco.Executar(QStringLiteral("insert into UVE_DICIONARIO_CADASTROS (REFERENCIAL, TABELA, TABELA_PAI, DESCRICAO) "
                                  "values (7, 'EQUIP', 'TST_PAI', 'Equipamentos')"));
    banco.Executar(QStringLiteral("insert into UVE_SECOES_CADASTROS (TABELA, SECAO, NOME) values ('DIC_EQUIP', 1, 'Equipamento')"));
    // SECAO 1 places the field in the section inserted just above, and TAMANHO 40 matches the
    // varchar(40) of the column.
    banco.Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, TIPO_DADO, "
                                  "SECAO, APRESENTACAO, ORDEM_GRID, TOPO, ESQUERDA, LARGURA, TAMANHO) "
                                  "values ('DIC_EQUIP', 'U001', 'Descrição', 'C', 0, 1, 1, 1, 20, 10, 200, 40)"));
}

// Fixture for the rules class without any window. GoogleTest builds a new fixture object per test,
// so Sub starts unprepared and Dialogos starts empty each time.
class SubDicionarios : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Tests change the user code in the global Info, so the whole of it is copied here and
        // TearDown restores it. Without that, one test's user would leak into the next.
        FInfo = Info;
        // User 80 is the one the tests expect to find stamped on replaced versions and whose
        // access rows they insert.
        Info.Codigo_Usuario = 80;
        CriarSubDicionarioEquip(Banco());
    }

    void TearDown() override
    {
        // Deactivated here and not left to the destructor: the members are destroyed only after
        // TearDown, when the base fixture has already been taken down.
        Sub.Dic().Deactivate();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // Lists a user for the sub-dictionary. The rights are pasted into the SQL as four
    // comma-separated values in column order, so "1, 0, 1, 0" grants new and activate but neither
    // edit nor delete.
    void Acesso(int usuario, const char *direitos)
    {
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_CADASTROS_ACESSO (ID_DICIONARIO_CADASTRO, CODIGO_USUARIO, "
                                        "AC_NOVO, AC_EDITAR, AC_ATIVAR, AC_EXCLUIR) values (7, %1, %2)")
                             .arg(usuario)
                             .arg(QLatin1String(direitos)));
    }

    // Inserts a row directly, bypassing the versioned save. %1 fills both REFERENCIAL and
    // ID_PRINCIPAL, so the row is its own first version, and ID_USUARIO stays null, which makes it
    // current. The text goes between SQL quotes as it is, so it must not contain an apostrophe.
    void Linha(int referencial, int origem, int ativo, const char *u001)
    {
        Banco().Executar(QStringLiteral("insert into DIC_EQUIP (REFERENCIAL, REF_ORIGEM, ID_PRINCIPAL, ATIVO, U001) "
                                        "values (%1, %2, %1, %3, '%4')")
                             .arg(referencial)
                             .arg(origem)
                             .arg(ativo)
                             .arg(QString::fromUtf8(u001)));
    }

    // The U001 of the rows the grid shows, in key order.
    QStringList Grade()
    {
        QStringList valores;
        TConjuntoDados &grade = *Sub.Dic().GridDataSet();
        // The walk moves the grid's current row. A test that depends on a particular row must
        // place it again with Localizar; with a single row listed, the tests rely on that row
        // staying current.
        for (grade.Primeiro(); !grade.Fim(); grade.Proximo())
            valores.append(grade.Valor(QStringLiteral("U001")).toString());
        // Sorting by text makes the comparison independent of the order in which the dataset
        // delivers rows, so expected lists must be sorted too: "inativo" before "versão atual".
        valores.sort();
        return valores;
    }

    // Reads the audit lines ordered by key, so the tests can take the newest one with last().
    QStringList Auditoria()
    {
        QStringList linhas;
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA order by REFERENCIAL"));
        c.Executar();
        while (c.Proximo())
            linhas.append(c.Valor(0).toString());
        return linhas;
    }

    // Reads one value as an integer. The tests use it for keys and column values as well as
    // counts; a value that is no number comes back as 0.
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    TInfo FInfo;
    // Collects the messages shown during a test and answers button questions from its botoes
    // queue.
    TDialogosTeste Dialogos;
    TSubDicionario Sub;
};

// Without access rows the caller's flag decides Gerencia. Once the sub-dictionary lists anyone,
// the flag no longer counts: the listed user manages although the caller said no, and the unlisted
// one does not although the caller said yes.
TEST_P(SubDicionarios, DireitosPorUsuario)
{
    struct Caso
    {
        const char *nome;
        bool comLinhas;          // the sub-dictionary lists users (80 listed as 1,0,1,0; 81 with all)
        int usuario;
        bool gerenciar;          // what the caller allows
        TAcessoSubDic esperado;
        bool gerencia;
    };
    // With no access rows UsuarioTemAcesso is false while the four rights are true, so it says
    // something only together with TemAcessoRestrito.
    const Caso casos[] = {
        {"sem linhas, janela gerencia", false, 80, true, {false, false, true, true, true, true}, true},
        {"sem linhas, janela só consulta", false, 80, false, {false, false, true, true, true, true}, false},
        {"listado, pelos seus direitos", true, 80, false, {true, true, true, false, true, false}, true},
        {"não listado", true, 99, true, {true, false, false, false, false, false}, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database, so the rows of the previous case have to go first.
        Banco().Executar(QStringLiteral("delete from UVE_DICIONARIO_CADASTROS_ACESSO"));
        if (c.comLinhas) {
            Acesso(80, "1, 0, 1, 0");
            Acesso(81, "1, 1, 1, 1");
        }
        // Preparar works out the rights for the current user, so the user must be set before it.
        Info.Codigo_Usuario = c.usuario;
        ASSERT_TRUE(Sub.Preparar(QStringLiteral("EQUIP"), 100, c.gerenciar));
        const TAcessoSubDic &a = Sub.Acesso();
        EXPECT_EQ(a.TemAcessoRestrito, c.esperado.TemAcessoRestrito);
        EXPECT_EQ(a.UsuarioTemAcesso, c.esperado.UsuarioTemAcesso);
        EXPECT_EQ(QList<bool>({a.AcessoNovo, a.AcessoEditar, a.AcessoAtivar, a.AcessoExcluir}),
                  QList<bool>({c.esperado.AcessoNovo, c.esperado.AcessoEditar, c.esperado.AcessoAtivar,
                               c.esperado.AcessoExcluir}));
        EXPECT_EQ(Sub.Gerencia(), c.gerencia);
    }
    // The last case was a user without access, so this also shows that the description and the
    // catalogue key are loaded whatever the rights.
    EXPECT_EQ(Sub.Descricao(), QStringLiteral("Equipamentos"));
    EXPECT_EQ(Sub.RefSubDic(), 7);
}

// Older access tables have no rights columns: a listed user may do all.
TEST_P(SubDicionarios, AcessoSemColunasDeDireitos)
{
    // Firebird takes no COLUMN keyword here, so the word is added for PostgreSQL only: "drop
    // column AC_NOVO" there, "drop AC_NOVO" otherwise.
    for (const char *coluna : {"AC_NOVO", "AC_EDITAR", "AC_ATIVAR", "AC_EXCLUIR"})
        Banco().Executar(QStringLiteral("alter table UVE_DICIONARIO_CADASTROS_ACESSO drop %1%2")
                             .arg(Postgres() ? QStringLiteral("column ") : QString(), QLatin1String(coluna)));
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_CADASTROS_ACESSO (ID_DICIONARIO_CADASTRO, CODIGO_USUARIO) "
                                    "values (7, 80)"));
    const TAcessoSubDic listado = TSubDicionario::CheckAcessoUsuario(7, 80);
    EXPECT_TRUE(listado.TemAcessoRestrito);
    EXPECT_TRUE(listado.UsuarioTemAcesso);
    EXPECT_TRUE(listado.AcessoNovo && listado.AcessoEditar && listado.AcessoAtivar && listado.AcessoExcluir);
    EXPECT_TRUE(TSubDicionario::CalcularGerencia(false, listado));

    // The single row for user 80 is enough to shut out user 99, even when the caller allows
    // managing.
    const TAcessoSubDic outro = TSubDicionario::CheckAcessoUsuario(7, 99);
    EXPECT_TRUE(outro.TemAcessoRestrito);
    EXPECT_FALSE(outro.UsuarioTemAcesso);
    EXPECT_FALSE(TSubDicionario::CalcularGerencia(true, outro));

    // Restriction is per sub-dictionary: key 8 has no access rows, so the same user 99 is free
    // there and the caller's flag counts again.
    const TAcessoSubDic livre = TSubDicionario::CheckAcessoUsuario(8, 99);
    EXPECT_FALSE(livre.TemAcessoRestrito);
    EXPECT_TRUE(TSubDicionario::CalcularGerencia(true, livre));
}

// Each save keeps the version before it; a delete is one more version, with
// ATIVO 3, that no situation view shows.
TEST_P(SubDicionarios, GravacoesVersionadasEExclusao)
{
    ASSERT_FALSE(ExisteGenerator(AliasPadrao, QStringLiteral("DIC_EQUIP_G01")));
    // This row serves two checks: its key 1 is already taken when the generator is created, and
    // its parent 200 must keep it out of the list for parent 100.
    Linha(1, 200, 1, "de outro pai");
    ASSERT_TRUE(Sub.Preparar(QStringLiteral("EQUIP"), 100, true));
    EXPECT_TRUE(ExisteGenerator(AliasPadrao, QStringLiteral("DIC_EQUIP_G01")));
    EXPECT_TRUE(Sub.Vazio());

    Sub.Novo();
    Sub.Dic().DataSet()->DefinirValor(QStringLiteral("U001"), QStringLiteral("Bomba"));
    const qint64 primeira = Sub.Salvar();
    // The generator starts after the keys already in the table.
    ASSERT_GT(primeira, 1);
    // The test set only U001. The parent key, the active state and ID_PRINCIPAL come from the
    // sub-dictionary, and a first version has ID_PRINCIPAL equal to its own key.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from DIC_EQUIP where REFERENCIAL = %1 and ID_PRINCIPAL = %1 and "
                                    "REF_ORIGEM = 100 and ATIVO = 1 and ID_USUARIO is null")
                         .arg(primeira)),
              1);
    EXPECT_EQ(Grade(), QStringList{QStringLiteral("Bomba")});

    Sub.Editar();
    Sub.Dic().DataSet()->DefinirValor(QStringLiteral("U001"), QStringLiteral("Bomba nova"));
    // Salvar returns the key that identifies the record through its versions, not the key of the
    // row just written. If the first key were 2, the edit would return 2 again, although the
    // current text now sits in a new row whose ID_PRINCIPAL is 2.
    EXPECT_EQ(Sub.Salvar(), primeira);
    const int segunda = Contar(QStringLiteral("select REFERENCIAL from DIC_EQUIP where REF_ORIGEM = 100 and ID_USUARIO is null"));
    EXPECT_NE(segunda, primeira);
    EXPECT_EQ(Contar(QStringLiteral("select ID_PRINCIPAL from DIC_EQUIP where REFERENCIAL = %1").arg(segunda)), primeira);
    // The replaced row keeps its key and receives the user who replaced it, which takes it out of
    // the current versions.
    EXPECT_EQ(Contar(QStringLiteral("select ID_USUARIO from DIC_EQUIP where REFERENCIAL = %1").arg(primeira)), 80);
    EXPECT_EQ(Grade(), QStringList{QStringLiteral("Bomba nova")});

    // A save the server refuses: still in edit, no version, no audit line.
    const int linhasAuditoria = Auditoria().size();
    Sub.Editar();
    Sub.Dic().DataSet()->DefinirValor(QStringLiteral("U001"), QStringLiteral("PROIBIDO"));
    EXPECT_THROW(Sub.Salvar(), EAbortado);
    EXPECT_TRUE(Sub.Editando());
    EXPECT_EQ(Auditoria().size(), linhasAuditoria);
    // The refused save left the record in edit, so that edit is dropped before the delete.
    Sub.Cancelar();

    Sub.Excluir();
    // Insert, edit and delete make three rows; the refused save added none.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from DIC_EQUIP where REF_ORIGEM = 100")), 3);
    EXPECT_EQ(Contar(QStringLiteral("select ATIVO from DIC_EQUIP where REF_ORIGEM = 100 and ID_USUARIO is null "
                                    "and DT_ALTERACAO is null")),
              3);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from DIC_EQUIP where ID_PRINCIPAL = %1").arg(primeira)), 3);
    EXPECT_TRUE(Grade().isEmpty());
    // The argument names the menu item clicked: true for inactive, false for active. From active
    // only, true gives both and the following false leaves inactive only.
    ASSERT_TRUE(Sub.AlternarSituacao(true));    // active and inactive
    EXPECT_TRUE(Grade().isEmpty());
    ASSERT_TRUE(Sub.AlternarSituacao(false));   // inactive only
    EXPECT_TRUE(Grade().isEmpty());

    // The insert and edit lines name the record's lasting key, while the delete line names the key
    // of the version that was current when it was deleted.
    EXPECT_EQ(Auditoria(), QStringList({QStringLiteral("Inseriu no SubDic [EQUIP] o referencial [%1]").arg(primeira),
                                        QStringLiteral("Alterou no SubDic [EQUIP] o referencial [%1]").arg(primeira),
                                        QStringLiteral("Excluiu SubDic [EQUIP] Referencial [%1]").arg(segunda)}));
}

TEST_P(SubDicionarios, SituacoesEPaiDoRegistro)
{
    Linha(1, 100, 1, "ativo");
    Linha(2, 100, 0, "inativo");
    Linha(3, 100, 3, "excluído");
    Linha(4, 200, 1, "de outro pai");
    // A user stamp turns row 1 into a past version. It is still ATIVO 1 with the right parent, so
    // only the stamp can keep it out of the grid.
    Banco().Executar(QStringLiteral("update DIC_EQUIP set ID_USUARIO = 80 where REFERENCIAL = 1"));
    Linha(5, 100, 1, "versão atual");
    ASSERT_TRUE(Sub.Preparar(QStringLiteral("EQUIP"), 100, true));
    // Rows 1 to 4 each fall out for a different reason: replaced, inactive, deleted, other parent.
    // Only row 5 is left.
    EXPECT_EQ(Grade(), QStringList{QStringLiteral("versão atual")});
    // The only checked situation stays checked.
    EXPECT_FALSE(Sub.AlternarSituacao(false));
    EXPECT_TRUE(Sub.Ativos());

    struct Caso
    {
        const char *nome;
        bool inativos;   // the item clicked
        bool aceito;
        QStringList linhas;
    };
    // Each case starts from the state the previous one left, so their order matters: active only,
    // both, inactive only, refused, both, and active only again.
    const Caso casos[] = {
        {"ambos", true, true, {QStringLiteral("inativo"), QStringLiteral("versão atual")}},
        {"só inativos", false, true, {QStringLiteral("inativo")}},
        {"desmarcar o único", true, false, {QStringLiteral("inativo")}},
        {"ambos de novo", false, true, {QStringLiteral("inativo"), QStringLiteral("versão atual")}},
        {"só ativos", true, true, {QStringLiteral("versão atual")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Sub.AlternarSituacao(c.inativos), c.aceito);
        EXPECT_EQ(Grade(), c.linhas);
    }
    ASSERT_TRUE(Sub.AlternarSituacao(true));
    ASSERT_TRUE(Sub.AlternarSituacao(false));   // inactive only

    // Activating the inactive row: gone from this view, audited.
    ASSERT_TRUE(Sub.Dic().GridDataSet()->Localizar(QStringLiteral("REFERENCIAL"), 2));
    EXPECT_FALSE(Sub.RegistroAtivo());
    Sub.AlternarAtivo();
    EXPECT_TRUE(Grade().isEmpty());
    EXPECT_EQ(Auditoria().last(), QStringLiteral("Ativou SubDic [EQUIP] Referencial [2]"));

    // Another parent record: its rows; the same key again reads nothing.
    EXPECT_TRUE(Sub.SubDicOn(200));
    // Changing the parent kept the inactive-only view, so this click adds the active rows back
    // instead of removing them.
    ASSERT_TRUE(Sub.AlternarSituacao(false));   // both
    EXPECT_EQ(Grade(), QStringList{QStringLiteral("de outro pai")});
    // The row is changed behind the grid's back. The old text still showing afterwards proves that
    // SubDicOn with the same key did not read again.
    Banco().Executar(QStringLiteral("update DIC_EQUIP set U001 = 'mudou' where REFERENCIAL = 4"));
    EXPECT_FALSE(Sub.SubDicOn(200));
    EXPECT_EQ(Grade(), QStringList{QStringLiteral("de outro pai")});
    Sub.AlternarAtivo();
    EXPECT_EQ(Auditoria().last(), QStringLiteral("Inativou SubDic [EQUIP] Referencial [4]"));
}

// ---- The window

// The sub-dictionary window over the same fixture, standing alone or
// embedded in its parent's pages.
class JanelaSubDic : public SubDicionarios
{
protected:
    void SetUp() override
    {
        SubDicionarios::SetUp();
        // Widgets need a QApplication. A failed assertion here makes GoogleTest skip the test
        // body.
        ASSERT_TRUE(TemQApplication());
    }

    // Lists the buttons not hidden, with "-" after the name of a disabled one, so a plain name in
    // an expected list also claims the button is enabled. In the sorted result the BT_ names come
    // before the btn ones.
    static QStringList Visiveis(const TF_SubDic &janela)
    {
        QStringList nomes;
        for (const QPushButton *botao : janela.Panel1->findChildren<QPushButton *>()) {
            if (!botao->isHidden())
                nomes.append(botao->objectName() + (botao->isEnabled() ? QString() : QStringLiteral("-")));
        }
        nomes.sort();
        return nomes;
    }

    // The server suffix keeps the runs from overwriting each other's picture: F_SubDic_pg.png and
    // F_SubDic_fb.png.
    static QString Imagem(const char *nome, bool postgres)
    {
        return QDir(PastaImagensTeste()).filePath(QStringLiteral("%1_%2.png").arg(QLatin1String(nome),
                                                                               postgres ? QStringLiteral("pg") : QStringLiteral("fb")));
    }
};

// One long session in a single window. Each step builds on the situation, row count and page left
// by the step before, so moving a step changes the numbers expected later.
TEST_P(JanelaSubDic, AcoesBotoesECores)
{
    Linha(1, 100, 1, "Bomba");
    Linha(2, 100, 0, "Motor");
    TF_SubDic janela;
    ASSERT_TRUE(janela.PreparaSubDic(QStringLiteral("EQUIP"), 100, nullptr, true));
    janela.resize(760, 380);
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Equipamentos"));
    EXPECT_EQ(janela.objectName(), QStringLiteral("frmSubDicEQUIP"));
    const QStringList navegando = {QStringLiteral("BT_Alterar"), QStringLiteral("BT_Excluir"), QStringLiteral("BT_Fechar"),
                                   QStringLiteral("BT_Incluir"), QStringLiteral("BT_Memoria"), QStringLiteral("btnImprimir"),
                                   QStringLiteral("btnInativar"), QStringLiteral("btnSituacao")};
    EXPECT_EQ(Visiveis(janela), navegando);
    TGradeKolt &grade = *janela.dxDBGrid_Dic;
    ASSERT_EQ(grade.model()->rowCount(), 1);

    // Both situations: the inactive row on its own colour.
    janela.mniInativo->trigger();
    ASSERT_EQ(grade.model()->rowCount(), 2);
    QList<QColor> cores;
    for (int linha = 0; linha < 2; ++linha)
        cores.append(grade.CorLinha(grade.model()->index(linha, 0)));
    EXPECT_TRUE(cores.contains(TF_SubDic::CorAtivo()));
    EXPECT_TRUE(cores.contains(TF_SubDic::CorInativo()));
    // The integers hold blue in the high byte and red in the low one: 13558263 is 0xCEE1F7, giving
    // red F7, green E1 and blue CE. In the same way 10930928 is 0xA6CAF0.
    EXPECT_EQ(TF_SubDic::CorInativo(), QColor(0xF7, 0xE1, 0xCE));   // 13558263 as the suite writes it
    EXPECT_EQ(TF_SubDic::CorInativoSelecionado(), QColor(0xF0, 0xCA, 0xA6));   // 10930928
    ASSERT_TRUE(janela.Dic().GridDataSet()->Localizar(QStringLiteral("REFERENCIAL"), 2));
    // The button names the action that would apply to the current row, so on an inactive row it
    // offers to activate.
    EXPECT_EQ(janela.btnInativar->text(), QStringLiteral("&Ativar"));
    janela.mniAtivo->trigger();   // inactive only
    janela.mniInativo->trigger();   // the only one checked: refused
    // Triggering a checkable action flips its mark before the window can refuse, so the window has
    // to set the mark again.
    EXPECT_TRUE(janela.mniInativo->isChecked());
    EXPECT_FALSE(janela.mniAtivo->isChecked());
    EXPECT_EQ(grade.model()->rowCount(), 1);
    // Back to both situations, which the picture shows and the row counts below rely on.
    janela.mniAtivo->trigger();
    QApplication::processEvents();
    janela.grab().save(Imagem("F_SubDic", Postgres()));

    // The record sheet of the current row, and of every row of the grid.
    QStringList fichas;
    // Stands in for the record sheet and notes what it is asked to print, leaving out the third
    // argument. The lambda holds a reference to the local fichas, so the registration is removed
    // before the test ends.
    TFabrica<IFichaSubDic>::RegistrarChamada([&fichas](const QString &tabela, const QString &condicao, const QString &,
                                                       const QString &titulo, qint64 refPai) {
        fichas.append(QStringList({tabela, condicao, titulo, QString::number(refPai)}).join(u'|'));
    });
    ASSERT_TRUE(janela.Dic().GridDataSet()->Localizar(QStringLiteral("REFERENCIAL"), 1));
    janela.mniIndividual->trigger();
    janela.mniTodosGrid->trigger();
    TFabrica<IFichaSubDic>::Remover();
    // The single sheet is selected by key. The one for the whole grid passes the window's own
    // filter in brackets, so it covers the rows that the grid's filter selects.
    EXPECT_EQ(fichas, QStringList({QStringLiteral("EQUIP|REFERENCIAL = 1|Ficha Cadastral|100"),
                                   QStringLiteral("EQUIP|(%1)|Ficha Cadastral|100").arg(janela.GetFiltro())}));

    // A new row: the edit pages, and no way back to the list until saved.
    janela.BT_Incluir->click();
    EXPECT_EQ(Visiveis(janela), QStringList({QStringLiteral("BT_Cancelar"), QStringLiteral("BT_Gravar")}));
    ASSERT_NE(janela.PGC_Dic->currentIndex(), 0);
    QApplication::processEvents();
    janela.grab().save(Imagem("F_SubDic_edicao", Postgres()));
    QTabBar *abas = janela.PGC_Dic->tabBar();
    // A real mouse click on the first tab, as a clerk would try it, while the new row is still
    // unsaved.
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(0).center());
    EXPECT_NE(janela.PGC_Dic->currentIndex(), 0);
    ASSERT_FALSE(Dialogos.mensagens.isEmpty());
    EXPECT_EQ(Dialogos.mensagens.last().titulo, QStringLiteral("ATENÇÃO"));
    EXPECT_EQ(Dialogos.mensagens.last().texto, QStringLiteral("Grave ou cancele antes de continuar"));
    auto *u001 = janela.findChild<QLineEdit *>(QStringLiteral("U001"));
    ASSERT_NE(u001, nullptr);
    QTest::keyClicks(u001, QStringLiteral("Valvula"));
    janela.BT_Gravar->click();
    EXPECT_EQ(Visiveis(janela), navegando);
    // The key comes from the generator, so it is looked up by the text just typed.
    const int nova = Contar(QStringLiteral("select REFERENCIAL from DIC_EQUIP where U001 = 'Valvula'"));
    EXPECT_EQ(Auditoria().last(), QStringLiteral("Inseriu no SubDic [EQUIP] o referencial [%1]").arg(nova));
    EXPECT_EQ(grade.model()->rowCount(), 3);

    // Deleting asks first; Cancelar keeps the row.
    ASSERT_TRUE(janela.Dic().GridDataSet()->Localizar(QStringLiteral("REFERENCIAL"), nova));
    // The answer must be queued before the click, because the question is asked and answered
    // inside it.
    Dialogos.botoes.enqueue(IDialogos::mrCancelar);
    janela.BT_Excluir->click();
    EXPECT_EQ(grade.model()->rowCount(), 3);
    ASSERT_FALSE(Dialogos.mensagensBotoes.isEmpty());
    EXPECT_EQ(Dialogos.mensagensBotoes.last().texto, QStringLiteral("Confirma a Exclusão?"));
    EXPECT_EQ(Dialogos.mensagensBotoes.last().titulo, QStringLiteral("ATENÇÃO"));
    EXPECT_EQ(Dialogos.mensagensBotoes.last().botoes, IDialogos::btnOK | IDialogos::btnCancelar);
    Dialogos.botoes.enqueue(IDialogos::mrOK);
    janela.BT_Excluir->click();
    EXPECT_EQ(grade.model()->rowCount(), 2);
    EXPECT_EQ(janela.PGC_Dic->currentWidget(), janela.Tab_Principal);
    EXPECT_EQ(Auditoria().last(), QStringLiteral("Excluiu SubDic [EQUIP] Referencial [%1]").arg(nova));
}

// A parent record without rows: nothing to remember or print; a clerk the
// access rows leave out only looks.
TEST_P(JanelaSubDic, SemLinhasESemDireitos)
{
    // Listing only user 81 restricts the sub-dictionary, so user 80 loses the right to manage
    // although the window is opened with it allowed.
    Acesso(81, "1, 1, 1, 1");
    TF_SubDic janela;
    ASSERT_TRUE(janela.PreparaSubDic(QStringLiteral("EQUIP"), 300, nullptr, true));
    EXPECT_FALSE(janela.Gerencia());
    EXPECT_FALSE(janela.BT_Incluir->isEnabled());
    EXPECT_FALSE(janela.BT_Alterar->isEnabled());
    // An empty list keeps the clerk on it.
    EXPECT_FALSE(janela.MudarPagina(1));
    EXPECT_EQ(janela.PGC_Dic->currentIndex(), 0);

    janela.BT_Memoria->click();
    janela.mniIndividual->trigger();
    // Exactly two messages also shows that the refused page change above said nothing.
    ASSERT_EQ(Dialogos.mensagens.size(), 2);
    EXPECT_EQ(Dialogos.mensagens.at(0).titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(Dialogos.mensagens.at(0).texto, QStringLiteral("Não há registros para consultar a memória"));
    EXPECT_EQ(Dialogos.mensagens.at(0).icone, IDialogos::TIcone::Aviso);
    EXPECT_EQ(Dialogos.mensagens.at(1).titulo, QStringLiteral("Imprimir Ficha Cadastral"));
    EXPECT_EQ(Dialogos.mensagens.at(1).texto, QStringLiteral("Não há registro selecionado para imprimir!"));
}

// The parent's generated pages end with one page per sub-dictionary, whose
// window follows the parent's record when the page is shown.
TEST_P(JanelaSubDic, EmbutidaNasPaginasDoPai)
{
    Banco().Executar(QStringLiteral("create table TST_PAI (ID integer not null primary key, NOME varchar(40))"));
    Banco().Executar(QStringLiteral("insert into TST_PAI values (100, 'Escola')"));
    Banco().Executar(QStringLiteral("insert into TST_PAI values (200, 'Posto')"));
    Banco().Executar(QStringLiteral("insert into UVE_SECOES_CADASTROS (TABELA, SECAO, NOME) values ('TST_PAI', 1, 'Dados')"));
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, TIPO_DADO, "
                                    "SECAO, APRESENTACAO, ORDEM_GRID, TOPO, ESQUERDA, LARGURA, TAMANHO) "
                                    "values ('TST_PAI', 'NOME', 'Nome', 'C', 0, 1, 1, 1, 20, 10, 200, 40)"));
    // A sub-dictionary with no placed field gets no page.
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_CADASTROS (REFERENCIAL, TABELA, TABELA_PAI, DESCRICAO) "
                                    "values (8, 'VAZIO', 'TST_PAI', 'Sem campos')"));
    // One whose table is missing: said, and left out.
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_CADASTROS (REFERENCIAL, TABELA, TABELA_PAI, DESCRICAO) "
                                    "values (9, 'FALTA', 'TST_PAI', 'Sem tabela')"));
    // This one has a section and a placed field, so it qualifies for a page and fails only on its
    // missing table.
    Banco().Executar(QStringLiteral("insert into UVE_SECOES_CADASTROS (TABELA, SECAO, NOME) values ('DIC_FALTA', 1, 'Falta')"));
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, TIPO_DADO, "
                                    "SECAO, APRESENTACAO, ORDEM_GRID, TOPO, ESQUERDA, LARGURA, TAMANHO) "
                                    "values ('DIC_FALTA', 'U001', 'Item', 'C', 0, 1, 1, 1, 20, 10, 200, 40)"));
    // One row per parent, so the text in the grid tells which parent the window is following.
    Linha(1, 100, 1, "Bomba");
    Linha(2, 200, 1, "Gerador");

    TDicionario_Dados pai;
    pai.Table = QStringLiteral("TST_PAI");
    pai.KeyField = QStringLiteral("ID");
    QTabWidget abas;
    abas.addTab(new QWidget(), QStringLiteral("Lista"));
    abas.addTab(new QWidget(), QStringLiteral("Outros"));
    abas.resize(760, 420);
    {
        // The inner block destroys the page generator while the tab widget and the active parent
        // dictionary still exist; the parent is deactivated only after that.
        TPaginasDicionario paginas(pai, abas);
        paginas.GerenciarSubDicionarios = true;
        ASSERT_TRUE(pai.Activate());
        ASSERT_TRUE(paginas.Gerar());
        // The single message is about the missing table; the sub-dictionary without fields is
        // skipped silently.
        ASSERT_EQ(Dialogos.mensagens.size(), 1);
        EXPECT_EQ(Dialogos.mensagens.at(0).titulo, QStringLiteral("FALTA"));
        // The two generated pages go between the existing ones, so "Outros" moves from index 1 to
        // 3.
        ASSERT_EQ(abas.count(), 4);
        EXPECT_EQ(abas.tabText(1), QStringLiteral("' Dados '"));
        EXPECT_EQ(abas.tabText(2), QStringLiteral("' Equipamentos '"));
        EXPECT_EQ(abas.widget(2)->objectName(), QStringLiteral("TabSubDic_EQUIP"));
        EXPECT_EQ(abas.tabText(3), QStringLiteral("Outros"));
        ASSERT_EQ(paginas.SubDicionarios().size(), 1);
        TF_SubDic &sub = *paginas.SubDicionarios().first();
        // Until its page is shown, the window stands on a key that no parent record has.
        EXPECT_EQ(sub.RefPai(), Dicionario::ChaveImpossivel.toLongLong());
        EXPECT_TRUE(sub.Gerencia());

        // The window is not told about the move to record 200; it picks up the key when its page
        // becomes current.
        ASSERT_TRUE(pai.GridDataSet()->Localizar(QStringLiteral("ID"), 200));
        abas.show();
        abas.setCurrentIndex(2);
        QApplication::processEvents();
        EXPECT_EQ(sub.RefPai(), 200);
        ASSERT_EQ(sub.dxDBGrid_Dic->model()->rowCount(), 1);
        EXPECT_EQ(sub.Dic().GridDataSet()->Valor(QStringLiteral("U001")).toString(), QStringLiteral("Gerador"));
        abas.grab().save(Imagem("F_SubDic_embutida", Postgres()));
        // A new row belongs to the record shown.
        sub.BT_Incluir->click();
        sub.Dic().DataSet()->DefinirValor(QStringLiteral("U001"), QStringLiteral("Painel"));
        sub.BT_Gravar->click();
        EXPECT_EQ(Contar(QStringLiteral("select REF_ORIGEM from DIC_EQUIP where U001 = 'Painel'")), 200);
        // Closing from the page closes the window that holds it.
        sub.BT_Fechar->click();
        EXPECT_FALSE(abas.isVisible());
    }
    pai.Deactivate();
}

// The buttons as the record cycle draws them, by state, the caller's
// manage right, the rows of the parent and the access rows of the
// sub-dictionary (the last case lists the clerk for editing only).
TEST_P(JanelaSubDic, BotoesPorEstadoEDireitos)
{
    Linha(1, 100, 1, "Bomba");
    struct Caso
    {
        const char *nome;
        bool gerenciar;
        qint64 pai;
        bool editando;
        QString habilitados;
    };
    // The "só editar" case must stay last, because its access row remains in the database and
    // would restrict any case after it.
    const Caso casos[] = {
        {"navegando com linhas", true, 100, false, QStringLiteral("BT_Incluir BT_Alterar BT_Excluir btnInativar")},
        {"sem linhas", true, 300, false, QStringLiteral("BT_Incluir")},
        {"sem gerência", false, 100, false, QString()},
        {"editando", true, 100, true, QStringLiteral("BT_Gravar BT_Cancelar")},
        {"só editar", true, 100, false, QStringLiteral("BT_Alterar")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The access row is chosen by comparing the case name, so renaming the case means changing
        // the text here as well.
        if (QLatin1String(c.nome) == QLatin1String("só editar"))
            Acesso(Info.Codigo_Usuario, "0, 1, 0, 0");
        TF_SubDic janela;
        ASSERT_TRUE(janela.PreparaSubDic(QStringLiteral("EQUIP"), c.pai, nullptr, c.gerenciar));
        if (c.editando)
            janela.BT_Alterar->click();
        QStringList habilitados;
        // The order of this list sets the order of the names in the expected strings.
        for (QPushButton *botao : {janela.BT_Incluir, janela.BT_Alterar, janela.BT_Excluir, janela.btnInativar,
                                   janela.BT_Gravar, janela.BT_Cancelar}) {
            if (botao->isEnabled())
                habilitados.append(botao->objectName());
        }
        EXPECT_EQ(habilitados.join(u' '), c.habilitados);
        // The window is never shown in this test, so visibility is asked relative to it; isVisible
        // would be false for every button.
        EXPECT_EQ(janela.BT_Gravar->isVisibleTo(&janela), c.editando);
        EXPECT_EQ(janela.BT_Fechar->isVisibleTo(&janela), !c.editando);
    }
}

// A derived fixture does not inherit the tests of its base, so both suites are instantiated
// separately, with the server name in the test name.
INSTANTIATE_TEST_SUITE_P(Servidores, SubDicionarios, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaSubDic, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
