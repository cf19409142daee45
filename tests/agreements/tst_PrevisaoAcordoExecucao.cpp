#include "PrevisaoAcordoExecucao.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using M = TModeloPrevisaoExecucao;

// A debt scheme of i instalments of 100.00 each when every line reads its
// own scheme; the chosen scheme of `escolhido` instalments otherwise.
TEntradaPrevisaoExecucao prevext_Entrada(M modelo, int fi, double guia, double primeira, int escolhido = 3,
                                         bool porLinha = true)
{
    TEntradaPrevisaoExecucao e = EntradaDoModelo(modelo, fi, guia, primeira, 4, escolhido);
    e.Venc = [porLinha, escolhido](int i, int k) -> std::optional<double> {
        const int parcelas = porLinha ? i : escolhido;
        if (k < 1 || k > parcelas)
            return std::nullopt;
        return 100.0;
    };
    e.PV = [](int) { return 100.0; };
    return e;
}

struct TCasoExecucao
{
    const char *Nome;
    TEntradaPrevisaoExecucao Entrada;
    int Linha;   // QTD
    QString ParcDP;
    std::optional<double> ValorDP;
    QString ParcRT;
    std::optional<double> ValorRT;
    QString ParcCG;
    std::optional<double> ValorCG;
};

// The path each model takes over (fee instalments, costs in the first
// instalment) and what the lines show.
TEST(PrevisaoAcordoExecucao, CaminhosPorModelo)
{
    const std::optional<double> nada;
    const TCasoExecucao casos[] = {
        // Without fee instalments Modelo 1 takes one (path A); Modelo 4 keeps none.
        {"modelo 1 sem honorários", prevext_Entrada(M::Modelo1, 0, 30, 0), 1, "", nada, "1ª", 100.0, "", nada},
        {"modelo 4 sem honorários, 1ª", prevext_Entrada(M::Modelo4, 0, 30, 0), 1, "1ª", 100.0, "1ª", 30.0, "1ª", 130.0},
        {"modelo 4 sem honorários, 2ª", prevext_Entrada(M::Modelo4, 0, 30, 0), 2, "1ª à 2ª", 100.0, "", nada, "1ª à 2ª", 100.0},
        // Costs in the first instalment and three fee instalments: path B4.
        {"modelo 1 custas na 1ª", prevext_Entrada(M::Modelo1, 3, 30, 5), 1, "1ª", 110.0, "", nada, "1ª", 10.0},
        {"modelo 1 custas na 1ª, 2ª", prevext_Entrada(M::Modelo1, 3, 30, 5), 2, "1ª", 110.0, "2ª", 110.0, "2ª", 10.0},
        // Costs in the first instalment and one fee instalment stay on path A.
        {"modelo 1 custas na 1ª, H 1", prevext_Entrada(M::Modelo1, 1, 30, 5), 2, "", nada, "1ª", 130.0, "", nada},
        // Modelo 3 with costs in the first instalment (B1) over the chosen
        // scheme of 2: longer schemes leave the debt cells empty.
        {"modelo 3 além da escolhida", prevext_Entrada(M::Modelo3, 1, 30, 5, 2, false), 4, "1ª", nada, "2ª à 4ª", nada, "", nada},
        {"modelo 3 na escolhida", prevext_Entrada(M::Modelo3, 1, 30, 5, 2, false), 2, "1ª", 100.0, "2ª", 100.0, "", nada},
        // Modelo 3 without costs in the first instalment (B2).
        {"modelo 3 guia à parte", prevext_Entrada(M::Modelo3, 2, 30, 0), 2, "1ª à 2ª", 100.0, "", nada, "2ª", 15.0},
    };
    for (const TCasoExecucao &c : casos) {
        SCOPED_TRACE(c.Nome);
        const QList<TLinhaPrevisaoExecucao> linhas = GeraImpressaoPrevExecucao(c.Entrada);
        const TLinhaPrevisaoExecucao *linha = nullptr;
        for (const TLinhaPrevisaoExecucao &l : linhas) {
            if (l.QTD == c.Linha)
                linha = &l;
        }
        ASSERT_NE(linha, nullptr);
        EXPECT_EQ(linha->ParcDP, c.ParcDP);
        EXPECT_EQ(linha->ValorDP, c.ValorDP);
        EXPECT_EQ(linha->ParcRT, c.ParcRT);
        EXPECT_EQ(linha->ValorRT, c.ValorRT);
        EXPECT_EQ(linha->ParcCG, c.ParcCG);
        EXPECT_EQ(linha->ValorCG, c.ValorCG);
    }
}

// The fees in a carnê of their own (Modelo 6): the first fee instalment in
// the cost column, the rest in the first column; with the first
// instalment's percentage shown, its share of the fee total.
TEST(PrevisaoAcordoExecucao, HonorariosEmCarne)
{
    TEntradaPrevisaoExecucao e = prevext_Entrada(M::Modelo6, 2, 90, 0);
    e.LinhasHonorarios = 3;
    e.TotalHonorarios = 90;
    e.VencHonorarios = [](int i, int k) -> std::optional<double> {
        if (k > i)
            return std::nullopt;
        return k == 1 ? 90.0 / i + 0.01 : 90.0 / i;
    };
    ASSERT_TRUE(e.CarneHono);
    const QList<TLinhaPrevisaoExecucao> linhas = GeraImpressaoPrevExecucao(e);
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0].ParcCG, QStringLiteral("1ª"));
    EXPECT_EQ(linhas[0].ValorCG, 90.01);
    EXPECT_EQ(linhas[2].ParcDP, QStringLiteral("2ª à 3ª"));
    EXPECT_EQ(linhas[2].ValorDP, 30.0);
    EXPECT_EQ(linhas[2].ValorCG, 30.01);
    // The fourth has no fee scheme of its own: the debt's line as it is.
    EXPECT_NE(linhas[3].ParcCG, QStringLiteral("1ª"));

    e.PercentualVisivel = true;
    e.Percentual = 40;
    e.ParcMax1 = 3;
    const QList<TLinhaPrevisaoExecucao> comPercentual = GeraImpressaoPrevExecucao(e);
    EXPECT_EQ(comPercentual[0].ValorCG, 90.0);
    EXPECT_EQ(comPercentual[2].ValorCG, 36.0);
}

// Fees of 1000.00 with the first instalment set apart at 40 % up to three
// instalments (PARCMAX1 3): 400.00, 300.00, 300.00; four instalments keep
// the calculator's values. Modelo 6 prints the same values.
TEST(PrevisaoAcordoExecucao, PrimeiraHonorariosAtePARCMAX1)
{
    const QList<QPair<int, double>> previa{{1, 1000}, {2, 500}, {3, 333.33}, {4, 250}};
    const auto parcela = [&previa](int i, int k, bool diferenciar) {
        return ParcelaHonorariosPrevisao(previa, 1000, i, k, diferenciar, 40, 3);
    };
    struct TCaso
    {
        int Parcelas;
        bool Diferenciar;
        QList<double> Valores;
    };
    for (const TCaso &caso : QList<TCaso>{{3, true, {400, 300, 300}},
                                          {2, true, {400, 600}},
                                          {4, true, {250, 250, 250, 250}},
                                          {1, true, {1000}},
                                          {3, false, {333.33, 333.33, 333.34}}}) {
        for (int k = 1; k <= caso.Parcelas; ++k)
            EXPECT_EQ(parcela(caso.Parcelas, k, caso.Diferenciar), caso.Valores[k - 1])
                << caso.Parcelas << " parcelas, " << k << "ª";
        EXPECT_FALSE(parcela(caso.Parcelas, caso.Parcelas + 1, caso.Diferenciar).has_value());
    }
    EXPECT_FALSE(parcela(5, 1, true).has_value());

    TEntradaPrevisaoExecucao e = prevext_Entrada(M::Modelo6, 2, 1000, 0);
    e.LinhasHonorarios = 4;
    e.TotalHonorarios = 1000;
    e.PercentualVisivel = true;
    e.Percentual = 40;
    e.ParcMax1 = 3;
    e.VencHonorarios = [&parcela](int i, int k) { return parcela(i, k, true); };
    const QList<TLinhaPrevisaoExecucao> linhas = GeraImpressaoPrevExecucao(e);
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[2].ValorCG, 400.0);
    EXPECT_EQ(linhas[2].ParcDP, QStringLiteral("2ª à 3ª"));
    EXPECT_EQ(linhas[2].ValorDP, 300.0);
    EXPECT_EQ(linhas[3].ValorCG, 250.0);
    EXPECT_EQ(linhas[3].ValorDP, 250.0);
}

} // namespace
