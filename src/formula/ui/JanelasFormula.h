#pragma once

// Registers the formula engine's windows with the dispatcher: the module
// parameters register (TF_Parametros), the variables register
// (TF_Variaveis), the chart of accounts (TF_Zeq_Plano_Contas), the account
// summary (TF_Sumario) and the formula editor (TF_Formula_Calculo).
void RegistrarJanelasFormula();
