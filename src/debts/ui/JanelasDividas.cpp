#include "JanelasDividas.h"

#include "Despachante.h"
#include "F_Rel_02.h"

void RegistrarJanelasDividas()
{
    RegistrarJanela(QStringLiteral("TF_Rel_02"), [](QWidget *dono) { return new TF_Rel_02(dono); });
}
