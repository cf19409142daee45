#include "FuncoesMatematicas.h"

#include "Excecoes.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// Weights of DigitoB11, read from the right: the last digit is weighted 2.
const QString matematicas_PesosB11 = QStringLiteral("765432765432765432765432765432");
constexpr int matematicas_ModuloB11 = 11;

double matematicas_PotenciaDe10(int expoente)
{
    return std::pow(10.0, expoente);
}

} // namespace

QString StrZero(double Numero, int Tamanho, int Decimais)
{
    // The printed digits are those of the stored amount: the rounding is
    // RoundDec's, never the binary value's (1.005 is 1.00499... in binary).
    // RoundDec gives no negative zero, so -0.004 prints as 0.00. The text of
    // a rounded double with that many decimals is its decimal value;
    // QString::number uses "." whatever the locale.
    const int decimais = qMax(Decimais, 0);
    const QString texto = QString::number(RoundDec(Numero, decimais), 'f', decimais);
    return texto.rightJustified(Tamanho, QLatin1Char('0'));
}

namespace {

// 10^n for n = 0..22: every one of them is exact in a double.
constexpr double matematicas_Potencias10[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

// The decimal exponent of a: 10^e <= a < 10^(e+1).
int matematicas_Expoente10(double a)
{
    int e = int(std::floor(std::log10(a)));
    if (std::pow(10.0, e) > a)
        --e;
    else if (std::pow(10.0, e + 1) <= a)
        ++e;
    return e;
}

// Value rounded to 15 significant decimal digits, half away from zero, as
// the decimal text of the exact binary value would round, except that a
// value lying exactly halfway between two 15-digit values comes back
// unchanged. The step is there to remove the noise of the last bits, and an
// exact half is no noise: it is a digit of the value (1e14 + 0.5 is exact in
// binary), which the cut or the rounding that follows decides by its own
// rule. Exact halves that change the integer part exist only from 1e14 on,
// where the fifteenth digit is the units digit.
// From 1e15 on the value is returned as it stands: its fifteenth digit lies
// above the units, and rounding there would change integers.
// The product by the power of ten is split into its rounded value and its
// exact remainder, so a product that merely looks like a tie is decided by
// the remainder.
double matematicas_Arredondar15(double valor)
{
    const double absoluto = std::fabs(valor);
    if (absoluto == 0.0 || !std::isfinite(valor) || absoluto >= 1e15)
        return valor;
    const int decimais = 14 - matematicas_Expoente10(absoluto);
    if (decimais > 22) // below 1e-8: not a money amount; take the slow, exact road
        return QString::number(valor, 'g', 15).toDouble();
    const double potencia = matematicas_Potencias10[decimais];
    const double produto = absoluto * potencia;
    const double resto = std::fma(absoluto, potencia, -produto);
    double inteiro = std::floor(produto);
    const double fracao = produto - inteiro;
    // The product is below 2^53, so its fraction is exact, and the remainder
    // is smaller than half a unit of its last place: only an apparent tie
    // needs the remainder.
    if (fracao == 0.5 && resto == 0.0)
        return valor;
    if (fracao > 0.5 || (fracao == 0.5 && resto > 0.0))
        inteiro += 1.0;
    const double resultado = inteiro / potencia;
    return valor < 0 ? -resultado : resultado;
}

} // namespace

double NTrunc(double Value)
{
    // Rounding to 15 significant digits first removes the binary noise of
    // the last bits: 100.49999999999999 counts as 100.5 before the cut.
    return std::trunc(matematicas_Arredondar15(Value));
}

double RoundDec(double Valor, int Dec)
{
    // The 15-digit step reads the scaled value itself. Taken after adding
    // the half, it would read the half as a sixteenth digit once the scaled
    // value reaches 1e14 and round it up: every round amount would gain a
    // unit there. std::round is exact and rounds halves away from zero.
    const double fator = matematicas_PotenciaDe10(Dec);
    const double escalado = std::round(matematicas_Arredondar15(Valor * fator));
    // No negative zero: -0.004 rounds to 0, not to -0.
    return escalado == 0.0 ? 0.0 : escalado / fator;
}

double RoundDecPar(double Valor, int Dec)
{
    // std::nearbyint rounds halves to even in the default rounding mode,
    // which the program never changes.
    const double fator = matematicas_PotenciaDe10(Dec);
    const double escalado = std::nearbyint(matematicas_Arredondar15(Valor * fator));
    return escalado == 0.0 ? 0.0 : escalado / fator;
}

double TruncDec(double Valor, int Dec)
{
    const double fator = matematicas_PotenciaDe10(Dec);
    const double escalado = NTrunc(Valor * fator);
    return escalado == 0.0 ? 0.0 : escalado / fator;
}

double arredondamento(double Numero, int Decimais, TArredondamento Tipo)
{
    // The scaled value is read at 15 significant digits first, as RoundDec
    // reads it: 100 x 1.1 is 110.00000000000001 in binary, and its noise
    // must not decide the cent ("À Maior" would give 110.01).
    const double fator = matematicas_PotenciaDe10(Decimais);
    const double escalado = matematicas_Arredondar15(Numero * fator);
    double inteiro = std::trunc(escalado);
    const double fracao = escalado - inteiro;

    switch (Tipo) {
    case TA_Cientifico:
        if (fracao >= 0.5)
            inteiro += 1;
        break;
    case TA_maior:
        if (fracao > 0)
            inteiro += 1;
        break;
    case TA_Nenhum:
        break;
    }
    // No negative zero: -0.001 cut to cents is 0, not -0.
    return inteiro == 0.0 ? 0.0 : inteiro / fator;
}

QString DigitoB11(const QString &Valor)
{
    if (Valor.size() > matematicas_PesosB11.size())
        throw EErroFaixa(QStringLiteral("\"%1\" tem mais de %2 dígitos para o cálculo do dígito verificador")
                             .arg(Valor)
                             .arg(matematicas_PesosB11.size()));

    // Align the text with the right end of the weights.
    const int inicioPesos = matematicas_PesosB11.size() - Valor.size();
    int soma = 0;
    for (int i = 0; i < Valor.size(); ++i) {
        const QChar c = Valor.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw EErroConversao(QStringLiteral("\"%1\" não é um número válido").arg(Valor));
        const int digito = c.unicode() - '0';
        const int peso = matematicas_PesosB11.at(inicioPesos + i).unicode() - '0';
        soma += digito * peso;
    }

    const int resto = soma % matematicas_ModuloB11;
    if (resto == 0 || resto == 1 || resto == 10)
        return QStringLiteral("0");
    return QString::number(matematicas_ModuloB11 - resto);
}

std::optional<double> NumeroBrasileiro(const QString &texto)
{
    static const QRegularExpression numero(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
    const QString limpo = texto.trimmed();
    if (!numero.match(limpo).hasMatch())
        return std::nullopt;
    QString semGrupos = limpo;
    semGrupos.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double valor = semGrupos.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return valor;
}

std::optional<double> NumeroDigitado(const QString &texto)
{
    if (const auto brasileiro = NumeroBrasileiro(texto))
        return brasileiro;
    bool ok = false;
    const double valor = QLocale::c().toDouble(texto.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return valor;
}
