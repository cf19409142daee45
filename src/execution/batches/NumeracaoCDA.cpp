/*
 * Gives the items of a batch consecutive numbers, one for each distinct D019, and tells whether a
 * batch has them already. Numerar locks the batch row, reads the items sorted by inscription,
 * takes a named lock, finds the greatest number in use and writes the following ones, all in one
 * transaction. The named lock has to come before the two maximum queries, because the new numbers
 * are derived from what they read.
 */
#include "NumeracaoCDA.h"

#include "Banco.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "TravaNomeada.h"

#include <QDateTime>
#include <QVariant>

namespace numeracao_cda {

// The year of the server's clock, asked on the connection the numbering
// runs on (a worker's own, too).
int AnoDoServidor(const QString &conexao)
{
    // The dialect supplies both the current-time expression and the form of a select without a
    // table, so the query suits the server behind this connection.
    const TDialeto dialeto = TDialeto::DaConexao(conexao);
    return ValorUnicoSQL(conexao, dialeto.SelectSemTabela(QStringLiteral("extract(year from %1)").arg(dialeto.Agora())), {})
        .toInt();
}

} // namespace numeracao_cda

using numeracao_cda::AnoDoServidor;

bool TNumeracaoCDA::Numerado(int lote, const QString &conexao)
{
    // With no items, or none numbered, the maximum is null and reads as 0, hence false.
    return ValorUnicoSQL(conexao, QStringLiteral("select max(SEQUENCIA) from ZEQ_LOTE_INSCRICOES where ID_LOTE = :LOTE"),
                         {{QStringLiteral("LOTE"), lote}})
               .toInt()
           > 0;
}

int TNumeracaoCDA::Numerar(int lote, const QString &conexao)
{
    TTransacao transacao(conexao);
    const std::optional<QVariantList> linha =
        TravarLinha(conexao, QStringLiteral("ZEQ_LOTE"), {QStringLiteral("DT_ABERTURA")},
                    {{QStringLiteral("ID_LOTE"), lote}});
    if (!linha)
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Lote %1 não encontrado.").arg(lote));
    const int anoLote = linha->value(0).toDateTime().date().year();
    TConsulta itens(conexao);
    // The sort puts equal inscriptions side by side, which the loop below relies on. The left join
    // keeps an item whose debt is not found; its inscription reads as empty text.
    itens.Preparar(QStringLiteral("select I.ID_LOTE_ITENS, L.D019 from ZEQ_LOTE_INSCRICOES I left join KOLT_LDIVIDA L "
                                  "on (L.D000 = I.ID_DIVIDA) where I.ID_LOTE = :LOTE order by L.D019, I.ID_LOTE_ITENS"));
    itens.Vincular(QStringLiteral("LOTE"), lote);
    itens.Executar();
    QList<std::pair<int, QString>> lista;
    while (itens.Proximo())
        lista.append({itens.Valor(0).toInt(), itens.Valor(1).toString().trimmed()});
    if (lista.isEmpty())
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Não há registros para serem numerados!"));

    TravarNome(conexao, QStringLiteral("KOLT_EXECUCAO.SEQUENCIA"));
    const int processos = ValorUnicoSQL(conexao,
                                        QStringLiteral("select max(SEQUENCIA) from KOLT_EXECUCAO where SEQUENCIA_ANO = :ANO"),
                                        {{QStringLiteral("ANO"), AnoDoServidor(conexao)}})
                              .toInt();
    const int anteriores = ValorUnicoSQL(conexao,
                                         QStringLiteral("select max(SEQUENCIA) from ZEQ_LOTE_INSCRICOES where "
                                                        "SEQUENCIA_ANO = :ANO"),
                                         {{QStringLiteral("ANO"), anoLote}})
                               .toInt();
    // With 120 as the greatest process number and 135 as the greatest item number, inscriptions A,
    // A, B receive 136, 136, 137.
    int numero = qMax(processos, anteriores);
    QString inscricao;
    // An empty first inscription equals the initial value of inscricao; without this flag that
    // group would take the number already in use.
    bool primeiro = true;
    for (const auto &[item, atual] : lista) {
        if (primeiro || atual != inscricao) {
            ++numero;
            inscricao = atual;
            primeiro = false;
        }
        ExecutarSQL(conexao,
                    QStringLiteral("update ZEQ_LOTE_INSCRICOES set SEQUENCIA = :NUMERO, SEQUENCIA_ANO = :ANO where "
                                   "ID_LOTE_ITENS = :ITEM"),
                    {{QStringLiteral("NUMERO"), numero}, {QStringLiteral("ANO"), anoLote}, {QStringLiteral("ITEM"), item}});
    }
    transacao.Confirmar();
    return int(lista.size());
}
