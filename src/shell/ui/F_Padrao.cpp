#include "F_Padrao.h"
