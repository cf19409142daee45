#pragma once

#include <QString>

class TConjuntoDados;

// The validation of a dictionary field (its VALIDACAO expression, run when
// the field changes and again before a save). The expression sees the data
// set as "Tabela" (and its fields by name), the variable FieldName, and two
// functions:
//   ErrorMsg(text)  shows the text in an error box captioned "Erro" and
//                   yields false;
//   Default(value)  fills the field FieldName with value when it is empty;
//                   yields true.
// A false result shows "Falha de Validação em " + the field (unless
// ErrorMsg spoke) and throws EAbortado, which refuses the typed value or
// the save. A validation running for a field does not run again inside
// itself (a Default that changes the field).
void ValidateDicField(TConjuntoDados &dados, const QString &campo, const QString &expressao);
