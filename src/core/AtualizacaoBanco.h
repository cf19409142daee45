#pragma once

#include <QString>

#include <functional>

// What start-up needs of the schema upgrades: AlteraDB brings the database
// schema to the program's version. The upgrade subsystem installs the
// procedure; until it does, AlteraDB leaves the schema as it is.
using TProcedimentoAlteraDB = std::function<void()>;
void RegistrarAlteraDB(TProcedimentoAlteraDB procedimento);
void AlteraDB();

// The major and minor schema versions recorded for a module: with BaseV not
// 0 the version of UVE_VERSOES alone, else the larger of it and that of
// UVE_MODULOS; 0 when there is no row.
int VersaoBanco(const QString &Modulo, int BaseV);
int SubVersaoBanco(const QString &Modulo, int BaseV);
