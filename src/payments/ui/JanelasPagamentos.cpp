#include "JanelasPagamentos.h"

#include "Despachante.h"

void RegistrarJanelasPagamentos()
{
}
