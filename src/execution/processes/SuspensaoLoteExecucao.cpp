/*
 * Suspends a list of processes and their debts in one transaction. The rows that qualify are
 * collected with the status they had when listed; the batch then takes them one at a time, locking
 * each process and comparing that status before writing. A process that no longer matches is left
 * out and reported, while any other failure undoes the run. Both kinds end up among the batch's
 * refusals, and the set of list positions in mudados is what tells them apart.
 */
#include "SuspensaoLoteExecucao.h"

#include "AcoesExecucao.h"
#include "AjudaExecucao.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroPadrao.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDatas.h"
#include "ProcessoExecucao.h"
#include "ProcessoOcorrencia.h"
#include "ServicosDicionario.h"

#include <QDateTime>
#include <QSet>
#include <QVariant>

#include <optional>

QList<TProcessoSuspensao> TSuspensaoLoteExecucao::Qualificados(TConjuntoDados &dados)
{
    QList<TProcessoSuspensao> processos;
    // Walks the caller's own dataset, which is left at its end. The status is kept with each row
    // because SuspenderProcesso later compares it with the locked one.
    for (dados.Primeiro(); !dados.Fim(); dados.Proximo()) {
        const int status = dados.Valor(QStringLiteral("STATUS")).toInt();
        if (status == 0 || status == 2)
            processos.append({dados.Valor(QStringLiteral("ID_EXECUCAO")).toInt(), status,
                              dados.Valor(QStringLiteral("PROCESSO")).toString()});
    }
    return processos;
}

QString TSuspensaoLoteExecucao::Pergunta(int quantidade)
{
    return QStringLiteral("Deseja realmente suspender o(s) %1 processo(s) listado(s)?").arg(quantidade);
}

QList<TRecusaLote> TSuspensaoLoteExecucao::Suspender(const QList<TProcessoSuspensao> &processos,
                                                     const TInfoOcorrencia &informado, const QString &chave,
                                                     IControleProgresso *progresso)
{
    const TInfoOcorrencia ocorrencia = ProcessoDaAcao(informado);
    TTransacao transacao(AliasPadrao);
    TExecucaoLote execucao(AliasPadrao, progresso);
    execucao.JuntarUnidadesDosItens(true);
    // The processes left as they were go on the refusal log; any other
    // failure stops the run, undone whole.
    QSet<int> mudados;
    // Asks the batch afresh on each call. With refusals at positions 2 and 5 and only 2 in
    // mudados, position 5 is a real failure and the answer is true.
    const auto falhou = [&] {
        for (const TRecusaLote &recusa : execucao.Recusas())
            if (!mudados.contains(recusa.Indice))
                return true;
        return false;
    };
    const TResultadoLote fim = execucao.Executar(
        int(processos.size()), QStringLiteral("Suspendendo Débitos..."),
        [&](int i) { return processos.at(i).Processo; },
        [&](int i) {
            // After a real failure no further process is written, as the whole run will be undone.
            if (falhou())
                throw EAbortado(QStringLiteral("Suspensão de Débitos interrompida."));
            const QString motivo = SuspenderProcesso(processos.at(i), ocorrencia, chave);
            if (!motivo.isEmpty()) {
                // The position must be in the set, or this refusal would be taken for a failure.
                // SuspenderProcesso gives its reasons before its first update, so nothing of this
                // process has been written yet.
                mudados.insert(i);
                execucao.RecusarAntesDeEscrever(motivo);
            }
        });
    // Comes before the test for an interruption, so that a failure is told with its own reason and
    // not as a stop by the user.
    for (const TRecusaLote &recusa : execucao.Recusas())
        if (!mudados.contains(recusa.Indice))
            throw EKoltErro(recusa.Motivo);
    if (fim.Interrompido)
        throw EAbortado(QStringLiteral("Suspensão de Débitos abortada pelo usuário!"));
    // Reached also when some processes were left out: the others are committed and the refusals
    // returned.
    transacao.Confirmar();
    return execucao.Recusas();
}

QString TSuspensaoLoteExecucao::SuspenderProcesso(const TProcessoSuspensao &processo, const TInfoOcorrencia &ocorrencia,
                                                  const QString &chave)
{
    const int id = processo.IdExecucao;
    // The list was read before the run: the process, locked, must still be
    // as it was listed.
    const std::optional<QVariantList> linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"),
                                                          {QStringLiteral("STATUS")},
                                                          {{QStringLiteral("ID_EXECUCAO"), id}});
    if (!linha)
        return QStringLiteral("Processo não encontrado.");
    // Compared with the listed status, not with the ones that qualify: a process listed as 0 and
    // now at 2 is left out too.
    if (linha->at(0).toInt() != processo.Status)
        return QStringLiteral("A situação do processo foi alterada por outro usuário (%1).")
            .arg(TextoStatusProcesso(linha->at(0).toInt()));
    const QString acao = QStringLiteral("Suspensão de Processo de Execução");
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set STATUS = 5 where ID_EXECUCAO = :ID"),
                {{QStringLiteral("ID"), id}});
    // Here the former status is passed before the new one, the reverse of AdicionarMemoria below.
    CriaHistorico(id, QStringLiteral("STATUS"), acao, QString::number(processo.Status), QStringLiteral("5"));
    const QDateTime momento = ServerNow();
    // Paid, cancelled and already suspended debts keep their status: a later
    // reactivation must not reopen them.
    const QString condicao = QStringLiteral("ID_EXECUCAO = :ID and coalesce(D029, 0) not in (3, 4, 6)");
    // The former values must be read before the update overwrites them. The condition is shared by
    // both statements, and its coalesce counts a null D029 as 0; a bare "not in" would pass over
    // such debts.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D000, D029, D039 from KOLT_LDIVIDA where ") + condicao);
    consulta.Vincular(QStringLiteral("ID"), id);
    consulta.Executar();
    const QString data = TextoMemoria(momento);
    while (consulta.Proximo()) {
        const int divida = consulta.Valor(0).toInt();
        TF_Mem::AdicionarMemoria(QStringLiteral("KOLT_LDIVIDA_M"), divida, QString(), QStringLiteral("6"),
                                 consulta.Valor(1).toString().trimmed(), QStringLiteral("D029"), momento);
        TF_Mem::AdicionarMemoria(QStringLiteral("KOLT_LDIVIDA_M"), divida, QString(), data,
                                 TextoMemoria(consulta.Valor(2)), QStringLiteral("D039"), momento);
    }
    // Writes to D039 the same moment that the memory entries hold as its new value.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LDIVIDA set D029 = 6, D039 = :MOMENTO where ") + condicao,
                {{QStringLiteral("MOMENTO"), momento}, {QStringLiteral("ID"), id}});
    HistoricoProcesso(ocorrencia.TipoOcorrencia, ocorrencia.IdOcorrencia, id, Motivo, ocorrencia.Data,
                      ocorrencia.Processo, ocorrencia.Historico, QString::number(processo.Status),
                      QStringLiteral("5"), chave, QStringLiteral("Suspendeu o Débito da Execução de nº "),
                      processo.Processo, QStringLiteral("Suspender Débito da Execução"));
    return QString();
}
