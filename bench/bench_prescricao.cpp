// The filtered prescription walks of the debt register against the engine's
// own speed, on an embedded Firebird file, and on PostgreSQL too when
// KOLT_TEST_PG names a server: every debt of the generator's set (kept as a
// template between runs) declared prescribed, and prescribed and cancelled
// (agreements cancelled too), by TPrescricaoDivida, each debt its own unit
// with its lock, occurrence and change memory. Beside them the bare
// baseline of the same rows: the bare read of every debt with its details
// (prepared query, forward only) and the bare write, with execBatch in one
// transaction, of the rows each walk writes for every debt (those of a
// debt not in an agreement): the debt's columns, their change memory, the
// occurrence and the audit lines. Each starts from its own copy of the
// generated database.
//   ninja -C build/rel kolt_bench_prescricao && build/rel/bench/kolt_bench_prescricao
// items_per_second is the number of debts per second of wall-clock time.
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AcoesDivida.h"
#include "AcoesDividaBench.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "DepositosJudiciais.h"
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

// The rows a walk writes for every debt, bare: the prescription's columns
// with the change memory of D069, the occurrence and its audit line; with
// cancelar, the cancellation's columns, its change memory and audit line too.
void bpr_EscritaNua(benchmark::State &state, const TServidorAcaoBench *servidor, bool cancelar)
{
    const auto dividas = [] {
        QVariantList chaves;
        for (const TDividaAcao &linha : LinhasDividasBench())
            chaves.append(linha.Divida);
        return chaves;
    };
    EscritaNuaDasDividas(state, servidor, dividas, cancelar ? 2 : 1, [cancelar](TEscritaNua &escrita, const TDividasNuas &d) {
        if (cancelar)
            escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set DT_PRESCRICAO = ?, D069 = ?, D029 = ?, "
                                        "CANCELAMENTO_MANUAL = ?, D039 = ? where D000 = ?"),
                         {d.Coluna(d.Agora), d.Coluna(bpr_Data), d.Coluna(4), d.Coluna(1), d.Coluna(d.Agora), d.Dividas});
        else
            escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set DT_PRESCRICAO = ?, D069 = ? where D000 = ?"),
                         {d.Coluna(d.Agora), d.Coluna(bpr_Data), d.Dividas});
        escrita.Memoria(d.Dividas, QStringLiteral("D069"), QString(), QStringLiteral("01/03/2026"), d.Agora);
        escrita.Ocorrencias(d.Ocorrencias, d.Dividas, 214, QStringLiteral("Prescrição em lote"), d.Agora);
        escrita.Auditoria(d.AuditoriasDaVez(0), QStringLiteral("Incluiu processo."), d.Agora);
        if (cancelar) {
            escrita.Memoria(d.Dividas, QStringLiteral("D029"), QStringLiteral("0"), QStringLiteral("4"), d.Agora);
            escrita.Memoria(d.Dividas, QStringLiteral("D039"), QString(),
                            d.Agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), d.Agora);
            escrita.Auditoria(d.AuditoriasDaVez(1), QStringLiteral("(Dívida)Cancelou registro de n.º"), d.Agora);
        }
    });
}

void BM_PrescricaoNua(benchmark::State &state, const TServidorAcaoBench *servidor)
{
    bpr_EscritaNua(state, servidor, false);
}

void BM_PrescreverCancelarNua(benchmark::State &state, const TServidorAcaoBench *servidor)
{
    bpr_EscritaNua(state, servidor, true);
}

void bpr_Registrar(const std::string &nome, const TServidorAcaoBench &servidor)
{
    RegistrarAcaoBench("BM_DeclararFiltradas", nome, BM_DeclararFiltradas, servidor);
    RegistrarAcaoBench("BM_PrescreverECancelarFiltradas", nome, BM_PrescreverECancelarFiltradas, servidor);
    RegistrarAcaoBench("BM_LeituraNua", nome, BM_LeituraNua, servidor);
    RegistrarAcaoBench("BM_PrescricaoNua", nome, BM_PrescricaoNua, servidor);
    RegistrarAcaoBench("BM_PrescreverCancelarNua", nome, BM_PrescreverCancelarNua, servidor);
}

} // namespace

int main(int argc, char **argv)
{
    return ExecutarAcaoBench(argc, argv, bpr_Semente, QStringLiteral("kolt_bench_prescricao"), bpr_Registrar, bpr_Preparar);
}
