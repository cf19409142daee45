#include "ConjuntoDados.h"
