#include "JanelasAcordos.h"

#include "Despachante.h"
#include "F_CadTipoAcordo.h"

void RegistrarJanelasAcordos()
{
    RegistrarJanela(QStringLiteral("TF_CadTipoAcordo"), [](QWidget *dono) { return new TF_CadTipoAcordo(dono); });
}
