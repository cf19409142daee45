#include "JanelasDicionario.h"

#include "Despachante.h"
#include "F_Macro.h"

void RegistrarJanelasDicionario()
{
    RegistrarJanela(QStringLiteral("TF_Macro"), [](QWidget *dono) { return new TF_Macro(dono); });
}
