#pragma once

class TConstrutorDeFiltro;

// Adds the execution process fields (alias E of KOLT_EXECUCAO, which the
// adding statement joins when debts in execution may be added) and their
// value tables to the debt filter of the protest composition.
void AdicionarFiltroExecucaoProtesto(TConstrutorDeFiltro &filtro);
