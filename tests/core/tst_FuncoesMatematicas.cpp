/*
 * Checks decimal rounding, truncation, zero-padded number text, a modulo 11 check digit and the
 * reading of typed numbers. Tables of named cases carry written-out expected values, while loops
 * over random amounts compare with a reference computed another way, from decimal text or from
 * integers. One idea ties the functions together: a scaled value is read at 15 significant digits
 * before a digit is decided, so StrZero must print the amount RoundDec returns. Doubles are
 * compared exactly, with no tolerance. The tests share no state, and the one that changes Qt's
 * default locale puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Excecoes.h"
#include "FuncoesMatematicas.h"

#include <QLocale>

namespace {

// One table row. The name goes to SCOPED_TRACE so that a failure says which row broke, and
// esperado must be the very double that the decimal literal parses to, because the comparison
// allows no tolerance.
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
    // Traced for 1.005: times 100 it is 100.49999999999999 in binary, at 15 digits that reads
    // 100.5, the half goes away from zero to 101, and 101 / 100 is the double 1.01. Rounding the
    // raw product would stop at 100 and give 1.00.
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

// A round value comes back unchanged at every magnitude, also where the
// scaled value reaches 1e14 and the fifteenth digit is the units digit.
TEST(FuncoesMatematicasRoundDec, ValorRedondoVoltaIgual)
{
    // The rows sit on both sides of the limits of the 15-digit step: 999999999999999 still has 15
    // digits and survives it unchanged, while 1e13 to cents scales to exactly 1e15, where the step
    // no longer applies.
    const CasoArredondar casos[] = {
        {"1e12 to cents (scaled 1e14)", 1e12, 2, 1e12},
        {"-1e12 to cents", -1e12, 2, -1e12},
        {"1e14 to units", 1e14, 0, 1e14},
        {"-1e14 to units", -1e14, 0, -1e14},
        {"1500000 to 8 decimals", 1500000, 8, 1500000},
        {"123456789 to 6 decimals", 123456789, 6, 123456789},
        {"-123456789 to 6 decimals", -123456789, 6, -123456789},
        {"largest amount of a numeric(15,2)", 9999999999999.99, 2, 9999999999999.99},
        {"negative largest amount", -9999999999999.99, 2, -9999999999999.99},
        {"13 integer digits and cents", 1234567890123.45, 2, 1234567890123.45},
        {"just below the scaled 1e14", 999999999999.99, 2, 999999999999.99},
        {"scaled 1e15 - 1", 999999999999999, 0, 999999999999999},
        {"scaled exactly 1e15", 1e13, 2, 1e13},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(RoundDec(c.valor, c.decimais), c.esperado);
        // Truncation has to return the same value, since a round amount has nothing to cut. Near
        // 1e13 neighbouring doubles are about 0.002 apart, so the scaled product can fall slightly
        // short of the integer, and a plain cut would then lose a whole cent.
        EXPECT_EQ(TruncDec(c.valor, c.decimais), c.esperado);
    }
}

// Between the scaled 1e14 and 1e15 a fraction below the half goes down and
// the half goes away from zero, as everywhere else.
TEST(FuncoesMatematicasRoundDec, MetadeEmCadaGrandeza)
{
    // With 15 integer digits the 15-digit step itself rounds to units, so the half is already
    // decided there: 1e14 + 0.5 must give 1e14 + 1, not the even neighbour 1e14. The quarter and
    // three-quarter rows show that other fractions still go to the nearer side. At 1e15 + 0.5 the
    // same rule must hold without the step.
    const CasoArredondar casos[] = {
        {"0.005", 0.005, 2, 0.01},
        {"-0.005", -0.005, 2, -0.01},
        {"0.015", 0.015, 2, 0.02},
        {"0.05 to 1 decimal", 0.05, 1, 0.1},
        {"0.5", 0.5, 0, 1},
        {"-0.5", -0.5, 0, -1},
        {"10.005", 10.005, 2, 10.01},
        {"1000.005", 1000.005, 2, 1000.01},
        {"1e6 + 0.005", 1000000.005, 2, 1000000.01},
        {"1e9 + 0.005", 1000000000.005, 2, 1000000000.01},
        {"-1e9 - 0.005", -1000000000.005, 2, -1000000000.01},
        {"1e11 + 0.005", 100000000000.005, 2, 100000000000.01},
        {"1e12 + 0.005 (scaled 1e14 + 0.5)", 1000000000000.005, 2, 1000000000000.01},
        {"1e12 + 0.004", 1000000000000.004, 2, 1e12},
        {"-1e12 - 0.004", -1000000000000.004, 2, -1e12},
        {"1e13 + 0.5", 1e13 + 0.5, 0, 1e13 + 1},
        {"1e14 + 0.5", 1e14 + 0.5, 0, 1e14 + 1},
        {"-1e14 - 0.5", -1e14 - 0.5, 0, -1e14 - 1},
        {"1e14 + 0.25", 1e14 + 0.25, 0, 1e14},
        {"1e14 + 0.75", 1e14 + 0.75, 0, 1e14 + 1},
        {"999999999999999.5", 999999999999999.5, 0, 1e15},
        {"1e15 + 0.5", 1e15 + 0.5, 0, 1e15 + 1},
        {"1e15 + 0.25", 1e15 + 0.25, 0, 1e15},
        {"12 digits and 3 decimals below the half", 1234567890123.444, 2, 1234567890123.44},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(RoundDec(c.valor, c.decimais), c.esperado);
    }
}

// From a scaled 1e15 on the 15-digit step would change integers, so the
// value is rounded as it stands.
TEST(FuncoesMatematicasRoundDec, AcimaDe1e15SemOPasso15Digitos)
{
    // The scaled value is 1234567890123456.7, which rounds to 1234567890123457 and back to
    // 123456789012.3457. Cut to 15 digits first, it would become 1234567890123460 and the result
    // would end in .3460.
    EXPECT_EQ(RoundDec(123456789012.34567, 4), 123456789012.3457);
    EXPECT_EQ(RoundDec(-123456789012.34567, 4), -123456789012.3457);
    // Sixteen digits with no decimals asked for: the value must pass through both functions
    // untouched.
    EXPECT_EQ(RoundDec(1234567890123456.0, 0), 1234567890123456.0);
    EXPECT_EQ(TruncDec(1234567890123456.0, 0), 1234567890123456.0);
}

// The sign bit is examined directly because -0.0 == 0.0 is true, so the tables above cannot notice
// a negative zero. Left in place, it could show up as a minus sign before a zero amount when the
// value is printed.
TEST(FuncoesMatematicasRoundDec, ZeroSemSinal)
{
    EXPECT_FALSE(std::signbit(RoundDec(-0.004, 2)));
    EXPECT_FALSE(std::signbit(RoundDec(-0.4, 0)));
    EXPECT_FALSE(std::signbit(TruncDec(-0.009, 2)));
    EXPECT_FALSE(std::signbit(RoundDec(-0.0, 2)));
}

// NTrunc takes no number of decimals, so the decimais column is unused here. The value is read at
// 15 digits first and cut toward zero afterwards: 100.99999999999999 reads as 101 and stays 101,
// while 2.9 is a real fraction and becomes 2.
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

// Noise and real fractions must be told apart before the cut. 0.29 * 100 is 28.999999999999996,
// which reads as 29 and keeps 0.29, where a plain cut would give 0.28. At 1e14 + 0.5 the half is
// real: rounding to 15 digits would carry it to 1e14 + 1 and the cut would come out one unit too
// high, so 1e14 is required.
TEST(FuncoesMatematicasTruncDec, CortaEmDirecaoAoZero)
{
    const CasoArredondar casos[] = {
        {"2.679", 2.679, 2, 2.67},
        {"-2.679", -2.679, 2, -2.67},
        {"0.29 (0.29 * 100 is 28.999...)", 0.29, 2, 0.29},
        {"1.1 to one decimal", 1.1, 1, 1.1},
        {"0 decimals", 9.99, 0, 9},
        {"an exact half is cut, not rounded (1e14 + 0.5)", 1e14 + 0.5, 0, 1e14},
        {"negative exact half", -1e14 - 0.5, 0, -1e14},
        {"1e14 + 0.25", 1e14 + 0.25, 0, 1e14},
        {"an exact half at the cents (scaled ...312.5)", 1234567890123.125, 2, 1234567890123.12},
        {"largest amount, a tenth of a cent below the next", 9999999999999.99, 1, 9999999999999.9},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TruncDec(c.valor, c.decimais), c.esperado);
    }
}

// The modes are not symmetric around zero. TA_maior takes 2.001 up to 2.01 but -2.001 to -2.0, and
// TA_Cientifico takes 2.5 to 3 but -2.5 to -2, where RoundDec gives -3. Swapping one for the other
// therefore changes negative amounts.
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

// Binary noise in the last bits never decides the digit a mode keeps: the
// products below are a hair above or below the decimal value they stand
// for, at every magnitude money reaches.
TEST(FuncoesMatematicasArredondamento, RuidoBinarioNaoDecideODigito)
{
    // Each row feeds one value to the three modes, so the differences between them stand side by
    // side.
    struct Caso {
        const char *nome;
        double valor;
        int decimais;
        double maior;
        double nenhum;
        double cientifico;
    };
    // Where the value is only noise away from a round number the three columns agree:
    // 110.00000000000001 must not go up to 110.01, nor 114.99999999999999 be cut to 114.99. Where
    // a real fraction remains they part: 1324.0656 to cents is 1324.07, 1324.06 and 1324.07.
    const Caso casos[] = {
        {"100 x 1.1 (110.00000000000001)", 100 * 1.1, 2, 110, 110, 110},
        {"100 x 1.1 at 0 decimals", 100 * 1.1, 0, 110, 110, 110},
        {"100 x 1.15 (114.99999999999999)", 100 * 1.15, 2, 115, 115, 115},
        {"negative -100 x 1.15", -100 * 1.15, 2, -115, -115, -115},
        {"0.1 + 0.2 (0.30000000000000004)", 0.1 + 0.2, 2, 0.3, 0.3, 0.3},
        {"0.07 (x 100 is 7.000000000000001)", 0.07, 2, 0.07, 0.07, 0.07},
        {"4.35 (x 100 is 434.99999999999994)", 4.35, 2, 4.35, 4.35, 4.35},
        {"1.005 reads as a half at the cents", 1.005, 2, 1.01, 1, 1.01},
        {"a real fraction still counts", 1234.56 * 1.0725, 2, 1324.07, 1324.06, 1324.07},
        {"four decimals (x 10^4 is ...655.999999999998)", 1234.56 * 1.0725, 4, 1324.0656, 1324.0656, 1324.0656},
        {"millions (13580246.790000001)", 12345678.9 * 1.1, 2, 13580246.79, 13580246.79, 13580246.79},
        {"small (0.00030000000000000003)", 0.0001 * 3, 4, 0.0003, 0.0003, 0.0003},
        {"trillions, round", 1e12 * 1.1, 2, 1.1e12, 1.1e12, 1.1e12},
        {"largest amount", 9999999999999.99, 2, 9999999999999.99, 9999999999999.99, 9999999999999.99},
        {"largest amount to one decimal", 9999999999999.99, 1, 1e13, 9999999999999.9, 1e13},
        {"a cut to zero is no negative zero", -0.001, 2, 0, 0, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(arredondamento(c.valor, c.decimais, TA_maior), c.maior);
        EXPECT_EQ(arredondamento(c.valor, c.decimais, TA_Nenhum), c.nenhum);
        EXPECT_EQ(arredondamento(c.valor, c.decimais, TA_Cientifico), c.cientifico);
        // The sign bit is only wrong when the expected result is zero; -115 carries it rightly,
        // hence the second half of the condition.
        EXPECT_FALSE(std::signbit(arredondamento(c.valor, c.decimais, TA_Nenhum)) && c.nenhum == 0);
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
        {"1.005 (binary 1.00499...) as RoundDec", 1.005, 6, 2, "001.01"},
        {"2.675 (binary 2.67499...) as RoundDec", 2.675, 6, 2, "002.68"},
        {"negative half", -2.345, 7, 2, "00-2.35"},
        {"negative rounding to zero has no sign", -0.004, 6, 2, "000.00"},
        {"negative rounding to zero, 0 decimals", -0.4, 3, 0, "000"},
        {"negative zero", -0.0, 4, 2, "0.00"},
        {"largest amount", 9999999999999.99, 18, 2, "009999999999999.99"},
        {"round amount of 13 digits", 1e12, 16, 2, "1000000000000.00"},
        {"negative decimals count as 0", 1234.5, 6, -1, "001235"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(StrZero(c.valor, c.tamanho, c.decimais), QString::fromLatin1(c.esperado));
    }
}

TEST(FuncoesMatematicasStrZero, PontoDecimalQualquerQueSejaOIdioma)
{
    // A default-constructed QLocale takes the current default, which is process-wide. It is put
    // back right after the call, before the expectation, so that later tests do not run under the
    // Brazilian locale, whose decimal sign is a comma.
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
    // Weights run 2 to 7 from the right and start again at 2. The digit is 11 minus the remainder
    // of the sum by 11: "4" gives 4 * 2 = 8 and 11 - 8 = 3. Remainders 0, 1 and 10 give "0"; for
    // 135 the remainder is 3 and the digit 8.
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
    // A blank or a sign is refused like a letter, not skipped. Length has an error class of its
    // own: 30 digits are accepted in the table above, 31 are not.
    EXPECT_THROW(DigitoB11(QStringLiteral("12a")), EErroConversao);
    EXPECT_THROW(DigitoB11(QStringLiteral("1 2")), EErroConversao);
    EXPECT_THROW(DigitoB11(QStringLiteral("-12")), EErroConversao);
    EXPECT_THROW(DigitoB11(QString(31, u'1')), EErroFaixa);
}

// The exponents drawn below go up to 16. Powers of ten of that size are exact as doubles and fit a
// qint64, which the integer divisions rely on.
static double matematicas_teste_Potencia(int n)
{
    return std::pow(10.0, n);
}

// The rounding to 15 significant digits is computed without a text round
// trip; it must agree with the decimal text of the value, its definition.
TEST(FuncoesMatematicasNTrunc, ConcordaComOTextoDe15Digitos)
{
    // The fixed seed repeats the same engine sequence on each run, so a failure can be reproduced.
    std::mt19937_64 gerador(20261213);
    std::uniform_real_distribution<double> centavos(-1e9, 1e9);
    std::uniform_int_distribution<int> escala(0, 12);
    for (int i = 0; i < 200000; ++i) {
        // Amounts, products of amounts by rates, and values right next to
        // integers and half cents, where the noise of the last bits decides.
        double valor = centavos(gerador) / matematicas_teste_Potencia(escala(gerador));
        // Moves one representable step off an integer, upward for odd i and downward for even.
        // Just below 5 the value is about 4.999999999999999, which must still count as 5.
        if (i % 3 == 1)
            valor = std::nextafter(std::round(valor), i % 2 ? 1e300 : -1e300);
        // Dividing by 100 and multiplying back leaves noise around a half: 100.5 / 100 * 100 is
        // 100.49999999999999.
        if (i % 3 == 2)
            valor = (std::round(valor * 100) + 0.5) / 100 * 100;
        const double referencia = std::trunc(QString::number(valor, 'g', 15).toDouble());
        ASSERT_EQ(NTrunc(valor), referencia) << QString::number(valor, 'g', 17).toStdString();
    }
}

// RoundDec agrees with its definition read on the decimal text: the scaled
// value rounded to 15 significant digits, then half away from zero. Amounts
// up to the largest a municipality stores, half cents, and the zone between
// the scaled 1e14 and 1e15 where the fifteenth digit is the units digit.
TEST(FuncoesMatematicasRoundDec, ConcordaComOTextoDe15Digitos)
{
    std::mt19937_64 gerador(20261214);
    std::uniform_int_distribution<qint64> milesimos(-9999999999999999LL, 9999999999999999LL);
    std::uniform_int_distribution<int> grandeza(0, 16);
    std::uniform_int_distribution<int> decimais(0, 8);
    // Dividing by a random power of ten spreads the amounts over the magnitudes; drawn uniformly,
    // nine in ten would have 16 digits. Odd turns then force the last digit to 5 with the sign
    // kept, so -1234 becomes -1235, that is -1.235.
    for (int i = 0; i < 60000; ++i) {
        // An amount of up to 16 digits with three decimals, often a half cent.
        qint64 m = milesimos(gerador) / qint64(matematicas_teste_Potencia(grandeza(gerador)));
        if (i % 2)
            m = m / 10 * 10 + (m < 0 ? -5 : 5);
        const double valor = double(m) / 1000;
        const int dec = i % 3 ? 2 : decimais(gerador);
        const double fator = matematicas_teste_Potencia(dec);
        const double escalado = valor * fator;
        // From here on RoundDec leaves out the 15-digit step, so the text definition no longer
        // describes it.
        if (std::fabs(escalado) >= 1e15)
            continue;
        const double lido = QString::number(std::fabs(escalado), 'g', 15).toDouble();
        // The magnitude was read without its sign, so copysign restores it, and adding 0.0 turns a
        // -0.0 into plain zero. For 1.005 to cents: 100.5 is read, rounded to 101 and divided to
        // 1.01.
        const double referencia = std::copysign(std::round(lido), escalado) / fator + 0.0;
        ASSERT_EQ(RoundDec(valor, dec), referencia)
            << QString::number(valor, 'g', 17).toStdString() << " dec " << dec;
    }
}

// The printed cent is the stored cent: StrZero writes RoundDec's amount.
// Amounts built from whole tenths of a cent, the expected text from integers.
TEST(FuncoesMatematicasStrZero, CentavoImpressoEOArredondado)
{
    std::mt19937_64 gerador(20261215);
    std::uniform_int_distribution<qint64> milesimos(-999999999999999LL, 999999999999999LL);
    std::uniform_int_distribution<int> grandeza(0, 14);
    for (int i = 0; i < 60000; ++i) {
        qint64 m = milesimos(gerador) / qint64(matematicas_teste_Potencia(grandeza(gerador)));
        if (i % 2)
            m = m / 10 * 10 + (m < 0 ? -5 : 5);
        const qint64 absoluto = m < 0 ? -m : m;
        // Half away from zero in integers only, so no binary noise can reach the expected text:
        // 1235 tenths give 124 cents, 1234 give 123. It works on the absolute value because
        // integer division drops toward zero; -1235 + 5 over 10 would give -123.
        const qint64 centavos = (absoluto + 5) / 10;
        QString esperado = QStringLiteral("%1.%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
        // An amount that rounds to no cents has no minus sign: -4 tenths of a cent must print
        // "0.00".
        if (m < 0 && centavos != 0)
            esperado.prepend(QLatin1Char('-'));
        const double valor = double(m) / 1000;
        ASSERT_EQ(StrZero(valor, 0, 2), esperado) << QString::number(valor, 'g', 17).toStdString();
    }
}

// A number typed either way: the Brazilian form first, so "1.234" is a
// thousand and more; the plain form with a point otherwise.
TEST(FuncoesMatematicasNumeros, NumeroDigitadoDeUmaOuOutraForma)
{
    // An unreadable text yields nullopt, not 0, and so does an empty one. "1234.56" cannot be
    // Brazilian grouping, so it falls through to the plain form; blanks around the number are
    // ignored, but a unit after it is refused.
    const struct {
        const char *texto;
        std::optional<double> valor;
    } casos[] = {
        {"2,5", 2.5},   {" 1.234,56 ", 1234.56}, {"1234.56", 1234.56}, {"-0,75", -0.75},
        {"1.234", 1234}, {"", std::nullopt},      {"2,5 cm", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(NumeroDigitado(QString::fromUtf8(caso.texto)), caso.valor) << caso.texto;
}
