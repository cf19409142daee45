#include "FuncoesMatematicas.h"

#include "Excecoes.h"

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
    // QString::number uses "." whatever the locale and rounds ties away from zero.
    const QString texto = QString::number(Numero, 'f', qMax(Decimais, 0));
    return texto.rightJustified(Tamanho, QLatin1Char('0'));
}

double NTrunc(double Value)
{
    // The round trip through 15 significant digits removes the binary noise
    // of the last bits: 100.49999999999999 becomes 100.5 before the cut.
    const double arredondado = QString::number(Value, 'g', 15).toDouble();
    return std::trunc(arredondado);
}

double RoundDec(double Valor, int Dec)
{
    const double fator = matematicas_PotenciaDe10(Dec);
    const double meio = Valor >= 0 ? 0.5 : -0.5;
    return NTrunc(Valor * fator + meio) / fator;
}

double TruncDec(double Valor, int Dec)
{
    const double fator = matematicas_PotenciaDe10(Dec);
    return NTrunc(Valor * fator) / fator;
}

double arredondamento(double Numero, int Decimais, TArredondamento Tipo)
{
    const double fator = matematicas_PotenciaDe10(Decimais);
    const double escalado = Numero * fator;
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
    return inteiro / fator;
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
