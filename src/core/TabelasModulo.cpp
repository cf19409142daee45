#include "TabelasModulo.h"
