#pragma once

#include <QString>

// The colour classes of an expression's characters in the formula editor,
// one digit per character:
//   '0' other text (names, "<", ">", ",", a "$" without digits)
//   '1' a quoted literal, its quotes included
//   '2' a delimiter outside literals (blank, "&", "(", ")", "*", "+", "-",
//       "/", ":", ";", "=", "[", "\", "]", "^", "`", "|", '"')
//   '3' the characters of the search hit (laid over by the caller)
//   '4' a number: digits with the workstation's decimal separator or a
//       point and an exponent, or "$" and hexadecimal digits
QString ColorMask(const QString &expressao);

// Whether the character separates tokens in the formula language.
bool DelimitadorExpressao(QChar c);
