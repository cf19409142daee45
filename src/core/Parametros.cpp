#include "Parametros.h"
