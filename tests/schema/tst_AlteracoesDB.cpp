/*
 * Checks how module versions are turned from text into numbers and back, how a module's upgrade
 * function is looked up, and how versions are read from and stored in the database. The first
 * three tests need no database and compare plain values. The fixture tests run once per server and
 * work on the rows of the version tables, mostly for the module KOLT. The history table is absent
 * from the starting base, so the test that records versions with GravarVersaoBanco calls
 * CreateHistTable first, and it opens the transaction in which the recording happens.
 */
#include "AlteracoesDB.h"
#include "AtualizacaoBanco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "DM_Geral.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Sessoes.h"

#include <gtest/gtest.h>

namespace {

// ---- Version texts, without a database

TEST(VersaoTexto, LeituraEscritaENumero)
{
    struct TCaso {
        const char *texto;
        int versao;
        int subVersao;
    };
    // The minor is read as a whole number, not as digits after a decimal point: 9.000182 gives 182
    // and 10.00005 gives 5. A missing minor counts as 0, and blanks at either end are ignored.
    const TCaso casos[] = {
        {"9.000182", 9, 182}, {"9.000000", 9, 0}, {"9", 9, 0}, {"10.00005", 10, 5}, {" 9.000099 ", 9, 99},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.texto);
        const TVersaoModulo lida = LerTextoVersao(QString::fromLatin1(caso.texto));
        EXPECT_EQ(lida.Versao, caso.versao);
        EXPECT_EQ(lida.SubVersao, caso.subVersao);
    }
    // The text is eight characters long, so the width of the minor depends on the major: six
    // digits after 9, five after 10.
    EXPECT_EQ(TextoVersaoBanco(9, 182), QStringLiteral("9.000182"));
    EXPECT_EQ(TextoVersaoBanco(9, 0), QStringLiteral("9.000000"));
    EXPECT_EQ(TextoVersaoBanco(10, 5), QStringLiteral("10.00005"));
    // The zero-filled minor keeps the number in the order of the versions.
    EXPECT_GT(NumeroVersaoBanco(LerTextoVersao(QStringLiteral("9.000100"))),
              NumeroVersaoBanco(LerTextoVersao(QStringLiteral("9.000099"))));
    // 9 * 1000 + 182 gives 9182, a single number that can be compared directly.
    EXPECT_EQ(NumeroVersaoBanco(LerTextoVersao(QStringLiteral("9.000182"))), 9182);
}

// Text that lacks a numeric major, or has a minor that is not a number, raises an exception
// instead of being read as version 0. The minor may be left out, as in "9", but the major may not,
// so ".5" fails too.
TEST(VersaoTexto, TextoQueNaoEVersaoFalha)
{
    for (const char *texto : {"", " ", "9.x", "nove", ".5"}) {
        SCOPED_TRACE(texto);
        EXPECT_THROW(LerTextoVersao(QString::fromLatin1(texto)), EErroConversao);
    }
}

// The registry keeps the first function given for a module and ignores case: KOLT and kolt share
// one entry, so the call with 9 and 182 reaches the function registered first. An unknown name
// gives an empty function, which a caller has to test before calling.
TEST(RegistroAlteracoes, PrimeiraEntradaDoModuloSemDiferencaDeCaixa)
{
    TRegistroAlteracoes registro;
    QStringList chamadas;
    registro.Registrar(QStringLiteral("ZEQO"), [&](int, int) { chamadas << QStringLiteral("zeq"); });
    registro.Registrar(QStringLiteral("KOLT"), [&](int v, int s) { chamadas << QStringLiteral("kolt %1.%2").arg(v).arg(s); });
    registro.Registrar(QStringLiteral("kolt"), [&](int, int) { chamadas << QStringLiteral("segunda"); });

    const TAlteracaoFuncao funcao = registro.Procurar(QStringLiteral("Kolt"));
    ASSERT_TRUE(funcao);
    funcao(9, 182);
    EXPECT_EQ(chamadas, QStringList{QStringLiteral("kolt 9.182")});
    EXPECT_FALSE(registro.Procurar(QStringLiteral("ROJ")));
}

// ---- Versions in the database

class AlteracoesDB : public TesteBancoBase
{
protected:
    // Sets the two tables separately so that a test can make them disagree. These are updates, so
    // the module needs its row in both tables beforehand.
    void GravarVersoes(const QString &modulo, const QString &versoes, const QString &modulos)
    {
        Banco().Executar(QStringLiteral("update UVE_VERSOES set VERSAO = '%1' where MODULO = '%2'").arg(versoes, modulo));
        Banco().Executar(QStringLiteral("update UVE_MODULOS set VERSAO = '%1' where MODULO = '%2'").arg(modulos, modulo));
    }
    int Historicos() { return Banco().Valor(QStringLiteral("select count(*) from UVE_VERSOES_HISTORICO")).toInt(); }
};

// Numbers, not texts, are compared: the larger version of either table
// wins, whichever table holds it.
TEST_P(AlteracoesDB, VersaoBancoComparaComoNumero)
{
    struct TCaso {
        const char *versoes;
        const char *modulos;
        int maiorSub;
        int versoesSub;
    };
    const TCaso casos[] = {
        {"9.000100", "9.000182", 182, 100},
        {"9.000182", "9.000100", 182, 182},
        {"9.000099", "9.000099", 99, 99},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.versoes);
        GravarVersoes(QStringLiteral("KOLT"), QString::fromLatin1(caso.versoes), QString::fromLatin1(caso.modulos));
        // With 0 as second argument the answer is the larger version of the two tables; with 1 it
        // comes from UVE_VERSOES alone. For the first case that means 182 against 100.
        EXPECT_EQ(VersaoBanco(QStringLiteral("KOLT"), 0), 9);
        EXPECT_EQ(SubVersaoBanco(QStringLiteral("KOLT"), 0), caso.maiorSub);
        EXPECT_EQ(VersaoBanco(QStringLiteral("KOLT"), 1), 9);
        EXPECT_EQ(SubVersaoBanco(QStringLiteral("KOLT"), 1), caso.versoesSub);
    }
    // A module with no row answers 0 for both parts instead of failing, so it compares as version
    // 0.0.
    EXPECT_EQ(VersaoBanco(QStringLiteral("UVEX"), 0), 0);
    EXPECT_EQ(SubVersaoBanco(QStringLiteral("UVEX"), 1), 0);
}

// LUV keeps its versions in the tables of its own suite.
TEST_P(AlteracoesDB, VersaoBancoDoLUVNasTabelasROJ)
{
    // The 7 joins the version text to the name LUV. Both values of the second argument then lead
    // to the same minor, 41.
    Banco().Executar(QStringLiteral("insert into ROJ_MODULO values (7, 'LUV')"));
    Banco().Executar(QStringLiteral("insert into ROJ_VERSAO values (7, '3.000041')"));
    EXPECT_EQ(VersaoBanco(QStringLiteral("LUV"), 1), 3);
    EXPECT_EQ(SubVersaoBanco(QStringLiteral("LUV"), 1), 41);
    EXPECT_EQ(SubVersaoBanco(QStringLiteral("LUV"), 0), 41);
}

// The history table missing, the module table's version column short: it
// is widened and filled from UVE_VERSOES.
TEST_P(AlteracoesDB, CreateHistTableAlargaEPreencheUVEModulos)
{
    // Dropping the column also discards its contents, and char(4) is too short for an
    // eight-character version, so the value found later has to come from the other table.
    Banco().Executar(QStringLiteral("alter table UVE_MODULOS drop VERSAO"));
    Banco().Executar(QStringLiteral("alter table UVE_MODULOS add VERSAO char(4)"));
    Banco().Executar(QStringLiteral("update UVE_VERSOES set VERSAO = '9.000181' where MODULO = 'KOLT'"));
    ASSERT_FALSE(ExisteTabela(AliasPadrao, QStringLiteral("UVE_VERSOES_HISTORICO")));

    CreateHistTable();

    EXPECT_TRUE(ExisteTabela(AliasPadrao, QStringLiteral("UVE_VERSOES_HISTORICO")));
    EXPECT_TRUE(ExisteGenerator(AliasPadrao, QStringLiteral("UVE_VERSOES_HISTORICO_G01")));
    EXPECT_EQ(TamanhoCampoBD(AliasPadrao, QStringLiteral("UVE_MODULOS"), QStringLiteral("VERSAO")), 8);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select VERSAO from UVE_MODULOS where MODULO = 'KOLT'")).toString(),
              QStringLiteral("9.000181"));
    EXPECT_EQ(Historicos(), 0);
}

// The three statements belong to the caller's transaction: undone with it,
// stored with it.
TEST_P(AlteracoesDB, GravarVersaoBancoNaTransacaoDoChamador)
{
    CreateHistTable();
    {
        TTransacao transacao(AliasPadrao);
        GravarVersaoBanco(QStringLiteral("KOLT"), 9, 182);
        transacao.Desfazer();
    }
    // After the rollback the module is back at 9.000099, the version it has in the starting base,
    // and the history row is gone as well.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select VERSAO from UVE_VERSOES where MODULO = 'KOLT'")).toString(),
              QStringLiteral("9.000099"));
    EXPECT_EQ(Historicos(), 0);

    {
        TTransacao transacao(AliasPadrao);
        GravarVersaoBanco(QStringLiteral("KOLT"), 9, 182);
        // Two versions in one transaction: the version tables keep the last, 9.000183, while the
        // history gains a row for each.
        GravarVersaoBanco(QStringLiteral("KOLT"), 9, 183);
        transacao.Confirmar();
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select VERSAO from UVE_VERSOES where MODULO = 'KOLT'")).toString(),
              QStringLiteral("9.000183"));
    EXPECT_FALSE(Banco().Valor(QStringLiteral("select DATA from UVE_VERSOES where MODULO = 'KOLT'")).isNull());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select VERSAO from UVE_MODULOS where MODULO = 'KOLT'")).toString(),
              QStringLiteral("9.000183"));
    EXPECT_EQ(Historicos(), 2);
    // Counting distinct keys shows that both rows got a number of their own, and the filter on
    // ID_SESSAO that they carry the current session.
    EXPECT_EQ(Banco()
                  .Valor(QStringLiteral("select count(distinct ID_VERSOES_HISTORICO) from UVE_VERSOES_HISTORICO "
                                        "where MODULO = 'KOLT' and DATA is not null and ID_SESSAO = %1")
                             .arg(Sessoes().IdSessao()))
                  .toInt(),
              2);
    EXPECT_EQ(Banco()
                  .Valor(QStringLiteral("select count(*) from UVE_VERSOES_HISTORICO where VERSAO = '9.000182'"))
                  .toInt(),
              1);

    // A module without a row in UVE_VERSOES gets none.
    {
        TTransacao transacao(AliasPadrao);
        GravarVersaoBanco(QStringLiteral("UVEX"), 9, 74);
        transacao.Confirmar();
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_VERSOES where MODULO = 'UVEX'")).toInt(), 0);
}

TEST_P(AlteracoesDB, CriarVersaoROJUmaVez)
{
    // The second call has to find the row and leave it alone, or the count below would be 2.
    CriarVersaoROJ();
    CriarVersaoROJ();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_VERSOES where MODULO = 'ROJ'")).toInt(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select VERSAO from UVE_VERSOES where MODULO = 'ROJ'")).toString(),
              QStringLiteral("0.000000"));
    EXPECT_FALSE(Banco().Valor(QStringLiteral("select DATA from UVE_VERSOES where MODULO = 'ROJ'")).isNull());
}

TEST_P(AlteracoesDB, ValidaVersaoModulo)
{
    TDialogosTeste dialogos;
    GravarVersoes(QStringLiteral("KOLT"), QStringLiteral("9.000182"), QStringLiteral("9.000182"));
    Banco().Executar(QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('UVEY', '9.000074')"));
    struct TCaso {
        const char *modulo;
        int versao;
        int subVersao;
        bool resposta;
    };
    // The major decides before the minor: 9.74 satisfies 8.999 although 74 is below 999, and fails
    // 10.0. UVEX has no row and counts as 0.0, so even 0.1 is not met.
    const TCaso casos[] = {
        {"UVEY", 9, 74, true},  {"UVEY", 9, 73, true},   {"UVEY", 8, 999, true},
        {"UVEY", 9, 75, false}, {"UVEY", 10, 0, false},  {"UVEX", 0, 1, false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.modulo << " " << caso.versao << "." << caso.subVersao);
        EXPECT_EQ(ValidaVersaoModulo(QString::fromLatin1(caso.modulo), caso.versao, caso.subVersao, false),
                  caso.resposta);
    }
    // With false as last argument the answer is just returned, without a message to the user.
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    // Asked to end the program: the clerk learns which version is needed.
    EXPECT_TRUE(Encerrou(dialogos, [&] { ValidaVersaoModulo(QStringLiteral("UVEY"), 9, 75, true); }));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Dependência de Versão"));
    // The parts of the message are separated by a carriage return alone. It names KOLT 9.183, one
    // above the 9.000182 stored at the top of this test, and for UVEY the required version, not
    // the present one.
    EXPECT_EQ(dialogos.mensagens[0].texto.split(QLatin1Char('\r')),
              (QStringList{QStringLiteral("Para utilizar a versão 9.183.x.x do KOLT, é necessário"),
                           QStringLiteral("que o módulo UVEY esteja na versão 9.75.x.x"),
                           QStringLiteral("Por favor, atualize-o para continuar.")}));
}

INSTANTIATE_TEST_SUITE_P(Servidores, AlteracoesDB, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
