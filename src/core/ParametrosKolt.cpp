#include "ParametrosKolt.h"
