/*
 * Works out the status of a carnê from its instalments and writes it, in one of two ways.
 * UpdateCarne activates, cancels or suspends a carnê and takes the active status from a single
 * aggregate read, while AtualizaCarne counts the instalments itself after a reversal, corrects
 * them and then the carnê. Both pick table names by module through TabelasCarne and status codes
 * through CodigosStatus, and lock the carnê row before reading its instalments. For KOLT the
 * reconciliation goes on to AtualizaCadDivida, which reads the carnê status just written. The
 * remaining routines only read: payability of the single payment, display text and the next notice
 * number.
 */
#include "StatusCarne.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Constantes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "TabelasCarne.h"

#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <algorithm>

namespace {

// The values are matched to TCodigosStatus by position, so their order must follow the order of
// its fields. Neighbouring integers such as 9, 10 and 11 would still compile if swapped, and the
// rules would then write the wrong status.
const TCodigosStatus statuscarne_Comuns{
    5,                              // ParcelaAutomatica
    {4, 5},                         // ParcelaPaga
    9,                              // ParcelaPelaUnica
    10,                             // UnicaPorParcelas
    11,                             // ParcelaOrigemDivida
    {11, 12},                       // ParcelaDivida
    {0, 9, 10},                     // ParcelaAberta
    {0, 1, 3, 7},                   // ParcelaAbertaPostagem
    {2, 3, 8, 9, 14},               // UnicaInvalida
    {4, 5, 6, 12},                  // UnicaPaga
    {1, 4, 5, 6, 7, 10},            // ParcelaComPagamento
    {2, 4, 5, 6, 9, 12},            // ParcelaQuitada
    10,                             // CarneQuitado
    4,                              // CarneComPagamento
    8,                              // CarneEmDivida
    2,                              // CarneAberto
    3,                              // CarneAbertoEstorno
    {0, 6, 7, 9, 11, 12},           // CarneMantido
};

// MURV: posted 1 by hand and 2 automatically, 7 settled by the single
// payment, 8 the single payment of a carnê paid by instalments, 9 in debt;
// a carnê is 1 with payment, 2 paid, 6 in debt and 0 open.
const TCodigosStatus statuscarne_Murv{
    2,                              // ParcelaAutomatica
    {1, 2},                         // ParcelaPaga
    7,                              // ParcelaPelaUnica
    8,                              // UnicaPorParcelas
    9,                              // ParcelaOrigemDivida
    {9},                            // ParcelaDivida
    {0, 7, 8},                      // ParcelaAberta
    {0, 5},                         // ParcelaAbertaPostagem
    {4, 5, 6, 7},                   // UnicaInvalida
    {1, 2},                         // UnicaPaga
    {1, 2, 8},                      // ParcelaComPagamento
    {1, 2, 7},                      // ParcelaQuitada
    2,                              // CarneQuitado
    1,                              // CarneComPagamento
    6,                              // CarneEmDivida
    0,                              // CarneAberto
    0,                              // CarneAbertoEstorno
    {0, 6},                         // CarneMantido
};

// These codes are used for every module as they stand; unlike the sets above, they do not go
// through CodigosStatus.
constexpr int statuscarne_TipoSemMovimento = 9;
constexpr int statuscarne_Cancelado = 6;
constexpr int statuscarne_Suspenso = 12;
constexpr int statuscarne_ParcelaAberta = 0;
constexpr int statuscarne_ParcelaSuspensa = 13;
constexpr int statuscarne_ParcelaAnulada = 2;

// A list of the program's own codes for an "in (...)" of SQL.
QString statuscarne_Lista(const QList<int> &codigos)
{
    // {4, 5} becomes "4,5". An empty list would leave "in ()", which standard SQL does not accept,
    // so each set that reaches a query needs at least one code.
    QStringList textos;
    for (int codigo : codigos)
        textos << QString::number(codigo);
    return textos.join(QLatin1Char(','));
}

// The server's date, without the time, as PAGTO keeps it.
QDateTime statuscarne_DataServidor()
{
    return QDateTime(ServerNow().date(), QTime(0, 0));
}

// What the carnê's instalments add up to, in one read.
struct TResumoParcelas
{
    int Consideradas = 0;   // not cancelled with the carnê (8) nor suspended (13)
    int Maior = 0;          // highest status among them
    int StatusUnica = 0;    // the single payment's status among them; 0 when none
    int Pagas = 0;          // regular ones paid
    int Abertas = 0;        // regular ones open
    // Unlike the counts above, this one and the two below do not leave out statuses 8 and 13. A
    // suspended regular instalment is therefore counted here but not in Quitadas, and keeps the
    // two from being equal.
    int Regulares = 0;      // every regular one
    int Quitadas = 0;       // regular ones that count towards a settled carnê
    int UnicasPagas = 0;    // single payments paid
};

// An aggregate without "group by" returns one row even for a carnê with no instalments, with null
// sums; each value is therefore read through InteiroOuZero.
TResumoParcelas statuscarne_Resumo(const TTabelasCarne &tabelas, const TCodigosStatus &codigos, int refCarne)
{
    // This condition is pasted into several of the sums as %1. The replacements are made in one
    // call, so the same marker can appear many times.
    const QString consideradas = QStringLiteral("STATUS not in (8, 13)");
    const QString pagas = statuscarne_Lista(codigos.UnicaPaga);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select sum(case when %1 then 1 else 0 end) as CONSIDERADAS, "
        "max(case when %1 then STATUS end) as MAIOR, "
        "max(case when %1 and PARCELA = 0 then STATUS end) as UNICA, "
        "sum(case when %1 and PARCELA > 0 and STATUS in (%2) then 1 else 0 end) as PAGAS, "
        "sum(case when %1 and PARCELA > 0 and STATUS in (%3) then 1 else 0 end) as ABERTAS, "
        "sum(case when PARCELA > 0 then 1 else 0 end) as REGULARES, "
        "sum(case when PARCELA > 0 and STATUS in (%4) then 1 else 0 end) as QUITADAS, "
        "sum(case when PARCELA = 0 and STATUS in (%2) then 1 else 0 end) as UNICAS_PAGAS "
        "from %5 where %6 = :CARNE")
                          .arg(consideradas, pagas, statuscarne_Lista(codigos.ParcelaAbertaPostagem),
                               statuscarne_Lista(codigos.ParcelaQuitada), tabelas.Parcelas, tabelas.LigacaoCarne));
    consulta.Vincular(QStringLiteral("CARNE"), refCarne);
    consulta.Executar();
    TResumoParcelas resumo;
    if (!consulta.Proximo())
        return resumo;
    // Values are read by position, so a column added to or moved in the select must be matched
    // here.
    resumo.Consideradas = InteiroOuZero(consulta.Valor(0));
    resumo.Maior = InteiroOuZero(consulta.Valor(1));
    resumo.StatusUnica = InteiroOuZero(consulta.Valor(2));
    resumo.Pagas = InteiroOuZero(consulta.Valor(3));
    resumo.Abertas = InteiroOuZero(consulta.Valor(4));
    resumo.Regulares = InteiroOuZero(consulta.Valor(5));
    resumo.Quitadas = InteiroOuZero(consulta.Valor(6));
    resumo.UnicasPagas = InteiroOuZero(consulta.Valor(7));
    return resumo;
}

// The tests run from the strongest result to the weakest and the first match wins. With the common
// codes, regular instalments 4 and 0 are not settled, their highest status is 4, and the carnê
// gets 4, with payment.
int statuscarne_Derivado(const TTabelasCarne &tabelas, const TCodigosStatus &c, int refCarne)
{
    const TResumoParcelas r = statuscarne_Resumo(tabelas, c, refCarne);
    // Must come before the settled test: with no instalments at all, Regulares and Quitadas are
    // both 0 and the carnê would come out as paid.
    if (r.Consideradas == 0)
        return c.CarneAberto;
    // Settled: every regular instalment counts as paid (so also a carnê
    // that has only its single payment), or the single payment is paid.
    const bool quitado = r.Regulares == r.Quitadas || r.UnicasPagas == 1;
    // StatusUnica is 0 when there is no single payment. Neither table lists 0 in ParcelaPaga, so a
    // missing single payment does not pass for a paid one.
    if (c.ParcelaPaga.contains(r.StatusUnica) || quitado)
        return c.CarneQuitado;
    // Maior is the highest code, not a summary: regular instalments 9 and 0 reach this line
    // unsettled by count, and the 9 alone makes the carnê paid.
    if (r.Maior == c.ParcelaPelaUnica)
        return c.CarneQuitado;
    if (c.ParcelaComPagamento.contains(r.Maior))
        return c.CarneComPagamento;
    // A debt code is higher than the paid and open codes and hides them in Maior, so the counts
    // decide here. With the common codes, 11 and 4 leave nothing open and give 8, in debt; 11, 5
    // and 0 have one open and one paid and give 4; 11 and 0 give 2, open.
    if (c.ParcelaDivida.contains(r.Maior)) {
        if (r.Abertas == 0)
            return c.CarneEmDivida;
        if (r.Pagas > 0)
            return c.CarneComPagamento;
        return c.CarneAberto;
    }
    return c.CarneAberto;
}

// The status of an agreement from the count of its debts: 3 settled, 0
// open, 1 partly.
int statuscarne_StatusAcordo(int numDiv, int quitado, int emAberto)
{
    // Settled is tested first, so a count of zero debts gives 3. Three debts with two settled and
    // one open match neither test and give 1.
    if (numDiv == quitado)
        return 3;
    if (numDiv == emAberto)
        return 0;
    return 1;
}

} // namespace

// Compares whole code texts, so status 1 does not match "12".
bool StatusNoConjunto(std::span<const QStringView> conjunto, int status)
{
    const QString codigo = QString::number(status);
    return std::any_of(conjunto.begin(), conjunto.end(), [&codigo](QStringView c) { return c == codigo; });
}

// Returns a reference to a constant table that lives as long as the program, so callers may keep
// it. Letter case is ignored, and a name other than MURV gets the common codes.
const TCodigosStatus &CodigosStatus(const QString &modulo)
{
    const QString codigo = (modulo.isEmpty() ? Info.Modulo : modulo).toUpper();
    return codigo == QLatin1String("MURV") ? statuscarne_Murv : statuscarne_Comuns;
}

// Reads without locking or writing. The module resolved by TabelasCarne also picks the codes, so
// tables and codes always agree. The special case of a no-movement carnê is not handled here but
// in UpdateCarne.
int StatusDerivadoCarne(int refCarne, const QString &modulo)
{
    const TTabelasCarne tabelas = TabelasCarne(modulo);
    return statuscarne_Derivado(tabelas, CodigosStatus(tabelas.Modulo), refCarne);
}

// Settles the carnê's own status first and its instalments after. The flags combine: xSuspender
// picks suspension over cancellation when xAtivo is false, and with xAtivo true it only asks for
// suspended instalments to be reopened.
void UpdateCarne(int xRef, bool xAtivo, bool xUpdatePar, const QString &AModulo, bool xSuspender)
{
    const TTabelasCarne t = TabelasCarne(AModulo);
    const TCodigosStatus &codigos = CodigosStatus(t.Modulo);
    TTransacao unidade(AliasPadrao);
    // The lock is taken before the instalments are summed, so two calls for the same carnê cannot
    // both derive a status and then overwrite each other.
    const auto carne = TravarLinha(AliasPadrao, t.Carnes, {QStringLiteral("TIPO_CARNE"), QStringLiteral("CARNE_ANTERIOR")},
                                   {{QStringLiteral("REFERENCIAL"), xRef}});
    if (!carne) {
        unidade.Confirmar();
        return;
    }
    const bool semMovimento = InteiroOuZero(carne->at(0)) == statuscarne_TipoSemMovimento;
    const int anterior = InteiroOuZero(carne->at(1));

    // Starts from the inactive status, which xAtivo replaces below. The derivation runs while
    // suspended instalments still hold 13: with the common codes, 4 and 13 count as two regular
    // instalments with one settled, so the carnê gets 4 and not 10.
    int status = xSuspender ? statuscarne_Suspenso : statuscarne_Cancelado;
    if (xAtivo)
        status = semMovimento ? codigos.CarneQuitado : statuscarne_Derivado(t, codigos, xRef);
    ExecutarSQL(
        AliasPadrao,
        QStringLiteral("update %1 set STATUS = :STATUS, PAGTO = :PAGTO where REFERENCIAL = :CARNE").arg(t.Carnes),
        {{QStringLiteral("STATUS"), status},
         {QStringLiteral("PAGTO"), statuscarne_DataServidor()},
         {QStringLiteral("CARNE"), xRef}});

    if (xUpdatePar) {
        // Only rows holding exactly the expected status change, so suspending leaves paid
        // instalments alone and reactivating touches only those that are at 13.
        const QString trocaStatus = QStringLiteral("update %1 set STATUS = :NOVO where %2 = :CARNE and STATUS = :ATUAL")
                                        .arg(t.Parcelas, t.LigacaoCarne);
        if (!xAtivo && xSuspender) {
            ExecutarSQL(AliasPadrao, trocaStatus,
                        {{QStringLiteral("NOVO"), statuscarne_ParcelaSuspensa},
                         {QStringLiteral("CARNE"), xRef},
                         {QStringLiteral("ATUAL"), statuscarne_ParcelaAberta}});
        } else if (!xAtivo) {
            // The rows cleared belong to the replaced carnê, not to xRef. A reference of 0 means
            // there is none, and nothing is cleared.
            if (anterior > 0)
                ExecutarSQL(AliasPadrao,
                            QStringLiteral("update %1 set PARCELA_ORIGEM_DIFERENCA = null where %2 = :CARNE")
                                .arg(t.Parcelas, t.LigacaoCarne),
                            {{QStringLiteral("CARNE"), anterior}});
        } else if (xSuspender) {
            const int reativada = semMovimento ? statuscarne_ParcelaAnulada : statuscarne_ParcelaAberta;
            ExecutarSQL(AliasPadrao, trocaStatus,
                        {{QStringLiteral("NOVO"), reativada},
                         {QStringLiteral("CARNE"), xRef},
                         {QStringLiteral("ATUAL"), statuscarne_ParcelaSuspensa}});
        }
    }
    unidade.Confirmar();
}

// Works in a fixed order: count the instalments, align the regular ones, align the single payment,
// then decide the carnê, all in one unit so that a failure leaves none of it half done.
void AtualizaCarne(const QString &Modulo, int Ref_Carne)
{
    TTransacao unidade(AliasPadrao);
    // A ZEQ reference is a guide in its own table, so this is handled before any carnê table is
    // looked up, and the rest of the routine does not apply.
    if (Modulo.toUpper() == QLatin1String("ZEQ")) {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update ZEQ_LOTE_PARCELAS set STATUS = 3, VALOR_PAGO = 0, DTPAGTO = null "
                                   "where REFERENCIAL = :GUIA"),
                    {{QStringLiteral("GUIA"), Ref_Carne}});
        unidade.Confirmar();
        return;
    }
    const TTabelasCarne t = TabelasCarne(Modulo);
    const TCodigosStatus &c = CodigosStatus(t.Modulo);
    const auto carne = TravarLinha(AliasPadrao, t.Carnes, {QStringLiteral("STATUS")},
                                   {{QStringLiteral("REFERENCIAL"), Ref_Carne}});
    if (!carne) {
        unidade.Confirmar();
        return;
    }

    // The instalments: the single payment apart, the regular ones counted.
    int unica = -1;
    // The single payment starts at -1, which no set contains, so a carnê without one is treated as
    // not paid by it. Regular statuses outside the three sets, such as 2 or 3 in the common codes,
    // are not counted anywhere.
    int abertas = 0;
    int dividas = 0;
    int pagas = 0;
    {
        TConsulta parcelas(AliasPadrao);
        parcelas.Preparar(QStringLiteral("select PARCELA, STATUS from %1 where %2 = :CARNE").arg(t.Parcelas, t.LigacaoCarne));
        parcelas.Vincular(QStringLiteral("CARNE"), Ref_Carne);
        parcelas.Executar();
        while (parcelas.Proximo()) {
            const int status = InteiroOuZero(parcelas.Valor(1));
            if (InteiroOuZero(parcelas.Valor(0)) == 0) {
                unica = status;
                continue;
            }
            // With the common codes, 9 counts as open along with 0: an instalment settled by the
            // single payment has no payment of its own and may return to 0 below.
            if (c.ParcelaAberta.contains(status))
                ++abertas;
            else if (c.ParcelaDivida.contains(status))
                ++dividas;
            else if (c.ParcelaPaga.contains(status))
                ++pagas;
        }
    }

    // The regular instalments against the single payment.
    const QString troca = QStringLiteral("update %1 set STATUS = :NOVO where %2 = :CARNE and PARCELA %3 and STATUS = :ATUAL")
                              .arg(t.Parcelas, t.LigacaoCarne);
    // One update serves both directions by swapping the new and the expected status. With the
    // common codes, a paid single payment turns regular instalments from 0 to 9; an unpaid or
    // missing one turns 9 back to 0. Other statuses stay.
    const bool unicaPaga = c.ParcelaPaga.contains(unica);
    ExecutarSQL(AliasPadrao, troca.arg(QStringLiteral("> 0")),
                {{QStringLiteral("NOVO"), unicaPaga ? c.ParcelaPelaUnica : statuscarne_ParcelaAberta},
                 {QStringLiteral("CARNE"), Ref_Carne},
                 {QStringLiteral("ATUAL"), unicaPaga ? statuscarne_ParcelaAberta : c.ParcelaPelaUnica}});

    // The single payment against the regular ones, when it is not open.
    if (unica > 0) {
        // The counts were taken before the update above but still hold, because both statuses it
        // swaps belong to ParcelaAberta. A single payment at 10 returns to 0 once no regular
        // instalment is paid or in debt.
        const bool comPagamento = dividas > 0 || pagas > 0;
        ExecutarSQL(AliasPadrao, troca.arg(QStringLiteral("= 0")),
                    {{QStringLiteral("NOVO"), comPagamento ? c.UnicaPorParcelas : statuscarne_ParcelaAberta},
                     {QStringLiteral("CARNE"), Ref_Carne},
                     {QStringLiteral("ATUAL"), comPagamento ? statuscarne_ParcelaAberta : c.UnicaPorParcelas}});
    }

    // The carnê.
    const int atual = InteiroOuZero(carne->at(0));
    // Tested against the status read under the lock. With the common codes, a cancelled (6) or
    // suspended (12) carnê stays as it is, whatever its instalments say.
    if (!c.CarneMantido.contains(atual)) {
        // The result if no test below applies: instalments are open and none is paid. With the
        // common codes, 4 and 0 give 4, with payment, while 0 and 0 keep this 3.
        int novo = c.CarneAbertoEstorno;
        if (dividas >= 1 && abertas == 0)
            novo = c.CarneEmDivida;
        else if (abertas == 0)
            novo = c.CarneQuitado;
        else if (pagas >= 1)
            novo = c.CarneComPagamento;
        // The reopened status is written only over a higher one. With the common codes, a carnê at
        // 10 goes down to 3, but one at 2 stays at 2.
        if (novo != c.CarneAbertoEstorno || atual > c.CarneAbertoEstorno)
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("update %1 set STATUS = :STATUS where REFERENCIAL = :CARNE").arg(t.Carnes),
                        {{QStringLiteral("STATUS"), novo}, {QStringLiteral("CARNE"), Ref_Carne}});
    }

    // Must follow the carnê update, since the debts take their status from KOLT_CARNES. Testing
    // the resolved module also covers an empty Modulo.
    if (t.Modulo == QLatin1String("KOLT"))
        AtualizaCadDivida(Ref_Carne);
    unidade.Confirmar();
}

// Runs in two steps whose order matters: the debts get their new D029 first, and the executions
// are then summed from those values.
void AtualizaCadDivida(int refCarne)
{
    TTransacao unidade(AliasPadrao);
    // The debts of the agreement: those of this carnê and of the one it
    // replaced, each group by its own agreement reference.
    QList<std::pair<int, int>> acordos;   // D012 and its new status
    {
        // The groups are read in full into the list before the updates, which write to the same
        // table this query reads.
        TConsulta dividas(AliasPadrao);
        // Each debt is joined to its agreement carnê and to any carnê that replaced it, so the
        // sums count pairs and not debts. Two debts with a cancelled carnê (6) and a paid
        // replacement (10) make four rows, two in each sum, and the status is 1.
        dividas.Preparar(QStringLiteral(
            "select L.D012, count(*), "
            "sum(case when C.STATUS in (9, 10) then 1 else 0 end), "
            "sum(case when C.STATUS in (6, 7, 8, 11, 12) then 1 else 0 end) "
            "from KOLT_LDIVIDA L "
            "join KOLT_CARNES C on (C.REFERENCIAL = L.D012 or C.CARNE_ANTERIOR = L.D012) "
            "where L.D012 = :CARNE or L.D012 = (select A.CARNE_ANTERIOR from KOLT_CARNES A where A.REFERENCIAL = :PROPRIO) "
            "group by L.D012"));
        dividas.Vincular(QStringLiteral("CARNE"), refCarne);
        dividas.Vincular(QStringLiteral("PROPRIO"), refCarne);
        dividas.Executar();
        while (dividas.Proximo())
            acordos.append({InteiroOuZero(dividas.Valor(0)),
                            statuscarne_StatusAcordo(InteiroOuZero(dividas.Valor(1)), InteiroOuZero(dividas.Valor(2)),
                                                     InteiroOuZero(dividas.Valor(3)))});
    }
    for (const auto &[acordo, status] : acordos) {
        // A CARNE_ANTERIOR of 0 would gather the debts whose D012 is 0 into one group; skipping it
        // keeps them from being rewritten together.
        if (acordo <= 0)
            continue;
        // Only 0, 1 and 3, the statuses this calculation can produce, are replaced; a debt in
        // another state keeps it.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_LDIVIDA set D029 = :STATUS where D012 = :ACORDO and D029 in (0, 1, 3)"),
                    {{QStringLiteral("STATUS"), status}, {QStringLiteral("ACORDO"), acordo}});
    }

    // The executions whose own agreement carnê this is.
    if (refCarne > 0) {
        TConsulta execucoes(AliasPadrao);
        execucoes.Preparar(QStringLiteral(
            "select count(L.D000), sum(case when L.D029 = 0 then 1 else 0 end), "
            "sum(case when L.D029 = 3 then 1 else 0 end) "
            "from KOLT_EXECUCAO E join KOLT_LDIVIDA L on L.ID_EXECUCAO = E.ID_EXECUCAO where E.ID_CARNE = :CARNE"));
        execucoes.Vincular(QStringLiteral("CARNE"), refCarne);
        execucoes.Executar();
        // The second column counts open debts and the third settled ones, so they are passed in
        // swapped order. Debts at 3, 3 and 0 give status 1. The sums cover all executions of this
        // carnê together, which then share one status.
        int status = 0;
        if (execucoes.Proximo())
            status = statuscarne_StatusAcordo(InteiroOuZero(execucoes.Valor(0)), InteiroOuZero(execucoes.Valor(2)),
                                              InteiroOuZero(execucoes.Valor(1)));
        ExecutarSQL(
            AliasPadrao,
            QStringLiteral("update KOLT_EXECUCAO set STATUS = :STATUS where ID_CARNE = :CARNE and STATUS in (0, 1, 3)"),
            {{QStringLiteral("STATUS"), status}, {QStringLiteral("CARNE"), refCarne}});
    }
    unidade.Confirmar();
}

// With the common codes, a single payment at 0 beside regular instalments 0 and 0 gives true; one
// regular instalment at 4 makes it false. Without instalments both sums are null and the answer is
// false.
bool RestTotal(int RefCarne, const QString &AModulo)
{
    const TTabelasCarne t = TabelasCarne(AModulo);
    const TCodigosStatus &c = CodigosStatus(t.Modulo);
    const QString pagas = statuscarne_Lista(c.UnicaPaga);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select sum(case when PARCELA = 0 and STATUS not in (%1) and STATUS not in (%2) then 1 else 0 end), "
        "sum(case when PARCELA > 0 and STATUS in (%2) then 1 else 0 end) "
        "from %3 where %4 = :CARNE")
                          .arg(statuscarne_Lista(c.UnicaInvalida), pagas, t.Parcelas, t.LigacaoCarne));
    consulta.Vincular(QStringLiteral("CARNE"), RefCarne);
    consulta.Executar();
    if (!consulta.Proximo())
        return false;
    return InteiroOuZero(consulta.Valor(0)) > 0 && InteiroOuZero(consulta.Valor(1)) == 0;
}

QString DescStatusParc(int RefParc, int Status)
{
    // Status 2 alone does not tell an ordinary annulled instalment from one of a no-movement
    // carnê, so the type of the carnê has to be read.
    if (Status == statuscarne_ParcelaAnulada) {
        const TTabelasCarne t = TabelasCarne();
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select C.TIPO_CARNE from %1 P join %2 C on C.REFERENCIAL = P.%3 where P.REFERENCIAL = :PARCELA")
                              .arg(t.Parcelas, t.Carnes, t.LigacaoCarne));
        consulta.Vincular(QStringLiteral("PARCELA"), RefParc);
        const QVariant tipo = consulta.ValorUnico();
        if (InteiroOuZero(tipo) == statuscarne_TipoSemMovimento)
            return QStringLiteral("Sem Movimento");
        return vt_Status_Parcela.Texto(Status);
    }
    // Only status 4 counts here; in WEXL an instalment at 5 still gets the plain table text.
    const bool multaPaga = Status == 4 && Info.Modulo.toUpper() == QLatin1String("WEXL");
    if (Status != 11 && !multaPaga)
        return vt_Status_Parcela.Texto(Status);

    TConsulta consulta(AliasPadrao);
    // Only the first row is used: the lowest detail status and, among equals, the debt with the
    // highest D000. An inactive detail (1) is therefore shown only when the instalment has none
    // with a lower status.
    consulta.Preparar(QStringLiteral(
        "select D.STATUS, L.D029, L.D016, L.D002 from KOLT_DETALHE D join KOLT_LDIVIDA L on L.D000 = D.REF_LDIVIDA "
        "where D.REF_PARCELA = :PARCELA and L.D001 = :MODULO order by D.STATUS, L.D000 desc $$rows(1)$$"));
    consulta.Vincular(QStringLiteral("PARCELA"), RefParc);
    consulta.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    consulta.Executar();
    if (!consulta.Proximo())
        return vt_Status_Parcela.Texto(11);
    // An inactive detail hides the debt's own state, so D029 is shown only for the others.
    const QString estado = InteiroOuZero(consulta.Valor(0)) == 1
                               ? QStringLiteral("Inativo")
                               : vt_Status_DividaAtiva.Texto(InteiroOuZero(consulta.Valor(1)));
    const QString ajuizamento = consulta.Valor(2).toString().trimmed().toUpper();
    const QVariant origem = consulta.Valor(3);
    // D016 decides first. D002 matters only when D016 is neither S nor P: null or -1 gives the
    // first stage text, another value the text of status 11.
    QString estagio;
    if (ajuizamento == QLatin1String("S"))
        estagio = vt_status11_Parc.Texto(2);
    else if (ajuizamento == QLatin1String("P"))
        estagio = vt_status11_Parc.Texto(1);
    else if (ValorNulo(origem) || origem.toInt() == -1)
        estagio = vt_status11_Parc.Texto(0);
    else
        estagio = vt_Status_Parcela.Texto(11);
    return QStringLiteral("%1 (%2)").arg(estado, estagio);
}

QString ProximoAviso(const QString &AModulo, const QString &ACompetencia)
{
    const TTabelasCarne t = TabelasCarne(AModulo);
    const QString competencia = ACompetencia.isEmpty() ? Info.Competencia : ACompetencia;
    QString filtro;
    // The filter travels as SQL text and not as a bound value, so the competence is turned into a
    // literal. For BLQ it stays empty and the numbering runs across all competences.
    if (t.Modulo != QLatin1String("BLQ"))
        filtro = QStringLiteral("COMPETENCIA = %1").arg(TextoLiteralSQL(competencia));
    // A result below 1 is raised to 1, so the lowest notice is 000001. Six is a minimum width: 41
    // becomes 000041, while a number above 999999 keeps all its digits.
    const int numero = std::max(ProximoNumeroMacroTravado(AliasPadrao, t.Carnes, QStringLiteral("AVISO"), filtro), 1);
    return QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'));
}
