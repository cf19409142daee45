#pragma once

// Registers the office tools' windows with the dispatcher: the phone list
// (TF_ListaTelef), the follow-up (TF_Follow_Up), the research sources
// (TF_Pesquisas) and the calculator (TF_Calculadora).
void RegistrarFerramentasEscritorioA();
