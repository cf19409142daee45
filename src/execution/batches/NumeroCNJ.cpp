#include "NumeroCNJ.h"

#include <QRegularExpression>

bool NumeroCNJValido(const QString &numero)
{
    static const QRegularExpression formato(
        QStringLiteral(R"(^(\d{7})-?(\d{2})\.?(\d{4})\.?(\d)\.?(\d{2})\.?(\d{4})$)"));
    const QRegularExpressionMatch partes = formato.match(numero.trimmed());
    if (!partes.hasMatch())
        return false;
    // Written either whole with its separators or as digits alone.
    const QString texto = numero.trimmed();
    if (texto.size() != 20 && texto.size() != 25)
        return false;
    const QString digitos = partes.captured(1) + partes.captured(3) + partes.captured(4) + partes.captured(5)
                            + partes.captured(6) + partes.captured(2);
    // Twenty digits do not fit a 64-bit integer: the remainder is carried
    // digit by digit.
    int resto = 0;
    for (const QChar c : digitos)
        resto = (resto * 10 + c.digitValue()) % 97;
    return resto == 1;
}
