// The formula engine on the hot path of batch debt updates: a numeric update
// expression with one IF, compiled once and evaluated a million times while
// its variables change, as the updater does once per instalment.
//   cmake --build build-bench --target kolt_bench_formula && build-bench/bench/kolt_bench_formula
// items_per_second is the number of evaluations per second.

#include "MathParser.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

const QString ExpressaoAtualizacao =
    QStringLiteral("IF(MESES>0;(IMP+TAX)*(1+J*MESES/100)+(IMP+TAX)*MULTA/100;IMP+TAX)");

constexpr int QuantidadeAvaliacoes = 1000000;

struct TParcela {
    double Meses;
    double Imposto;
    double Taxa;
};

// Instalments that change from one evaluation to the next, a sixth of them
// not yet due.
std::array<TParcela, 1024> Parcelas()
{
    std::array<TParcela, 1024> parcelas{};
    for (size_t i = 0; i < parcelas.size(); ++i)
        parcelas[i] = TParcela{double(int(i % 6)), 100.0 + double(i), 5.0 + double(i % 7)};
    return parcelas;
}

void PrepararVariaveis(TMathParser &parser)
{
    parser.SetVar(QStringLiteral("MESES"), TValor::Numero(0));
    parser.SetVar(QStringLiteral("IMP"), TValor::Numero(0));
    parser.SetVar(QStringLiteral("TAX"), TValor::Numero(0));
    parser.SetVar(QStringLiteral("J"), TValor::Numero(1));
    parser.SetVar(QStringLiteral("MULTA"), TValor::Numero(2));
}

// Variables set through the slots taken once, as a batch loop does.
void BM_AtualizacaoPorSlot(benchmark::State &state)
{
    TMathParser parser;
    PrepararVariaveis(parser);
    const QByteArray codigo = parser.Compile(ExpressaoAtualizacao);
    const int meses = parser.SlotVariavel(QStringLiteral("MESES"));
    const int imposto = parser.SlotVariavel(QStringLiteral("IMP"));
    const int taxa = parser.SlotVariavel(QStringLiteral("TAX"));
    const auto parcelas = Parcelas();
    size_t i = 0;
    double soma = 0;
    for (auto _ : state) {
        const TParcela &p = parcelas[i++ & 1023];
        parser.SetVarSlot(meses, TValor::Numero(p.Meses));
        parser.SetVarSlot(imposto, TValor::Numero(p.Imposto));
        parser.SetVarSlot(taxa, TValor::Numero(p.Taxa));
        soma += parser.ExecComp(codigo).ValorDouble();
    }
    benchmark::DoNotOptimize(soma);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AtualizacaoPorSlot)->Iterations(QuantidadeAvaliacoes);

// The same with the variables set by name, as most callers do.
void BM_AtualizacaoPorNome(benchmark::State &state)
{
    TMathParser parser;
    PrepararVariaveis(parser);
    const QByteArray codigo = parser.Compile(ExpressaoAtualizacao);
    const QString meses = QStringLiteral("MESES");
    const QString imposto = QStringLiteral("IMP");
    const QString taxa = QStringLiteral("TAX");
    const auto parcelas = Parcelas();
    size_t i = 0;
    double soma = 0;
    for (auto _ : state) {
        const TParcela &p = parcelas[i++ & 1023];
        parser.SetVar(meses, TValor::Numero(p.Meses));
        parser.SetVar(imposto, TValor::Numero(p.Imposto));
        parser.SetVar(taxa, TValor::Numero(p.Taxa));
        soma += parser.ExecComp(codigo).ValorDouble();
    }
    benchmark::DoNotOptimize(soma);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AtualizacaoPorNome)->Iterations(QuantidadeAvaliacoes);

} // namespace

BENCHMARK_MAIN();
