#pragma once

// The SQL tools: the table explorer, the query monitor and the audit
// viewer, opened by the dispatcher, and the SQL console of the module
// windows' system menu. The register of stored statements (TF_SQL) is
// opened by the table explorer, not from the menu.

// Registers TF_Explorer, TF_Monitor_Consultas and TF_Auditoria with the
// dispatcher.
void RegistrarFerramentasSQL();
// Installs the SQL console (TfrmShowSQL) behind "Exibir SQL Script".
void InstalarConsoleSQLPadrao();
