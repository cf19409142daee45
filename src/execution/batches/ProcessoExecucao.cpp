#include "ProcessoExecucao.h"

#include "TabelasCarne.h"
#include "ValoresExecucao.h"

#include <array>

namespace processoExecucao {

struct TStatus {
    const char *Texto;
    QColor Cor;
};

const std::array<TStatus, 7> &Status()
{
    static const std::array<TStatus, 7> status{{
        {"Em Aberto", QColor(128, 0, 128)},
        {"Em Acordo", QColor(0, 0, 255)},
        {"Em Ajuizamento", QColor(255, 0, 0)},
        {"Quitado", QColor(0, 128, 0)},
        {"Cancelado", QColor(128, 128, 128)},
        {"Suspenso", QColor(128, 128, 0)},
        {"Desmembrado", QColor()},
    }};
    return status;
}

// The status text as an SQL literal chain.
QString CasoStatus(const QString &e)
{
    QString sql = QStringLiteral("case %1.STATUS").arg(e);
    for (int i = 0; i < int(Status().size()); ++i)
        sql += QStringLiteral(" when %1 then '%2'").arg(i).arg(QString::fromUtf8(Status()[i].Texto));
    return sql + QStringLiteral(" else '' end");
}

QString DepositosAtivos(const QString &e)
{
    return QStringLiteral("(select coalesce(sum(J.VL_DEPOSITO_JUDICIAL), 0) from KOLT_DEPOSITOS_JUDICIAIS J "
                          "where J.ID_EXECUCAO = %1.ID_EXECUCAO and J.ST_DEPOSITO_JUDICIAL = 1)")
        .arg(e);
}

} // namespace processoExecucao

QString TextoStatusProcesso(int status)
{
    using namespace processoExecucao;
    if (status < 0 || status >= int(Status().size()))
        return {};
    return QString::fromUtf8(Status()[status].Texto);
}

QColor CorStatusProcesso(int status)
{
    using namespace processoExecucao;
    if (status < 0 || status >= int(Status().size()))
        return {};
    return Status()[status].Cor;
}

QString TextoApensamento(int tipo)
{
    switch (TApensamento(tipo)) {
    case TApensamento::Apensado:
        return QStringLiteral("Apensado");
    case TApensamento::Mestre:
        return QStringLiteral("Mestre");
    case TApensamento::Normal:
        return QStringLiteral("Normal");
    }
    return {};
}

namespace SqlProcesso {

QString Situacao(const QString &e)
{
    using namespace processoExecucao;
    // trim: Firebird pads the literals of a case to the longest one.
    return QStringLiteral(
               "trim(case when %1.STATUS = 1 and %1.ID_CARNE is null then 'Em Acordo (C.A)' "
               "when %1.STATUS = 0 and coalesce(trim(%1.PR_EXECUCAO), '') = '' then 'Ajuizado S/P' "
               "when %1.STATUS = 4 and not exists (select 1 from KOLT_LDIVIDA X where X.ID_EXECUCAO = %1.ID_EXECUCAO) "
               "then 'Excluido' "
               "when %1.STATUS = 0 and %1.ARREMATADO = 1 then 'Arrematado' "
               "when %1.STATUS = 3 and %1.ARREMATADO = 1 and %2 > 0 then 'Quitado por Arrematação' "
               "else %3 end)")
        .arg(e, DepositosAtivos(e), CasoStatus(e));
}

QString TipoApensamento(const QString &e)
{
    return QStringLiteral("case when %1.ID_EXECUCAO <> coalesce(%1.ID_MESTRE, %1.ID_EXECUCAO) then 0 "
                          "when (select count(*) from KOLT_EXECUCAO A where A.ID_MESTRE = %1.ID_EXECUCAO) > 1 then 1 "
                          "else 2 end")
        .arg(e);
}

QString ValorAtualizado(const QString &e)
{
    return QStringLiteral("(select coalesce(sum(X.D010), 0) from KOLT_LDIVIDA X "
                          "where X.ID_EXECUCAO = %1.ID_EXECUCAO and X.D029 < 3)")
        .arg(e);
}

QString ValorDevido(const QString &e)
{
    const TTabelasCarne acordos = TabelasCarne(QStringLiteral("KOLT"));
    const QString parcelas = QStringLiteral("(select count(*) from %1 P where P.%2 = X.D012%3)");
    const QString todas = parcelas.arg(acordos.Parcelas, acordos.LigacaoCarne, QString());
    const QString abertas = parcelas.arg(acordos.Parcelas, acordos.LigacaoCarne,
                                         QStringLiteral(" and coalesce(P.VLR_PAGO, 0) = 0"));
    return QStringLiteral("(select coalesce(sum(case when X.D029 = 0 then X.D010 "
                          "when X.D029 = 1 and X.D012 is not null "
                          "then ceiling(X.D010 * 100 / nullif(%2, 0) * %3) / 100.0 "
                          "when X.D029 = 1 then X.D010 else 0 end), 0) "
                          "from KOLT_LDIVIDA X where X.ID_EXECUCAO = %1.ID_EXECUCAO)")
        .arg(e, todas, abertas);
}

QString DepositosJudiciais(const QString &e)
{
    return processoExecucao::DepositosAtivos(e);
}

QString CustasJudiciais(const QString &e)
{
    return QStringLiteral("(select coalesce(sum(%2), 0) from KOLT_EXECUCAO_TRAMITACAO T "
                          "join KOLT_MOTIVO_TRAMITACOES M on (M.ID_MOTIVO_TRAMITACAO = T.ID_MOTIVO_TRAMITACAO) "
                          "where T.ID_EXECUCAO = %1.ID_EXECUCAO and T.ID_TRAMITACAO > 0 "
                          "and coalesce(T.FRACAO_PAGA, 0) <> 1 and %3)")
        .arg(e, SqlValorDespesa(), SqlMotivoComDespesa());
}

} // namespace SqlProcesso
