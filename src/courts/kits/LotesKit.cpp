/*
 * Reads the electronic lots for two window lists, generation and signing on one side and sending
 * on the other, without writing anything. Each list is one aggregate statement: the database
 * counts a lot's kits by ST_ENVIO and the C++ side copies the columns by position into value
 * structs. For the first list the statement also reduces those counts to one number, which
 * TextoSituacao then turns into words. The methods are static and keep no state, so a call shows
 * the tables as they stand at that moment.
 */
#include "LotesKit.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Constantes.h"

namespace lotes_kit {

// "Sent": a kit at 1; "pending": at 2 or 4; "unsigned": at 3.
const char *const sqlLotes =
    "select L.ID_LOTE, L.DESCRICAO, L.DT_ABERTURA, L.DT_ENCERRAMENTO, U.NOME_COMPLETO, "
    "case when L.STATUS = 1 then 1 when L.STATUS = 3 then 6 "
    "when coalesce(K.ENVIADOS, 0) > 0 and coalesce(K.PENDENTES, 0) > 0 then 3 "
    "when coalesce(K.ENVIADOS, 0) > 0 then 2 "
    "when coalesce(K.PENDENTES, 0) > 0 then 4 "
    "when coalesce(K.SEM_ASSINATURA, 0) > 0 then 7 else 5 end as ID_ST_LOTE "
    "from ZEQ_LOTE L "
    "left join (select P.ID_LOTE, "
    "sum(case when P.ST_ENVIO = 1 then 1 else 0 end) as ENVIADOS, "
    "sum(case when P.ST_ENVIO in (2, 4) then 1 else 0 end) as PENDENTES, "
    "sum(case when P.ST_ENVIO = 3 then 1 else 0 end) as SEM_ASSINATURA "
    "from KOLT_PETICIONAMENTO P where coalesce(P.ST_PETICIONAMENTO, 0) = 0 group by P.ID_LOTE) K "
    "on (K.ID_LOTE = L.ID_LOTE) "
    "left join UVE_USUARIOS U on (U.CODIGO_USUARIO = L.USUARIO_ABERTURA) "
    "where L.MODULO = 'KOLT' and L.STATUS in (1, 2, :ENVIADO) and L.TIPO_EXECUCAO = '2' "
    "and coalesce(L.ARQUIVADO, 0) = 0 order by L.ID_LOTE";

// One row per lot and attorney, since both are in the group by. The having drops groups with no
// kit at 0: three kits of one attorney at 0, 0 and 1 give the counts 2, 1, 0, 0, while another
// attorney's group with its one kit at 1 disappears. LotesEnvio reads the columns by position, so
// their order is fixed by it.
const char *const sqlLotesEnvio =
    "select TL.ID_LOTE, TL.DESCRICAO, TL.TIPO_LOTE, GE.ID_PROCURADOR, PR.NOME, "
    "sum(case when GP.ST_ENVIO = 0 then 1 else 0 end), sum(case when GP.ST_ENVIO = 1 then 1 else 0 end), "
    "sum(case when GP.ST_ENVIO = 2 then 1 else 0 end), sum(case when GP.ST_ENVIO = 4 then 1 else 0 end) "
    "from ZEQ_LOTE TL "
    "join KOLT_PETICIONAMENTO GP on (GP.ID_LOTE = TL.ID_LOTE and GP.ST_PETICIONAMENTO = 0) "
    "join KOLT_EXECUCAO GE on (GE.ID_EXECUCAO = GP.ID_EXECUCAO and coalesce(GE.LC_AJUIZAMENTO, 0) = 0) "
    "left join KOLT_PROCURADORES PR on (PR.ID_PROCURADOR = GE.ID_PROCURADOR) "
    "where TL.ID_LOTE > 0 and TL.STATUS = 2 and TL.TIPO_EXECUCAO = '2' and coalesce(TL.ARQUIVADO, 0) = 0 "
    "group by TL.ID_LOTE, TL.DESCRICAO, TL.TIPO_LOTE, GE.ID_PROCURADOR, PR.NOME "
    "having sum(case when GP.ST_ENVIO = 0 then 1 else 0 end) > 0 order by TL.ID_LOTE, GE.ID_PROCURADOR";

} // namespace lotes_kit

QString TLotesKit::TextoSituacao(int situacao)
{
    // The numbers are those the case in sqlLotes yields, so both change together. A lot in status
    // 2 with one kit at 1 and one at 4 counts one sent and one pending and arrives here as 3.
    switch (situacao) {
    case 1: return QStringLiteral("Aguardando geração de arquivos");
    case 2: return QStringLiteral("Envio pendente");
    case 3: return QStringLiteral("Envio pendente (com erro)");
    case 4: return QStringLiteral("Aguardando regeração de arquivos");
    case 5: return QStringLiteral("Aguardando envio");
    case 6: return QStringLiteral("Enviado");
    case 7: return QStringLiteral("Aguardando assinatura de CDA");
    default: return QString();
    }
}

QString TLotesKit::TextoStatusExecucao(int status)
{
    if (status >= 0 && status < vt_Status_Processo_Execucao.Count())
        return vt_Status_Processo_Execucao.Texto(status);
    // Reached only when the status table has no entry 7, because the table is asked first.
    if (status == 7)
        return QStringLiteral("Não Ajuizado");
    return QString::number(status);
}

QList<TLoteKit> TLotesKit::LotesGeracao(bool comEnviados)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QString::fromLatin1(lotes_kit::sqlLotes));
    // The status list has three places in both cases; binding 2 again makes it 1, 2, 2, which adds
    // nothing.
    consulta.Vincular(QStringLiteral("ENVIADO"), comEnviados ? 3 : 2);
    consulta.Executar();
    QList<TLoteKit> lotes;
    while (consulta.Proximo()) {
        TLoteKit lote;
        lote.IdLote = consulta.Valor(0).toInt();
        lote.Descricao = consulta.Valor(1).toString();
        lote.Abertura = consulta.Valor(2).toDateTime();
        lote.Encerramento = consulta.Valor(3).toDateTime();
        lote.Usuario = consulta.Valor(4).toString();
        lote.Situacao = consulta.Valor(5).toInt();
        lote.TextoSituacao = TextoSituacao(lote.Situacao);
        lotes.append(lote);
    }
    return lotes;
}

QList<TLoteEnvioKit> TLotesKit::LotesEnvio()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QString::fromLatin1(lotes_kit::sqlLotesEnvio));
    consulta.Executar();
    QList<TLoteEnvioKit> lotes;
    while (consulta.Proximo()) {
        TLoteEnvioKit lote;
        lote.IdLote = consulta.Valor(0).toInt();
        lote.Descricao = consulta.Valor(1).toString();
        lote.TipoLote = consulta.Valor(2).toInt();
        // An execution without attorney still forms a group; its null id becomes 0 here.
        lote.IdProcurador = consulta.Valor(3).toInt();
        lote.Procurador = consulta.Valor(4).toString();
        lote.SemEnvio = consulta.Valor(5).toInt();
        lote.Enviadas = consulta.Valor(6).toInt();
        lote.ComErros = consulta.Valor(7).toInt();
        lote.EmEnvio = consulta.Valor(8).toInt();
        lotes.append(lote);
    }
    return lotes;
}
