#include "NovidadesVersao.h"
