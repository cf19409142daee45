#pragma once

#include <QString>

// The named locks (TravaNomeada.h) the open transaction of a connection
// holds, as its units took them: a name taken by a unit still open, or by
// one confirmed into a unit still open, is held until the transaction ends;
// a unit undone forgets the names it took (its savepoint may have let them
// go). So a name asked for again in the same transaction sends nothing.
// (Beside TTransacao, in Banco.cpp.)
bool TravaNaTransacao(const QString &conexao, const QString &nome);
// The innermost open unit took the lock of that name.
void GuardarTravaNaUnidade(const QString &conexao, const QString &nome);
