// The roads a batch of many rows of one statement can take to PostgreSQL,
// side by side on one table (the audit line's columns), in one transaction
// each: Qt's driver row by row through TConsulta (its prepared statement,
// an EXECUTE and a wait per row: the road before the pipeline), libpq's
// own prepared statement row by row (what an own driver would give: still a
// wait per row), the pipeline (TLoteSQL) and COPY (TInsercaoEmMassa).
// Medians of KOLT_BENCH_PARES runs (3 when unset) of KOLT_BENCH_LINHAS rows
// (20,000 when unset), with the load average before and after. Run it once
// as it stands and once with KOLT_BENCH_ATRASO_MS=0.5 (a relay adding half a
// millisecond each way, ServidorBench.h).
//   build/bench/bench/kolt_bench_lote_postgres

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "LoteSQL.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDriver>

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Four interchangeable functions each write the same generated rows into one table, and main times
// them in turn and prints a median for each. They share the connection named here, which main must
// open first: the table is temporary, so only that session sees it. The rows come from blp_Linha
// for every path, so a difference in time comes from the way of sending. A failure thrown as
// EKoltErro ends the whole run.
const QString blp_Conexao = QStringLiteral("BENCH_POSTGRES");
// blp_Libpq repeats this statement with $1 to $5, because libpq does not know named placeholders;
// a column changed here must change there and in blp_Copia too.
const QString blp_Insert = QStringLiteral(
    "insert into BLP_AUDITORIA (REFERENCIAL, MODULO, CODIGO_USUARIO, OCORRENCIA, DATA_OCORRENCIA)"
    " values (:REFERENCIAL, :MODULO, :USUARIO, :OCORRENCIA, :DATA)");

double blp_Carga()
{
    // The zero stands as the result when getloadavg can give no sample.
    double carga[1] = {0};
    getloadavg(carga, 1);
    return carga[0];
}

// Values come in the table's column order, which the callers rely on by index or by position. Only
// the first and fourth vary: for i = 3 they are 3 and "Desconto de 10% na dívida 3", since arg
// replaces %1 and leaves the bare percent sign alone.
QVariantList blp_Linha(int i)
{
    return {i, QStringLiteral("KOLT"), 7, QStringLiteral("Desconto de 10% na dívida %1").arg(i),
            QDateTime(QDate(2024, 7, 15), QTime(13, 45))};
}

void blp_Consulta(int linhas)
{
    TTransacao transacao(blp_Conexao);
    for (int i = 0; i < linhas; ++i) {
        const QVariantList v = blp_Linha(i);
        // Building and preparing the query inside the loop is part of what is timed; moving it out
        // would measure another path.
        TConsulta consulta(blp_Conexao);
        consulta.Preparar(blp_Insert);
        consulta.Vincular(QStringLiteral("REFERENCIAL"), v[0]);
        consulta.Vincular(QStringLiteral("MODULO"), v[1]);
        consulta.Vincular(QStringLiteral("USUARIO"), v[2]);
        consulta.Vincular(QStringLiteral("OCORRENCIA"), v[3]);
        consulta.Vincular(QStringLiteral("DATA"), v[4]);
        consulta.Executar();
    }
    transacao.Confirmar();
}

void blp_Libpq(int linhas)
{
    TTransacao transacao(blp_Conexao);
    // The driver's handle is a QVariant holding a PGconn pointer, so constData gives a pointer to
    // that pointer. Qt still owns the connection, which must not be finished here.
    const QVariant alca = QSqlDatabase::database(blp_Conexao, false).driver()->handle();
    PGconn *pg = *static_cast<PGconn *const *>(alca.constData());
    // A prepared statement lives as long as its session and its name cannot be prepared twice, so
    // each run takes a new one: blp_1, then blp_2.
    static int vez = 0;
    const QByteArray nome = "blp_" + QByteArray::number(++vez);
    PQclear(PQprepare(pg, nome.constData(),
                      "insert into BLP_AUDITORIA (REFERENCIAL, MODULO, CODIGO_USUARIO, OCORRENCIA, DATA_OCORRENCIA)"
                      " values ($1, $2, $3, $4, $5)",
                      5, nullptr));
    for (int i = 0; i < linhas; ++i) {
        const QVariantList v = blp_Linha(i);
        // These arrays must stay named variables: valores only points into them, and they have to
        // live until PQexecPrepared returns.
        const QByteArray a = v[0].toString().toUtf8(), b = v[1].toString().toUtf8(), c = v[2].toString().toUtf8(),
                         d = v[3].toString().toUtf8(),
                         e = v[4].toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
        const char *valores[] = {a.constData(), b.constData(), c.constData(), d.constData(), e.constData()};
        // Null lengths and formats mean that every parameter is zero-terminated text, which the
        // server converts to the column's type.
        PGresult *r = PQexecPrepared(pg, nome.constData(), 5, valores, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            throw EKoltErro(QString::fromUtf8(PQresultErrorMessage(r)));
        PQclear(r);
    }
    transacao.Confirmar();
}

void blp_Pipeline(int linhas)
{
    TLoteSQL lote(blp_Conexao, blp_Insert);
    for (int i = 0; i < linhas; ++i) {
        const QVariantList v = blp_Linha(i);
        lote.Vincular(QStringLiteral("REFERENCIAL"), v[0]);
        lote.Vincular(QStringLiteral("MODULO"), v[1]);
        lote.Vincular(QStringLiteral("USUARIO"), v[2]);
        lote.Vincular(QStringLiteral("OCORRENCIA"), v[3]);
        lote.Vincular(QStringLiteral("DATA"), v[4]);
        // Closes the row made of the values bound just before it, so all five binds come first.
        lote.AdicionarLinha();
    }
    lote.Executar();
}

void blp_Copia(int linhas)
{
    // Rows are handed over as plain lists, so this column order must match blp_Linha.
    TInsercaoEmMassa insercao(blp_Conexao, QStringLiteral("BLP_AUDITORIA"),
                              {QStringLiteral("REFERENCIAL"), QStringLiteral("MODULO"), QStringLiteral("CODIGO_USUARIO"),
                               QStringLiteral("OCORRENCIA"), QStringLiteral("DATA_OCORRENCIA")});
    for (int i = 0; i < linhas; ++i)
        insercao.Adicionar(blp_Linha(i));
    insercao.Enviar();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString endereco = qEnvironmentVariable("KOLT_TEST_PG");
    if (endereco.isEmpty()) {
        std::fprintf(stderr, "KOLT_TEST_PG não definido\n");
        return 1;
    }
    // An unset, non-numeric, zero or negative value gives 20,000, which also keeps the division
    // per row below valid.
    const int linhas = qEnvironmentVariableIntValue("KOLT_BENCH_LINHAS") > 0
                           ? qEnvironmentVariableIntValue("KOLT_BENCH_LINHAS") : 20000;
    // Three is a floor as well as the default: asking for 1 still runs 3.
    const int vezes = std::max(3, qEnvironmentVariableIntValue("KOLT_BENCH_PARES"));
    try {
        QSqlDatabase db = AbrirConexao(blp_Conexao, ParametrosPostgresBench(endereco));
        ExecutarTexto(db, QStringLiteral("create temporary table BLP_AUDITORIA (REFERENCIAL integer, MODULO varchar(10),"
                                         " CODIGO_USUARIO integer, OCORRENCIA varchar(200), DATA_OCORRENCIA timestamp)"));
        struct Caminho
        {
            const char *Nome;
            std::function<void(int)> Executar;
        };
        const Caminho caminhos[] = {
            {"TConsulta linha a linha (antes)", blp_Consulta},
            {"libpq preparada linha a linha", blp_Libpq},
            {"pipeline (TLoteSQL)", blp_Pipeline},
            {"COPY (TInsercaoEmMassa)", blp_Copia},
        };
        std::printf("%d linhas, atraso %s ms por sentido, carga %.1f\n", linhas,
                    qPrintable(qEnvironmentVariable("KOLT_BENCH_ATRASO_MS", QStringLiteral("0"))), blp_Carga());
        for (const Caminho &caminho : caminhos) {
            std::vector<double> medidas;
            for (int vez = 0; vez < vezes; ++vez) {
                // Emptied before the clock starts, so every run begins with the same table and the
                // truncate is not timed.
                ExecutarTexto(db, QStringLiteral("truncate BLP_AUDITORIA"));
                const auto inicio = std::chrono::steady_clock::now();
                caminho.Executar(linhas);
                medidas.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
            }
            std::sort(medidas.begin(), medidas.end());
            // With 3 runs the median is index 1; with an even count such as 4 it is index 2, the
            // higher of the middle two.
            std::printf("%-34s mediana %9.1f ms  (%7.3f ms por linha)\n", caminho.Nome, medidas[medidas.size() / 2],
                        medidas[medidas.size() / 2] / linhas);
        }
        std::printf("carga ao fim %.1f\n", blp_Carga());
    } catch (const EKoltErro &erro) {
        std::fprintf(stderr, "%s\n", qPrintable(erro.Mensagem()));
        return 1;
    }
    // The QSqlDatabase copy in the try block is already gone here, as Qt requires before a
    // connection is removed.
    RemoverConexao(blp_Conexao);
    return 0;
}
