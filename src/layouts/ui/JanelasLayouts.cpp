#include "JanelasLayouts.h"

#include "Despachante.h"

void RegistrarJanelasLayouts()
{
}
