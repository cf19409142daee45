#pragma once

#include <QString>

// Prints a payment guide with a layout the clerk chooses among those of
// the document kind ATipoRel (7 guides of debts and executions, 8 of carnês
// and instalments, 12 of judicial deposits), in the preview. A guide
// without calculation (status 0) is refused with a message; a guide already
// printed (2 or above) is printed again only when the clerk confirms the
// second copy. When the print goes out the guide is marked printed
// (RegistrarImpressaoGuia); Refs lists the guides a printed suspended guide
// suspends ("12, 15"; usually empty).
void ImprimirGuiaQuita(int RefLote, int ATipoRel, const QString &Refs = QString());
