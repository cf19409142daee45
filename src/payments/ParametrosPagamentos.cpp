/*
 * Fills the struct in one pass of parameter reads, falling back on a field's initial value or a
 * literal default.
 */
#include "ParametrosPagamentos.h"

#include "Parametros.h"

#include <QVariant>

TParametrosPagamentos TParametrosPagamentos::Ler()
{
    const QString modulo = QStringLiteral("KOLT");
    TParametrosPagamentos p;
    p.Processo = ParametroValor(QStringLiteral("PROCESSO"), modulo, p.Processo).toString().trimmed();
    p.AtualizacaoDividas = ParametroValor(QStringLiteral("ATUADIVI"), modulo, p.AtualizacaoDividas).toString().trimmed();
    // Only a capital "S" turns this flag on; "s" reads as false, unlike INTPREAC below, which is
    // put in capitals first.
    p.ResponsavelGuia =
        ParametroValor(QStringLiteral("RESPGUIA"), modulo, QStringLiteral("N")).toString().trimmed() == QLatin1String("S");
    p.DataPrimeiraParcela =
        ParametroValor(QStringLiteral("DTPRIPAR"), modulo, QStringLiteral("N")).toString().trimmed() == QLatin1String("S");
    p.InterrompePrescricao =
        ParametroValor(QStringLiteral("INTPREAC"), modulo, p.InterrompePrescricao).toString().trimmed().toUpper();
    // Text that is not a number converts to 0, so the rest then stays on the last instalment.
    p.RestoNaPrimeira = ParametroValor(QStringLiteral("PARC_RAT"), modulo, QStringLiteral("0")).toInt() == 1;
    p.LoteCancelamentoAcordos =
        ParametroValor(QStringLiteral("LOTCANAC"), modulo, QStringLiteral("N")).toString().trimmed() == QLatin1String("S");
    return p;
}
