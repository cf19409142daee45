// Valuing an instalment on a payment date, as the guide windows and the
// reports do once per instalment, on an embedded Firebird database:
// - late under the test data's rule of tribute "00" (a fine of 2 % from day
//   1 to 30, 10 % from day 31): the instalment, the rule and one expression;
// - paid on its due date: the instalment read alone, the rule not needed;
// - late under a rule of fine, interest by months and correction by a
//   fiscal-unit index, three expressions and a fiscal-unit query.
//   ninja -C build/rel kolt_bench_valores_parcela && build/rel/bench/kolt_bench_valores_parcela

#include "BaseBench.h"
#include "Banco.h"
#include "Info.h"
#include "SentencasPreparadas.h"
#include "ValoresParcela.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int bvp_ParcelaCanonica = 1;   // tribute "00"
constexpr int bvp_ParcelaCompleta = 2;   // tribute "10"

void bvp_Executar(const QString &sql)
{
    TConsulta consulta(AliasPadrao);
    consulta.ExecutarDireto(sql);
}

// The two rules, their tributes, and an agreement and an IPTU carnê with one
// instalment of 150.00 due on 01/03/2022 (a Tuesday) each.
void bvp_Preparar()
{
    TTransacao transacao(AliasPadrao);
    bvp_Executar(QStringLiteral("insert into ZEQ_REGRAS (REFERENCIAL, INICIO) values (1, '2019-01-01')"));
    bvp_Executar(QStringLiteral("insert into ZEQ_REGRAS_EXPRESSOES (REF_REGRA, ORDEM, ID, TIPO, FAIXA_INI, FAIXA_FIM, "
                                "EXPRESSAO) values (1, 1, '02', 0, 1, 30, 'VALOR * 0.02')"));
    bvp_Executar(QStringLiteral("insert into ZEQ_REGRAS_EXPRESSOES (REF_REGRA, ORDEM, ID, TIPO, FAIXA_INI, FAIXA_FIM, "
                                "EXPRESSAO) values (1, 2, '02', 0, 31, 99999, 'VALOR * 0.10')"));
    bvp_Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO, REF_REGRA) "
                                "values ('00', 'KOLT', 'Acordos', 1)"));

    bvp_Executar(QStringLiteral("insert into ZEQ_REGRAS (REFERENCIAL, INICIO) values (2, '2019-01-01')"));
    bvp_Executar(QStringLiteral("insert into ZEQ_REGRAS_EXPRESSOES (REF_REGRA, ORDEM, ID, TIPO, FAIXA_INI, FAIXA_FIM, "
                                "EXPRESSAO) values (2, 1, '02', 0, 1, 99999, 'VALOR * 0.02')"));
    bvp_Executar(QStringLiteral("insert into ZEQ_REGRAS_EXPRESSOES (REF_REGRA, ORDEM, ID, TIPO, FAIXA_INI, FAIXA_FIM, "
                                "EXPRESSAO) values (2, 2, '03', 1, 0, 999, 'VALOR * 0.01 * MESES_COMPLETO')"));
    bvp_Executar(QStringLiteral("insert into ZEQ_REGRAS_EXPRESSOES (REF_REGRA, ORDEM, ID, TIPO, FAIXA_INI, FAIXA_FIM, "
                                "EXPRESSAO) values (2, 3, '04', 0, 1, 99999, "
                                "'VALOR * UNIDADE_FISCAL_AC(''IPCA''; VENCIMENTO; DATAPAGTO) / 100')"));
    bvp_Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO, REF_REGRA) "
                                "values ('10', 'IPTU', 'Imposto Predial', 2)"));
    for (int mes = 1; mes <= 12; ++mes)
        bvp_Executar(QStringLiteral("insert into UVE_VALOR_UF (SIGLA, VIGENCIA, VALOR) values ('IPCA', '2022-%1-01', 0.5)")
                         .arg(mes, 2, 10, QLatin1Char('0')));

    bvp_Executar(QStringLiteral("insert into KOLT_CARNES (REFERENCIAL, TRIBUTO, STATUS, DATA_CRIACAO) "
                                "values (1, '00', 2, '2022-02-01')"));
    bvp_Executar(QStringLiteral("insert into KOLT_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, VALOR, "
                                "STATUS) values (%1, 1, 1, '2022-03-01', 150.00, 0)")
                     .arg(bvp_ParcelaCanonica));
    bvp_Executar(QStringLiteral("insert into IPTU_CARNES (REFERENCIAL, TRIBUTO, STATUS, DATA_CRIACAO) "
                                "values (1, '10', 2, '2022-02-01')"));
    bvp_Executar(QStringLiteral("insert into IPTU_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, VALOR, "
                                "STATUS) values (%1, 1, 1, '2022-03-01', 150.00, 0)")
                     .arg(bvp_ParcelaCompleta));
    transacao.Confirmar();
}

void bvp_Medir(benchmark::State &state, const QString &sistema, int parcela, const QDate &pagamento,
               double esperado)
{
    if (CalculaValores(sistema, pagamento, parcela).Atualizado != esperado) {
        state.SkipWithError("valor inesperado");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CalculaValores(sistema, pagamento, parcela));
    state.SetItemsProcessed(state.iterations());
}

void BM_CalculaValoresRegraCanonica(benchmark::State &state)
{
    bvp_Medir(state, QStringLiteral("KOLT"), bvp_ParcelaCanonica, QDate(2022, 4, 11), 165.00);
}
BENCHMARK(BM_CalculaValoresRegraCanonica);

void BM_CalculaValoresEmDia(benchmark::State &state)
{
    bvp_Medir(state, QStringLiteral("KOLT"), bvp_ParcelaCanonica, QDate(2022, 3, 1), 150.00);
}
BENCHMARK(BM_CalculaValoresEmDia);

// 41 days: a fine of 3.00, interest of 1 % for the month, 0.5 % of March and
// of April compounded (1.0025 %) as correction: 156.00.
void BM_CalculaValoresTresComponentes(benchmark::State &state)
{
    bvp_Medir(state, QStringLiteral("IPTU"), bvp_ParcelaCompleta, QDate(2022, 4, 11), 156.00);
}
BENCHMARK(BM_CalculaValoresTresComponentes);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");

    QTemporaryDir pasta;
    CriarBaseFirebirdBench(pasta.filePath(QStringLiteral("BENCH.FDB")));
    bvp_Preparar();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoverConexao(AliasPadrao);
    return 0;
}
