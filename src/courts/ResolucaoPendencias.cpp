/*
 * Resolves the panel's selected pending items in batch, generating, finalising and sending
 * petitions as far as the option for each kind asks. Pendencias copies the panel's list into plain
 * items, LerPerfis and Sugestoes supply the profiles and the actions they are chosen for, and
 * Resolver then runs up to four steps. Unanswered processes and subpoenas go through
 * GerarPeticoes, petitions that already exist through ResolverExistentes, and both send through
 * Enviar. A failure of one process is gathered in FLog by Registrar and the run goes on, while a
 * lost connection or a stop ends it.
 */
#include "ResolucaoPendencias.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "ExecucaoLote.h"
#include "Excecoes.h"
#include "PendenciasPainel.h"
#include "dmExecucaoPrazo.h"
#include "dmIntimacao.h"

#include <algorithm>

namespace resolucaopendencias {

const QString acaoProcesso = QStringLiteral("Resposta de Processo");
const QString acaoIntimacao = QStringLiteral("Resposta de Intimação");
const QString acaoIntermediaria = QStringLiteral("Peticionamento Intermediário");

QList<TPendenciaResolver> DoTipo(const QList<TPendenciaResolver> &pendencias, int tipo)
{
    QList<TPendenciaResolver> itens;
    for (const TPendenciaResolver &p : pendencias) {
        if (p.IDPendencia == tipo)
            itens << p;
    }
    return itens;
}

// A failure of the program's own (a refused statement, a court's transport
// error) is the process's: its message, else null. A lost connection and a
// stop end the run.
const EKoltErro *FalhaDoProcesso(const std::exception &erro)
{
    // These are tested before the cast, so that a stop or a lost connection gives null even if its
    // class is an EKoltErro as well. Exceptions of other classes fail the cast and also give null.
    // The pointer refers to the caught exception and is valid only while that is being handled.
    if (dynamic_cast<const EAbortado *>(&erro) || ConexaoPerdida(erro))
        return nullptr;
    return dynamic_cast<const EKoltErro *>(&erro);
}

} // namespace resolucaopendencias

// A cumulative scale in which an item counts only if the one before it is ticked: true, false,
// true gives 1. The values match the texts of groups 0 and 1 in TextoOpcao.
int TResolucaoPendencias::ValorTresItens(bool primeiro, bool segundo, bool terceiro)
{
    if (!primeiro)
        return 0;
    if (!segundo)
        return 1;
    return terceiro ? 3 : 2;
}

// The two items are independent here and add up: only the second ticked gives 2, both give 3. The
// values match groups 2 and 3 of TextoOpcao, where 2 sends without finalising.
int TResolucaoPendencias::ValorDoisItens(bool primeiro, bool segundo)
{
    return (primeiro ? 1 : 0) + (segundo ? 2 : 0);
}

QString TResolucaoPendencias::TextoOpcao(int grupo, int valor)
{
    static const QStringList textos[] = {
        {QStringLiteral("Nenhuma pendência de processo não respondido será resolvida"),
         QStringLiteral("Gerará somente o peticionamento intermediário em aberto"),
         QStringLiteral("Gerará e finalizará o peticionamento intermediário"),
         QStringLiteral("Gerará, finalizará e enviará o peticionamento intermediário")},
        {QStringLiteral("Nenhuma pendência de intimação não respondida será resolvida"),
         QStringLiteral("Gerará somente a resposta de intimação em aberto"),
         QStringLiteral("Gerará e finalizará a resposta de intimação"),
         QStringLiteral("Gerará, finalizará e enviará a resposta de intimação")},
        {QStringLiteral("Nenhuma pendência de resposta de intimação não enviada será resolvida"),
         QStringLiteral("Finalizará as respostas de intimação em aberto"),
         QStringLiteral("Enviará somente as respostas de intimação finalizadas, ignorando as em aberto"),
         QStringLiteral("Finalizará e enviará as respostas de intimação")},
        {QStringLiteral("Nenhuma pendência de peticionamento intermediário não enviado será resolvida"),
         QStringLiteral("Finalizará os peticionamentos intermediários em aberto"),
         QStringLiteral("Enviará somente os peticionamentos intermediários finalizados, ignorando os em aberto"),
         QStringLiteral("Finalizará e enviará os peticionamentos intermediários")},
    };
    // The bounds are those of the table, four groups of four texts; a pair outside them gives an
    // empty text.
    if (grupo < 0 || grupo > 3 || valor < 0 || valor > 3)
        return QString();
    return textos[grupo].at(valor);
}

QList<TPerfilResposta> TResolucaoPendencias::LerPerfis()
{
    // The entry for no profile goes in ahead of the query's rows; PerfisDaAcao keeps it for every
    // action, and Sugestoes relies on its first position.
    QList<TPerfilResposta> perfis = {{SemPerfil, TextoSemPerfil, SemPerfil}};
    TConsulta consulta(AliasPadrao);
    // The third column is the action a profile serves: 0 for profiles of TP_PERFIL 1, -1 for those
    // linked to event type 9, and in the last part the linked event type itself. A profile linked
    // to type 9 thus comes out twice, under -1 and under 9. The numbers in the ordering are column
    // positions: action, name, id.
    consulta.Preparar(QStringLiteral(
        "select P.ID_PERFIL, P.DS_PERFIL, 0 from KOLT_PETICIONA_PERFIS P where P.TP_PERFIL = 1 "
        "union all select P.ID_PERFIL, P.DS_PERFIL, -1 from KOLT_PETICIONA_PERFIS P "
        " join KOLT_EVENTOS_PERFIS EP on EP.ID_PERFIL = P.ID_PERFIL where EP.ID_EVENTO_TIPO = 9 "
        "union all select P.ID_PERFIL, P.DS_PERFIL, EP.ID_EVENTO_TIPO from KOLT_PETICIONA_PERFIS P "
        " join KOLT_EVENTOS_PERFIS EP on EP.ID_PERFIL = P.ID_PERFIL "
        "order by 3, 2, 1"));
    consulta.Executar();
    while (consulta.Proximo())
        perfis.append({InteiroOuZero(consulta.Valor(0)), TextoDoCampo(consulta.Valor(1)).left(60),
                       InteiroOuZero(consulta.Valor(2))});
    return perfis;
}

QList<TPerfilResposta> TResolucaoPendencias::PerfisDaAcao(const QList<TPerfilResposta> &perfis, int acao)
{
    QList<TPerfilResposta> daAcao;
    for (const TPerfilResposta &p : perfis) {
        if (p.ID == SemPerfil || p.Evento == acao)
            daAcao << p;
    }
    return daAcao;
}

QList<TSugestaoResolucao> TResolucaoPendencias::Sugestoes(const QList<TPendenciaResolver> &pendencias,
                                                          const QList<TPerfilResposta> &perfis)
{
    QList<TSugestaoResolucao> sugestoes;
    for (const TPendenciaResolver &p : pendencias) {
        if (!p.Selecionada)
            continue;
        // Each action gets one entry with a count: selected rows with actions 30, 29 and 30 end,
        // after the sort, as 29 with one process and 30 with two.
        auto it = std::find_if(sugestoes.begin(), sugestoes.end(),
                               [&](const TSugestaoResolucao &s) { return s.Acao == p.Sugestao; });
        if (it != sugestoes.end()) {
            ++it->Processos;
            continue;
        }
        // Position 0 is the entry for no profile, so a size of 2 means one real choice, at
        // position 1.
        const QList<TPerfilResposta> daAcao = PerfisDaAcao(perfis, p.Sugestao);
        // With a single profile besides "none", that profile.
        const int perfil = daAcao.size() == 2 ? daAcao.at(1).ID : SemPerfil;
        sugestoes.append({p.Sugestao, TPendenciasPainel::TextoSugestao(p.Sugestao, QString()), 1, perfil});
    }
    std::sort(sugestoes.begin(), sugestoes.end(),
              [](const TSugestaoResolucao &a, const TSugestaoResolucao &b) { return a.Acao < b.Acao; });
    return sugestoes;
}

// Walks the list from its first row and leaves the cursor at the end. Unselected rows are copied
// too; the steps of Resolver test the selection item by item.
QList<TPendenciaResolver> TResolucaoPendencias::Pendencias(TConjuntoDados &lista)
{
    QList<TPendenciaResolver> pendencias;
    const auto inteiro = [&](const char *campo) { return InteiroOuZero(lista.Valor(QLatin1String(campo))); };
    for (lista.Primeiro(); !lista.Fim(); lista.Proximo()) {
        TPendenciaResolver p;
        p.Selecionada = lista.Valor(QStringLiteral("SELECAO")).toBool();
        p.IDExecucao = inteiro("ID_EXECUCAO");
        p.ProcessoCNJ = lista.Valor(QStringLiteral("PROCESSO_CNJ")).toString();
        const QVariant pendencia = lista.Valor(QStringLiteral("ID_PENDENCIA"));
        // Null must not become 0 here, because 0 is IntimacaoNaoRespondida; -1 matches none of the
        // kinds.
        p.IDPendencia = ValorNulo(pendencia) ? -1 : pendencia.toInt();
        p.Sugestao = inteiro("TP_EVENTO");
        p.IDsEvento = lista.Valor(QStringLiteral("IDS_EVENTO")).toString();
        p.IDIntimacao = inteiro("ID_INTIMACAO");
        p.IDPeticionamento = inteiro("ID_PETICIONAMENTO");
        p.StEnvio = inteiro("ST_ENVIO");
        p.IDProcurador = inteiro("ID_PROCURADOR");
        pendencias << p;
    }
    return pendencias;
}

TResolucaoPendencias::TResolucaoPendencias(TServicosPeticionamento servicos)
    : FServicos(std::move(servicos))
{
}

// The steps work on the items as passed in, so petitions generated by the first two are not picked
// up by the last two; whether they are sent depends on the option for generating. The log is
// emptied at each run and filled in step order. Items of kind IntimacaoArquivada have no step and
// stay as they are.
QList<TLogResolucao> TResolucaoPendencias::Resolver(const QList<TPendenciaResolver> &pendencias,
                                                    const TOpcoes &opcoes, IControleProgresso *progresso)
{
    using namespace resolucaopendencias;
    FLog.clear();
    if (opcoes.Processo > cnNenhuma)
        GerarPeticoes(DoTipo(pendencias, PendenciaPainel::ProcessoSemResposta), opcoes, false, progresso);
    if (opcoes.Intimacao > cnNenhuma)
        GerarPeticoes(DoTipo(pendencias, PendenciaPainel::IntimacaoNaoRespondida), opcoes, true, progresso);
    if (opcoes.Resposta > crNenhuma)
        ResolverExistentes(DoTipo(pendencias, PendenciaPainel::RespostaNaoEnviada), opcoes, true, progresso);
    if (opcoes.Intermediaria > ciNenhuma)
        ResolverExistentes(DoTipo(pendencias, PendenciaPainel::IntermediariaNaoEnviada), opcoes, false, progresso);
    return FLog;
}

void TResolucaoPendencias::Registrar(const TPendenciaResolver &item, bool comIntimacao, const QString &motivo,
                                     const QString &acao)
{
    // The subpoena id is 0 in entries that do not concern a subpoena, and the reason is cut at 255
    // characters.
    FLog.append({item.IDExecucao, comIntimacao ? item.IDIntimacao : 0, motivo.left(255), acao});
}

void TResolucaoPendencias::Enviar(TPeticionamentoIntermediario &modelo, const TPendenciaResolver &item,
                                  int idPeticionamento, const TOpcoes &opcoes, int procurador, const QString &acao,
                                  bool comIntimacao)
{
    // The stored petition for the row's process and attorney.
    modelo.setIDExecucao(item.IDExecucao);
    modelo.setNumeroProcesso(item.ProcessoCNJ);
    modelo.setIDProcurador(procurador);
    modelo.EditarPeticionamento(idPeticionamento);
    const TRetornoEnvio retorno = modelo.EnviarPeticionamento();
    // A refused sending comes back as a status and is logged here, and no reminder is created;
    // exceptions pass to the caller, which logs or rethrows them.
    if (retorno.StatusEnvio != TStatusEnvio::eeSucesso) {
        Registrar(item, comIntimacao, retorno.Descricao, acao);
        return;
    }
    // A Lembrete of 0 or less asks for no reminder. A reminder that fails is logged although the
    // petition has already been sent.
    if (opcoes.Lembrete > 0 && !TdmExecucaoPrazo().AdicionarExecucaoPrazo(opcoes.Lembrete, item.IDExecucao, procurador))
        Registrar(item, comIntimacao, QStringLiteral("Lembrete não criado"), acao);
}

void TResolucaoPendencias::GerarPeticoes(const QList<TPendenciaResolver> &itens, const TOpcoes &opcoes,
                                         bool intimacao, IControleProgresso *progresso)
{
    using namespace resolucaopendencias;
    const int valor = intimacao ? opcoes.Intimacao : opcoes.Processo;
    const QString acao = intimacao ? acaoIntimacao : acaoProcesso;
    TPeticionamentoIntermediario modelo(false, FServicos);
    modelo.setRascunhoIntimacao(intimacao);
    modelo.setIDProcurador(opcoes.IDProcurador);
    TExecucaoLote lote(AliasPadrao, progresso);
    lote.ItensComUnidadesProprias(true);
    const QString titulo = intimacao ? QStringLiteral("[Intimações não respondidas] - Listando execuções")
                                     : QStringLiteral("[Processos não respondidos]");
    lote.Executar(int(itens.size()), titulo, [&](int i) { return itens.at(i).ProcessoCNJ; }, [&](int i) {
        const TPendenciaResolver &item = itens.at(i);
        // An action without an entry gets SemPerfil. A profile of 0 or less leaves the process
        // untouched, with no log entry.
        const int perfil = opcoes.PerfilPorAcao.value(item.Sugestao, SemPerfil);
        if (!item.Selecionada || perfil <= 0)
            return;
        int id = 0;
        try {
            // The draft, its link to the subpoena and its finalisation: one
            // unit, nothing of the process kept when a step fails.
            TTransacao unidade(AliasPadrao);
            // The model is shared by all items and may still hold the petition of the previous
            // one, so its id is cleared before the new draft is saved.
            modelo.setIDPeticionamento(0);
            modelo.setIDPerfil(perfil);
            modelo.setIDExecucao(item.IDExecucao);
            modelo.setNumeroProcesso(item.ProcessoCNJ);
            modelo.setEventos(item.IDsEvento);
            const TRetornoEnvio salvo = modelo.SalvarRascunho(false, QDateTime(), QString(), 0);
            if (salvo.StatusEnvio != TStatusEnvio::eeSucesso)
                return;   // not saved: skipped
            id = modelo.IDPeticionamento();
            const int resposta = intimacao ? item.IDIntimacao : 0;
            // The exception leaves the unit before Confirmar, and the catch below logs it as this
            // process's failure.
            if (intimacao && !TdmIntimacao().VincularResposta(item.IDIntimacao, id))
                throw EKoltErro(QStringLiteral("Não foi possível vincular a resposta à intimação."));
            // The comparisons with >= make the option cumulative, as ValorTresItens builds it: a
            // higher value includes the steps of the lower ones.
            if (valor >= cnFinalizar)
                modelo.StatusPeticionamento(id, resposta, StatusPeticao::Finalizado);
            unidade.Confirmar();
        } catch (const std::exception &erro) {
            const EKoltErro *falha = FalhaDoProcesso(erro);
            if (!falha)
                throw;
            Registrar(item, intimacao, falha->Mensagem(), acao);
            return;
        }
        // Sending comes after the unit is confirmed and has a try of its own, so a failure here is
        // logged and the petition stays saved.
        if (valor >= cnEnviar) {
            try {
                Enviar(modelo, item, id, opcoes, opcoes.IDProcurador, acao, intimacao);
            } catch (const std::exception &erro) {
                const EKoltErro *falha = FalhaDoProcesso(erro);
                if (!falha)
                    throw;
                Registrar(item, intimacao, falha->Mensagem(), acao);
            }
        }
    });
}

void TResolucaoPendencias::ResolverExistentes(const QList<TPendenciaResolver> &itens, const TOpcoes &opcoes,
                                              bool resposta, IControleProgresso *progresso)
{
    using namespace resolucaopendencias;
    const int valor = resposta ? opcoes.Resposta : opcoes.Intermediaria;
    // Both options are compared with the cr constants, even when valor holds the one for
    // intermediate petitions, so the two sets of codes have to keep the same numbers.
    const bool finalizar = valor == crFinalizar || valor == crAmbas;
    const bool enviar = valor == crEnviar || valor == crAmbas;
    const QString acao = resposta ? acaoIntimacao : acaoIntermediaria;
    TPeticionamentoIntermediario modelo(false, FServicos);
    TExecucaoLote lote(AliasPadrao, progresso);
    lote.ItensComUnidadesProprias(true);
    const QString titulo = resposta ? QStringLiteral("Respostas de Intimações não enviadas")
                                    : QStringLiteral("Peticionamento intermediário não enviado");
    lote.Executar(int(itens.size()), titulo, [&](int i) { return itens.at(i).ProcessoCNJ; }, [&](int i) {
        const TPendenciaResolver &item = itens.at(i);
        if (!item.Selecionada || item.IDPeticionamento <= 0)
            return;
        const int intimacao = resposta ? item.IDIntimacao : 0;
        try {
            // This flag decides the sending. With crEnviar alone an open petition stays open and
            // is skipped; with crAmbas it is finalised first and sent only if that succeeded; one
            // already finalised is not finalised again.
            bool finalizada = item.StEnvio == StatusPeticao::Finalizado;
            if (finalizar && !finalizada)
                finalizada = modelo.StatusPeticionamento(item.IDPeticionamento, intimacao, StatusPeticao::Finalizado);
            // The attorney is the row's own here, whereas GerarPeticoes sends with the one from
            // the options.
            if (enviar && finalizada)
                Enviar(modelo, item, item.IDPeticionamento, opcoes, item.IDProcurador, acao, resposta);
        } catch (const std::exception &erro) {
            const EKoltErro *falha = FalhaDoProcesso(erro);
            if (!falha)
                throw;
            Registrar(item, resposta, falha->Mensagem(), acao);
        }
    });
}
