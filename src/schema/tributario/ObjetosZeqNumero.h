#pragma once

#include <QString>

// The database objects behind the bank reference numbers (ZEQ_NUMERO): a
// generator per number sequence, named "ZEQ_NUMERO_G" followed by the
// sequence's number, and two triggers that keep them in step with the
// table: ZEQ_NUMERO_T01 moves a sequence's generator up to a number
// inserted above it, ZEQ_SEQUENCIA_T01 gives every new sequence its
// generator at the sequence's highest number. On PostgreSQL they are
// sequences of the same names and trigger functions that do the same.
//
// Every name in the DDL comes from an integer sequence number; nothing of
// a row reaches it as text.

// "ZEQ_NUMERO_G" followed by the number. A negative number is refused
// (ENomeSQLInvalido): it names no generator.
QString NomeGeradorZeqNumero(int sequencia);

// Creates on the named connection what is missing of the objects, in this
// order: the trigger of ZEQ_NUMERO, the trigger of ZEQ_SEQUENCIA, the
// generator of this sequence set to its highest number + 1 (so the first
// number drawn is the highest + 2), and a generator at its highest number
// for every row of ZEQ_SEQUENCIA without one. Each creation is a unit of
// work of its own, committed before the next: Firebird uses a new object
// only once committed. Inside a transaction open on the connection the
// units are nested in it, which only a server that runs DDL in a
// transaction takes (TDialeto::DDLEmTransacao); elsewhere that throws
// EKoltErro.
void CriarObjetosZeqNumero(const QString &conexao, int sequencia);
