#include "JanelasPagamentos.h"

#include "Despachante.h"
#include "Fabricas.h"
#include "ImprimirCarne.h"
#include "ImprimirCarneEscolha.h"
#include "frmGeraZeqNumero.h"
#include "frmGuiadeQuitacaoDivida.h"

void RegistrarJanelasPagamentos()
{
    RegistrarJanela(QStringLiteral("TfrmGeraZeqNumero"), [](QWidget *dono) { return new TfrmGeraZeqNumero(dono); });
    // Payment guides of debts.
    RegistrarJanela(QStringLiteral("TfrmGuiadeQuitacaoDivida"),
                    [](QWidget *dono) { return new TfrmGuiadeQuitacaoDivida(dono); });
    // The carnê search makes its module's printer through this factory.
    TFabrica<ICriarImprimirCarne>::RegistrarChamada(&NovoImprimirCarne);
}
