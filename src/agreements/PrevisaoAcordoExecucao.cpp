/*
 * Computes the lines of the execution agreement's forecast, where fees or costs may run over fewer
 * or more instalments than the debt. EntradaDoModelo turns a print model into flags and amounts,
 * and GeraImpressaoPrevExecucao uses them to choose one of two column layouts for each instalment
 * count. The column names are shared by all layouts, so what a column means depends on the path
 * that filled it. A separate fee carnê, when there is one, is applied last and overwrites some of
 * those columns.
 */
#include "PrevisaoAcordoExecucao.h"

#include "AcordoExecucao.h"
#include "FuncoesMatematicas.h"

namespace {

QString prevexe_O(int n)
{
    return QString::number(n) + QStringLiteral("ª");
}

// "1ª à 3ª".
QString prevexe_Faixa(int de, int ate)
{
    return prevexe_O(de) + QStringLiteral(" à ") + prevexe_O(ate);
}

// Money of a line: rounded to cents; empty stays empty.
std::optional<double> prevexe_RD(const std::optional<double> &valor)
{
    return valor ? std::optional<double>(RoundDec(*valor, 2)) : std::nullopt;
}

std::optional<double> prevexe_Mais(double v, const std::optional<double> &venc)
{
    // A missing instalment leaves the sum empty instead of showing the added share alone.
    return venc ? std::optional<double>(RoundDec(v + *venc, 2)) : std::nullopt;
}

void prevexe_CaminhoA(TLinhaPrevisaoExecucao &l, const TEntradaPrevisaoExecucao &e, int i)
{
    // H is the number of instalments that carry the extra share V. The branches below compare i
    // with H to decide which labels cover debt plus V, V alone, or debt alone.
    const int H = e.NParcHono;
    const double V = e.VParcHono;
    const auto venc = [&](int k) { return e.Venc(i, k); };
    if (H == 1 && i == 1) {
        l.ParcRT = prevexe_O(1);
        l.ValorRT = prevexe_RD(venc(1));
        if (e.Modelo > 3) {
            l.ParcCG = prevexe_O(1);
            l.ValorCG = V;
        }
    } else if (i == 1) {
        // With H = 3, V = 50 and one debt instalment of 300, the line shows "1ª" with 350 and then
        // "2ª à 3ª" with 50, as the share goes on after the debt is paid.
        l.ParcRT = prevexe_O(1);
        l.ValorRT = prevexe_Mais(V, venc(1));
        l.ParcSoma = H == 2 ? prevexe_O(2) : prevexe_Faixa(2, H);
        l.ValorSoma = V;
        l.ParcCG = prevexe_O(1);
        l.ValorCG = V;
    } else if (i < H) {
        // The debt ends before the share does: instalments 1 to i hold both, and i + 1 to H hold V
        // only. The label is a single ordinal when just one is left.
        l.ParcRT = prevexe_Faixa(1, i);
        l.ValorRT = prevexe_Mais(V, venc(i));
        l.ParcSoma = i + 1 == H ? prevexe_O(H) : prevexe_Faixa(i + 1, H);
        l.ValorSoma = V;
    } else if (i == H) {
        l.ParcRT = prevexe_Faixa(1, H - 1);
        l.ValorRT = prevexe_Mais(V, venc(H - 1));
        l.ParcCG = prevexe_O(i);
        l.ValorCG = i > 2 ? prevexe_Mais(V, venc(i)) : std::optional<double>(V);
    } else {
        // The debt outlasts the share. With H = 3 and i = 6 in model 1, the line has "1ª à 3ª"
        // with V, "4ª à 5ª" without it and "6ª" on its own. Model 5 keeps the last instalment
        // inside the range, "4ª à 6ª", and leaves the last column empty.
        l.ParcRT = H == 1 ? prevexe_O(1) : prevexe_Faixa(1, H);
        l.ValorRT = prevexe_Mais(V, venc(e.Modelo == 2 ? H + 1 : H));
        if (H + 1 == i || (i <= 3 && e.Modelo < 3))
            l.ParcSoma = prevexe_O(i == 3 ? i - 1 : i);
        else
            l.ParcSoma = prevexe_Faixa(H + 1, e.Modelo == 5 ? i : i - 1);
        l.ValorSoma = prevexe_RD(venc(i < 3 ? i : i - 1));
        if (i > 2 && e.Modelo != 5) {
            l.ParcCG = prevexe_O(i);
            l.ValorCG = prevexe_RD(venc(i));
        }
    }
}

void prevexe_CaminhoB(TLinhaPrevisaoExecucao &l, const TEntradaPrevisaoExecucao &e, int i)
{
    const int H = e.NParcHono;
    const double V = e.VParcHono;
    const auto venc = [&](int k) { return e.Venc(i, k); };
    const auto rotulo2 = [](int ate) { return ate == 2 ? prevexe_O(2) : prevexe_Faixa(2, ate); };
    // The order of these tests matters: GuiaCustas wins over SomaDebHon, and the last branch is
    // reached only when both are off.
    if (e.DespesasPrimeira > 0 && e.GuiaCustas) {   // B1
        l.ParcDP = prevexe_O(1);
        l.ValorDP = prevexe_RD(venc(i == 1 ? 1 : i));
        if (i == 1) {
            l.ParcCG = prevexe_O(1);
            l.ValorCG = V;
            return;
        }
        l.ParcRT = rotulo2(i);
        l.ValorRT = prevexe_RD(venc(i));
        // The cost column is filled only while i is within the H instalments of the costs; longer
        // schemes leave it empty.
        if (i <= H) {
            l.ParcCG = prevexe_O(i);
            l.ValorCG = V;
        }
    } else if (e.GuiaCustas) {   // B2
        l.ParcDP = i == 1 ? prevexe_O(1) : prevexe_Faixa(1, i);
        l.ValorDP = RoundDec(e.PV(i), 2);
        if (i == 1 || i <= H) {
            l.ParcCG = prevexe_O(i);
            l.ValorCG = V;
        }
    } else if (e.SomaDebHon) {   // B3
        l.ParcDP = i == 1 ? prevexe_O(1) : prevexe_Faixa(1, i);
        l.ValorDP = RoundDec(e.PV(i), 2);
        if (i == 1) {
            l.ParcRT = prevexe_O(1);
            l.ValorRT = RoundDec(V, 2);
        } else if (i <= H) {
            l.ParcRT = prevexe_Faixa(1, i);
            l.ValorRT = RoundDec(V / i, 2);
        }
        // The cost column holds the sum of the two others under the debt's label. With 500 and 150
        // it shows 650; beyond H there is no fee part and it equals the debt value.
        l.ParcCG = l.ParcDP;
        l.ValorCG = RoundDec(*l.ValorDP + l.ValorRT.value_or(0), 2);
    } else {   // B4
        l.ParcDP = prevexe_O(1);
        if (i == 1) {
            l.ValorDP = prevexe_Mais(V, venc(1));
            l.ParcSoma = rotulo2(H);
            l.ValorSoma = V;
            l.ParcCG = prevexe_O(1);
            l.ValorCG = V;
        } else if (i < H) {
            l.ValorDP = prevexe_Mais(V, venc(i));
            l.ParcRT = rotulo2(i);
            l.ValorRT = prevexe_Mais(V, venc(i));
            l.ParcSoma = i + 1 == H ? prevexe_O(H) : prevexe_Faixa(i + 1, H);
            l.ValorSoma = V;
            l.ParcCG = prevexe_O(i);
            l.ValorCG = V;
        } else if (i == H) {
            l.ValorDP = prevexe_Mais(V, venc(i));
            l.ParcRT = rotulo2(H);
            l.ValorRT = prevexe_Mais(V, venc(H));
            l.ParcCG = prevexe_O(i);
            l.ValorCG = V;
        } else {
            l.ValorDP = prevexe_Mais(V, venc(1));
            l.ParcRT = rotulo2(H);
            l.ValorRT = prevexe_Mais(V, venc(H));
            l.ParcSoma = H + 1 == i ? prevexe_O(i) : prevexe_Faixa(H + 1, i);
            l.ValorSoma = prevexe_RD(venc(H));
        }
    }
}

// The fees in a carnê of their own: its first instalment in the cost
// column, the rest in the first-instalment column.
void prevexe_CarneHonorarios(TLinhaPrevisaoExecucao &l, const TEntradaPrevisaoExecucao &e, int i)
{
    // Replaces what the chosen path wrote in the cost and first-instalment columns.
    l.ParcCG = prevexe_O(1);
    // With the percentage in use, the first fee instalment is that part of the total: 30 percent
    // of 1000 gives 300. As this test takes 2 to ParcMax1, the next one is left with a single
    // instalment, which is the whole total.
    if (e.PercentualVisivel && i > 1 && i <= e.ParcMax1)
        l.ValorCG = RoundDec(e.TotalHonorarios * e.Percentual * 0.01, 2);
    else if (e.PercentualVisivel && i <= e.ParcMax1)
        l.ValorCG = RoundDec(e.TotalHonorarios - TruncDec(e.TotalHonorarios / i, 2) * (i - 1), 2);
    else
        l.ValorCG = prevexe_RD(e.VencHonorarios(i, 1));
    if (i >= 2) {
        l.ParcDP = i == 2 ? prevexe_O(2) : prevexe_Faixa(2, i);
        l.ValorDP = prevexe_RD(e.VencHonorarios(i, i));
    }
}

} // namespace

QList<TLinhaPrevisaoExecucao> GeraImpressaoPrevExecucao(const TEntradaPrevisaoExecucao &e)
{
    QList<TLinhaPrevisaoExecucao> linhas;
    // First-instalment costs still fit the first layout when the share has one instalment, since
    // both then fall on instalment 1.
    const bool caminhoA = !e.GuiaCustas && !e.SomaDebHon
                          && (e.DespesasPrimeira == 0 || (e.DespesasPrimeira > 0 && e.NParcHono == 1));
    for (int i = e.AMinParc; i <= e.AMaxParc; ++i) {
        TLinhaPrevisaoExecucao l;
        l.QTD = i;
        if (caminhoA)
            prevexe_CaminhoA(l, e, i);
        else
            prevexe_CaminhoB(l, e, i);
        // Has to run after the path, whose values it overwrites. Counts beyond the fee preview's
        // rows, or an unset VencHonorarios, keep the path's columns.
        if (e.CarneHono && e.LinhasHonorarios >= i && e.VencHonorarios)
            prevexe_CarneHonorarios(l, e, i);
        linhas.append(l);
    }
    return linhas;
}

TEntradaPrevisaoExecucao EntradaDoModelo(TModeloPrevisaoExecucao modelo, int parcelasHonorarios, double despesasGuia,
                                         double despesasPrimeira, int linhasPrevia, int linhasVencimentos)
{
    using M = TModeloPrevisaoExecucao;
    // Zero fee instalments count as one, so the division below has a valid divisor.
    const int fi1 = parcelasHonorarios == 0 ? 1 : parcelasHonorarios;
    TEntradaPrevisaoExecucao e;
    e.DespesasPrimeira = despesasPrimeira;
    e.NParcHono = fi1;
    e.VParcHono = despesasGuia > 0 ? RoundDec(despesasGuia / fi1, 2) : 0;
    e.AMinParc = 1;
    e.AMaxParc = linhasPrevia;
    switch (modelo) {
    case M::Modelo1:
        e.Modelo = 1;
        break;
    case M::Modelo2:
    case M::Modelo2ViaCliente:
        e.Modelo = 2;
        // Minimum and maximum are equal, so only the chosen scheme is printed.
        e.AMinParc = e.AMaxParc = linhasVencimentos;
        break;
    case M::Modelo3:
        e.Modelo = 3;
        e.GuiaCustas = true;
        break;
    case M::Modelo4:
    case M::Modelo2Calculado:
        e.Modelo = 4;
        e.VParcHono = RoundDec(despesasGuia, 2);
        e.NParcHono = parcelasHonorarios;
        e.SomaDebHon = true;
        break;
    case M::Modelo6:
        e.Modelo = 5;
        // The fees go to their own carnê, so no share is added to the debt instalments; with no
        // amount there is no carnê either.
        e.VParcHono = 0;
        e.CarneHono = despesasGuia != 0;
        break;
    }
    return e;
}

std::optional<double> ParcelaHonorariosPrevisao(const QList<QPair<int, double>> &previa, double total, int i, int k,
                                                bool diferenciar, double percentual, int parcMax1)
{
    // Also rejects an i below 1, since no k can then be in range.
    if (k < 1 || k > i)
        return std::nullopt;
    for (const auto &[parcelas, valor] : previa) {
        if (parcelas != i)
            continue;
        // The preview holds one value per scheme, so it is repeated i times: 40 for 3 instalments
        // becomes 40, 40, 40. HonorariosDiferenciados has to return at least k values, because
        // at() does not accept an index past the end.
        const QList<double> calculadora(i, valor);
        return HonorariosDiferenciados(total, i, diferenciar, percentual, parcMax1, calculadora).at(k - 1);
    }
    return std::nullopt;
}
