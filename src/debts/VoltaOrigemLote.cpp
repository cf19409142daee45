/*
 * Joins the caller's filter to fixed conditions on alias A, in parentheses so that its own ORs
 * stay inside.
 */
#include "VoltaOrigemLote.h"

QString TVoltaOrigemLote::Condicao(const QString &filtro)
{
    const QString composto = filtro.trimmed().isEmpty() ? QStringLiteral("0=0") : filtro;
    return QStringLiteral("(A.D029 = 0) and ((A.D012 = 0) OR (A.D012 IS NULL)) AND (A.D016 = 'N') AND "
                          "((A.D038 = 0) OR (A.D038 IS NULL)) AND (")
           + composto + QStringLiteral(")");
}
