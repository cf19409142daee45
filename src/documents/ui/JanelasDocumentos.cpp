#include "JanelasDocumentos.h"

#include "Despachante.h"
#include "frmGeradorEmail.h"

void RegistrarJanelasDocumentos()
{
    // The e-mail generator: data sources and layouts.
    RegistrarJanela(QStringLiteral("TfrmGeradorEmail"), [](QWidget *dono) { return new TfrmGeradorEmail(dono); });
}
