// The batch cancellation of the debt register against the engine's own
// speed, on an embedded Firebird file, and on PostgreSQL too when
// KOLT_TEST_PG names a server: the debt generator's debts (kept as a
// template between runs) are cancelled in batch by TdmAcoesDivida with
// scripted answers (yes to the confirmation, to the agreements and to the
// suspended debts; the process dialog confirmed), each debt its own unit of
// work with its agreement, its change memory, its audit line and its
// occurrence. Beside it the bare baseline of the same rows: the bare read of
// every debt with its details (prepared query, forward only) and the bare
// write, with execBatch in one transaction, of the rows the cancellation
// writes for every debt it cancels. Each starts from its own
// copy of the generated database.
//   ninja -C build/rel kolt_bench_acoes_divida && build/rel/bench/kolt_bench_acoes_divida
// items_per_second is the number of debts per second of wall-clock time
// (the commits of one unit per debt wait on the disk). KOLT_BENCH_DIVIDAS
// sets how many debts are generated (100,000 when unset).

#include "AcoesDivida.h"
#include "AcoesDividaBench.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "DepositoJudicialMinimo.h"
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

// The rows the cancellation writes for every debt it cancels (open, in
// agreement or suspended, as the run's answers allow): the debt's columns,
// its change memory of D029 and D039, its audit line, its occurrence and
// the occurrence's audit line. The agreements' own rows are not written.
void BM_CancelamentoNuo(benchmark::State &state, const TServidorAcaoBench *servidor)
{
    const auto dividas = [] {
        QVariantList chaves;
        for (const TDividaAcao &linha : LinhasDividasBench()) {
            if (linha.Status == 0 || linha.Status == 1 || linha.Status == 6)
                chaves.append(linha.Divida);
        }
        return chaves;
    };
    EscritaNuaDasDividas(state, servidor, dividas, 2, [](TEscritaNua &escrita, const TDividasNuas &d) {
        escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D029 = ?, CANCELAMENTO_MANUAL = ?, D039 = ? where D000 = ?"),
                     {d.Coluna(4), d.Coluna(1), d.Coluna(d.Agora), d.Dividas});
        escrita.Memoria(d.Dividas, QStringLiteral("D029"), QStringLiteral("0"), QStringLiteral("4"), d.Agora);
        escrita.Memoria(d.Dividas, QStringLiteral("D039"), QString(),
                        d.Agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), d.Agora);
        escrita.Auditoria(d.AuditoriasDaVez(0), QStringLiteral("(Dívida-Lote)Cancelou registro de n.º"), d.Agora);
        escrita.Ocorrencias(d.Ocorrencias, d.Dividas, 120, QString(), d.Agora);
        escrita.Auditoria(d.AuditoriasDaVez(1), QStringLiteral("Incluiu processo."), d.Agora);
    });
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
