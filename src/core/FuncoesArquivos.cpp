#include "FuncoesArquivos.h"
