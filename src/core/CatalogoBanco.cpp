#include "CatalogoBanco.h"
