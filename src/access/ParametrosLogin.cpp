/*
 * Fills the login's parameter record, trimming the domain so that blanks count as empty.
 */
#include "ParametrosLogin.h"

#include "Parametros.h"

#include <QVariant>

TParametrosLogin TParametrosLogin::Ler()
{
    TParametrosLogin p;
    p.Dominio = ParametroValor(QStringLiteral("LOGONDM"), QStringLiteral("UVEZ"), p.Dominio).toString().trimmed();
    return p;
}
