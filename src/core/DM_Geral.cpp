#include "DM_Geral.h"
