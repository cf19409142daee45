/*
 * Runs a chain of version steps against a test database and checks which steps run, in what order
 * and what they leave behind. A step goes through TCadeiaAlteracoes::Passo, whose body changes
 * data inside TransacaoPasso by way of ExecutarPasso. The fixture sets the stored version the
 * chain starts from, and its helpers read the outcome back from the tables rather than from the
 * chain. SetUp must therefore finish before a chain is built.
 */
#include "AlteracoesDB.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "PassosAlteracao.h"

#include <gtest/gtest.h>

namespace {

// Neighbouring versions, so each can be the predecessor of the next. Going from 99 to 100 also
// needs a comparison by number: as plain text "9.100" would sort before "9.99".
const TVersaoModulo passos_V099{9, 99};
const TVersaoModulo passos_V100{9, 100};
const TVersaoModulo passos_V101{9, 101};

void passos_Inserir(int id)
{
    TransacaoPasso([&] { ExecutarPasso(QStringLiteral("insert into PASSO_TESTE (ID) values (%1)").arg(id)); });
}

// A database at 9.099 with the history table and a table for the steps to
// fill.
class PassosAlteracao : public TesteBancoBase
{
protected:
    void SetUp() override
    {
        TesteBancoBase::SetUp();
        CreateHistTable();
        // The stored text pads the second number to six digits, so {9, 99} is '9.000099' and {9,
        // 101} is later read back as '9.000101'.
        Banco().Executar(QStringLiteral("update UVE_VERSOES set VERSAO = '9.000099' where MODULO = 'KOLT'"));
        Banco().Executar(QStringLiteral("update UVE_MODULOS set VERSAO = '9.000099' where MODULO = 'KOLT'"));
        Banco().Executar(QStringLiteral("create table PASSO_TESTE (ID integer)"));
    }
    QString Ids()
    {
        // Sorted by ID, the result shows which rows exist and not the order in which they were
        // inserted.
        QStringList ids;
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select ID from PASSO_TESTE order by ID"));
        consulta.Executar();
        while (consulta.Proximo())
            ids << consulta.Valor(0).toString();
        return ids.join(QLatin1Char(','));
    }
    QString Versao()
    {
        return Banco().Valor(QStringLiteral("select VERSAO from UVE_VERSOES where MODULO = 'KOLT'")).toString();
    }
    int Historicos() { return Banco().Valor(QStringLiteral("select count(*) from UVE_VERSOES_HISTORICO")).toInt(); }
};

// One call runs every pending step in order, each after its predecessor,
// and skips the steps whose predecessor was never reached.
TEST_P(PassosAlteracao, CadeiaRodaOsPassosPendentesEmOrdem)
{
    QStringList ordem;
    TCadeiaAlteracoes cadeia(QStringLiteral("KOLT"));
    // The database already stands at 9.99, so a step that leads there has nothing to do and Passo
    // returns false.
    EXPECT_FALSE(cadeia.Passo({9, 98}, passos_V099, [&] { ordem << QStringLiteral("9.099"); }));
    EXPECT_TRUE(cadeia.Passo(passos_V099, passos_V100, [&] {
        ordem << QStringLiteral("9.100");
        passos_Inserir(1);
    }));
    // The second callback runs before the main body, which is why "ZEQO" comes ahead of "9.101" in
    // the expected order.
    EXPECT_TRUE(cadeia.Passo(
        passos_V100, passos_V101,
        [&] {
            ordem << QStringLiteral("9.101");
            // A body with ":name" of its own runs as text on each server.
            TransacaoPasso([] {
                // The first text is for Firebird, the second for PostgreSQL. Both insert ID 2, so
                // the check on Ids() holds for either server.
                ExecutarPasso(
                    QStringLiteral("execute block as declare n integer; begin n = 2; "
                                   "insert into PASSO_TESTE (ID) values (:n); end"),
                    QStringLiteral("do $$ declare n integer := 2; begin insert into PASSO_TESTE (ID) values (n); end $$"));
            });
        },
        [&] { ordem << QStringLiteral("ZEQO"); }));
    EXPECT_FALSE(cadeia.Passo({9, 105}, {9, 106}, [&] { ordem << QStringLiteral("9.106"); }));

    EXPECT_EQ(ordem, (QStringList{QStringLiteral("9.100"), QStringLiteral("ZEQO"), QStringLiteral("9.101")}));
    EXPECT_EQ(cadeia.Versao().SubVersao, 101);
    EXPECT_EQ(Versao(), QStringLiteral("9.000101"));
    // One history row per step that ran: 9.100 and 9.101. The two skipped steps add none.
    EXPECT_EQ(Historicos(), 2);
    EXPECT_EQ(Ids(), QStringLiteral("1,2"));
}

// A failing step undoes its open transaction; the steps before stay
// recorded and the next call resumes at the failed one.
TEST_P(PassosAlteracao, PassoQueFalhaRetomaNaProximaVez)
{
    {
        // The inner block ends this chain before the next one is built, so the resumed run depends
        // on what the database recorded.
        TCadeiaAlteracoes cadeia(QStringLiteral("KOLT"));
        cadeia.Passo(passos_V099, passos_V100, [] { passos_Inserir(1); });
        EXPECT_THROW(cadeia.Passo(passos_V100, passos_V101,
                                  [] {
                                      TransacaoPasso([] {
                                          // This insert is valid by itself. Its row is missing
                                          // afterwards only because the next statement fails
                                          // inside the same transaction.
                                          ExecutarPasso(QStringLiteral("insert into PASSO_TESTE (ID) values (2)"));
                                          ExecutarPasso(QStringLiteral("insert into TABELA_QUE_NAO_EXISTE values (1)"));
                                      });
                                  }),
                     EBancoDados);
    }
    EXPECT_EQ(Ids(), QStringLiteral("1"));
    EXPECT_EQ(Versao(), QStringLiteral("9.000100"));
    EXPECT_EQ(Historicos(), 1);

    QStringList rodados;
    TCadeiaAlteracoes cadeia(QStringLiteral("KOLT"));
    // 9.100 is already recorded, so this body is skipped and only "9.101" reaches the list.
    cadeia.Passo(passos_V099, passos_V100, [&] { rodados << QStringLiteral("9.100"); });
    cadeia.Passo(passos_V100, passos_V101, [&] {
        rodados << QStringLiteral("9.101");
        passos_Inserir(2);
    });
    EXPECT_EQ(rodados, QStringList{QStringLiteral("9.101")});
    EXPECT_EQ(Ids(), QStringLiteral("1,2"));
    EXPECT_EQ(Versao(), QStringLiteral("9.000101"));
}

// While a new database is built nobody is asked: the answer is Yes.
TEST_P(PassosAlteracao, PerguntaDoPasso)
{
    TDialogosTeste dialogos;
    dialogos.respostas.enqueue(false);
    EXPECT_FALSE(TCadeiaAlteracoes(QStringLiteral("KOLT")).Perguntar(QStringLiteral("Atenção"), QStringLiteral("Continuar?")));
    EXPECT_EQ(dialogos.perguntas, QStringList{QStringLiteral("Continuar?")});

    // The count of questions stays at 1 below, which shows that this Yes came without opening a
    // dialog.
    EXPECT_TRUE(TCadeiaAlteracoes(QStringLiteral("KOLT"), TCadeiaAlteracoes::TPerguntas::SempreSim)
                    .Perguntar(QStringLiteral("Atenção"), QStringLiteral("De novo?")));
    EXPECT_EQ(dialogos.perguntas.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, PassosAlteracao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
