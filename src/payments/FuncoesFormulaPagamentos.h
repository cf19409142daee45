#pragma once

#include <QString>

// The payment core's functions of the formula language, published once at
// start (RegistrarFuncoesPagamentos, before any layout runs) so that every
// parser made afterwards can take them by name: the barcodes, lines and
// reference numbers of the banks and of the collection code
// (CodigoBarras.h, Bancos.h), PEGARENDERECO again as the layouts have it,
// and AnosAcordo. Arguments go by position; a missing one, a text that is
// not digits or a code that would not be whole stops the formula with a
// message naming it.

void RegistrarFuncoesPagamentos();

// The years (D004) of the debts of an agreement carnê (D012), distinct and
// ascending, joined by ", "; empty when the agreement has none.
QString AnosAcordo(int carneAcordo);
