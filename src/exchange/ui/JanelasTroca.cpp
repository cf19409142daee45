#include "JanelasTroca.h"

#include "Despachante.h"
#include "frmImportacaoDJO.h"
#include "frmImportacaoDJO184.h"
#include "frmProtesto.h"

void RegistrarJanelasTroca()
{
    RegistrarJanela(QStringLiteral("TfrmProtesto"), [](QWidget *dono) { return new TfrmProtesto(dono); });
    RegistrarJanela(QStringLiteral("TfrmImportacaoDJO"), [](QWidget *dono) { return new TfrmImportacaoDJO(dono); });
    RegistrarJanela(QStringLiteral("TfrmImportacaoDJO184"), [](QWidget *dono) { return new TfrmImportacaoDJO184(dono); });
}
