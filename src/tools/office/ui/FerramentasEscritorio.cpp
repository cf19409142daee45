#include "FerramentasEscritorioA.h"

#include "Despachante.h"
#include "F_Calculadora.h"
#include "F_Follow_Up.h"
#include "F_ListaTelef.h"
#include "F_Pesquisas.h"

void RegistrarFerramentasEscritorioA()
{
    RegistrarJanela(QStringLiteral("TF_ListaTelef"), [](QWidget *dono) { return new TF_ListaTelef(dono); });
    RegistrarJanela(QStringLiteral("TF_Follow_Up"), [](QWidget *dono) { return new TF_Follow_Up(dono); });
    RegistrarJanela(QStringLiteral("TF_Pesquisas"), [](QWidget *dono) { return new TF_Pesquisas(dono); });
    RegistrarJanela(QStringLiteral("TF_Calculadora"), [](QWidget *dono) { return new TF_Calculadora(dono); });
}
