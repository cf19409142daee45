// The batch cancellation of the debt register against the engine's own
// speed, on an embedded Firebird file, and on PostgreSQL too when
// KOLT_TEST_PG names a server: the debt generator's debts (kept as a
// template between runs) are cancelled in batch by TdmAcoesDivida with
// scripted answers (yes to the confirmation, to the agreements and to the
// suspended debts; the process dialog confirmed), each debt its own unit of
// work with its agreement, its change memory, its audit line and its
// occurrence. Beside it the bare baseline of the same rows: the bare read of
// every debt with its details (prepared query, forward only) and the bare
// write of the cancellation's columns (D029, CANCELAMENTO_MANUAL, D039) of
// every debt with execBatch in one transaction. Each starts from its own
// copy of the generated database.
//   ninja -C build/rel kolt_bench_acoes_divida && build/rel/bench/kolt_bench_acoes_divida
// items_per_second is the number of debts per second of wall-clock time
// (the commits of one unit per debt wait on the disk). KOLT_BENCH_DIVIDAS
// sets how many debts are generated (100,000 when unset).

#include "AcoesDivida.h"
#include "AcoesDividaBench.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "DepositosJudiciais.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ProcessoOcorrencia.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>

#include <benchmark/benchmark.h>

namespace {

constexpr quint32 bad_Semente = 1;

// The process dialog of the run: always confirmed.
class TProcessoBench : public IJanelaProcesso
{
public:
    TRespostaProcesso Mostrar(const TPedidoProcesso &) override
    {
        TRespostaProcesso resposta;
        resposta.Aceito = true;
        resposta.Numero = QStringLiteral("1");
        resposta.Ano = QStringLiteral("2026");
        resposta.Data = QDateTime::currentDateTime();
        return resposta;
    }
};

// The generated set each benchmark starts from a fresh copy of.

void BM_CancelarDividas(benchmark::State &state, const TServidorAcaoBench *servidor)
{
    servidor->AbrirCopia();
    const QList<TDividaAcao> linhas = LinhasDividasBench();
    TProcessoBench processo;
    TFabrica<IJanelaProcesso>::Registrar([&processo] { return std::make_unique<TJanelaProcessoDe>(processo); });
    TdmAcoesDivida acoes;
    for (auto _ : state) {
        try {
            acoes.CancelarDividas(linhas, true, true, {true, IDialogos::mrSim, IDialogos::mrSim});
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    TFabrica<IJanelaProcesso>::Remover();
    state.counters["recusadas"] = static_cast<double>(acoes.Log().size());
    state.SetItemsProcessed(state.iterations() * linhas.size());
}

// The cancellation's columns of every debt.
void BM_CancelamentoNuo(benchmark::State &state, const TServidorAcaoBench *servidor)
{
    EscritaNuaDividas(state, servidor,
                      QStringLiteral("UPDATE KOLT_LDIVIDA SET D029 = 4, CANCELAMENTO_MANUAL = 1, D039 = ? WHERE D000 = ?"),
                      [](int dividas) { return QList<QVariantList>{QVariantList(dividas, QDateTime::currentDateTime())}; });
}

void bad_Registrar(const std::string &nome, const TServidorAcaoBench &servidor)
{
    RegistrarAcaoBench("BM_CancelarDividas", nome, BM_CancelarDividas, servidor);
    RegistrarAcaoBench("BM_LeituraNua", nome, BM_LeituraNua, servidor);
    RegistrarAcaoBench("BM_CancelamentoNuo", nome, BM_CancelamentoNuo, servidor);
}

} // namespace

int main(int argc, char **argv)
{
    return ExecutarAcaoBench(argc, argv, bad_Semente, QStringLiteral("kolt_bench_acoes"), bad_Registrar);
}
