#pragma once

#include <QString>

// What a new database ships on top of the base, taken out on the
// connection where a test needs the tables as a database without them.

// The update and guide formulas that the guides take by default (FORMGUIE,
// FORMDIVA), with those parameters, and the formula tables' sequences back
// after the rows that stay.
void SemFormulasEntregues(const QString &conexao);
// The initial petition profile with its petition and CDA layouts and the
// kit generation's choice of it (setting 15), and the profiles' sequence
// back after the rows that stay.
void SemPerfilEntregue(const QString &conexao);
