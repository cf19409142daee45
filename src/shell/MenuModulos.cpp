#include "MenuModulos.h"
