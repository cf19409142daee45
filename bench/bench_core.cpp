// The helpers every query and every money step goes through.
//   cmake -S . -B build/bench -G Ninja -DKOLT_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build/bench kolt_bench_core && build/bench/bench/kolt_bench_core

#include "Dialeto.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"

#include <benchmark/benchmark.h>

namespace {

// Times the number and text helpers one at a time with Google Benchmark. A function builds its
// inputs before the loop, so only the helper call falls inside the timed passes, and DoNotOptimize
// takes each result so the compiler can't drop the call. The functions share no state, and
// BENCHMARK registers them before main runs.
void BM_RoundDec(benchmark::State &state)
{
    double valor = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RoundDec(valor, 2));
        // Moving the input by 0.001 a pass (1234.5678, 1234.5688, 1234.5698) keeps the rounding
        // from being computed once and reused.
        valor += 0.001;
    }
}
BENCHMARK(BM_RoundDec);

void BM_StrZero(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(StrZero(12345.678, 15, 2));
}
BENCHMARK(BM_StrZero);

void BM_PadronizaSemMacro(benchmark::State &state)
{
    const TDialeto postgres(TDialeto::TServidor::Postgres);
    const QString sql = QStringLiteral(
        "select D.D000, D.D029, sum(P.VALOR) from KOLT_LDIVIDA D join KOLT_DETALHE P on P.ID = D.ID"
        " where D.D029 = :STATUS and D.D003 between :INICIO and :FIM group by 1, 2 order by 1");
    for (auto _ : state)
        benchmark::DoNotOptimize(PadronizaSQLFirebirdPostgres(sql, postgres));
}
BENCHMARK(BM_PadronizaSemMacro);

void BM_PadronizaTresMacros(benchmark::State &state)
{
    const TDialeto postgres(TDialeto::TServidor::Postgres);
    // Same dialect as the text without macros, so the two timings can be read together; the texts
    // also differ in length.
    const QString sql = QStringLiteral(
        "select $$list(D.D000, ';')$$ from KOLT_LDIVIDA D where D.NOME $$like$$ :NOME"
        " order by D.D000 $$rows(50,100)$$");
    for (auto _ : state)
        benchmark::DoNotOptimize(PadronizaSQLFirebirdPostgres(sql, postgres));
}
BENCHMARK(BM_PadronizaTresMacros);

void BM_PegarTexto(benchmark::State &state)
{
    const QString linha = QStringLiteral("KOLT;Divida Ativa - Cadastro;Divida Ativa - Carnes;Divida Ativa - Parcelas");
    for (auto _ : state)
        benchmark::DoNotOptimize(PegarTexto(linha, 3));
}
BENCHMARK(BM_PegarTexto);

} // namespace
