/*
 * Hands out loaded execution values from the registered factory and supplies the SQL fragments
 * that price and select court costs.
 */
#include "ValoresExecucao.h"

#include "Fabricas.h"

std::unique_ptr<IValoresExecucao> ValoresExecucao(QChar delimitador, const QString &execucoes)
{
    std::unique_ptr<IValoresExecucao> valores = TFabrica<IValoresExecucao>::Criar();
    valores->Carregar(delimitador, execucoes);
    return valores;
}

QString SqlValorDespesa(const QString &motivo, const QString &tramitacao)
{
    // The coalesce covers the whole case, so a null value or quantity in a product gives 0.
    return QStringLiteral("coalesce(case when %1.POSSUI_VALOR = 'Q' then %1.VALOR * %2.VALOR "
                          "when %1.POSSUI_VALOR = 'A' then %1.VALOR else %2.VALOR end, 0)")
        .arg(motivo, tramitacao);
}

QString SqlMotivoComDespesa(const QString &motivo)
{
    // In SQL a null POSSUI_VALOR does not satisfy this condition, so such motives are left out
    // too.
    return QStringLiteral("%1.POSSUI_VALOR <> 'S'").arg(motivo);
}
