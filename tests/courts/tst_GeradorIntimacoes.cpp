/*
 * Fills a test database with generated electronic processes, petitions and subpoenas, then checks
 * the result by plain SQL counts and by comparing whole rows. One helper builds the data on a
 * given connection and returns the generator's own summary, which the first test holds against
 * what the tables contain. The second test builds the same seed in two databases and expects equal
 * rows. The processes must exist before the petitions, and both before the subpoenas, since each
 * step reads what the previous one stored.
 */
#include "GeradorDividas.h"
#include "GeradorIntimacoes.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// The generator's subpoenas over the generated electronic processes: what
// the desk reads of them holds together, and a seed gives the same rows.

namespace {

using GeradorIntimacoes = TesteBanco;

// The generated processes, two sent intermediate petitions on each of the
// first electronic ones, and the subpoenas over them in one unit.
TResumoIntimacoes geradorIntimacoes_Gerar(const QString &conexao, quint32 semente)
{
    GerarDividas(conexao, {1500, semente, false, true});
    // Each electronic execution gets one petition, its ID derived from the execution's: execution
    // 12 gives petition 121. Distinct executions therefore give distinct IDs, and the generator
    // has petitions it can link as answers.
    ExecutarSQL(conexao,
                QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, "
                               "ST_ENVIO) select ID_EXECUCAO * 10 + 1, ID_EXECUCAO, 1, 1 from KOLT_EXECUCAO "
                               "where ELETRONICO = 1"),
                {});
    // The subpoenas and their history are written in one unit on the same connection, confirmed
    // before the summary is returned, so the callers' reads come after the commit.
    TTransacao transacao(conexao);
    const TResumoIntimacoes resumo = GerarIntimacoes(conexao, semente);
    transacao.Confirmar();
    return resumo;
}

// Reads through the default connection, so it serves the test that generates there; the comparison
// of two databases passes its connection by name instead.
qint64 geradorIntimacoes_Contar(const QString &sql)
{
    return ValorUnicoSQL(AliasPadrao, sql, {}).toLongLong();
}

// Flattens both tables into text lines that can be compared across databases. Trimming removes
// padding of fixed-width columns, and a null reads the same as an empty text. ID_HISTORICO sets
// the order of the history but is not among the compared values, nor are the stored documents.
QStringList geradorIntimacoes_Linhas(const QString &conexao)
{
    QStringList linhas;
    for (const QString &sql : {QStringLiteral("select ID_INTIMACAO, ID_EXECUCAO, NR_PROCESSO, ST_INTIMACAO, "
                                              "ID_PROCURADOR, ID_PETICIONAMENTO, DT_DISPONIBILIZACAO, DT_INTIMACAO, "
                                              "DIAS_PRAZO, ID_MOTIVO_ARQUIVAMENTO from KOLT_INTIMACAO "
                                              "order by ID_INTIMACAO"),
                               QStringLiteral("select ID_INTIMACAO, ST_HISTORICO, DS_HISTORICO, DT_HISTORICO "
                                              "from KOLT_INTIMACAO_HISTORICO order by ID_HISTORICO")}) {
        QSqlQuery consulta(QSqlDatabase::database(conexao, false));
        // EXPECT and not ASSERT, because the function returns a value and ASSERT needs a void one.
        // A failed query adds no lines.
        EXPECT_TRUE(consulta.exec(sql)) << sql.toStdString();
        while (consulta.next()) {
            QStringList valores;
            for (int i = 0; i < consulta.record().count(); ++i)
                valores << consulta.value(i).toString().trimmed();
            linhas << valores.join(QLatin1Char('|'));
        }
    }
    return linhas;
}

} // namespace

TEST_P(GeradorIntimacoes, IntimacoesComHistoricoCoerente)
{
    const TResumoIntimacoes resumo = geradorIntimacoes_Gerar(AliasPadrao, 5);
    // These two lower bounds keep the checks below from passing on empty tables, where a count of
    // violations would be 0 anyway.
    EXPECT_GT(resumo.Intimacoes, 20);
    EXPECT_GT(resumo.Respondidas, 0);
    EXPECT_EQ(geradorIntimacoes_Contar(QStringLiteral("select count(*) from KOLT_INTIMACAO")), resumo.Intimacoes);
    EXPECT_EQ(geradorIntimacoes_Contar(QStringLiteral("select count(*) from KOLT_INTIMACAO_HISTORICO")),
              resumo.Historicos);

    // Each query counts the rows that break one rule, so a new rule is added as a query whose
    // right answer is 0.
    struct Caso {
        const char *nome;
        const char *sql;   // counts what must not be
    } casos[] = {
        {"only electronic processes, by their CNJ number",
         "select count(*) from KOLT_INTIMACAO I join KOLT_EXECUCAO E on E.ID_EXECUCAO = I.ID_EXECUCAO "
         "where E.ELETRONICO <> 1 or E.PROCESSO_CNJ <> I.NR_PROCESSO or I.ID_ATO <> I.ID_INTIMACAO"},
        {"each begins with its synchronisation",
         "select count(*) from KOLT_INTIMACAO I where not exists (select 1 from KOLT_INTIMACAO_HISTORICO H "
         "where H.ID_INTIMACAO = I.ID_INTIMACAO and H.ST_HISTORICO = 0 "
         "and H.DS_HISTORICO = 'Sincronizada do Tribunal de Justiça')"},
        {"acknowledged ones have their date and deadline",
         "select count(*) from KOLT_INTIMACAO where ST_INTIMACAO <> 0 and (DT_INTIMACAO is null or DIAS_PRAZO is null)"},
        {"awaiting ones have none",
         "select count(*) from KOLT_INTIMACAO where ST_INTIMACAO = 0 and (DT_INTIMACAO is not null "
         "or ID_PETICIONAMENTO is not null)"},
        {"archived ones have their reason and row",
         "select count(*) from KOLT_INTIMACAO I where I.ST_INTIMACAO = 2 and (I.ID_MOTIVO_ARQUIVAMENTO is null "
         "or not exists (select 1 from KOLT_INTIMACAO_HISTORICO H where H.ID_INTIMACAO = I.ID_INTIMACAO "
         "and H.ST_HISTORICO = 3))"},
        {"answers are sent petitions of the process, with their row",
         "select count(*) from KOLT_INTIMACAO I join KOLT_PETICIONAMENTO P on P.ID_PETICIONAMENTO = I.ID_PETICIONAMENTO "
         "where P.ID_EXECUCAO <> I.ID_EXECUCAO or not exists (select 1 from KOLT_INTIMACAO_HISTORICO H "
         "where H.ID_INTIMACAO = I.ID_INTIMACAO and H.ST_HISTORICO = 4)"},
        {"attorneys are active ones",
         "select count(*) from KOLT_INTIMACAO I join KOLT_PROCURADORES P on P.ID_PROCURADOR = I.ID_PROCURADOR "
         "where P.ATIVO <> 'S'"},
        {"every subpoena keeps its documents",
         "select count(*) from KOLT_INTIMACAO where DOC_CIENCIA is null or ZIP_DOCUMENTOS is null"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(geradorIntimacoes_Contar(QString::fromUtf8(c.sql)), 0);
    }
    EXPECT_EQ(geradorIntimacoes_Contar(QStringLiteral("select count(*) from KOLT_INTIMACAO where ID_PETICIONAMENTO is not null")),
              resumo.Respondidas);
}

TEST_P(GeradorIntimacoes, UmaSementeDaAsMesmasLinhas)
{
    geradorIntimacoes_Gerar(AliasPadrao, 3);
    // The second database must outlive the reads below, and it is opened on the same server as the
    // first, so that differences between servers do not enter the comparison.
    TBancoTeste mesma(GetParam(), QStringLiteral("kolt_gerador_intimacoes_mesma"));
    geradorIntimacoes_Gerar(QStringLiteral("kolt_gerador_intimacoes_mesma"), 3);
    EXPECT_EQ(geradorIntimacoes_Linhas(QStringLiteral("kolt_gerador_intimacoes_mesma")),
              geradorIntimacoes_Linhas(AliasPadrao));
}

INSTANTIATE_TEST_SUITE_P(Servidores, GeradorIntimacoes, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
