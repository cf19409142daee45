#include "F_Principal.h"
