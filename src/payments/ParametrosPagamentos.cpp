#include "ParametrosPagamentos.h"

#include "Parametros.h"

#include <QVariant>

TParametrosPagamentos TParametrosPagamentos::Ler()
{
    const QString modulo = QStringLiteral("KOLT");
    TParametrosPagamentos p;
    p.Processo = ParametroValor(QStringLiteral("PROCESSO"), modulo, p.Processo).toString().trimmed();
    p.AtualizacaoDividas = ParametroValor(QStringLiteral("ATUADIVI"), modulo, p.AtualizacaoDividas).toString().trimmed();
    p.ResponsavelGuia =
        ParametroValor(QStringLiteral("RESPGUIA"), modulo, QStringLiteral("N")).toString().trimmed() == QLatin1String("S");
    return p;
}
