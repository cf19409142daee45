// The formula engine on the hot path of batch debt updates: a numeric update
// expression with one IF, compiled once and evaluated two million times
// while its variables change before every evaluation, as the updater does
// once per instalment. Side by side in one run: the parser's evaluator
// (ExecComp), the typed form of the same code (TCodigoRapido), with the
// variables set by slot and by name, muparser when it was found at
// configuration, and the expression written in C++.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOLT_BENCHMARKS=ON -DKOLT_TESTS=OFF
//   ninja -C build/rel kolt_bench_formula
//   taskset -c 5 build/rel/bench/kolt_bench_formula
//
// Each engine runs 5 times, the runs of all engines interleaved in random
// order; the table at the end gives the median evaluations per second, the
// ratio of the typed form by slot to each other engine, and the heap
// allocations per evaluation (every malloc of the process is counted, so
// the texts of Qt and the allocations of C++ alike). Every run's sum of
// results is checked against the sum computed in C++.

#include "CodigoRapido.h"
#include "MathParser.h"

#include <benchmark/benchmark.h>

#ifdef KOLT_BENCH_MUPARSER
#include <muParser.h>
#endif

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// ---- Counting heap allocations: this program's malloc stands before the C
// library's for every library of the process.
extern "C" {
void *__libc_malloc(size_t tamanho);
void *__libc_calloc(size_t quantidade, size_t tamanho);
void *__libc_realloc(void *bloco, size_t tamanho);
void __libc_free(void *bloco);
}

namespace {
std::atomic<unsigned long long> Alocacoes{0};
// A run whose sum of results differed from the sum computed in C++.
bool SomaDiferente = false;
}

extern "C" {
void *malloc(size_t tamanho) noexcept
{
    Alocacoes.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(tamanho);
}
void *calloc(size_t quantidade, size_t tamanho) noexcept
{
    Alocacoes.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(quantidade, tamanho);
}
void *realloc(void *bloco, size_t tamanho) noexcept
{
    Alocacoes.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(bloco, tamanho);
}
void free(void *bloco) noexcept
{
    __libc_free(bloco);
}
}

namespace {

const QString ExpressaoAtualizacao =
    QStringLiteral("IF(MESES>0;(IMP+TAX)*(1+J*MESES/100)+(IMP+TAX)*MULTA/100;IMP+TAX)");

constexpr int QuantidadeAvaliacoes = 2000000;
constexpr int Repeticoes = 5;

struct TParcela {
    double Meses;
    double Imposto;
    double Taxa;
};

// Instalments that change from one evaluation to the next, a sixth of them
// not yet due.
const std::array<TParcela, 1024> &Parcelas()
{
    static const std::array<TParcela, 1024> parcelas = [] {
        std::array<TParcela, 1024> p{};
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = TParcela{double(int(i % 6)), 100.0 + double(i), 5.0 + double(i % 7)};
        return p;
    }();
    return parcelas;
}

constexpr double Juros = 1;
constexpr double Multa = 2;

inline double AtualizacaoCpp(double meses, double imposto, double taxa, double juros, double multa)
{
    return meses > 0 ? (imposto + taxa) * (1 + juros * meses / 100) + (imposto + taxa) * multa / 100 : imposto + taxa;
}

// The sum of the results of QuantidadeAvaliacoes evaluations, which every
// engine must reach.
double SomaEsperada()
{
    static const double soma = [] {
        double s = 0;
        for (int i = 0; i < QuantidadeAvaliacoes; ++i) {
            const TParcela &p = Parcelas()[size_t(i) & 1023];
            s += AtualizacaoCpp(p.Meses, p.Imposto, p.Taxa, Juros, Multa);
        }
        return s;
    }();
    return soma;
}

// Closes a run: the sum checked, evaluations per second and allocations
// per evaluation reported.
void Encerrar(benchmark::State &state, double soma, unsigned long long alocacoesAntes)
{
    const unsigned long long alocacoes = Alocacoes.load(std::memory_order_relaxed) - alocacoesAntes;
    state.SetItemsProcessed(state.iterations());
    state.counters["aloc/aval"] = double(alocacoes) / double(state.iterations());
    if (std::fabs(soma - SomaEsperada()) > 1e-9 * std::fabs(SomaEsperada())) {
        SomaDiferente = true;
        std::fprintf(stderr, "soma %.17g, esperada %.17g\n", soma, SomaEsperada());
        state.SkipWithError("a soma dos resultados difere da calculada em C++");
    }
}

void PrepararVariaveis(TMathParser &parser)
{
    parser.SetVar(QStringLiteral("MESES"), TValor::Numero(0));
    parser.SetVar(QStringLiteral("IMP"), TValor::Numero(0));
    parser.SetVar(QStringLiteral("TAX"), TValor::Numero(0));
    parser.SetVar(QStringLiteral("J"), TValor::Numero(Juros));
    parser.SetVar(QStringLiteral("MULTA"), TValor::Numero(Multa));
}

// How an engine of the program evaluates the code once.
struct TAvaliadorGeral {
    TMathParser &Parser;
    QByteArray Codigo;
    double operator()() { return Parser.ExecComp(Codigo).ValorDouble(); }
};
struct TAvaliadorRapido {
    TCodigoRapido Rapido;
    double operator()() { return Rapido.Avaliar().ValorDouble(); }
};

// Variables set through the slots taken once, as a batch loop does.
template <typename TAvaliador>
void AtualizacaoPorSlot(benchmark::State &state, TMathParser &parser, TAvaliador avaliar)
{
    const int meses = parser.SlotVariavel(QStringLiteral("MESES"));
    const int imposto = parser.SlotVariavel(QStringLiteral("IMP"));
    const int taxa = parser.SlotVariavel(QStringLiteral("TAX"));
    const auto &parcelas = Parcelas();
    size_t i = 0;
    double soma = 0;
    const unsigned long long antes = Alocacoes.load(std::memory_order_relaxed);
    for (auto _ : state) {
        const TParcela &p = parcelas[i++ & 1023];
        parser.SetVarSlot(meses, TValor::Numero(p.Meses));
        parser.SetVarSlot(imposto, TValor::Numero(p.Imposto));
        parser.SetVarSlot(taxa, TValor::Numero(p.Taxa));
        soma += avaliar();
    }
    benchmark::DoNotOptimize(soma);
    Encerrar(state, soma, antes);
}

// The same with the variables set by name, as most callers do.
template <typename TAvaliador>
void AtualizacaoPorNome(benchmark::State &state, TMathParser &parser, TAvaliador avaliar)
{
    const QString meses = QStringLiteral("MESES");
    const QString imposto = QStringLiteral("IMP");
    const QString taxa = QStringLiteral("TAX");
    const auto &parcelas = Parcelas();
    size_t i = 0;
    double soma = 0;
    const unsigned long long antes = Alocacoes.load(std::memory_order_relaxed);
    for (auto _ : state) {
        const TParcela &p = parcelas[i++ & 1023];
        parser.SetVar(meses, TValor::Numero(p.Meses));
        parser.SetVar(imposto, TValor::Numero(p.Imposto));
        parser.SetVar(taxa, TValor::Numero(p.Taxa));
        soma += avaliar();
    }
    benchmark::DoNotOptimize(soma);
    Encerrar(state, soma, antes);
}

void BM_Avaliador_PorSlot(benchmark::State &state)
{
    TMathParser parser;
    PrepararVariaveis(parser);
    AtualizacaoPorSlot(state, parser, TAvaliadorGeral{parser, parser.Compile(ExpressaoAtualizacao)});
}

void BM_Avaliador_PorNome(benchmark::State &state)
{
    TMathParser parser;
    PrepararVariaveis(parser);
    AtualizacaoPorNome(state, parser, TAvaliadorGeral{parser, parser.Compile(ExpressaoAtualizacao)});
}

void BM_Rapido_PorSlot(benchmark::State &state)
{
    TMathParser parser;
    PrepararVariaveis(parser);
    AtualizacaoPorSlot(state, parser, TAvaliadorRapido{TCodigoRapido(parser, parser.Compile(ExpressaoAtualizacao))});
}

void BM_Rapido_PorNome(benchmark::State &state)
{
    TMathParser parser;
    PrepararVariaveis(parser);
    AtualizacaoPorNome(state, parser, TAvaliadorRapido{TCodigoRapido(parser, parser.Compile(ExpressaoAtualizacao))});
}

#ifdef KOLT_BENCH_MUPARSER
// muparser with its variables bound to doubles, which is its fastest way.
void BM_MuParser(benchmark::State &state)
{
    double meses = 0, imposto = 0, taxa = 0, juros = Juros, multa = Multa;
    mu::Parser parser;
    parser.DefineVar("MESES", &meses);
    parser.DefineVar("IMP", &imposto);
    parser.DefineVar("TAX", &taxa);
    parser.DefineVar("J", &juros);
    parser.DefineVar("MULTA", &multa);
    parser.SetExpr("MESES>0 ? (IMP+TAX)*(1+J*MESES/100)+(IMP+TAX)*MULTA/100 : IMP+TAX");
    parser.Eval();   // the first evaluation compiles
    const auto &parcelas = Parcelas();
    size_t i = 0;
    double soma = 0;
    const unsigned long long antes = Alocacoes.load(std::memory_order_relaxed);
    for (auto _ : state) {
        const TParcela &p = parcelas[i++ & 1023];
        meses = p.Meses;
        imposto = p.Imposto;
        taxa = p.Taxa;
        soma += parser.Eval();
    }
    benchmark::DoNotOptimize(soma);
    Encerrar(state, soma, antes);
}
#endif

void BM_Cpp(benchmark::State &state)
{
    const auto &parcelas = Parcelas();
    size_t i = 0;
    double soma = 0;
    // Read through volatiles, so that the compiler cannot fold the rates
    // into the expression, as no engine can.
    volatile double jurosVolatil = Juros, multaVolatil = Multa;
    const double juros = jurosVolatil, multa = multaVolatil;
    const unsigned long long antes = Alocacoes.load(std::memory_order_relaxed);
    for (auto _ : state) {
        const TParcela &p = parcelas[i++ & 1023];
        soma += AtualizacaoCpp(p.Meses, p.Imposto, p.Taxa, juros, multa);
    }
    benchmark::DoNotOptimize(soma);
    Encerrar(state, soma, antes);
}

struct TMotor {
    const char *Funcao;
    const char *Nome;
};
const TMotor Motores[] = {
    {"BM_Avaliador_PorSlot", "TMathParser ExecComp, variables set by slot"},
    {"BM_Avaliador_PorNome", "TMathParser ExecComp, variables set by name"},
    {"BM_Rapido_PorSlot", "TCodigoRapido, variables set by slot"},
    {"BM_Rapido_PorNome", "TCodigoRapido, variables set by name"},
    {"BM_MuParser", "muparser"},
    {"BM_Cpp", "the same expression written in C++"},
};

// Google Benchmark's console output, and the medians kept for the table.
class TRelatorioMedianas : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" || run.error_occurred)
                continue;
            const auto porSegundo = run.counters.find("items_per_second");
            const auto alocacoes = run.counters.find("aloc/aval");
            if (porSegundo != run.counters.end())
                Medianas[run.run_name.function_name] = {porSegundo->second.value,
                                                         alocacoes != run.counters.end() ? alocacoes->second.value : -1};
        }
    }

    struct TMediana {
        double PorSegundo;
        double Alocacoes;
    };
    std::map<std::string, TMediana> Medianas;
};

void ImprimirTabela(const TRelatorioMedianas &relatorio)
{
    const auto nosso = relatorio.Medianas.find("BM_Rapido_PorSlot");
    std::printf("\n| engine | evaluations/s (median of %d) | ours / theirs | allocations per evaluation |\n", Repeticoes);
    std::printf("|---|---|---|---|\n");
    for (const TMotor &motor : Motores) {
        const auto m = relatorio.Medianas.find(motor.Funcao);
        if (m == relatorio.Medianas.end())
            continue;
        char razao[32] = "—";
        if (nosso != relatorio.Medianas.end() && m != nosso)
            std::snprintf(razao, sizeof razao, "%.2f", nosso->second.PorSegundo / m->second.PorSegundo);
        std::string nome = motor.Nome;
#ifdef KOLT_BENCH_MUPARSER
        if (m->first == "BM_MuParser")
            nome += " " + mu::ParserVersion;
#endif
        std::printf("| %s | %.1f M | %s | %.2f |\n", nome.c_str(), m->second.PorSegundo / 1e6, razao, m->second.Alocacoes);
    }
    const auto porNome = relatorio.Medianas.find("BM_Rapido_PorNome");
    const auto mu = relatorio.Medianas.find("BM_MuParser");
    if (porNome != relatorio.Medianas.end() && mu != relatorio.Medianas.end())
        std::printf("\nTCodigoRapido by name / muparser: %.2f\n", porNome->second.PorSegundo / mu->second.PorSegundo);
}

} // namespace

BENCHMARK(BM_Avaliador_PorSlot)->Iterations(QuantidadeAvaliacoes)->Repetitions(Repeticoes);
BENCHMARK(BM_Avaliador_PorNome)->Iterations(QuantidadeAvaliacoes)->Repetitions(Repeticoes);
BENCHMARK(BM_Rapido_PorSlot)->Iterations(QuantidadeAvaliacoes)->Repetitions(Repeticoes);
BENCHMARK(BM_Rapido_PorNome)->Iterations(QuantidadeAvaliacoes)->Repetitions(Repeticoes);
#ifdef KOLT_BENCH_MUPARSER
BENCHMARK(BM_MuParser)->Iterations(QuantidadeAvaliacoes)->Repetitions(Repeticoes);
#endif
BENCHMARK(BM_Cpp)->Iterations(QuantidadeAvaliacoes)->Repetitions(Repeticoes);

int main(int argc, char **argv)
{
    // The runs of all engines interleaved in random order, unless the
    // command line says otherwise (its arguments come after and win).
    std::vector<char *> argumentos(argv, argv + argc);
    static char intercalar[] = "--benchmark_enable_random_interleaving=true";
    argumentos.insert(argumentos.begin() + 1, intercalar);
    int quantidade = int(argumentos.size());
    benchmark::Initialize(&quantidade, argumentos.data());
    if (benchmark::ReportUnrecognizedArguments(quantidade, argumentos.data()))
        return 1;
    TRelatorioMedianas relatorio;
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    benchmark::Shutdown();
    ImprimirTabela(relatorio);
    if (SomaDiferente) {
        std::printf("\nA run's sum of results differed from the sum computed in C++.\n");
        return 1;
    }
    return 0;
}
