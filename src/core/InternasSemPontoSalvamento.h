#pragma once

class TTransacao;

// From now on the units opened inside this open unit, and inside those,
// join it without savepoints of their own, whatever they ask: for an item
// of a batch whose helpers each open a unit, where the run undoes the item
// whole when any of them fails (TExecucaoLote), so that the item sends no
// SAVEPOINT per helper. A helper that then ends its unit unconfirmed dooms
// the nearest unit that can undo itself, as a unit without savepoint does.
// Throws EKoltErro when the unit already ended. (Beside TTransacao, in
// Banco.cpp.)
void InternasSemPontoSalvamento(TTransacao &unidade);
