#include "DividaAtiva.h"
