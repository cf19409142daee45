#pragma once

#include "FactoryUsuario.h"

#include <QString>

class TConjuntoDados;

// A user's link to an employee of the personnel register (the staff
// number, "chapa", and the person's document), and the two lists the user
// windows choose from: the employees of the personnel register and the
// users of the suite.

// Writes the user's link in UVE_USUARIO_COMPLEMENTO: inserts the row, or
// rewrites the one the user has. chapa is -1 for a user without an
// employee. Runs in one transaction, joining the caller's when one is open
// on the main connection. Throws EBancoDados when the server refuses.
void GravarVinculoFuncionario(int codigoUsuario, int chapa, const QString &documento);

// Opens the employees the picker offers: fields CODIGO (staff number) and
// NOME, of every employee not dismissed (C012 empty), by name. A filter,
// when not empty, is an SQL condition of the calling code on
// HUL_CADASTRO_FUNCIONARIOS that the rows must also meet; it is program
// text, never what a clerk typed.
void AbrirFuncionarios(TConjuntoDados &funcionarios, const QString &filtro = QString());

// Opens the natural persons of the technical register (DRYX_PESSOAS, kind
// "001") for the plain form of the picker: fields CODIGO, NOME, NUM_CPF and
// NUM_RG, by code. The filter is as for AbrirFuncionarios, on DRYX_PESSOAS.
void AbrirPessoasTecnicas(TConjuntoDados &pessoas, const QString &filtro = QString());

// Opens the users of the search: fields CODIGO_USUARIO, NOME and
// NOME_COMPLETO, by login. A text that is not blank keeps the users whose
// full name contains it, letter case as typed; "%", "_" and quotes are
// taken as they are.
void AbrirPesquisaUsuarios(TConjuntoDados &usuarios, const QString &nomeCompleto);

// The current user of the search's list; code -1 and empty texts when the
// list has no current row.
TInfoUsuario InfoUsuarioAtual(const TConjuntoDados &usuarios);
