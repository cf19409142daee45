#include "ArquivoIni.h"
