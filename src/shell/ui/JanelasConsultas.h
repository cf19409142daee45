#pragma once

// Registers with the dispatcher the windows of the stored statements, the
// query monitor and the audit viewer (TF_Monitor_Consultas, TF_Auditoria).
// The register of stored statements (TF_SQL) is opened by the table
// explorer, not from the menu.
void RegistrarJanelasConsultas();
