// The batch operations on debts against the engine's own speed, on an
// embedded Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a
// server, over the debt generator's set (kept as a template between runs):
//   - the cancellation of a hand-picked list under a numbered batch
//     (TCancelaDivida: every debt not settled or cancelled listed, each
//     cancelled as one unit with its batch row and its occurrence);
//   - the return to the origin module of every debt that qualifies, in
//     batch (TdmAcoesDivida::VoltarAoModuloOrigem);
//   - the batch cancellation under one administrative process
//     (TCancelaDividaLote, the agreements cancelled with their debts);
// each from its own copy of the generated database, the process dialog
// confirmed. Beside them the bare baseline of the same rows: the bare read
// of every debt with its details and the bare write of each operation's
// columns of every debt with execBatch in one transaction.
//   ninja -C build/rel kolt_bench_operacoes_dividas_lote && build/rel/bench/kolt_bench_operacoes_dividas_lote
// items_per_second counts debts per second of wall-clock time.
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AcoesDivida.h"
#include "AcoesDividaBench.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "CancelaDivida.h"
#include "CancelaDividaLote.h"
#include "DepositoJudicialMinimo.h"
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

constexpr quint32 bodl_Semente = 1;

// The process dialog of the run: always confirmed.
class TProcessoBodl : public IJanelaProcesso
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

// The process dialog installed for one measurement.
class TProcessoInstalado
{
public:
    TProcessoInstalado()
    {
        TFabrica<IJanelaProcesso>::Registrar([this] { return std::make_unique<TJanelaProcessoDe>(FProcesso); });
    }
    ~TProcessoInstalado() { TFabrica<IJanelaProcesso>::Remover(); }
    TProcessoInstalado(const TProcessoInstalado &) = delete;
    TProcessoInstalado &operator=(const TProcessoInstalado &) = delete;

private:
    TProcessoBodl FProcesso;
};

// The debts a cancellation lists: neither settled nor cancelled.
QList<int> bodl_DividasACancelar()
{
    return InteirosSQL(AliasPadrao, QStringLiteral("select D000 from KOLT_LDIVIDA where D029 in (0, 1, 2) order by D000"), {});
}

void BM_CancelaDivida(benchmark::State &state, const TServidorAcaoBench *servidor)
{
    servidor->AbrirCopia();
    const TProcessoInstalado processo;
    TCancelaDivida cancelamento;
    cancelamento.Adicionar(TCancelaDivida::LerDividas(bodl_DividasACancelar()));
    const int listadas = int(cancelamento.Lista().size());
    TResultadoCancelaDivida resultado;
    for (auto _ : state) {
        try {
            resultado = cancelamento.Cancelar(TEstagioCancela::Ambos, true, nullptr);
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["canceladas"] = resultado.Canceladas.size();
    state.counters["recusadas"] = resultado.NaoCanceladas.size();
    state.SetItemsProcessed(state.iterations() * listadas);
}

void BM_VoltaOrigemLote(benchmark::State &state, const TServidorAcaoBench *servidor)
{
    servidor->AbrirCopia();
    const TProcessoInstalado processo;
    // The debts the window lists (TVoltaOrigemLote::Condicao without a
    // filter): open, without agreement, not filed, nothing paid.
    QList<TDividaAcao> linhas;
    for (const TDividaAcao &linha : LinhasDividasBench())
        if (linha.Status == 0 && linha.Acordo == 0 && linha.Ajuizamento == QLatin1String("N") && linha.FracaoPaga == 0)
            linhas.append(linha);
    TdmAcoesDivida acoes;
    for (auto _ : state) {
        try {
            acoes.VoltarAoModuloOrigem(linhas, true, true);
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["listadas"] = linhas.size();
    state.counters["recusadas"] = static_cast<double>(acoes.Log().size());
    state.SetItemsProcessed(state.iterations() * linhas.size());
}

void BM_CancelaDividaLote(benchmark::State &state, const TServidorAcaoBench *servidor)
{
    servidor->AbrirCopia();
    const TProcessoInstalado processo;
    const QList<int> dividas = bodl_DividasACancelar();
    TCancelaDividaLote cancelamento;
    TResultadoCancelaDividaLote resultado;
    for (auto _ : state) {
        try {
            resultado = cancelamento.Cancelar(dividas, true, nullptr);
        } catch (const EKoltErro &erro) {
            state.SkipWithError(qPrintable(erro.Mensagem()));
        }
    }
    state.counters["canceladas"] = resultado.Canceladas.size();
    state.counters["recusadas"] = resultado.NaoCanceladas.size();
    state.SetItemsProcessed(state.iterations() * dividas.size());
}

// The cancellation's columns of every debt.
void BM_CancelamentoNuo(benchmark::State &state, const TServidorAcaoBench *servidor)
{
    EscritaNuaDividas(state, servidor,
                      QStringLiteral("UPDATE KOLT_LDIVIDA SET D029 = 4, CANCELAMENTO_MANUAL = 1, D039 = ? WHERE D000 = ?"),
                      [](int dividas) { return QList<QVariantList>{QVariantList(dividas, QDateTime::currentDateTime())}; });
}

// The return's columns of every debt (status 4, the details' status 2).
void BM_VoltaOrigemNua(benchmark::State &state, const TServidorAcaoBench *servidor)
{
    EscritaNuaDividas(state, servidor, QStringLiteral("UPDATE KOLT_LDIVIDA SET D029 = ?, D039 = ? WHERE D000 = ?"),
                      [](int dividas) {
                          return QList<QVariantList>{QVariantList(dividas, 4),
                                                     QVariantList(dividas, QDateTime::currentDateTime())};
                      });
}

void bodl_Registrar(const std::string &nome, const TServidorAcaoBench &servidor)
{
    RegistrarAcaoBench("BM_LeituraNua", nome, BM_LeituraNua, servidor);
    RegistrarAcaoBench("BM_CancelamentoNuo", nome, BM_CancelamentoNuo, servidor);
    RegistrarAcaoBench("BM_VoltaOrigemNua", nome, BM_VoltaOrigemNua, servidor);
    RegistrarAcaoBench("BM_CancelaDivida", nome, BM_CancelaDivida, servidor);
    RegistrarAcaoBench("BM_VoltaOrigemLote", nome, BM_VoltaOrigemLote, servidor);
    RegistrarAcaoBench("BM_CancelaDividaLote", nome, BM_CancelaDividaLote, servidor);
}

} // namespace

int main(int argc, char **argv)
{
    return ExecutarAcaoBench(argc, argv, bodl_Semente, QStringLiteral("kolt_bench_operacoes_lote"), bodl_Registrar);
}
