/*
 * Reads ZEQEPROT twice, as a value and as a row that exists, because a missing row yields the
 * default "2" and would look like a declared one.
 */
#include "ParametrosOcorrencias.h"

#include "Parametros.h"

#include <QVariant>

bool TParametrosOcorrencias::ConferenciaProtocolo() const
{
    return ProtocoloDeclarado && Protocolo != QLatin1String("1");
}

TParametrosOcorrencias TParametrosOcorrencias::Ler()
{
    TParametrosOcorrencias p;
    const QString vask = QStringLiteral("VASK");
    p.Protocolo = ParametroValor(QStringLiteral("ZEQEPROT"), vask, p.Protocolo).toString().trimmed();
    p.ProtocoloDeclarado = ParametroExiste(QStringLiteral("ZEQEPROT"), vask, QString());
    return p;
}
