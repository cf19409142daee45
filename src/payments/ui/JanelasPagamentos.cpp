#include "JanelasPagamentos.h"

#include "Despachante.h"
#include "frmGeraZeqNumero.h"

void RegistrarJanelasPagamentos()
{
    RegistrarJanela(QStringLiteral("TfrmGeraZeqNumero"), [](QWidget *dono) { return new TfrmGeraZeqNumero(dono); });
}
