#pragma once

#include <QString>

// A unified court process number: NNNNNNN-DD.AAAA.J.TR.OOOO (number, check
// digits, year, segment, court, origin), written with its separators or as
// its twenty digits alone. Its check digits DD make the digits read in the
// order NNNNNNN AAAA J TR OOOO DD leave 1 when divided by 97 (ISO 7064,
// modulo 97-10). False for any other text: letters, a missing or extra
// digit, separators out of place, or check digits that do not match.
bool NumeroCNJValido(const QString &numero);
