#include "JanelasLayouts.h"

#include "Despachante.h"
#include "frmGeradorRelatorios.h"

void RegistrarJanelasLayouts()
{
    RegistrarJanela(QStringLiteral("TfrmGeradorRelatorios"), [](QWidget *dono) { return new TfrmGeradorRelatorios(dono); });
}
