#include "JanelasFormula.h"

#include "Despachante.h"
#include "F_Formula_Calculo.h"
#include "F_Parametros.h"

void RegistrarJanelasFormula()
{
    RegistrarJanela(QStringLiteral("TF_Parametros"), [](QWidget *dono) { return new TF_Parametros(dono); });
    RegistrarJanela(QStringLiteral("TF_Formula_Calculo"), [](QWidget *dono) { return new TF_Formula_Calculo(dono); });
}
