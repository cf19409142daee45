#pragma once

// The SQL tools of the shell: the table explorer, opened by the dispatcher,
// and the SQL console of the module windows' system menu.

// Registers TF_Explorer with the dispatcher.
void RegistrarJanelasFerramentasSQL();
// Installs the SQL console (TfrmShowSQL) behind "Exibir SQL Script".
void InstalarConsoleSQLPadrao();
