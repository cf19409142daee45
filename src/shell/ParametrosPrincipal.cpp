/*
 * Gathers the main window's parameters in one call; only an exact upper-case "S" sets the flag.
 */
#include "ParametrosPrincipal.h"

#include "Parametros.h"

#include <QString>
#include <QVariant>

TParametrosPrincipal TParametrosPrincipal::Ler()
{
    TParametrosPrincipal p;
    p.TelaCheia = ParametroValor(QStringLiteral("FULLSCRN"), QStringLiteral("UVEZ"), QStringLiteral("N")).toString()
                  == QLatin1String("S");
    return p;
}
