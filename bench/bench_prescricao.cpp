// The filtered prescription walks of the debt register against the engine's
// own speed, on an embedded Firebird file, and on PostgreSQL too when
// KOLT_TEST_PG names a server: every debt of the generator's set (kept as a
// template between runs) declared prescribed, and prescribed and cancelled
// (agreements cancelled too), by TPrescricaoDivida, each debt its own unit
// with its lock, occurrence and change memory. Beside them the bare
// baseline of the same rows: the bare read of every debt with its details
// (prepared query, forward only) and the bare write, with execBatch in one
// transaction, of the rows each walk writes for every debt it takes (open,
// or in an agreement when it cancels, and not prescribed yet): the debt's
// columns, their change memory, the occurrence and the audit lines, and
// for a debt in an agreement the agreement's cancellation and the debt's
// fraction paid set to zero. Each starts from its own copy of the
// generated database, program and bare runs alternating as
// ComparacaoBench.h runs them.
//   build/bench/bench/kolt_bench_prescricao [--verbose] [--filtro=TEXTO]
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

#include <functional>
#include <memory>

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

// The walk over every debt as the register lists it.
std::function<void()> bpr_Declarar()
{
    const QList<TDividaAcao> linhas = LinhasDividasBench();
    return [linhas] {
        TPrescricaoDivida prescricao;
        prescricao.Declarar(linhas, true, bpr_Data, bpr_Processo(210));
    };
}

std::function<void()> bpr_PrescreverECancelar()
{
    const QList<TDividaAcao> linhas = LinhasDividasBench();
    return [linhas] {
        TPrescricaoDivida prescricao;
        prescricao.PrescreverECancelar(linhas, true, true, true, bpr_Data, bpr_Processo(214));
    };
}

// The debts in an agreement the walk cancels with their agreement: not
// filed and not prescribed.
TAcordosNuos bpr_AcordosNuos()
{
    TAcordosNuos acordos;
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select D000, D012 from KOLT_LDIVIDA where D029 = 1 and D012 >= 1 and D016 = 'N' "
                              "and D069 is null order by D000"));
    c.Executar();
    while (c.Proximo()) {
        acordos.Dividas.append(c.Valor(0));
        acordos.Carnes.append(c.Valor(1));
    }
    return acordos;
}

// The rows a walk writes for every debt, bare: the prescription's columns
// with the change memory of D069, the occurrence and its audit line; with
// cancelar, the cancellation's columns, its change memory and audit line too.
TLadoBench bpr_EscritaNua(bool cancelar)
{
    // The debts the walk writes: open (or in an agreement, when it
    // cancels) and not prescribed yet.
    const auto dividas = [cancelar] {
        QVariantList chaves;
        const QString sql = cancelar ? QStringLiteral("select D000 from KOLT_LDIVIDA where D029 in (0, 1) and D069 is null "
                                                      "order by D000")
                                     : QStringLiteral("select D000 from KOLT_LDIVIDA where D029 = 0 and D069 is null "
                                                      "order by D000");
        for (int divida : InteirosSQL(AliasPadrao, sql, {}))
            chaves.append(divida);
        return chaves;
    };
    auto acordos = std::make_shared<TAcordosNuos>();
    const auto lidas = [dividas, acordos, cancelar] {
        if (cancelar)
            *acordos = bpr_AcordosNuos();
        return dividas();
    };
    return LadoEscritaNua(lidas, cancelar ? 3 : 1, [cancelar, acordos](TEscritaNua &escrita, const TDividasNuas &d) {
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
            // The agreements of the debts in one: cancelled, their fraction
            // paid set to zero where it is not zero already (a row the
            // program leaves as it is).
            CancelarAcordosNuos(escrita, *acordos, d.AuditoriasDaVez(2), d.Agora);
            escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D038 = 0 where D000 = ? and (D038 is null or D038 <> 0)"),
                         {acordos->Dividas});
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    return CompararAcoesBench(argc, argv, TOpcoesGerador{0, bpr_Semente, false}, QStringLiteral("kolt_bench_prescricao"),
                              {{"prescricao_declarar", bpr_Declarar, bpr_EscritaNua(false)},
                               {"prescricao_cancelar", bpr_PrescreverECancelar, bpr_EscritaNua(true)}},
                              bpr_Preparar);
}
