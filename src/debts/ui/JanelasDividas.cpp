#include "JanelasDividas.h"

#include "Despachante.h"

void RegistrarJanelasDividas()
{
}
