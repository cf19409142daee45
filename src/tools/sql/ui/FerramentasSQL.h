#pragma once

#include <QList>
#include <QPair>
#include <QString>

class TConjuntoDados;

// The SQL tools: the table explorer, the query monitor and the audit
// viewer, opened by the dispatcher, and the SQL console of the module
// windows' system menu. The register of stored statements (TF_SQL) is
// opened by the table explorer, not from the menu.

// Registers TF_Explorer, TF_Monitor_Consultas and TF_Auditoria with the
// dispatcher.
void RegistrarFerramentasSQL();
// The SQL console (TfrmShowSQL) of a module window, with its data sets: what
// the program registers behind "Exibir SQL Script" (IConsoleSQL).
void AbrirConsoleSQL(const QString &nomeJanela, const QList<QPair<QString, TConjuntoDados *>> &dados);
