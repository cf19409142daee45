#pragma once

#include <QString>

// The system parameters of this module ("KOLT"): their declarations with
// the defaults, and the reconfigurations that bring parameters declared in
// an earlier form to their present form. They run through
// CarregaParametros at every start and when the parameters window opens;
// every other code reads the values through its subsystem's parameter
// struct (see Parametros.h).

// Declares every parameter of the module (a row is inserted only where the
// module, code and empty competence have none), then reconfigures.
void CarregaParametrosModulo();
// Declares one parameter of the module, as CarregaParametrosModulo would
// (nothing when its row exists); false when the code is not one of the
// module's.
bool DeclaraParametroModulo(const QString &codigo);
// The reconfigurations; the result is that of the last one.
bool ReconfiguraParametrosModulo();
// Registers CarregaParametrosModulo under "KOLT". Called once at start-up.
void RegistraParametrosKolt();
