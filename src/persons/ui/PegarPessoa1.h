#pragma once

class TPegarPessoa;

// The main window's person picker, one for the whole run, as the main
// window designs it: not editable, no person chosen (-1), both kinds,
// caption "Cadastro", filter "0=0", a kept window and load-all on. Other
// windows use it to pick a person (SetCodigo, Executar, Codigo and Nome).
TPegarPessoa &PegarPessoa1();
