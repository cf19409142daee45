#include "FactoryMyQueryBase.h"
