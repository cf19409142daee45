#pragma once

// Registers the office tools' windows with the dispatcher: the phone list
// (TF_ListaTelef), the follow-up (TF_Follow_Up), the research sources
// (TF_Pesquisas), the calculator (TF_Calculadora), the norms and procedures
// manual (TF_Procedimentos), the financial institutions (TF_Bancos) and the
// document loans (TF_Carga).
void RegistrarFerramentasEscritorio();
