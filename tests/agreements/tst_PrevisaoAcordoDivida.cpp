#include "PrevisaoAcordo.h"
#include "PrevisaoAcordoDivida.h"

#include <gtest/gtest.h>

#include <QDate>

#include <optional>

namespace {

std::optional<double> prevt_Nada()
{
    return std::nullopt;
}

struct TCasoPrevisao
{
    const char *Nome;
    bool Grupo;
    int ANParc;
    int AMaxParc;
    int AMinParc;
    bool RestoNaUltima;
    QList<double> Parcelas;   // the chosen scheme's instalments
    TListaValoresAcordo Lista;
    // The line of the scheme checked (its QTD) and what it must hold.
    int QTD;
    QString ParcDP;
    std::optional<double> ValorDP;
    QString ParcSoma;
    std::optional<double> ValorSoma;
    QString ParcUltima;
    std::optional<double> ValorUltima;
};

// 100.00 in every number of instalments, and the chosen scheme as given.
QList<TLinhaPrevisao> prevt_Gerar(const TCasoPrevisao &c)
{
    QList<TEsquemaPrevisao> esquemas;
    for (int n = 1; n <= 3; ++n)
        esquemas.append({n, 100.0});
    QList<TParcelaPrevisao> vencimentos;
    for (int i = 0; i < c.Parcelas.size(); ++i)
        vencimentos.append({i + 1, QDate(2024, 6 + i, 10), c.Parcelas[i]});
    return GeraImpressaoPrev(c.Grupo, c.ANParc, c.AMaxParc, c.AMinParc, esquemas, vencimentos, c.Lista, c.RestoNaUltima);
}

// The forecast lines of the three models: the remainder of an equal split
// on the last or the first instalment, the formula's own values, an equal
// chosen scheme, a single instalment.
TEST(PrevisaoAcordoDivida, LinhasDaPrevisao)
{
    const auto nada = prevt_Nada();
    const TListaValoresAcordo semLista;
    const TListaValoresAcordo formula{{}, {}, {40, 30, 30}};
    const TCasoPrevisao casos[] = {
        {"modelo 1, resto na última", true, 0, 3, 1, true, {}, semLista, 3, "1ª", 33.33, "2ª", 33.33, "3ª", 33.34},
        {"modelo 1, duas parcelas", true, 0, 3, 1, true, {}, semLista, 2, "1ª", 50.0, "2ª", 50.0, "", nada},
        {"modelo 1, uma parcela", true, 0, 3, 1, true, {}, semLista, 1, "1ª", 100.0, "", nada, "", nada},
        {"modelo 1, resto na primeira", true, 0, 3, 1, false, {}, semLista, 3, "1ª", 33.34, "2ª à 3ª", 33.33, "3ª", 33.34},
        {"modelo 1, valores da fórmula", true, 0, 3, 1, true, {}, formula, 3, "1ª", 40.0, "2ª à 3ª", 30.0, "", nada},
        {"modelo 2, parcelas iguais", true, 4, 4, 4, true, {25, 25, 25, 25}, semLista, 4, "1ª", 25.0, "2ª à 4ª", 25.0, "", nada},
        {"modelo 2, última diferente", true, 3, 3, 3, true, {33.33, 33.33, 33.34}, semLista, 3, "1ª", 33.33, "2ª", 33.33, "3ª", 33.34},
        {"modelo 2, parcela única", true, 1, 1, 1, true, {100}, semLista, 1, "1ª", 100.0, "", nada, "", nada},
        {"modelo 2 calculado", false, 3, 3, 1, true, {40, 30, 30}, semLista, 2, "", nada, "2ª", 30.0, "", nada},
    };
    for (const TCasoPrevisao &c : casos) {
        SCOPED_TRACE(c.Nome);
        const QList<TLinhaPrevisao> linhas = prevt_Gerar(c);
        ASSERT_EQ(linhas.size(), c.AMaxParc - c.AMinParc + 1);
        const TLinhaPrevisao *linha = nullptr;
        for (const TLinhaPrevisao &l : linhas) {
            if (l.QTD == c.QTD)
                linha = &l;
        }
        ASSERT_NE(linha, nullptr);
        EXPECT_EQ(linha->ParcDP, c.ParcDP);
        EXPECT_EQ(linha->ValorDP, c.ValorDP);
        EXPECT_EQ(linha->ParcSoma, c.ParcSoma);
        EXPECT_EQ(linha->ValorSoma, c.ValorSoma);
        EXPECT_EQ(linha->ParcUltima, c.ParcUltima);
        EXPECT_EQ(linha->ValorUltima, c.ValorUltima);
    }
}

// One line per instalment of the chosen scheme, each with its due date.
TEST(PrevisaoAcordoDivida, CalculadoPorParcela)
{
    TCasoPrevisao caso{"", false, 3, 3, 1, true, {40, 30, 30}, {}, 0, "", {}, "", {}, "", {}};
    const QList<TLinhaPrevisao> linhas = prevt_Gerar(caso);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0].ValorSoma, 40.0);
    EXPECT_EQ(linhas[2].ParcSoma, QStringLiteral("3ª"));
    EXPECT_EQ(linhas[2].DataVenc, QDate(2024, 8, 10));
    EXPECT_FALSE(linhas[0].ValorDP.has_value());
    // No line when the range is empty.
    caso.AMinParc = 4;
    EXPECT_TRUE(prevt_Gerar(caso).isEmpty());
}

// The menu entries by the parameter's list: the normal code outside a
// simulation, the code plus five in one.
TEST(PrevisaoAcordoDivida, EntradasPermitidas)
{
    for (int entrada = 0; entrada < 5; ++entrada) {
        SCOPED_TRACE(entrada);
        const bool esperado = entrada == 0 || entrada == 2;
        EXPECT_EQ(RelatorioPrevisaoPermitido(QStringLiteral("0,2"), entrada, entrada + 5, false), esperado);
        EXPECT_FALSE(RelatorioPrevisaoPermitido(QStringLiteral("0,2"), entrada, entrada + 5, true));
        EXPECT_TRUE(RelatorioPrevisaoPermitido(QStringLiteral("5, 6,7,8,9"), entrada, entrada + 5, true));
    }
    EXPECT_FALSE(RelatorioPrevisaoPermitido(QStringLiteral("14"), 1, 8, false));
    EXPECT_TRUE(RelatorioPrevisaoPermitido(QStringLiteral("14"), 14, 15, false));
    EXPECT_FALSE(RelatorioPrevisaoPermitido(QString(), 0, 5, false));
}

} // namespace
