#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Small routines that the fiscal execution windows and objects share: the
// change memory of an execution process, the list of its debts, the
// occurrences written on them, the record of an action on a process, the
// court process's sub-execution number and the value update of its debts.
//
// They work on the main connection inside whatever unit of work the caller
// has open and open none of their own: database errors, and the debt
// updater's, reach the caller, whose transaction covers the whole action.

// One row of the execution's change memory (KOLT_EXECUCAO_M) at the
// server's time, for the logged-in user. Texts longer than the memory's
// columns are cut to them.
void CriaHistorico(int idExecucao, const QString &Campo, const QString &Acao, const QString &conteudo_anterior,
                   const QString &Valor_Atual);

// Appends, as text, the debts of the execution: those that point to it and
// those its history keeps (the debts of a cancelled process), each once.
void ListaDividas(int idExecucao, QStringList &listaDivida);

// One debt occurrence (KOCD, motive 0, a system one) on each debt of the
// execution, all with the same process and history, dated the day of Data.
void OcorrenciaRetornoDivida(int IDExecucao, const QString &Processo, const QString &Historico,
                             const QDateTime &Data);

// Records an action on an execution process, in this order: the
// occurrences on its debts, the status change in its memory (xStatusProcesso
// before, xNovoStatus after, under the action's name), an occurrence on the
// process itself with the process number the clerk gave (none without one),
// and an audit line under the access key Chave. The process occurrence is
// checked against the protocol register as the occurrence service does;
// one that the check refuses is not written, and the rest goes on.
void HistoricoProcesso(int IdTpOcorrencia, int IdOcorrencia, int Id_Execucao, int motivo, const QDateTime &xData,
                       const QString &xProcesso, const QString &xHistorico, const QString &xStatusProcesso,
                       const QString &xNovoStatus, const QString &Chave, const QString &msg, const QString &processo,
                       const QString &acao);

// The highest sub-execution number of a court process (number, year and
// court), −1 when it has none. Without a number or a year it looks at the
// executions that have neither, whatever their court. A year or a court
// that is not a whole number is refused (EErroConversao); an empty court
// matches no execution. conexao names the connection to read on (empty:
// the main one), for a worker thread that has its own.
int RetornaSubExecucao(const QString &processo, const QString &ano, const QString &vara,
                       const QString &conexao = QString());
// The same for a caller that numbers a new sub-execution with the result
// + 1 in its unit of work: it first takes the court process's named lock
// (TravaNomeada.h) in the transaction open on the connection, so a
// second workstation numbering under the same court process waits until
// that transaction ends and then reads the number written here. Throws
// EKoltErro outside a transaction.
int RetornaSubExecucaoTravada(const QString &processo, const QString &ano, const QString &vara,
                              const QString &conexao = QString());

// Brings the open debts of the execution up to date with the update formula
// AIDFormula, also the suspended ones when AAtualizarSuspensas. With an
// invalid ADataAtualizacao (none given) the update is for the server's
// current time, and a debt that this formula already updated today is left
// out. The update runs through the registered debt updater, without its
// window and without a way to skip the formula; nothing happens when no
// debt is selected.
void AtualizarDividasExecucao(int AIDExecucao, int AIDFormula, bool AAtualizarSuspensas,
                              const QDateTime &ADataAtualizacao);
