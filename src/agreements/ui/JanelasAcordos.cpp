#include "JanelasAcordos.h"

#include "Despachante.h"
#include "F_CadTipoAcordo.h"
#include "F_Manut_Acordos.h"

void RegistrarJanelasAcordos()
{
    RegistrarJanela(QStringLiteral("TF_CadTipoAcordo"), [](QWidget *dono) { return new TF_CadTipoAcordo(dono); });
    RegistrarJanela(QStringLiteral("TF_Manut_Acordos"), [](QWidget *dono) { return new TF_Manut_Acordos(dono); });
}
