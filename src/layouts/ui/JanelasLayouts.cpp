#include "JanelasLayouts.h"

#include "Despachante.h"
#include "F_Gerador_Carnes.h"
#include "F_Monitor_de_Relatorios.h"
#include "frmGeradorRelatorios.h"

void RegistrarJanelasLayouts()
{
    RegistrarJanela(QStringLiteral("TF_Gerador_Carnes"), [](QWidget *dono) { return new TF_Gerador_Carnes(dono); });
    RegistrarJanela(QStringLiteral("TF_Monitor_de_Relatorios"), [](QWidget *dono) { return new TF_Monitor_de_Relatorios(dono); });
    RegistrarJanela(QStringLiteral("TfrmGeradorRelatorios"), [](QWidget *dono) { return new TfrmGeradorRelatorios(dono); });
}
