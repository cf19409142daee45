// The barcode and line of a bank document, as every carnê instalment and
// guide prints them: straight from the code and through a layout's parser.
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOLT_BENCHMARKS=ON -DKOLT_TESTS=OFF
//   ninja -C build/rel kolt_bench_codigo_barras && build/rel/bench/kolt_bench_codigo_barras

#include "Bancos.h"
#include "FuncoesDatas.h"
#include "FuncoesFormulaPagamentos.h"
#include "MathParser.h"
#include "ParserRegFunc.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>

namespace {

void BM_Barra104Linha104(benchmark::State &state)
{
    const QString cedente = QStringLiteral("123456");
    const QDate vencimento(2025, 3, 10);
    qint64 numero = 1;
    for (auto _ : state) {
        const double valor = 1234.56 + double(numero % 100);
        benchmark::DoNotOptimize(Barra104(QString(), cedente, valor, vencimento, numero));
        benchmark::DoNotOptimize(Linha104(QString(), cedente, valor, vencimento, numero));
        ++numero;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Barra104Linha104);

// The two expressions of a guide layout, compiled once and run per
// instalment with its number, value and due date (fields of its row).
void BM_Barra104Linha104Formula(benchmark::State &state)
{
    RegistrarFuncoesPagamentos();
    TMathParser parser;
    ParserAddFunction(parser, QStringLiteral("Barra104"));
    ParserAddFunction(parser, QStringLiteral("Linha104"));
    parser.SetVar(QStringLiteral("NUMERO"), TValor::Inteiro(1));
    parser.SetVar(QStringLiteral("VALOR"), TValor::Numero(1234.56));
    parser.SetVar(QStringLiteral("VENCIMENTO"), TValor::Data(DataParaNumero(QDate(2025, 3, 10))));
    const QByteArray barra = parser.Compile(QStringLiteral("Barra104('0001'; '123456'; VALOR; VENCIMENTO; NUMERO)"));
    const QByteArray linha = parser.Compile(QStringLiteral("Linha104('0001'; '123456'; VALOR; VENCIMENTO; NUMERO)"));
    qint32 numero = 1;
    for (auto _ : state) {
        parser.SetVar(QStringLiteral("NUMERO"), TValor::Inteiro(numero));
        parser.SetVar(QStringLiteral("VALOR"), TValor::Numero(1234.56 + numero % 100));
        ++numero;
        benchmark::DoNotOptimize(parser.ExecComp(barra));
        benchmark::DoNotOptimize(parser.ExecComp(linha));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Barra104Linha104Formula);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
