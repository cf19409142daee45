/*
 * Builds SQL condition text for settlements by process, without running any query. Each condition
 * compares two scalar subqueries, and the combined one joins the execution's and the debt's with
 * "or".
 */
#include "QuitacaoPorProcesso.h"

namespace {

// The number of the latest occurrence of a reason and kind on a record.
QString qp_Ultima(const char *tipo, int motivo, const QString &origem)
{
    // Without coalesce, max over no rows is null and "50 > null" never holds; with it, settling
    // occurrence 50 and no reversal gives 50 > 0.
    return QStringLiteral("(select coalesce(max(O.REFERENCIAL), 0) from UVE_OCORRENCIAS O where O.TIPO = '%1' "
                          "and O.MOTIVO = %2 and O.REF_ORIGEM = %3)")
        .arg(QLatin1String(tipo))
        .arg(motivo)
        .arg(origem);
}

} // namespace

QString QuitacaoPorExecucaoVale(const QString &alias)
{
    const QString execucao = alias + QStringLiteral(".ID_EXECUCAO");
    return QStringLiteral("(%1 > %2)").arg(qp_Ultima("KOPR", 139, execucao), qp_Ultima("KOPR", 140, execucao));
}

QString QuitacaoPorDividaVale(const QString &alias)
{
    const QString divida = alias + QStringLiteral(".D000");
    return QStringLiteral("(%1 > %2)").arg(qp_Ultima("KOCD", 215, divida), qp_Ultima("KOCD", 216, divida));
}

QString QuitacaoPorProcessoVale(const QString &alias)
{
    return QStringLiteral("(%1 or %2)").arg(QuitacaoPorExecucaoVale(alias), QuitacaoPorDividaVale(alias));
}
