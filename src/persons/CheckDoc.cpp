#include "CheckDoc.h"

#include <QList>

#include <algorithm>

namespace {

// The characters of a text in one of the two shapes of a mode: the masked
// form with its separators at the given (0-based) positions, or the bare
// characters. Empty when the text has neither shape.
QString chk_Caracteres(const QString &texto, int tamanho, const QList<QPair<int, QChar>> &separadores)
{
    if (texto.size() == tamanho)
        return texto;
    if (texto.size() != tamanho + separadores.size())
        return QString();
    QString resultado;
    for (const auto &[posicao, separador] : separadores)
        if (texto.at(posicao) != separador)
            return QString();
    for (int i = 0; i < texto.size(); ++i) {
        bool separador = false;
        for (const auto &par : separadores)
            separador = separador || par.first == i;
        if (!separador)
            resultado += texto.at(i);
    }
    return resultado;
}

bool chk_Digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A CNPJ's base may hold capital letters since the federal revenue began
// issuing them (July 2026); its two check digits stay digits.
bool chk_CaractereBaseCNPJ(QChar c)
{
    return chk_Digito(c) || (c >= u'A' && c <= u'Z');
}

// Digits all alike ("11111111111", "00000000000000") hold their check
// digits yet are no document the federal revenue issues.
bool chk_TodosIguais(const QString &digitos)
{
    return digitos.count(digitos.at(0)) == digitos.size();
}

// The modulo-11 check digit over the characters, with the weights given
// from the first on; each character counts as its code less that of '0'
// (a digit its value, 'A' 17, 'Z' 42).
int chk_DigitoVerificador(const QString &caracteres, const QList<int> &pesos)
{
    int soma = 0;
    for (int i = 0; i < pesos.size(); ++i)
        soma += (caracteres.at(i).unicode() - u'0') * pesos.at(i);
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

bool TCheckDoc::CPFValido(const QString &texto)
{
    const QString d = chk_Caracteres(texto, 11, {{3, u'.'}, {7, u'.'}, {11, u'-'}});
    if (d.isEmpty() || !std::all_of(d.begin(), d.end(), chk_Digito) || chk_TodosIguais(d))
        return false;
    const int primeiro = chk_DigitoVerificador(d, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    const int segundo = chk_DigitoVerificador(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return d.at(9).digitValue() == primeiro && d.at(10).digitValue() == segundo;
}

bool TCheckDoc::CNPJValido(const QString &texto)
{
    // Small letters are taken as the capitals they stand for.
    const QString d = chk_Caracteres(texto.toUpper(), 14, {{2, u'.'}, {6, u'.'}, {10, u'/'}, {15, u'-'}});
    if (d.isEmpty() || !std::all_of(d.begin(), d.begin() + 12, chk_CaractereBaseCNPJ)
        || !chk_Digito(d.at(12)) || !chk_Digito(d.at(13)) || chk_TodosIguais(d))
        return false;
    const int primeiro = chk_DigitoVerificador(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    const int segundo = chk_DigitoVerificador(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return d.at(12).digitValue() == primeiro && d.at(13).digitValue() == segundo;
}

void TCheckDoc::SetInput(const QString &valor)
{
    FInput = valor;
    Verificar();
}

void TCheckDoc::SetMode(TMode valor)
{
    if (valor == FMode)
        return;
    FMode = valor;
    Verificar();
}

void TCheckDoc::Verificar()
{
    FResult = FMode == moCPF ? CPFValido(FInput) : CNPJValido(FInput);
}
