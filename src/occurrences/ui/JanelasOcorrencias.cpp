/*
 * Ties the window name "TfrmTiposOcorrencias" to a factory that builds it.
 */
#include "JanelasOcorrencias.h"

#include "Despachante.h"
#include "frmTiposOcorrencias.h"

void RegistrarJanelasOcorrencias()
{
    RegistrarJanela(QStringLiteral("TfrmTiposOcorrencias"), [](QWidget *dono) { return new TfrmTiposOcorrencias(dono); });
}
