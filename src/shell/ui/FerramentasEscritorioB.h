#pragma once

// Registers the windows of the norms and procedures manual, the financial
// institutions and the document loans with the dispatcher.
void RegistrarFerramentasEscritorioB();
