#pragma once

#include "Fabricas.h"

class QPrinter;
class QWidget;

// Where printed pages go, as the clerk chooses in the print dialog: one of
// the workstation's printers, or a PDF file (the dialog always offers
// printing to a PDF file, so a machine without any printer still prints).
// This is the dialog the grid's print preview opens on "Imprimir"; every
// print of the program that has not asked yet asks here. The choice is
// made on the printer given; false when the clerk cancelled.
bool EscolherImpressora(QPrinter &impressora, QWidget *pai);

// A print that goes without a dialog (to the default or a given printer)
// on a machine that has no printer at all asks instead (EscolherImpressora)
// rather than failing. True when the printer can start: a PDF file, a
// printer of the machine, or what the clerk chose; false when cancelled.
bool GarantirDestinoImpressao(QPrinter &impressora, QWidget *pai);

// Stands in for the print dialog while registered (tests, scripted runs).
class IEscolhaImpressora : public IChamada<bool(QPrinter &impressora, QWidget *pai)>
{
};
