/*
 * One no-agreement test, for values and for SQL.
 */
#include "AcordoDivida.h"

#include "Banco.h"

bool SemAcordo(const QVariant &d012)
{
    if (ValorNulo(d012))
        return true;
    return d012.toDouble() == 0;
}

QString CondicaoSemAcordo(QStringView colunaD012)
{
    // Outer parentheses keep the OR whole beside an AND.
    return QStringLiteral("((%1 IS NULL) OR (%1 = 0))").arg(colunaD012);
}
