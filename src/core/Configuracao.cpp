#include "Configuracao.h"
