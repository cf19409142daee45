// The filtered prescription walks of the debt register against the engine's
// own speed, on an embedded Firebird file, and on PostgreSQL too when
// KOLT_TEST_PG names a server: every debt of the generator's set (kept as a
// template between runs) declared prescribed, and prescribed and cancelled
// (agreements cancelled too), by TPrescricaoDivida, each debt its own unit
// with its lock, occurrence and change memory. Beside them the bare
// baseline of the same rows: the bare read of every debt with its details
// (prepared query, forward only) and the bare write of the prescription's
// columns (DT_PRESCRICAO, D069) of every debt with execBatch in one
// transaction. Each starts from its own copy of the generated database.
//   ninja -C build/rel kolt_bench_prescricao && build/rel/bench/kolt_bench_prescricao
// items_per_second is the number of debts per second of wall-clock time.
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AcoesDivida.h"
#include "AcoesDividaBench.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "DepositoJudicialMinimo.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "PrescricaoDivida.h"
#include "ProcessoOcorrencia.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>

#include <benchmark/benchmark.h>

namespace {

constexpr quint32 bpr_Semente = 1;

const TBancoGeradoBench *bpr_Banco = nullptr;

// Processes are taken as typed (no protocol).
void bpr_Preparar()
{
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'VASK' and PARAMETRO = 'ZEQEPROT'"),
                {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, "
                               "VALOR) values ('VASK', 'ZEQEPROT', '', 'C', 10, 0, '1')"),
                {});
}

TInfoOcorrencia bpr_Processo(int assunto)
{
    TInfoOcorrencia processo;
    processo.Confirmado = true;
    processo.CodSis = assunto;
    processo.Processo = QStringLiteral("1/2026");
    processo.Data = QDateTime::currentDateTime();
    processo.Historico = QStringLiteral("Prescrição em lote");
    return processo;
}

const QDateTime bpr_Data(QDate(2026, 3, 1), QTime(0, 0));

void BM_DeclararFiltradas(benchmark::State &state, const TServidorAcaoBench *servidor)
{
    servidor->AbrirCopia();
    const QList<TDividaAcao> linhas = LinhasDividasBench();
    TPrescricaoDivida prescricao;
    for (auto _ : state) {
        try {
            prescricao.Declarar(linhas, true, bpr_Data, bpr_Processo(210));
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["recusadas"] = static_cast<double>(prescricao.Log().size());
    state.SetItemsProcessed(state.iterations() * linhas.size());
}

void BM_PrescreverECancelarFiltradas(benchmark::State &state, const TServidorAcaoBench *servidor)
{
    servidor->AbrirCopia();
    const QList<TDividaAcao> linhas = LinhasDividasBench();
    TPrescricaoDivida prescricao;
    for (auto _ : state) {
        try {
            prescricao.PrescreverECancelar(linhas, true, true, true, bpr_Data, bpr_Processo(214));
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["recusadas"] = static_cast<double>(prescricao.Log().size());
    state.SetItemsProcessed(state.iterations() * linhas.size());
}

// The prescription's columns of every debt.
void BM_PrescricaoNua(benchmark::State &state, const TServidorAcaoBench *servidor)
{
    EscritaNuaDividas(state, servidor, QStringLiteral("UPDATE KOLT_LDIVIDA SET DT_PRESCRICAO = ?, D069 = ? WHERE D000 = ?"),
                      [](int dividas) {
                          return QList<QVariantList>{QVariantList(dividas, QDateTime::currentDateTime()),
                                                     QVariantList(dividas, bpr_Data)};
                      });
}

void bpr_Registrar(const std::string &nome, const TServidorAcaoBench &servidor)
{
    RegistrarAcaoBench("BM_DeclararFiltradas", nome, BM_DeclararFiltradas, servidor);
    RegistrarAcaoBench("BM_PrescreverECancelarFiltradas", nome, BM_PrescreverECancelarFiltradas, servidor);
    RegistrarAcaoBench("BM_LeituraNua", nome, BM_LeituraNua, servidor);
    RegistrarAcaoBench("BM_PrescricaoNua", nome, BM_PrescricaoNua, servidor);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    Info.Competencia = QString(QLatin1String(""));
    RegistrarDepositoJudicialMinimo();
    const TAcessosBench acessos;
    const int dividas = qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS") > 0
                            ? qEnvironmentVariableIntValue("KOLT_BENCH_DIVIDAS")
                            : 100000;

    const TOpcoesGerador opcoes{dividas, bpr_Semente, false};
    const TBancoGeradoBench banco(opcoes, QStringLiteral("kolt_bench_prescricao"));
    bpr_Banco = &banco;
    const TServidorAcaoBench firebird{[] {
                                          bpr_Banco->AbrirCopiaFirebird();
                                          bpr_Preparar();
                                      },
                                      dividas};
    const TServidorAcaoBench postgres{[] {
                                          bpr_Banco->AbrirCopiaPostgres();
                                          bpr_Preparar();
                                      },
                                      dividas};
    bpr_Registrar("Firebird", firebird);
    if (banco.Postgres())
        bpr_Registrar("Postgres", postgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
