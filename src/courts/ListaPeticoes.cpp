/*
 * Reads intermediate petitions into rows and runs the list's steps on them: status changes,
 * deletion, sending to the court and the protocol number. LerPeticoes fills the rows from one
 * query, and the later steps decide from those fields without reading the petition again, so rows
 * must be reloaded once a step has changed them. Status changes and deletions pass through
 * PorLinha, which filters the rows and stops at the first error. Enviar drives TExecucaoLote
 * itself, so that a refusal is collected and the run goes on. TPeticionamentoIntermediario does
 * the writing on the petition, except for the protocol number, which is updated here.
 */
#include "ListaPeticoes.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "ListaChaves.h"
#include "LotePorLinha.h"
#include "AcoesIntimacoes.h"
#include "FuncoesMatematicas.h"
#include "PeticionamentoIntermediario.h"

#include <QStringList>

namespace listaPeticoes {

// LerPeticoes reads these columns by position, 0 to 24, so a column added or moved here must be
// moved there too. The left joins keep a petition that has no subpoena, execution or attorney. In
// the last column an execution whose master is another one gives 0. A master gives 1 when more
// than one execution names it: if 10 and 11 both have master 10, then 11 gives 0 and 10 gives 1,
// while 10 alone under itself gives 2.
const QString sqlLista = QStringLiteral(
    "select GP.ID_PETICIONAMENTO, GP.ID_EXECUCAO, GP.ID_PROCURADOR, GP.ST_ENVIO, GI.ID_INTIMACAO, "
    "GP.ID_LAYOUT_PETICAO, GP.NR_PROTOCOLO, GI.ST_INTIMACAO, GP.RASCUNHO, GP.TP_PETICIONAMENTO, "
    "GP.ST_PETICIONAMENTO, GE.PROCESSO_CNJ, GP.DT_HR_PROTOCOLO, GR.NOME, GE.VL_AJUIZADO, "
    "trim(GE.PR_EXECUCAO), GE.PR_EXECUCAO_ANO, "
    "(select max(trim(H.PR_EXECUCAO) || '/' || H.PR_EXECUCAO_ANO) from KOLT_EXECUCAO_HISTORICO H "
    " where H.ID_EXECUCAO = GP.ID_EXECUCAO and H.PR_EXECUCAO is not null), "
    "U.NOME_COMPLETO, GRI.NOME, TP.DS_TIPO, "
    "(select PE.NOME_RAZAO from KOLT_LDIVIDA L join ROJ_PESSOA PE on PE.ID_PESSOA = L.D011 "
    " where L.D000 = (select min(L2.D000) from KOLT_LDIVIDA L2 where L2.ID_EXECUCAO = GP.ID_EXECUCAO)), "
    "(select $$list(distinct cast(L.D029 as varchar(12)), ',')$$ from KOLT_LDIVIDA L "
    " where L.ID_EXECUCAO = GP.ID_EXECUCAO), "
    "(select trim(M.PR_EXECUCAO) || '/' || coalesce(cast(M.PR_EXECUCAO_ANO as varchar(6)), '') "
    " from KOLT_EXECUCAO M where M.ID_EXECUCAO = GE.ID_MESTRE), "
    "case when GE.ID_MESTRE is not null and GE.ID_MESTRE <> GE.ID_EXECUCAO then 0 "
    " when (select count(*) from KOLT_EXECUCAO A where A.ID_MESTRE = GE.ID_EXECUCAO) > 1 then 1 else 2 end "
    "from KOLT_PETICIONAMENTO GP left join KOLT_INTIMACAO GI on GI.ID_PETICIONAMENTO = GP.ID_PETICIONAMENTO "
    "left join KOLT_EXECUCAO GE on GE.ID_EXECUCAO = GP.ID_EXECUCAO "
    "left join KOLT_PROCURADORES GR on GR.ID_PROCURADOR = GP.ID_PROCURADOR "
    "left join UVE_USUARIOS U on U.CODIGO_USUARIO = GP.ID_USUARIO "
    "left join KOLT_PROCURADORES GRI on GRI.ID_PROCURADOR = GI.ID_PROCURADOR "
    "left join KOLT_TJSP_TIPOSDIVERSAS TP on TP.ID_TIPO = GP.TP_PETICAO_DIVERSA "
    "where GP.ID_PETICIONAMENTO > 0 and GP.ST_PETICIONAMENTO > 0 and %1%2 "
    "order by GP.DT_HR_PROTOCOLO desc, GP.ID_PETICIONAMENTO desc");

} // namespace listaPeticoes

// The execution wins when both filters are above zero, and the attorney is then ignored. With
// neither, petitions of everyone are listed, limited by the status alone.
QList<TLinhaPeticao> LerPeticoes(int execucao, int procurador, const QList<int> &status)
{
    // No status asked lists none.
    const QList<int> lista = status.isEmpty() ? QList<int>{-1} : status;
    QString filtro;
    if (execucao > 0)
        filtro = QStringLiteral(" and GP.ID_EXECUCAO = :EXECUCAO");
    else if (procurador > 0)
        filtro = QStringLiteral(" and GP.ID_PROCURADOR = :PROCURADOR");
    TConsulta consulta(AliasPadrao);
    // The condition and the binding below get the same list size, which is 1 for an empty status
    // because of the -1.
    consulta.Preparar(listaPeticoes::sqlLista.arg(CondicaoFatia(QStringLiteral("GP.ST_ENVIO"), int(lista.size())), filtro));
    VincularFatia(consulta, lista, int(lista.size()));
    // Follows the same order of tests as the filter above, so that the parameter bound is the one
    // written into the statement.
    if (execucao > 0)
        consulta.Vincular(QStringLiteral("EXECUCAO"), execucao);
    else if (procurador > 0)
        consulta.Vincular(QStringLiteral("PROCURADOR"), procurador);
    consulta.Executar();
    QList<TLinhaPeticao> linhas;
    while (consulta.Proximo()) {
        TLinhaPeticao linha;
        linha.IdPeticionamento = consulta.Valor(0).toInt();
        linha.IdExecucao = consulta.Valor(1).toInt();
        linha.IdProcurador = consulta.Valor(2).toInt();
        linha.StEnvio = consulta.Valor(3).toInt();
        linha.IdIntimacao = consulta.Valor(4).toInt();
        linha.IdLayout = consulta.Valor(5).toInt();
        // A petition in another status keeps an empty number even if the column holds one.
        if (linha.StEnvio == StatusPeticao::Enviado)
            linha.NrProtocolo = consulta.Valor(6).toString().trimmed();
        // A null would read as 0 through toInt and pass for a real status, so the -1 is left in
        // place.
        if (!ValorNulo(consulta.Valor(7)))
            linha.StIntimacao = consulta.Valor(7).toInt();
        linha.Rascunho = ValorNulo(consulta.Valor(8)) ? -1 : consulta.Valor(8).toInt();
        linha.Pedido = consulta.Valor(9).toInt();
        linha.Peticao = consulta.Valor(10).toInt();
        linha.ProcessoCNJ = consulta.Valor(11).toString().trimmed();
        linha.Data = consulta.Valor(12).toDateTime();
        linha.Procurador = consulta.Valor(13).toString();
        // Left without a value on null, which keeps an unknown amount apart from 0.00.
        if (!ValorNulo(consulta.Valor(14)))
            linha.VlAjuizado = RoundDec(consulta.Valor(14).toDouble(), 2);
        // "1234" and 2019 give "1234/2019". An execution without a number, or a petition whose
        // execution was not found, takes the number kept in the history and is marked. With
        // neither, Processo stays empty.
        const QString numero = consulta.Valor(15).toString();
        if (!numero.isEmpty())
            linha.Processo = numero + QLatin1Char('/') + consulta.Valor(16).toString().left(4);
        else if (!ValorNulo(consulta.Valor(17)))
            linha.Processo = consulta.Valor(17).toString() + QStringLiteral(" (EXCLUÍDO)");
        linha.Usuario = consulta.Valor(18).toString().trimmed();
        linha.ProcuradorAtribuido = consulta.Valor(19).toString().trimmed();
        linha.TipoDiversa = consulta.Valor(20).toString().trimmed();
        linha.Contribuinte = consulta.Valor(21).toString().trimmed();
        linha.StExecucao = consulta.Valor(22).toString().left(50);
        // Null when the execution has no master. An execution that is its own master gets its own
        // number here.
        if (!ValorNulo(consulta.Valor(23)))
            linha.ProcessoMestre = consulta.Valor(23).toString();
        linha.TipoApensamento = consulta.Valor(24).toInt();
        linhas.append(linha);
    }
    return linhas;
}

// The pair decides what PodeExcluir allows, and Enviar hands it on to the subpoena's actions.
TListaPeticoes::TListaPeticoes(int idProcurador, bool acessoExclusao)
    : FIDProcurador(idProcurador)
    , FAcessoExclusao(acessoExclusao)
{
}

int TListaPeticoes::PorLinha(const QList<TLinhaPeticao> &linhas, const QString &texto,
                             const std::function<bool(const TLinhaPeticao &)> &participa,
                             const std::function<void(const TLinhaPeticao &)> &trabalho, IControleProgresso *progresso)
{
    // The petition's id names the item in the run. The count returned leaves out the rows that
    // participa turned down.
    return ExecutarPorLinha<TLinhaPeticao>(
        AliasPadrao, linhas, texto, participa,
        [](const TLinhaPeticao &linha) { return QString::number(linha.IdPeticionamento); }, trabalho, progresso);
}

// One model serves the whole run. The filter and the work both look at the status the row had when
// it was read, not at the one in the database now.
int TListaPeticoes::MudarStatus(const QList<TLinhaPeticao> &linhas, int alvo, IControleProgresso *progresso)
{
    TPeticionamentoIntermediario modelo(false);
    const QString texto = alvo == StatusPeticao::Finalizado ? QStringLiteral("Finalizando petições")
                          : alvo == StatusPeticao::Aberto   ? QStringLiteral("Reabrindo petições")
                                                            : QStringLiteral("Marcando petições como enviadas");
    return PorLinha(
        linhas, texto,
        [alvo](const TLinhaPeticao &linha) {
            // A petition already sent is not reopened; one left in sending is.
            if (alvo == StatusPeticao::Aberto)
                return linha.StEnvio == StatusPeticao::Finalizado || linha.StEnvio == StatusPeticao::EmEnvio;
            if (alvo == StatusPeticao::Finalizado)
                return linha.StEnvio == StatusPeticao::Aberto;
            return true;
        },
        [&](const TLinhaPeticao &linha) {
            modelo.StatusPeticionamento(linha.IdPeticionamento, linha.IdIntimacao, alvo);
            // Marking a sent petition again repeats the status but not the charges, because the
            // row's old status is compared first.
            if (alvo == StatusPeticao::Enviado && linha.StEnvio != StatusPeticao::Enviado)
                modelo.setTramitacao(linha.IdLayout, linha.IdPeticionamento, linha.IdExecucao);
        },
        progresso);
}

// Keeps the order of the rows. Petitions in sending are left out: they are settled by
// MarcarComoEnviado, or reopened and finalised before they go again.
QList<TLinhaPeticao> TListaPeticoes::ParaEnvio(const QList<TLinhaPeticao> &linhas)
{
    QList<TLinhaPeticao> finalizadas;
    for (const TLinhaPeticao &linha : linhas)
        if (linha.StEnvio == StatusPeticao::Finalizado)
            finalizadas.append(linha);
    return finalizadas;
}

bool TListaPeticoes::PodeExcluir(const TLinhaPeticao &linha) const
{
    // For attorney 7 without the deletion access, an open petition of 7 passes and one of 8 does
    // not. With the access both pass, but a sent petition is refused either way.
    return (linha.StEnvio == StatusPeticao::Aberto || linha.StEnvio == StatusPeticao::Finalizado)
           && (FAcessoExclusao || linha.IdProcurador == FIDProcurador);
}

int TListaPeticoes::Excluir(const QList<TLinhaPeticao> &linhas, IControleProgresso *progresso)
{
    TPeticionamentoIntermediario modelo(false);
    return PorLinha(
        linhas, QStringLiteral("Excluindo petições"), [this](const TLinhaPeticao &linha) { return PodeExcluir(linha); },
        [&](const TLinhaPeticao &linha) { modelo.ExcluirPeticionamento(linha.IdPeticionamento, linha.IdIntimacao); },
        progresso);
}

// The text spells out the rule of PodeExcluir, so the two must change together.
QString TListaPeticoes::ConfirmacaoExclusao() const
{
    return QStringLiteral("Somente as petições selecionadas")
           + (FAcessoExclusao ? QString() : QStringLiteral(", do procurador logado"))
           + QStringLiteral(" e abertas ou finalizadas serão excluídas!\r\n\r\nDeseja realmente continuar?");
}

// Relies on LerPeticoes having filled the number; one made of blanks counts as missing.
bool TListaPeticoes::OferecerProtocolo(const TLinhaPeticao &linha)
{
    return linha.StEnvio == StatusPeticao::Enviado && linha.NrProtocolo.trimmed().isEmpty();
}

// The number is bound, never pasted into the statement.
void TListaPeticoes::AdicionarProtocolo(int peticionamento, const QString &numero)
{
    // Trimmed before the cut, so that leading blanks do not use up the 50 characters. A blank
    // entry ends here and cannot erase a number already stored.
    const QString protocolo = numero.trimmed().left(50);
    if (protocolo.isEmpty())
        return;
    // Confirmed after the audit entry, so an error while auditing leaves the new number
    // unconfirmed.
    TTransacao unidade(AliasPadrao);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_PETICIONAMENTO set NR_PROTOCOLO = :NR where ID_PETICIONAMENTO = :ID"),
                {{QStringLiteral("NR"), protocolo}, {QStringLiteral("ID"), peticionamento}});
    AuditarNoPrograma(QStringLiteral("Adicionado número de protocolo [%1] ao peticionamento de ID [%2]")
                          .arg(protocolo)
                          .arg(peticionamento));
    unidade.Confirmar();
}

TRetornoEnvio TListaPeticoes::EnviarPeloModelo(const TLinhaPeticao &linha)
{
    // A fresh model for each petition, so nothing set for one is carried to the next. The row's
    // data is set before EditarPeticionamento loads the petition, and the sending works on that
    // same instance.
    TPeticionamentoIntermediario modelo(false);
    modelo.setIDExecucao(linha.IdExecucao);
    modelo.setIDProcurador(linha.IdProcurador);
    modelo.setNumeroProcesso(linha.ProcessoCNJ);
    modelo.setRascunhoIntimacao(linha.Rascunho == OrigemPeticao::RascunhoIntimacao);
    modelo.EditarPeticionamento(linha.IdPeticionamento);
    return modelo.EnviarPeticionamento();
}

QList<TErroPeticao> TListaPeticoes::Enviar(const QList<TLinhaPeticao> &linhas, IControleProgresso *progresso,
                                           const TEnvioPeticao &enviar)
{
    const QList<TLinhaPeticao> finalizadas = ParaEnvio(linhas);
    QList<TErroPeticao> erros;
    TExecucaoLote lote(AliasPadrao, progresso);
    // The items open units of their own, so the batch must not wrap them in one: what was written
    // after the court's answer has to stay.
    lote.ItensComUnidadesProprias(true);
    lote.Executar(
        int(finalizadas.size()), QStringLiteral("Enviando petições"),
        [&](int indice) { return QString::number(finalizadas.at(indice).IdPeticionamento); },
        [&](int indice) {
            const TLinhaPeticao &linha = finalizadas.at(indice);
            const TRetornoEnvio retorno = enviar(linha);
            // The refusal is noted and the function returns normally, so for the batch this item
            // is done and the next one follows.
            if (retorno.StatusEnvio != TStatusEnvio::eeSucesso) {
                erros.append({linha.IdPeticionamento, linha.ProcessoCNJ, retorno.Descricao});
                return;
            }
            if (linha.IdIntimacao <= 0)
                return;
            // The id and the status are what the row knows of the subpoena; the other fields keep
            // their defaults.
            TLinhaIntimacao intimacao;
            intimacao.Id = linha.IdIntimacao;
            intimacao.Status = linha.StIntimacao;
            TAcoesIntimacoes(FIDProcurador, FAcessoExclusao).AposEnvioResposta(intimacao);
        });
    // Errors thrown inside an item arrive here, after the court's refusals, so the result is not
    // in the order of the rows. The item's name is the petition's id, hence toInt; the process
    // number is not at hand and stays empty. An error of the subpoena step also lands here,
    // although the court had accepted the petition.
    for (const TRecusaLote &recusa : lote.Recusas())
        erros.append({recusa.Item.toInt(), QString(), recusa.Motivo});
    return erros;
}

void TListaPeticoes::MarcarComoEnviado(const TLinhaPeticao &linha)
{
    if (linha.StEnvio != StatusPeticao::EmEnvio)
        return;
    // An error is thrown from here, so the execution's legal situation below is not touched unless
    // the petition was marked.
    MudarStatus({linha}, StatusPeticao::Enviado, nullptr);
    if (linha.Pedido != 1 && linha.Pedido != 2)
        return;
    TPeticionamentoIntermediario modelo(false);
    modelo.setIDExecucao(linha.IdExecucao);
    // Request 1 gives situation 2 and request 2 gives 3; other requests have left above.
    modelo.StatusJuridicioExecucao(linha.Pedido == 1 ? 2 : 3);
}
