// The debt generator's own speed: 100,000 debts with their details, origin
// carnês and instalments, agreements and executions written into a new
// database holding the base schema and the performance indexes, on an
// embedded Firebird file and, when KOLT_TEST_PG names a server, on
// PostgreSQL (a database of its own there, dropped at the end); with
// KOLT_BENCH_MILHAO=1, 1,000,000 debts on PostgreSQL too.
//   ninja -C build/rel kolt_bench_gerador_dividas && build/rel/bench/kolt_bench_gerador_dividas
// items_per_second is rows written per second (every table) by the clock on
// the wall, the server's work included; debitos_s the debts per second.

#include "BaseBench.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BaseSchema.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "IndicesDesempenho.h"
#include "Info.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

constexpr quint32 bgd_Semente = 1;
const QString bgd_BancoPostgres = QStringLiteral("kolt_bench_gerador");

QString bgd_Arquivo;

void bgd_ComandoAdministrador(const QString &sql)
{
    const QString nome = QStringLiteral("BENCH_ADMIN");
    {
        QSqlDatabase admin = AbrirConexao(nome, ParametrosPostgresBench(qEnvironmentVariable("KOLT_TEST_PG")));
        ExecutarTexto(admin, sql);
    }
    RemoverConexao(nome);
}

// A new database with the base schema and the indexes, open as the main
// connection.
void bgd_NovoFirebird()
{
    RemoverConexao(AliasPadrao);
    QFile::remove(bgd_Arquivo);
    CriarBaseFirebirdBench(bgd_Arquivo);
}

void bgd_NovoPostgres()
{
    RemoverConexao(AliasPadrao);
    bgd_ComandoAdministrador(QStringLiteral("drop database if exists %1").arg(bgd_BancoPostgres));
    bgd_ComandoAdministrador(QStringLiteral("create database %1 encoding 'WIN1252' lc_collate 'C' lc_ctype 'C' "
                                            "template template0").arg(bgd_BancoPostgres));
    TBaseSchema::Criar(
        AbrirConexao(AliasPadrao, ParametrosPostgresBench(qEnvironmentVariable("KOLT_TEST_PG"), bgd_BancoPostgres)));
    CriarIndicesDesempenho(AliasPadrao);
}

void BM_GerarDividas(benchmark::State &state, void (*novo)())
{
    const TOpcoesGerador opcoes{static_cast<int>(state.range(0)), bgd_Semente, false};
    qint64 linhas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        novo();
        state.ResumeTiming();
        try {
            linhas += GerarDividas(AliasPadrao, opcoes).Linhas();
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.SetItemsProcessed(linhas);
    state.counters["debitos_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * opcoes.Dividas), benchmark::Counter::kIsRate);
    state.counters["linhas"] = static_cast<double>(linhas / qMax<qint64>(1, state.iterations()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();

    QTemporaryDir pasta;
    bgd_Arquivo = pasta.filePath(QStringLiteral("GERADOR.FDB"));
    benchmark::RegisterBenchmark("BM_GerarDividas/Firebird", BM_GerarDividas, &bgd_NovoFirebird)
        ->Arg(100000)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    const bool postgres = !qEnvironmentVariable("KOLT_TEST_PG").isEmpty();
    if (postgres) {
        auto *bm = benchmark::RegisterBenchmark("BM_GerarDividas/Postgres", BM_GerarDividas, &bgd_NovoPostgres)
                       ->Arg(100000)
                       ->Iterations(1)
                       ->UseRealTime()
                       ->Unit(benchmark::kMillisecond);
        if (qEnvironmentVariable("KOLT_BENCH_MILHAO") == QLatin1String("1"))
            bm->Arg(1000000);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    RemoverConexao(AliasPadrao);
    if (postgres)
        bgd_ComandoAdministrador(QStringLiteral("drop database if exists %1").arg(bgd_BancoPostgres));
    return 0;
}
