/*
 * Checks how open fines are listed, valued and inscribed in debt as one batch, along with the
 * stopwatch and its duration format. The stopwatch and the value formula are tested without a
 * database; the other tests run once per test server. There Multa creates the fines, Listar reads
 * the parameters and returns the open fines of a period, and that list is handed to
 * InscreverMultasLote. The outcome is checked both in the returned result and in the debt, fine
 * and audit tables. Parameters are read at each listing, so a test that changes one must list
 * again to see its effect.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Cronometro.h"
#include "DadosTeste.h"
#include "DM_Geral.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "MultasLote.h"
#include "ParametroTeste.h"
#include "Parametros.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <memory>

namespace {

// One fixed day for the whole suite, given both to Info.Data and to each run, so results do not
// depend on the day the tests are run.
const QDate DataInscricaoMultas(2024, 5, 20);

TEST(CronometroLote, IniciarPararRetomar)
{
    QDateTime agora(QDate(2024, 1, 1), QTime(10, 0));
    // The clock is a function that reads agora by reference, so moving that variable passes the
    // time without waiting.
    TCronometro c([&] { return agora; });
    EXPECT_EQ(c.Situacao(), TCronometro::TSituacao::Zerado);
    EXPECT_EQ(c.Tempo(), 0);
    c.Parar();   // not running: nothing
    EXPECT_EQ(c.Situacao(), TCronometro::TSituacao::Zerado);
    c.Iniciar();
    agora = agora.addSecs(65);
    EXPECT_EQ(c.TempoFormatado(), QStringLiteral("00:01:05"));
    c.Parar();
    // An hour goes by while stopped and the reading stays at 65 seconds.
    agora = agora.addSecs(3600);
    EXPECT_EQ(c.TempoFormatado(), QStringLiteral("00:01:05"));
    // Started again after a stop it keeps its first start.
    c.Iniciar();
    // The stopped hour now counts as well: 65 + 3600 = 3665 seconds, which is 01:01:05.
    EXPECT_EQ(c.TempoFormatado(), QStringLiteral("01:01:05"));
    c.Zerar();
    EXPECT_EQ(c.Tempo(), 0);
    // 90061 seconds are 25 hours (90000), 1 minute and 1 second; hours go on past 24 instead of
    // turning into days.
    EXPECT_EQ(FormatarDuracao(90061), QStringLiteral("25:01:01"));
}

// The value still owed of a fine, each product rounded to cents.
TEST(ValorMultaLote, PorUnidadeOuPorReferencia)
{
    // Left as constructed, which must mean valued by unit; only the second object switches
    // PorReferencia on.
    TParametrosMultasLote porUnidade;
    TParametrosMultasLote porReferencia;
    porReferencia.PorReferencia = true;
    struct Caso
    {
        const char *nome;
        // A reference, so both parameter objects have to be declared before the table and outlive
        // it.
        const TParametrosMultasLote &parametros;
        int ufir;
        double referencia;
        // The share already settled: 0 owes the whole value, 1 owes nothing.
        double fracao;
        double unidade;
        double esperado;
    };
    // By unit the reference is ignored, even 999: 10 x 3.3333 gives 33.33, and half of it, 16.665,
    // goes up to 16.67. By reference the unit is ignored: half of 101.25 is 50.625, which goes up
    // to 50.63.
    const Caso casos[] = {
        {"metade de 10 unidades", porUnidade, 10, 999.0, 0.5, 3.3333, 16.67},   // 33.33 / 2 = 16.665
        {"inteira", porUnidade, 10, 0, 0, 3.3333, 33.33},
        {"metade da referência", porReferencia, 10, 101.25, 0.5, 3.3333, 50.63},
        {"paga", porReferencia, 10, 101.25, 1, 3.3333, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_DOUBLE_EQ(ValorMultaLote(c.parametros, c.ufir, c.referencia, c.fracao, c.unidade), c.esperado);
    }
}

// Holds a database with one owner, a fiscal unit and the parameters of the batch. Fines are left
// to each test, as their dates and number are what the tests vary.
class MultasLote : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The global Info is copied before its date is changed, so that TearDown can give the next
        // test the one it found.
        FInfo = Info;
        Dados = std::make_unique<TDadosTeste>(AliasPadrao);
        Info.Data = DataInscricaoMultas;
        Dono = Dados->Pessoa(QStringLiteral("Maria Dona"));
        Dados->CriarTabelaMultas();
        Dados->ColunasValorMultas();
        Dados->UnidadeFiscal(QStringLiteral("UFIR"), QStringLiteral("UFIR"), 0);
        // In force since 2000, before every fine created here, so a fine of 10 units is worth
        // 33.33 whatever its date.
        Dados->ValorUnidadeFiscal(QStringLiteral("UFIR"), QDate(2000, 1, 1), 3.3333);
        // With "N" the run asks for no process; the cancellation test turns it to "S".
        for (const auto &[codigo, valor] : {std::pair{"INFPD031", "N"}})
            Parametro(QStringLiteral("KOLT"), QLatin1String(codigo), QLatin1String(valor));
        // "N" values the fines by unit and "S" by reference; the listing test switches it to see
        // both values.
        Parametro(QStringLiteral("WEXL"), QStringLiteral("HABILNDC"), QStringLiteral("N"));
        Parametro(QStringLiteral("WEXL"), QStringLiteral("UNF_UFIR"), QStringLiteral("UFIR"));
    }
    void TearDown() override
    {
        Info = FInfo;
        // Undone in the reverse order of SetUp: the data helper goes before the base ends the
        // database part.
        Dados.reset();
        TesteBanco::TearDown();
    }
    void Parametro(const QString &modulo, const QString &codigo, const QString &valor)
    {
        GravarParametroTeste(modulo, codigo, valor);
    }
    // Every fine has 10 units, half settled and a reference of 101.25, hence 16.67 by unit or
    // 50.63 by reference. A negative person stands for Dono, because a default argument cannot
    // name a member of the object. The counter gives each fine its own text: R1, R2, R3.
    int Multa(const QDateTime &infracao, int pessoa = -1)
    {
        return Dados->MultaValorada(pessoa < 0 ? Dono : pessoa, QStringLiteral("R%1").arg(++FRenavam), infracao, 10, 0.5,
                                    101.25);
    }
    // January 2024 unless told otherwise. The parameters read here serve both the query and the
    // valuation, so the two cannot disagree.
    QList<TMultaLote> Listar(const QDate &inicial = QDate(2024, 1, 1), const QDate &final = QDate(2024, 1, 31))
    {
        const TParametrosMultasLote p = TParametrosMultasLote::Ler();
        return LerMultasLote(AliasPadrao, SentencaMultasLote(inicial, final, p, QString()), p);
    }
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    std::unique_ptr<TDadosTeste> Dados;
    int Dono = 0;
    int FRenavam = 0;
    TInfo FInfo;
};

// The open fines with an owner of the period, its last day included whole,
// valued as the parameter says.
TEST_P(MultasLote, ListaEValor)
{
    // The period is tried at its edges: midnight of the first day and 23:59 of the last are in,
    // while the two fines after them, a minute or so outside, are not.
    const int primeiro = Multa(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    const int ultimo = Multa(QDateTime(QDate(2024, 1, 31), QTime(23, 59)));
    Multa(QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    Multa(QDateTime(QDate(2023, 12, 31), QTime(23, 59)));
    // Created with an owner and then stripped of it, since Multa replaces a negative person by
    // Dono.
    const int semDono = Multa(QDateTime(QDate(2024, 1, 10), QTime(0, 0)));
    Banco().Executar(QStringLiteral("update WEXL_MULTAS set ID_PESSOA = null where ID_MULTA = %1").arg(semDono));
    const int inscrita = Multa(QDateTime(QDate(2024, 1, 10), QTime(0, 0)));
    Banco().Executar(QStringLiteral("update WEXL_MULTAS set ST_MULTA = 4 where ID_MULTA = %1").arg(inscrita));

    QList<TMultaLote> multas = Listar();
    // Two of the six fines created remain; the check also guards the at() calls that follow.
    ASSERT_EQ(multas.size(), 2);
    EXPECT_EQ(multas.at(0).IdMulta, primeiro);
    EXPECT_EQ(multas.at(1).IdMulta, ultimo);
    EXPECT_EQ(multas.at(0).Proprietario, QStringLiteral("Maria Dona"));
    EXPECT_DOUBLE_EQ(multas.at(0).Valor, 16.67);

    Parametro(QStringLiteral("WEXL"), QStringLiteral("HABILNDC"), QStringLiteral("S"));
    multas = Listar();
    ASSERT_EQ(multas.size(), 2);
    EXPECT_DOUBLE_EQ(multas.at(0).Valor, 50.63);
}

// A run inscribes every listed fine (status 4, no longer listed), one
// audit line each, and tells the count after the commit.
TEST_P(MultasLote, Executar)
{
    // One fine and three, because the message has a singular and a plural form. Both cases share
    // the same database, so their rows add up.
    struct Caso
    {
        int multas;
        QString mensagem;
    };
    const Caso casos[] = {{1, QStringLiteral("1 multa inscrita em dívida")}, {3, QStringLiteral("3 multas inscritas em dívida")}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.multas);
        for (int i = 0; i < c.multas; ++i)
            Multa(QDateTime(QDate(2024, 1, 5), QTime(8, 0)));
        const int auditoria = Contar(QStringLiteral("select count(*) from UVE_AUDITORIA"));
        const TResultadoMultasLote r = InscreverMultasLote(Listar(), -1, DataInscricaoMultas, QStringLiteral("KOLT_GERE_INSLT"), nullptr);
        ASSERT_TRUE(r.Erro.isEmpty()) << r.Erro.toStdString();
        EXPECT_EQ(r.Inscritas, c.multas);
        // Only the first line of the message is compared; whatever follows the line break is left
        // free.
        EXPECT_EQ(r.Mensagem().section(u'\n', 0, 0), c.mensagem);
        EXPECT_TRUE(Listar().isEmpty());
        // At least, not exactly: the audit lines of the first case are still there when the second
        // one counts.
        EXPECT_GE(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like 'Incluiu reg.%' and CHAVE_DO_ACESSO = 'KOLT_GERE_INSLT'")), c.multas);
        EXPECT_GT(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA")), auditoria);
    }
    // 1 + 3 fines over the two cases, each with its own debt.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from WEXL_MULTAS where ST_MULTA = 4")), 4);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA where D002 is null")), 4);
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select max(D009) from KOLT_LDIVIDA")).toDouble(), 16.67);
}

// A failure on the third of ten fines leaves none inscribed and names that
// fine in the memo.
TEST_P(MultasLote, FalhaNaTerceiraDesfazTodas)
{
    // Keys in order of creation, so at(2) is the third fine.
    QList<int> ids;
    for (int i = 0; i < 10; ++i)
        ids.append(Multa(QDateTime(QDate(2024, 1, 5), QTime(8, 0))));
    // The failure is provoked inside the database, by a trigger that refuses to update the third
    // fine. Each server needs its own form: PostgreSQL a function plus a trigger that calls it,
    // the other a named exception raised in the trigger's body.
    if (Postgres()) {
        // The function must return new for the other fines; returning null from a trigger before
        // update would silently skip their rows.
        Banco().Executar(QStringLiteral("create function kolt_teste_recusa() returns trigger as $$ begin "
                                        "if new.id_multa = %1 then raise exception 'Multa recusada pelo teste'; end if; "
                                        "return new; end $$ language plpgsql")
                             .arg(ids.at(2)));
        Banco().Executar(QStringLiteral("create trigger kolt_teste_recusa before update on WEXL_MULTAS "
                                        "for each row execute function kolt_teste_recusa()"));
    } else {
        Banco().Executar(QStringLiteral("create exception KOLT_TESTE_RECUSA 'Multa recusada pelo teste'"));
        Banco().Executar(QStringLiteral("create trigger KOLT_TESTE_RECUSA for WEXL_MULTAS before update as begin "
                                        "if (new.ID_MULTA = %1) then exception KOLT_TESTE_RECUSA; end")
                             .arg(ids.at(2)));
    }
    const TResultadoMultasLote r = InscreverMultasLote(Listar(), -1, DataInscricaoMultas, QStringLiteral("KOLT_GERE_INSLT"), nullptr);
    // The failure comes back in the result instead of as an exception, with the count at 0
    // although two fines came before the refused one.
    EXPECT_FALSE(r.Erro.isEmpty());
    EXPECT_EQ(r.Inscritas, 0);
    EXPECT_TRUE(r.Memo.contains(QStringLiteral("Identificação da multas: %1").arg(ids.at(2))));
    // FRenavam starts at 0 in each test, so the third fine is R3.
    EXPECT_TRUE(r.Memo.contains(QStringLiteral("Inscrição de origem (Placa): R3")));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from WEXL_MULTAS where ST_MULTA = 4")), 0);
    EXPECT_EQ(Listar().size(), 10);
}

// The required process (INFPD031 "S") is asked before each fine: "Cancelar"
// at the third ends the run with none of the fines inscribed.
TEST_P(MultasLote, ProcessoCanceladoNaoGravaNada)
{
    // The first two accepted, the third cancelled.
    TJanelaProcessoTeste processo;
    for (int i = 0; i < 2; ++i)
        processo.respostas.enqueue(TJanelaProcessoTeste::Aceita(QStringLiteral("1"), QStringLiteral("2026"), QDateTime()));
    // Replaces the "N" written by the fixture, and must come before the run.
    GravarParametroTeste(QStringLiteral("KOLT"), QStringLiteral("INFPD031"), QStringLiteral("S"));
    for (int i = 0; i < 4; ++i)
        Multa(QDateTime(QDate(2024, 1, 5), QTime(8, 0)));
    const TResultadoMultasLote r = InscreverMultasLote(Listar(), -1, DataInscricaoMultas, QStringLiteral("KOLT_GERE_INSLT"), nullptr);
    EXPECT_TRUE(r.Cancelado);
    // Giving up is reported apart from failing: Cancelado is set and the error text stays empty.
    EXPECT_TRUE(r.Erro.isEmpty());
    EXPECT_EQ(r.Inscritas, 0);
    // Three requests for four fines: after the cancel the last fine is not asked about, and the
    // two accepted ones are not kept either.
    EXPECT_EQ(processo.pedidos.size(), 3);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from WEXL_MULTAS where ST_MULTA = 4")), 0);
    EXPECT_EQ(Listar().size(), 4);
}

// Only the tests of the fixture are repeated per server; the stopwatch and value tests above run
// once.
INSTANTIATE_TEST_SUITE_P(Servidores, MultasLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
