#include "JanelasFormula.h"

#include "Despachante.h"
#include "F_Parametros.h"

void RegistrarJanelasFormula()
{
    RegistrarJanela(QStringLiteral("TF_Parametros"), [](QWidget *dono) { return new TF_Parametros(dono); });
}
