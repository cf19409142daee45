#include "JanelasOcorrencias.h"

#include "Despachante.h"

void RegistrarJanelasOcorrencias()
{
}
