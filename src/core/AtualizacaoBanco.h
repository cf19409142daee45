#pragma once

#include "Fabricas.h"
#include "FuncoesDB.h"

#include <QString>

#include <functional>

// What start-up needs of the schema upgrades: AlteraDB brings the database
// schema to the program's version. The program registers the upgrade
// subsystem's procedure; until one is registered, AlteraDB leaves the
// schema as it is.
class IAtualizadorBanco : public IChamada<void()>
{
};
void AlteraDB();

// A schema version as the suite stores it: the major, a point and the minor
// zero-filled so that the text is 8 characters long ("9.000182" is 9.182).
// The zeros make the texts and their numbers sort in the same order.
QString TextoVersaoBanco(int Versao, int SubVersao);
// Splits a stored text at its first point: "9.000182" is 9 and 182, "9"
// alone is 9.0. Throws EErroConversao when a part is not a whole number
// (an empty text among them).
TVersaoModulo LerTextoVersao(const QString &texto);
// One number for comparing versions: major × 1000 + minor.
int NumeroVersaoBanco(const TVersaoModulo &versao);

// The major and minor schema versions recorded for a module: with BaseV not
// 0 the version of UVE_VERSOES alone, else the larger of it and that of
// UVE_MODULOS, compared as numbers; 0 when there is no row. The module LUV
// keeps its versions in ROJ_MODULO and ROJ_VERSAO. Throws EErroConversao
// when the stored text is not a version.
int VersaoBanco(const QString &Modulo, int BaseV);
int SubVersaoBanco(const QString &Modulo, int BaseV);
