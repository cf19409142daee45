#pragma once

// Registers the formula engine's windows with the dispatcher: the module
// parameters register (TF_Parametros) and the formula editor
// (TF_Formula_Calculo).
void RegistrarJanelasFormula();
