/*
 * Runs the database helpers (next number, sequence, field lookup, count, existence, bulk update,
 * module version, text filter and transaction state) against real test servers. The fixture
 * supplies a database through Banco(); a test builds its tables there with plain SQL, then calls
 * the helper, mostly through AliasPadrao, and compares the result with what the rows imply. Tests
 * create LOTES without dropping it, so they need a database where it does not yet exist. The
 * parameterised instantiation at the end repeats the suite for the servers listed by
 * ServidoresDeTeste().
 */
#include "BancoTeste.h"
#include "DialogosTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Info.h"

namespace {

// Batches numbered per year, as the execution batches are.
void CriarLotes(TBancoTeste &banco, const QList<std::pair<int, int>> &anoNumero)
{
    // Call it once per test, since a second create table on the same database would fail. NOME is
    // left out of the inserts and stays null until a test fills it.
    banco.Executar(QStringLiteral("create table LOTES (ANO_LOTE integer, NUMERO integer, NOME varchar(20))"));
    for (const auto &[ano, numero] : anoNumero)
        banco.Executar(QStringLiteral("insert into LOTES (ANO_LOTE, NUMERO) values (%1, %2)").arg(ano).arg(numero));
}

} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own, to which the
// instantiation at the end is tied.
class FuncoesDB : public TesteBanco
{
};

// The flag chooses between the first gap and the maximum plus one. A gap counts only after the
// lowest number present: {5, 6} gives 7 and not 1, while {1, 2, 3, 5} gives 4 with the flag and 6
// without it. An empty table gives 1 either way.
TEST_P(FuncoesDB, ProximoNumeroPorMaximoOuPrimeiroBuraco)
{
    struct TCaso {
        QList<int> numeros;
        int buraco;
        int maximo;
    };
    const QList<TCaso> casos = {
        {{}, 1, 1},
        {{1, 2, 3, 5}, 4, 6},
        {{5, 6}, 7, 7},
        {{2}, 3, 3},
    };
    for (const TCaso &caso : casos) {
        Banco().Executar(QStringLiteral("create table NUMEROS (N integer)"));
        for (int n : caso.numeros)
            Banco().Executar(QStringLiteral("insert into NUMEROS (N) values (%1)").arg(n));
        // The list size is printed on failure to tell the cases apart, as no two lists have the
        // same length.
        EXPECT_EQ(ProximoNumero(AliasPadrao, QStringLiteral("NUMEROS"), QStringLiteral("N"), true, QString()), caso.buraco)
            << caso.numeros.size();
        EXPECT_EQ(ProximoNumero(AliasPadrao, QStringLiteral("NUMEROS"), QStringLiteral("N"), false, QString()), caso.maximo)
            << caso.numeros.size();
        // The next case creates the table again, so it has to go at the end of the pass.
        Banco().Executar(QStringLiteral("drop table NUMEROS"));
    }
}

TEST_P(FuncoesDB, ProximoNumeroRespeitaOFiltro)
{
    // 2023 holds 1 to 9; 2024 holds 1, 2 and 4. Numbers of 2023 fill no gap
    // of 2024, and an empty year starts at 1 in both modes.
    QList<std::pair<int, int>> lotes;
    for (int n = 1; n <= 9; ++n)
        lotes.append({2023, n});
    lotes.append({2024, 1});
    lotes.append({2024, 2});
    lotes.append({2024, 4});
    CriarLotes(Banco(), lotes);

    const QString tabela = QStringLiteral("LOTES");
    const QString campo = QStringLiteral("NUMERO");
    // Within 2024 the numbers 1, 2 and 4 leave 3 as the gap and 5 as the maximum plus one. Had the
    // filter been ignored, the nine rows of 2023 would have filled the gap and both modes would
    // answer 10.
    EXPECT_EQ(ProximoNumero(AliasPadrao, tabela, campo, true, QStringLiteral("ANO_LOTE = 2024")), 3);
    EXPECT_EQ(ProximoNumero(AliasPadrao, tabela, campo, false, QStringLiteral("ANO_LOTE = 2024")), 5);
    EXPECT_EQ(ProximoNumero(AliasPadrao, tabela, campo, true, QStringLiteral("ANO_LOTE = 2025")), 1);
    EXPECT_EQ(ProximoNumero(AliasPadrao, tabela, campo, false, QStringLiteral("ANO_LOTE = 2025")), 1);
    // With 1 to 9 unbroken there is no gap, so gap mode falls back to the number after the last.
    EXPECT_EQ(ProximoNumero(AliasPadrao, tabela, campo, true, QStringLiteral("ANO_LOTE = 2023")), 10);
}

// Table and field names become part of the SQL text and cannot be bound as parameters, so a name
// that is not a plain identifier must raise ENomeSQLInvalido. The three calls put the bad text in
// the table, in the field to be read and in the field to be updated.
TEST_P(FuncoesDB, NomesQueNaoSaoIdentificadoresSaoRecusados)
{
    CriarLotes(Banco(), {{2024, 1}});
    EXPECT_THROW(ProximoNumero(AliasPadrao, QStringLiteral("LOTES; drop table LOTES"), QStringLiteral("NUMERO"), false, QString()),
                 ENomeSQLInvalido);
    EXPECT_THROW(ProximoNumero(AliasPadrao, QStringLiteral("LOTES"), QStringLiteral("NUMERO) from LOTES --"), true, QString()),
                 ENomeSQLInvalido);
    EXPECT_THROW(Update2Campos(QString(), QStringLiteral("LOTES"), QStringLiteral("NOME = 'x', NUMERO"), QStringLiteral("1"), true),
                 ENomeSQLInvalido);
}

TEST_P(FuncoesDB, GeradorEntregaONumeroSeguinte)
{
    Banco().Executar(QStringLiteral("create sequence NUMERACAO_G01"));
    // The order of the three calls matters. The first two advance the new sequence to 1 and then
    // 2; the Rx call with step 0 must then return the current 2 without moving it.
    EXPECT_EQ(getGeneratorValor(QStringLiteral("NUMERACAO_G01"), 1), 1);
    EXPECT_EQ(getGeneratorValor(QStringLiteral("NUMERACAO_G01"), 1), 2);
    EXPECT_EQ(getGeneratorValorRx(QStringLiteral("NUMERACAO_G01"), 0), 2);
}

TEST_P(FuncoesDB, TrazerCampoSomaListaEPrimeiro)
{
    CriarLotes(Banco(), {{2024, 1}, {2024, 2}, {2024, 3}});
    // Fills NOME from the number, giving 'Lote 1' to 'Lote 3', so that a text column can be looked
    // up below.
    Banco().Executar(QStringLiteral("update LOTES set NOME = 'Lote ' || NUMERO"));
    const QString lotes = QStringLiteral("LOTES");

    // The filter text also carries the order by, which fixes the order of the list; 1=1 is there
    // because a condition has to come before it. Mode "A" joins the values with the given
    // separator.
    EXPECT_EQ(TrazerCampo(AliasPadrao, lotes, QStringLiteral("NUMERO"), QStringLiteral("1=1 order by NUMERO"),
                          QStringLiteral("A"), QStringLiteral(",")),
              QVariant(QStringLiteral("1,2,3")));
    // With no matching row the list compares equal to an empty text, whereas the single-value
    // lookup further down gives Null.
    EXPECT_EQ(TrazerCampo(AliasPadrao, lotes, QStringLiteral("NUMERO"), QStringLiteral("NUMERO > 9"),
                          QStringLiteral("A"), QStringLiteral(",")),
              QVariant(QStringLiteral("")));
    // Mode "S" adds the column up: 1 + 2 + 3 = 6.
    EXPECT_EQ(TrazerCampo(AliasPadrao, lotes, QStringLiteral("NUMERO"), QString(), QStringLiteral("S"), QString()).toInt(), 6);
    EXPECT_EQ(TrazerCampo(AliasPadrao, lotes, QStringLiteral("NOME"), QStringLiteral("NUMERO = 2"), QString(), QString()),
              QVariant(QStringLiteral("Lote 2")));
    EXPECT_TRUE(TrazerCampo(AliasPadrao, lotes, QStringLiteral("NOME"), QStringLiteral("NUMERO = 7"), QString(), QString()).isNull());
    // A failing query is Null for the caller to decide.
    EXPECT_TRUE(TrazerCampo(AliasPadrao, lotes, QStringLiteral("SEM_COLUNA"), QString(), QString(), QString()).isNull());

    EXPECT_EQ(DBCount(lotes, QStringLiteral("NUMERO >= 2")), 2);
    EXPECT_EQ(DBCount(lotes, QString()), 3);
    // Unlike TrazerCampo, which answers Null when its query fails, DBCount raises an error, so a
    // missing table cannot be mistaken for a count of zero.
    EXPECT_THROW(DBCount(QStringLiteral("SEM_TABELA"), QString()), EErroConversao);
}

TEST_P(FuncoesDB, ExisteValorIgnoraCaixaSoEmTexto)
{
    // The long text type differs between servers, so its name is taken from the dialect of the
    // connection. The insert below names no columns and depends on this column order.
    Banco().Executar(QStringLiteral("create table SIGLAS (SIGLA varchar(10), NOTA %1, NUMERO integer)")
                         .arg(TDialeto::DaConexao(AliasPadrao).TipoTextoLongo()));
    Banco().Executar(QStringLiteral("insert into SIGLAS values ('ABC', 'Nota', 42)"));
    const QString tabela = QStringLiteral("SIGLAS");
    EXPECT_TRUE(ExisteValor(AliasPadrao, tabela, QStringLiteral("SIGLA"), QStringLiteral("abc")));
    EXPECT_TRUE(ExisteValor(AliasPadrao, tabela, QStringLiteral("NOTA"), QStringLiteral("NOTA")));
    EXPECT_FALSE(ExisteValor(AliasPadrao, tabela, QStringLiteral("SIGLA"), QStringLiteral("abd")));
    // The value holds quotes that would make the condition true if pasted raw into the SQL; it
    // must be compared as plain text and match nothing.
    EXPECT_FALSE(ExisteValor(AliasPadrao, tabela, QStringLiteral("SIGLA"), QStringLiteral("x' or '1'='1")));
    EXPECT_TRUE(ExisteValor(AliasPadrao, tabela, QStringLiteral("NUMERO"), 42));
    EXPECT_FALSE(ExisteValor(AliasPadrao, tabela, QStringLiteral("NUMERO"), 7));
}

TEST_P(FuncoesDB, Update2CamposCopiaEmTodasAsLinhas)
{
    CriarLotes(Banco(), {{2023, 1}, {2024, 2}});
    // The fourth argument is an SQL expression evaluated for each row, not a literal. The rows
    // become 20230 and 20240, which sum to 40470; the old numbers 1 and 2 do not enter the result.
    Update2Campos(QString(), QStringLiteral("lotes"), QStringLiteral("NUMERO"), QStringLiteral("ANO_LOTE * 10"), true);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select sum(NUMERO) from LOTES")).toInt(), 40470);
}

TEST_P(FuncoesDB, VersaoDoModulo)
{
    // Both tables are given the same version in different spellings: the part after the point is
    // read as a whole number, so 000112 and 112 both mean 112. The updates need a KOLT row already
    // present in each table.
    Banco().Executar(QStringLiteral("update UVE_MODULOS set VERSAO = '9.000112' where MODULO = 'KOLT'"));
    Banco().Executar(QStringLiteral("update UVE_VERSOES set VERSAO = '9.112' where MODULO = 'KOLT'"));
    Banco().Executar(QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('DEZ', '10')"));
    Banco().Executar(QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('ERRO', 'x.1')"));

    const TVersaoModulo kolt = PegaVersaoModulo(QStringLiteral("KOLT"), true);
    EXPECT_EQ(kolt.Versao, 9);
    EXPECT_EQ(kolt.SubVersao, 112);
    // A version without a point has sub-version 0, and an unknown module gives 0 and 0 instead of
    // an error. Text that is not a number, such as 'x.1', raises EErroConversao.
    const TVersaoModulo dez = PegaVersaoModulo(QStringLiteral("DEZ"), false);
    EXPECT_EQ(dez.Versao, 10);
    EXPECT_EQ(dez.SubVersao, 0);
    const TVersaoModulo nenhum = PegaVersaoModulo(QStringLiteral("NADA"), true);
    EXPECT_EQ(nenhum.Versao, 0);
    EXPECT_EQ(nenhum.SubVersao, 0);
    EXPECT_THROW(PegaVersaoModulo(QStringLiteral("ERRO"), true), EErroConversao);

    // An empty module name falls back to the global Info.Modulo.
    Info.Modulo = QStringLiteral("KOLT");
    EXPECT_EQ(PegaVersaoModulo(QString(), true).SubVersao, 112);
}

TEST_P(FuncoesDB, FiltroSemAcentoNemCaixa)
{
    Banco().Executar(QStringLiteral("create table NOMES (NOME varchar(30))"));
    Banco().Executar(QStringLiteral("insert into NOMES values ('JOÃO')"));
    TConsulta consulta(AliasPadrao);
    // Column and value each go through their own adjusting function, and the two must be used
    // together: adjusting one side alone would compare 'joao' with 'JOÃO' on PostgreSQL and find
    // nothing.
    consulta.Preparar(QStringLiteral("select count(*) from NOMES where ") + AjustaFiltroCampo(QStringLiteral("NOME"))
                      + QStringLiteral(" = :NOME"));
    consulta.Vincular(QStringLiteral("NOME"), AjustaFiltroTexto(QStringLiteral("João")));
    consulta.Executar();
    consulta.Proximo();
    // PostgreSQL compares without accents and case; Firebird as written.
    EXPECT_EQ(consulta.Valor(0).toInt(), Postgres() ? 1 : 0);
    EXPECT_EQ(AjustaFiltroTexto(QStringLiteral("João")), Postgres() ? QStringLiteral("joao") : QStringLiteral("João"));
}

TEST_P(FuncoesDB, TransacaoPendenteRecusaComONumero)
{
    // Collects the messages that would have been shown, so the end of the test can check that
    // there were none.
    TDialogosTeste dialogos;
    EXPECT_FALSE(EmTransacao());
    EXPECT_NO_THROW(ValidarTransacao());
    {
        TTransacao transacao(AliasPadrao);
        const qint64 id = idTransacao();
        EXPECT_GT(id, 0);
        // Asking again inside the same transaction must give the same id, because the refusal text
        // below is compared with it.
        EXPECT_EQ(idTransacao(), id);
        EXPECT_TRUE(EmTransacao());
        // Lancado hands back the thrown ERecusa so that title and message can be checked; the
        // assertion after it stops the test before an empty result is dereferenced.
        const auto recusa = Lancado<ERecusa>([] { ValidarTransacao(); });
        ASSERT_TRUE(recusa);
        EXPECT_EQ(recusa->Titulo(), QStringLiteral("Validar Transação"));
        EXPECT_EQ(recusa->Mensagem(),
                  QStringLiteral("Existe(m) tarefa(s) não concluída(s) que impede(m) a execução dessa tarefa.\r"
                                 "ID Transacao: ")
                      + QString::number(id));
    }
    EXPECT_FALSE(EmTransacao());
    // The logic shows nothing; the window's boundary shows the refusal.
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

TEST_P(FuncoesDB, TransacaoDesfeitaSemConfirmar)
{
    // The table is created before any guard opens, so the rollback below takes away the rows but
    // not the table.
    CriarLotes(Banco(), {});
    {
        TTransacao transacao(AliasPadrao);
        Banco().Executar(QStringLiteral("insert into LOTES (NUMERO) values (1)"));
        {
            // A guard inside another joins it: its end commits nothing.
            TTransacao interna(AliasPadrao);
            EXPECT_FALSE(interna.Propria());
            Banco().Executar(QStringLiteral("insert into LOTES (NUMERO) values (2)"));
            interna.Confirmar();
        }
    }
    // The outer guard ended without Confirmar, so both rows are undone, including the one the
    // inner guard had confirmed.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from LOTES")).toInt(), 0);
    {
        TTransacao transacao(AliasPadrao);
        Banco().Executar(QStringLiteral("insert into LOTES (NUMERO) values (3)"));
        transacao.Confirmar();
    }
    // Exactly one row proves that the confirmed insert stayed and that nothing from the first
    // block came back with it.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from LOTES")).toInt(), 1);
}

// Runs each test above once per configured server, with NomeServidorTeste supplying the suffix
// that identifies the server in the test name.
INSTANTIATE_TEST_SUITE_P(Servidores, FuncoesDB, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
