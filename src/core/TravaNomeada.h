#pragma once

#include <QString>

// A lock by name, for a read-then-write that must not interleave between
// workstations: two clerks who read the highest number of a register at the
// same moment would both write the same next number.
//
// TravarNome takes the lock inside the transaction open on the connection
// (a TTransacao) and holds it until that transaction ends: commit or
// rollback, also when a nested unit took it. A second connection that asks
// for the same name waits until then; different names never wait for each
// other. (A nested unit that took it and is undone may let it go sooner on
// some server; nothing relies on that.)
//
// PostgreSQL: an advisory lock of the transaction (names are hashed to the
// lock's key; two names with the same hash only wait for each other more
// than needed). Firebird: the name's row of UVE_TRAVAS (a table the start-up
// gate creates on every database, AtualizadorBanco.h), updated by the
// transaction (the way the upgrade lock holds its row). On both, a waiting
// connection gives up after its lock timeout with EBancoDados (Bloqueio).
//
// A name the open transaction already holds sends nothing (a batch asks for
// its locks once per item); one taken by a nested unit that was undone is
// taken again.
//
// Throws EKoltErro when no transaction is open on the connection (a lock
// outside a transaction would end with the statement that took it).
void TravarNome(const QString &conexao, const QString &nome);

// TravarNome without waiting: true when this transaction holds the lock now
// (taken here or before), false at once when another transaction holds it.
// For work that must run on one station at a time and whose second caller
// is told so rather than kept waiting. Throws as TravarNome does.
bool TentarTravarNome(const QString &conexao, const QString &nome);
