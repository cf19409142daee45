#pragma once

#include <QString>

class TMathParser;

// The checks a new parameter value passes before the value editor stores
// it, and the general parameters every module's register declares.

// The module's own rules, by parameter code: the error text to show, empty
// when the value passes.
//   FORMACOR: a value other than "0" must be the code of one of this
//             module's formulas of the agreements kind (TIPO 1);
//   DIASCERT: the value must not be "0".
// Reads UVE_FORMULAS_DE_CALCULO on the main connection.
QString CheckValParametro(const QString &parametro, const QString &valor);

// The formula of that code belongs to this module (Info.Modulo) and is of
// the agreements kind. False for a code that is no number.
bool ConfereCodForm(const QString &codigo);

// The parameter's validation expression (UVE_PARAMETROS.VALIDACAO) holds
// for the new value, given in the variable Variavel: a number for kind N
// (decimal comma or point), the text otherwise. An empty expression
// passes. Compile and evaluation errors of the expression are thrown
// (EParserError, EErroCalculo) for the window to show. The parser keeps
// its other variables and functions; Variavel is set anew on each call.
bool ValidarParametro(TMathParser &parser, const QString &validacao, const QString &valor,
                      const QString &tipo);

// Declares, for the module, the six parameters every register of the
// suite has (e-mail layout and server, report thumbnails and page totals,
// position of the maker's mark). Rows that exist keep their values.
void CriarParametros_Geral(const QString &modulo);
