#include "JanelasLayouts.h"

#include "Despachante.h"
#include "F_Monitor_de_Relatorios.h"

void RegistrarJanelasLayouts()
{
    RegistrarJanela(QStringLiteral("TF_Monitor_de_Relatorios"), [](QWidget *dono) { return new TF_Monitor_de_Relatorios(dono); });
}
