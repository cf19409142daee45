/*
 * Reads the report parameters into one struct, whose own initial values serve as the defaults for
 * the two module switches.
 */
#include "ParametrosRelatorio.h"

#include "Info.h"
#include "Parametros.h"

#include <QString>
#include <QVariant>

namespace {

bool parrel_Sim(const QString &codigo, bool padrao)
{
    // The fallback goes in as text, so true becomes "S"; " s " counts as yes.
    const QString valor = ParametroValor(codigo, Info.Modulo, padrao ? QStringLiteral("S") : QStringLiteral("N"))
                              .toString()
                              .trimmed();
    return valor.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

} // namespace

TParametrosRelatorio TParametrosRelatorio::Ler()
{
    TParametrosRelatorio p;
    p.ExibirMiniaturas = parrel_Sim(QStringLiteral("HABTHUMB"), p.ExibirMiniaturas);
    p.ExibirTotalPaginas = parrel_Sim(QStringLiteral("HABETTPG"), p.ExibirTotalPaginas);
    // Compared with case, unlike parrel_Sim: "s" gives false.
    p.CompetenciaNoCabecalho =
        ParametroValor(QStringLiteral("URELCOMP"), QStringLiteral("MIRZ"), QStringLiteral("NULL")).toString().trimmed()
        == QLatin1String("S");
    return p;
}
