#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Excecoes.h"
#include "FuncoesMatematicas.h"

#include <QLocale>

namespace {

struct CasoArredondar {
    const char *nome;
    double valor;
    int decimais;
    double esperado;
};

} // namespace

// The 15-significant-digit step is what makes the money amounts come out as a
// clerk computes them by hand; 1.005, 2.675 and -2.345 fail with std::round.
TEST(FuncoesMatematicasRoundDec, ArredondaMetadeParaLongeDoZero)
{
    const CasoArredondar casos[] = {
        {"0.125", 0.125, 2, 0.13},
        {"-0.125", -0.125, 2, -0.13},
        {"2.675 (binary 2.67499...)", 2.675, 2, 2.68},
        {"100.125", 100.125, 2, 100.13},
        {"1.005 (binary 1.00499...)", 1.005, 2, 1.01},
        {"-2.345", -2.345, 2, -2.35},
        {"below the half", 12.344, 2, 12.34},
        {"negative below the half", -12.344, 2, -12.34},
        {"0 decimals, half", 2.5, 0, 3},
        {"0 decimals, negative half", -2.5, 0, -3},
        {"already round", 7.1, 1, 7.1},
        {"zero", 0, 2, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(RoundDec(c.valor, c.decimais), c.esperado);
    }
}

TEST(FuncoesMatematicasNTrunc, Arredonda15DigitosAntesDeTruncar)
{
    const CasoArredondar casos[] = {
        {"100.49999999999999 counts as 100.5", 100.49999999999999, 0, 100},
        {"100.99999999999999 counts as 101", 100.99999999999999, 0, 101},
        {"negative noise counts too", -100.99999999999999, 0, -101},
        {"plain fraction", 2.9, 0, 2},
        {"negative toward zero", -2.9, 0, -2},
        {"large integer", 123456789012.0, 0, 123456789012.0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(NTrunc(c.valor), c.esperado);
    }
}

TEST(FuncoesMatematicasTruncDec, CortaEmDirecaoAoZero)
{
    const CasoArredondar casos[] = {
        {"2.679", 2.679, 2, 2.67},
        {"-2.679", -2.679, 2, -2.67},
        {"0.29 (0.29 * 100 is 28.999...)", 0.29, 2, 0.29},
        {"1.1 to one decimal", 1.1, 1, 1.1},
        {"0 decimals", 9.99, 0, 9},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TruncDec(c.valor, c.decimais), c.esperado);
    }
}

TEST(FuncoesMatematicasArredondamento, CadaModo)
{
    struct Caso {
        const char *nome;
        double valor;
        int decimais;
        TArredondamento tipo;
        double esperado;
    };
    const Caso casos[] = {
        {"maior: any fraction goes up", 2.001, 2, TA_maior, 2.01},
        {"maior: no fraction stays", 2.0, 2, TA_maior, 2.0},
        {"cientifico: half goes up", 2.5, 0, TA_Cientifico, 3},
        {"cientifico: below half stays", 2.49, 0, TA_Cientifico, 2},
        {"cientifico: negative half cuts", -2.5, 0, TA_Cientifico, -2},
        {"maior: negative cuts", -2.001, 2, TA_maior, -2.0},
        {"nenhum: cuts", 2.999, 2, TA_Nenhum, 2.99},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(arredondamento(c.valor, c.decimais, c.tipo), c.esperado);
    }
}

TEST(FuncoesMatematicasStrZero, PreencheComZerosAEsquerda)
{
    struct Caso {
        const char *nome;
        double valor;
        int tamanho;
        int decimais;
        const char *esperado;
    };
    const Caso casos[] = {
        {"decimals", 12.5, 6, 2, "012.50"},
        {"integer", 7, 3, 0, "007"},
        {"minus sign stays where aligned", -5, 4, 0, "00-5"},
        {"wider than the field", 12345, 3, 0, "12345"},
        {"rounds the half up", 0.125, 5, 2, "00.13"},
        {"rounds 0 decimals", 2.5, 2, 0, "03"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(StrZero(c.valor, c.tamanho, c.decimais), QString::fromLatin1(c.esperado));
    }
}

TEST(FuncoesMatematicasStrZero, PontoDecimalQualquerQueSejaOIdioma)
{
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString texto = StrZero(1234.5, 9, 2);
    QLocale::setDefault(anterior);
    EXPECT_EQ(texto, QStringLiteral("001234.50"));
}

TEST(FuncoesMatematicasDigitoB11, Digitos)
{
    struct Caso {
        const char *nome;
        const char *valor;
        const char *esperado;
    };
    const Caso casos[] = {
        {"123: 3*2 + 2*3 + 1*4 = 16, 11 - 5", "123", "6"},
        {"remainder 3", "4", "3"},
        {"remainder 10 gives 0, not 1", "5", "0"},
        {"remainder 1 gives 0", "6", "0"},
        {"remainder 0 gives 0", "0", "0"},
        {"empty", "", "0"},
        {"sixth digit from the right weighs 7", "100000", "4"},
        {"seventh digit from the right weighs 2 again", "1000000", "9"},
        {"30 digits: 5 * (7+6+5+4+3+2) = 135", "111111111111111111111111111111", "8"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(DigitoB11(QString::fromLatin1(c.valor)), QString::fromLatin1(c.esperado));
    }
}

TEST(FuncoesMatematicasDigitoB11, Erros)
{
    EXPECT_THROW(DigitoB11(QStringLiteral("12a")), EErroConversao);
    EXPECT_THROW(DigitoB11(QStringLiteral("1 2")), EErroConversao);
    EXPECT_THROW(DigitoB11(QStringLiteral("-12")), EErroConversao);
    EXPECT_THROW(DigitoB11(QString(31, u'1')), EErroFaixa);
}

static double matematicas_teste_Potencia(int n)
{
    return std::pow(10.0, n);
}

// The rounding to 15 significant digits is computed without a text round
// trip; it must agree with the decimal text of the value, its definition.
TEST(FuncoesMatematicasNTrunc, ConcordaComOTextoDe15Digitos)
{
    std::mt19937_64 gerador(20261213);
    std::uniform_real_distribution<double> centavos(-1e9, 1e9);
    std::uniform_int_distribution<int> escala(0, 12);
    for (int i = 0; i < 200000; ++i) {
        // Amounts, products of amounts by rates, and values right next to
        // integers and half cents, where the noise of the last bits decides.
        double valor = centavos(gerador) / matematicas_teste_Potencia(escala(gerador));
        if (i % 3 == 1)
            valor = std::nextafter(std::round(valor), i % 2 ? 1e300 : -1e300);
        if (i % 3 == 2)
            valor = (std::round(valor * 100) + 0.5) / 100 * 100;
        const double referencia = std::trunc(QString::number(valor, 'g', 15).toDouble());
        ASSERT_EQ(NTrunc(valor), referencia) << QString::number(valor, 'g', 17).toStdString();
    }
}
