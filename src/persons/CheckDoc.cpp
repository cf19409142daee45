#include "CheckDoc.h"

#include <QList>

namespace {

// The digits of a text in one of the two shapes of a mode: the masked
// form with its separators at the given (0-based) positions, or the bare
// digits. Empty when the text has neither shape or holds a non-digit.
QString chk_Digitos(const QString &texto, int digitos, const QList<QPair<int, QChar>> &separadores)
{
    QString resultado;
    if (texto.size() == digitos) {
        resultado = texto;
    } else if (texto.size() == digitos + separadores.size()) {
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
    } else {
        return QString();
    }
    for (const QChar c : resultado)
        if (c < u'0' || c > u'9')
            return QString();
    return resultado;
}

// Digits all alike ("11111111111", "00000000000000") hold their check
// digits yet are no document the federal revenue issues.
bool chk_TodosIguais(const QString &digitos)
{
    return digitos.count(digitos.at(0)) == digitos.size();
}

// The modulo-11 check digit over the digits, with the weights given from
// the first digit on.
int chk_DigitoVerificador(const QString &digitos, const QList<int> &pesos)
{
    int soma = 0;
    for (int i = 0; i < pesos.size(); ++i)
        soma += digitos.at(i).digitValue() * pesos.at(i);
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

bool TCheckDoc::CPFValido(const QString &texto)
{
    const QString d = chk_Digitos(texto, 11, {{3, u'.'}, {7, u'.'}, {11, u'-'}});
    if (d.isEmpty() || chk_TodosIguais(d))
        return false;
    const int primeiro = chk_DigitoVerificador(d, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    const int segundo = chk_DigitoVerificador(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return d.at(9).digitValue() == primeiro && d.at(10).digitValue() == segundo;
}

bool TCheckDoc::CNPJValido(const QString &texto)
{
    const QString d = chk_Digitos(texto, 14, {{2, u'.'}, {6, u'.'}, {10, u'/'}, {15, u'-'}});
    if (d.isEmpty() || chk_TodosIguais(d))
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
