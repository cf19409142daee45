#pragma once

// Installs the persons' pickers where the lower libraries look for them:
// the person picker window behind TPegarPessoa, the main window's load-all
// step of its person picker (PegarPessoa1), and the address picker behind
// TPegarImovel and behind the E fields of the data dictionary's pages. Called once at start-up, beside the other
// installations.
void InstalarSeletorPessoas();
