// The logic suites of the agreements: every case with the strict dialogs,
// messages refused.

#include "DialogosEstritos.h"

namespace dialogosLogica {

const bool Instalado = (InstalarDialogosEstritosPorCaso(true), true);

} // namespace dialogosLogica
