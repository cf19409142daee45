#include "Despachante.h"
