// Reading system parameters, the call every window makes most, on an
// embedded Firebird database with the module's declarations written.
//   ninja -C build/bench kolt_bench_parametros && build/bench/bench/kolt_bench_parametros

#include "BaseBench.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosKolt.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Each benchmark loop makes one ParametroValor call per iteration and hands the result to
// DoNotOptimize, so the compiler cannot drop the call. The three differ only in the name asked for
// and the default passed with it. The base, the declarations and the parameter load are made once
// in main before any benchmark runs, which keeps their cost out of the timings.
void BM_ParametroValorSimNao(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ParametroValor(QStringLiteral("CARPESS"), QStringLiteral("KOLT"), QStringLiteral("N")));
}
BENCHMARK(BM_ParametroValorSimNao);

void BM_ParametroValorSubValor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ParametroValor(QStringLiteral("DTFIXAAC.DIA31"), QStringLiteral("KOLT"), QStringLiteral("")));
}
BENCHMARK(BM_ParametroValorSubValor);

void BM_ParametroValorAusente(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ParametroValor(QStringLiteral("NENHUM"), QStringLiteral("KOLT"), QStringLiteral("0")));
}
BENCHMARK(BM_ParametroValorAusente);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");

    // QTemporaryDir removes its directory when main returns, so the database file lasts only as
    // long as the run.
    QTemporaryDir pasta;
    CriarBaseFirebirdBench(pasta.filePath(QStringLiteral("BENCH.FDB")));
    RegistraParametrosKolt();
    CarregaParametros();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
