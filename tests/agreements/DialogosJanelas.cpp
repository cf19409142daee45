// The window suites of the agreements: every case with the strict dialogs;
// the windows show their messages.

#include "DialogosEstritos.h"

namespace dialogosJanelas {

const bool Instalado = (InstalarDialogosEstritosPorCaso(false), true);

} // namespace dialogosJanelas
