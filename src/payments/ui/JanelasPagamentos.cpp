#include "JanelasPagamentos.h"

#include "Despachante.h"
#include "Fabricas.h"
#include "ImprimirCarne.h"
#include "ImprimirCarneEscolha.h"

void RegistrarJanelasPagamentos()
{
    // The carnê search makes its module's printer through this factory.
    TFabrica<ICriarImprimirCarne>::RegistrarChamada(&NovoImprimirCarne);
}
