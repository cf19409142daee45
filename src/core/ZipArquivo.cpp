#include "ZipArquivo.h"
