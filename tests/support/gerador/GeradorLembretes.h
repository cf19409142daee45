#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

// Deadline reminders over the execution processes a generator run just
// made, for the reminders' processes view: ten reminders of 5 to 60 days,
// the last one inactive, and up to LembretesProcessos processes attached
// to them, a process at most once to each reminder, each attachment naming
// the process's attorney. A process is attached up to twice its reminder's
// days before DiaLembretes(), so that on that day the attached processes
// fall in all three classes (in time, due soon, overdue).
//
// The same seed gives the same rows. Keys follow the highest key each table
// already holds.

constexpr int LembretesProcessos = 20000;

// The day the generated attachments are reckoned against.
inline QDate DiaLembretes()
{
    return QDate(2025, 6, 10);
}

struct TResumoLembretes
{
    qint64 Lembretes = 0;
    qint64 Processos = 0;   // the attachments (KOLT_INTIMACAO_PRAZO_DETALHE)

    qint64 Linhas() const { return Lembretes + Processos; }
};

// Brings the reminders' attachment table of a database that still has the
// base schema's shape (keyed by the subpoena) to the shape the upgrade gives
// it: keyed by ID_DETALHE (with its generator and insert trigger), naming
// the process, the attorney and the day of the attachment. Nothing where the
// table has that shape already. Each change commits on its own (Firebird
// wants its DDL committed before use): outside any unit of work. Only for
// a table without rows: the subpoenas' rows are not carried over.
void FormarTabelaLembretes(const QString &conexao);

// Writes the reminders and their attachments over the processes whose key
// is at least primeiraExecucao, inside the transaction open on the
// connection. Throws EBancoDados when the server refuses a batch.
TResumoLembretes GerarLembretes(const QString &conexao, quint32 semente, qint64 primeiraExecucao);

// Restarts the reminders' two generators past the keys written, so that
// the program's next reminder and attachment take free keys. Outside any
// unit of work.
void AcertarContadoresLembretes(const QString &conexao);
