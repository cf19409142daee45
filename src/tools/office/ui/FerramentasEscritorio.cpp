/*
 * Hands the dispatcher seven window names, each paired with a lambda that builds the window on the
 * widget it is given. Registering creates no window; construction waits until the lambda is
 * called.
 */
#include "FerramentasEscritorio.h"

#include "Despachante.h"
#include "F_Bancos.h"
#include "F_Calculadora.h"
#include "F_Carga.h"
#include "F_Follow_Up.h"
#include "F_ListaTelef.h"
#include "F_Pesquisas.h"
#include "F_Procedimentos.h"

void RegistrarFerramentasEscritorio()
{
    // The name is plain text that the compiler does not compare with the class, so renaming one
    // leaves the other behind.
    RegistrarJanela(QStringLiteral("TF_ListaTelef"), [](QWidget *dono) { return new TF_ListaTelef(dono); });
    RegistrarJanela(QStringLiteral("TF_Follow_Up"), [](QWidget *dono) { return new TF_Follow_Up(dono); });
    RegistrarJanela(QStringLiteral("TF_Pesquisas"), [](QWidget *dono) { return new TF_Pesquisas(dono); });
    RegistrarJanela(QStringLiteral("TF_Calculadora"), [](QWidget *dono) { return new TF_Calculadora(dono); });
    RegistrarJanela(QStringLiteral("TF_Procedimentos"), [](QWidget *dono) { return new TF_Procedimentos(dono); });
    RegistrarJanela(QStringLiteral("TF_Bancos"), [](QWidget *dono) { return new TF_Bancos(dono); });
    RegistrarJanela(QStringLiteral("TF_Carga"), [](QWidget *dono) { return new TF_Carga(dono); });
}
