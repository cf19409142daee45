#include "JanelasTroca.h"

#include "Despachante.h"
#include "F_Remessa.h"
#include "frmProtesto.h"

void RegistrarJanelasTroca()
{
    RegistrarJanela(QStringLiteral("TfrmProtesto"), [](QWidget *dono) { return new TfrmProtesto(dono); });
    RegistrarJanela(QStringLiteral("TF_Remessa"), [](QWidget *dono) { return new TF_Remessa(dono); });
}
