/*
 * Ties each window's class name to a factory that builds the window under the owner passed in.
 */
#include "JanelasConsultas.h"

#include "Despachante.h"
#include "F_Auditoria.h"
#include "F_Monitor_Consultas.h"

void RegistrarJanelasConsultas()
{
    RegistrarJanela(QStringLiteral("TF_Monitor_Consultas"), [](QWidget *dono) { return new TF_Monitor_Consultas(dono); });
    RegistrarJanela(QStringLiteral("TF_Auditoria"), [](QWidget *dono) { return new TF_Auditoria(dono); });
}
