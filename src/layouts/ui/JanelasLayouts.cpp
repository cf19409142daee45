#include "JanelasLayouts.h"

#include "Despachante.h"
#include "F_Gerador_Carnes.h"

void RegistrarJanelasLayouts()
{
    RegistrarJanela(QStringLiteral("TF_Gerador_Carnes"), [](QWidget *dono) { return new TF_Gerador_Carnes(dono); });
}
