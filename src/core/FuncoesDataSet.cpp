#include "FuncoesDataSet.h"
