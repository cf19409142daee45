/*
 * Gives the dispatcher a text key and a factory for each window, so a window can be created from
 * its name alone.
 */
#include "JanelasTroca.h"

#include "Despachante.h"
#include "frmImportacaoDJO.h"
#include "frmImportacaoDJO184.h"
#include "F_Remessa.h"
#include "F_RemessaGerar.h"
#include "frmProtesto.h"

void RegistrarJanelasTroca()
{
    // The key must match what callers pass to the dispatcher, letter for letter; dono becomes the
    // new window's parent.
    RegistrarJanela(QStringLiteral("TfrmProtesto"), [](QWidget *dono) { return new TfrmProtesto(dono); });
    RegistrarJanela(QStringLiteral("TfrmImportacaoDJO"), [](QWidget *dono) { return new TfrmImportacaoDJO(dono); });
    RegistrarJanela(QStringLiteral("TfrmImportacaoDJO184"), [](QWidget *dono) { return new TfrmImportacaoDJO184(dono); });
    RegistrarJanela(QStringLiteral("TF_Remessa"), [](QWidget *dono) { return new TF_Remessa(dono); });
    RegistrarJanela(QStringLiteral("TF_RemessaGerar"), [](QWidget *dono) { return new TF_RemessaGerar(dono); });
}
