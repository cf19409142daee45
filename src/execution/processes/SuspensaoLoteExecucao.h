#pragma once

#include "ExecucaoLote.h"

#include <QList>
#include <QString>

class IControleProgresso;
class TConjuntoDados;
struct TInfoOcorrencia;

// A process of the suspension's list.
struct TProcessoSuspensao
{
    int IdExecucao = 0;   // ID_EXECUCAO
    int Status = 0;       // STATUS
    QString Processo;     // PROCESSO, the number as shown
};

// "Suspender Débitos do Filtro": every open or being-filed process of the
// window's list goes to status 5 ("Suspenso") with its debts. The whole run
// is one unit of work: a failure at any process leaves none suspended.
class TSuspensaoLoteExecucao
{
public:
    // The occurrence subject the run asks the process under.
    static constexpr int Motivo = 133;

    // The rows of the caller's list that qualify: status 0 or 2.
    static QList<TProcessoSuspensao> Qualificados(TConjuntoDados &dados);
    // "Deseja realmente suspender o(s) N processo(s) listado(s)?"
    static QString Pergunta(int quantidade);

    // Suspends the processes, recording under the access key chave. Each
    // debt not paid, cancelled or already suspended (3, 4, 6) becomes 6 with
    // the process's suspension date and keeps its former D029 and D039 in
    // the debts' change memory; the others are left as they are. Without
    // an administrative process (none asked, or left blank) each debt still
    // gets its occurrence and each process its audit line, and no
    // occurrence goes on the processes. A stop
    // asked through progresso undoes the run (EAbortado); a failure undoes
    // it and reaches the caller. A process another clerk changed since the
    // list was read is left as it is: the others are suspended, and the
    // ones left are shown ("Processos não suspensos") and returned.
    static QList<TRecusaLote> Suspender(const QList<TProcessoSuspensao> &processos, const TInfoOcorrencia &ocorrencia,
                                        const QString &chave, IControleProgresso *progresso = nullptr);

private:
    // Empty when suspended; else why the process was left as it is.
    static QString SuspenderProcesso(const TProcessoSuspensao &processo, const TInfoOcorrencia &ocorrencia,
                                     const QString &chave);
};
