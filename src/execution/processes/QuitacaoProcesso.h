#pragma once

#include <QDate>

struct TInfoOcorrencia;
struct TProcessoAcao;

// Settling a process by hand ("by process") and reverting that settlement.
// Each runs in one unit of work with its occurrences and the process's
// status recomputed from its debts; a failure undoes it whole and is told
// with the action's own message.

// Occurrence motives of the settlement and of its reversal.
constexpr int MotivoQuitacaoProcesso = 139;
constexpr int MotivoReversaoProcesso = 140;
constexpr int MotivoQuitacaoDivida = 215;
constexpr int MotivoReversaoDivida = 216;

// The record (a process or a debt) was settled by process: an occurrence
// of the settlement motive on it later than the latest of the reversal
// motive.
bool QuitadoPorProcesso(int refOrigem, int motivoQuitacao, int motivoReversao);

// The checks before the question: the payoff limit before an auction
// (QUITLEIL), then the status (0). ERecusa with its caption.
void ValidarQuitacaoProcesso(int idExecucao, const QDate &hoje);
// Every open debt of the process to settled (3) with its occurrence
// (215) and change memory, the process's occurrence (139) and its status
// recomputed. A process not confirmed is refused; a failure undoes all and
// throws ERecusa "Falha na quitação da divida!".
void QuitarProcesso(int idExecucao, const TInfoOcorrencia &processo);

// The checks before the question: settled (3), and settled by process.
void ValidarReversaoQuitacao(int idExecucao);
// The debts settled by process back to open (0) with their occurrences
// (216) and change memory; when any was, the process's status recomputed
// and its occurrence (140). Returns the debts reverted. A failure undoes
// all and throws ERecusa "Falha na reversão de quitação de execução por
// processo".
int ReverterQuitacaoProcesso(int idExecucao, const TInfoOcorrencia &processo);

// "Cancelar Todas as Dívidas do Processo" on a process in agreement: with
// its carnê always refused, without only while a debt is open, in
// agreement, in execution or suspended. ERecusa "Cancelar Débito".
void ValidarCancelamentoDividas(const TProcessoAcao &processo);
