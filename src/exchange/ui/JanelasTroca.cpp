#include "JanelasTroca.h"

#include "Despachante.h"
#include "frmProtesto.h"

void RegistrarJanelasTroca()
{
    RegistrarJanela(QStringLiteral("TfrmProtesto"), [](QWidget *dono) { return new TfrmProtesto(dono); });
}
