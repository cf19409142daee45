#include "JanelasPessoas.h"

void RegistrarJanelasPessoas()
{
}
