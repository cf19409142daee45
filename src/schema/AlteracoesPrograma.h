#pragma once

#include "AlteracoesDB.h"
#include "FuncoesDB.h"

#include <QString>

// What this program brings of the schema upgrades: its modules' procedures,
// the start-up gate, and the road a brand-new database takes.

// The oldest database version the program's own steps start from: the
// version of the base schema. Older databases are first brought there by an
// older program.
inline constexpr TVersaoModulo VersaoMinimaPrograma{9, 99};

// The schema version a program version names: its first two parts
// ("9.182.750.991" is 9.182). Throws EErroConversao when they are not whole
// numbers.
TVersaoModulo VersaoDoPrograma(const QString &texto);

// Registers the procedures of the common tax module (ZEQO) and of this
// program (KOLT).
void RegistrarAlteracoesPrograma(TRegistroAlteracoes &registro = RegistroAlteracoes());

// The start-up gate (AlteraDB) for a program of that version: brings the
// database to it by the procedures registered (RegistrarAlteracoesPrograma).
// What the program registers behind IAtualizadorBanco.
void AtualizarBancoDoPrograma(const TVersaoModulo &programa);

// Makes an empty database, open as AliasPadrao, the database a program of
// that version works on: the base schema, then the running module's upgrade
// steps, asking nothing and showing nothing. History rows carry no session
// (-1). A failure reaches the caller, which discards the database.
void PrepararBancoNovo(const TVersaoModulo &programa, const TRegistroAlteracoes &registro = RegistroAlteracoes());
// The same on a database that already holds the base schema: the upgrade
// steps, then what a new database ships that needs the steps' columns. Run
// again after a cut, it finishes what the cut left.
void ConstruirBancoNovoDoPrograma(const TVersaoModulo &programa,
                                  const TRegistroAlteracoes &registro = RegistroAlteracoes());
