#include "FuncoesDB.h"
