/*
 * Hands out a year's forum protocol numbers downward from a block reserved above the greatest one
 * stored.
 */
#include "GeradorProtocoloForum.h"

#include "Banco.h"
#include "TravaNomeada.h"

#include <QVariant>

TGeradorProtocoloForum::TGeradorProtocoloForum(const QString &conexao, int quantidade, int ano) : FAno(ano)
{
    TravarNome(conexao, QStringLiteral("KOLT_EXECUCAO.PT_FORUM.%1").arg(ano));
    FMaior = GetMaiorProtocolo(conexao, ano);
    // With FMaior 500000 and quantidade 3 this is 500004, so the calls give 500003, 500002 and
    // 500001; a fourth would return FMaior itself, so quantidade must cover every call.
    FProximo = FMaior + qMax(0, quantidade) + 1;
}

int TGeradorProtocoloForum::PegarProtocolo()
{
    return --FProximo;
}

int TGeradorProtocoloForum::GetMaiorProtocolo(const QString &conexao, int ano)
{
    const QVariant maior = ValorUnicoSQL(conexao,
                                         QStringLiteral("select max(PT_FORUM) as MAIOR_PROTOCOLO from KOLT_EXECUCAO "
                                                        "where PT_FORUM_ANO = :ANO and PT_FORUM > 0"),
                                         {{QStringLiteral("ANO"), ano}});
    return maior.isNull() ? 500000 : maior.toInt();
}
