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
// every debt with execBatch in one transaction, with the change memory,
// the audit lines and the occurrence of each. The two alternate on fresh
// copies of the generated database, as ComparacaoBench.h runs them.
//   ninja -C build/rel kolt_bench_acoes_divida && build/rel/bench/kolt_bench_acoes_divida [--verbose]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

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

#include <memory>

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

// The batch cancellation of every debt as the register lists it.
std::function<void()> bad_Cancelar()
{
    const QList<TDividaAcao> linhas = LinhasDividasBench();
    return [linhas] {
        TProcessoBench processo;
        TFabrica<IJanelaProcesso>::Registrar([&processo] { return std::make_unique<TJanelaProcessoDe>(processo); });
        TdmAcoesDivida acoes;
        try {
            acoes.CancelarDividas(linhas, true, true, {true, IDialogos::mrSim, IDialogos::mrSim});
        } catch (...) {
            TFabrica<IJanelaProcesso>::Remover();
            throw;
        }
        TFabrica<IJanelaProcesso>::Remover();
    };
}

// The debts the cancellation writes: open, in an agreement or suspended.
QVariantList bad_DividasCanceladas()
{
    QVariantList chaves;
    for (int divida : InteirosSQL(AliasPadrao,
                                  QStringLiteral("select D000 from KOLT_LDIVIDA where D029 in (0, 1, 6) order by D000"),
                                  {}))
        chaves.append(divida);
    return chaves;
}

// The rows the cancellation writes for each debt: its columns, the change
// memory of D029 and D039, the cancellation's audit line, the occurrence
// and its audit line.
void bad_CancelamentoDividasNuo(TEscritaNua &escrita, const TDividasNuas &d)
{
    escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D029 = 4, CANCELAMENTO_MANUAL = 1, D039 = ? where D000 = ?"),
                 {d.Coluna(d.Agora), d.Dividas});
    escrita.Memoria(d.Dividas, QStringLiteral("D029"), QStringLiteral("0"), QStringLiteral("4"), d.Agora);
    escrita.Memoria(d.Dividas, QStringLiteral("D039"), QString(),
                    d.Agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), d.Agora);
    escrita.Auditoria(d.AuditoriasDaVez(0), QStringLiteral("Cancelou registro de n.º"), d.Agora);
    escrita.Ocorrencias(d.Ocorrencias, d.Dividas, 27, QStringLiteral("Cancelamento em lote"), d.Agora);
    escrita.Auditoria(d.AuditoriasDaVez(1), QStringLiteral("Incluiu processo."), d.Agora);
}

// The rows the cancellation writes for every debt: its columns, the change
// memory of D029 and D039, the cancellation's audit line, the occurrence
// and its audit line; and for a debt in an agreement the agreement's
// cancellation.
TLadoBench bad_CancelamentoNuo()
{
    auto acordos = std::make_shared<TAcordosNuos>();
    const auto dividas = [acordos] {
        *acordos = LerAcordosNuos();
        return bad_DividasCanceladas();
    };
    return LadoEscritaNua(dividas, 3, [acordos](TEscritaNua &escrita, const TDividasNuas &d) {
        bad_CancelamentoDividasNuo(escrita, d);
        CancelarAcordosNuos(escrita, *acordos, d.AuditoriasDaVez(2), d.Agora);
    });
}

} // namespace

int main(int argc, char **argv)
{
    return CompararAcoesBench(argc, argv, TOpcoesGerador{0, bad_Semente, false}, QStringLiteral("kolt_bench_acoes"),
                              {{"cancelamento_cadastro", bad_Cancelar,
                                bad_CancelamentoNuo()}});
}
