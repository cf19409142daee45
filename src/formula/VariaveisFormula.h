#pragma once

#include "Valor.h"

#include <QString>

class TConjuntoDados;
class TMathParser;

// Loading the variables a formula sees onto a parser: the system constants
// (S_, and the same under A_), the static variables (E_) of UVE_VARIAVEIS,
// the temporaries (T_) of a formula's lines and the accounts (C_) of the
// chart of accounts. The formula interpreter prepares its parser with them;
// the editor and the remittance and document screens use them to give a
// parser the same symbols.

// A UVE_VARIAVEIS content by its type letter: "F", "I" and "M" a number
// (read with the locale's decimal separator) as a double, "D" a date
// "dd/mm/yyyy", "C" the text as it stands, "L" true when it begins with
// "S". False when the content does not hold a value of its type; a type
// letter of another kind gives true and a Vazio value (nothing to set).
bool ConverterVariavel(const QString &tipo, const QString &conteudo, TValor &valor);

// The S_ variables of the module for the competence, and the same rows of
// the current competence (Info.Competencia) named "A_" + the name without
// its first two characters. A row whose content does not convert is shown
// in a warning ("A Variavel [name] não possui um valor válido coerente ao
// Tipo.") and left out.
void VariaveisSistema(const QString &modulo, const QString &competencia, TMathParser &parser);
// The E_ variables of the module and competence, converted the same way.
void VariaveisEstaticas(const QString &modulo, const QString &competencia, TMathParser &parser);
// Declares as 0 every value of the result column, over all rows of the
// formula's lines, whose first three characters contain "T_".
void VariaveisTemporarias(TConjuntoDados &linhas, TMathParser &parser, const QString &campoResultado);
// Whether a line result names a temporary.
bool EhTemporaria(const QString &resultado);
// Declares as 0 the variable of every active account of the running module
// (Info.Modulo), whatever its competence.
void RegistrarContas(TMathParser &parser, const QString &competencia);
