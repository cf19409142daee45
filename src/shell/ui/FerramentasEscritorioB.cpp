/*
 * Gives the dispatcher one factory per window name; each factory makes the window with the owner
 * it receives, when it is called.
 */
#include "FerramentasEscritorioB.h"

#include "Despachante.h"
#include "F_Bancos.h"
#include "F_Carga.h"
#include "F_Procedimentos.h"

void RegistrarFerramentasEscritorioB()
{
    RegistrarJanela(QStringLiteral("TF_Procedimentos"), [](QWidget *dono) { return new TF_Procedimentos(dono); });
    RegistrarJanela(QStringLiteral("TF_Bancos"), [](QWidget *dono) { return new TF_Bancos(dono); });
    RegistrarJanela(QStringLiteral("TF_Carga"), [](QWidget *dono) { return new TF_Carga(dono); });
}
