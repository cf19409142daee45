#include "Sessoes.h"
