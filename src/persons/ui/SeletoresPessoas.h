#pragma once

// Installs the persons' pickers where the lower libraries look for them:
// the address picker behind TPegarImovel and behind the E fields of the
// data dictionary's pages. Called once at start-up, beside the other
// installations.
void InstalarSeletorPessoas();
