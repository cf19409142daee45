#include "JanelasAcordos.h"

#include "Despachante.h"

void RegistrarJanelasAcordos()
{
}
