#include "JanelasDicionario.h"

#include "Despachante.h"

void RegistrarJanelasDicionario()
{
}
