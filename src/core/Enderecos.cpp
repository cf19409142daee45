#include "Enderecos.h"
