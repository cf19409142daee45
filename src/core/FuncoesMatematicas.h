#pragma once

#include <QString>

#include <optional>

// Number routines used by every money calculation and by the check digits of
// the system's codes. Money is a double rounded with RoundDec after each step.

// Rounding mode of arredondamento.
enum TArredondamento {
    TA_Cientifico = 0, // up when the fraction is at least one half
    TA_Nenhum = 1,     // cut the fraction
    TA_maior = 2,      // up when there is any fraction
};

// Numero rounded by RoundDec to Decimais decimals and written with them ("."
// as separator), right-aligned in Tamanho characters (wider when needed),
// leading blanks turned into "0": StrZero(12.5, 6, 2) == "012.50",
// StrZero(1.005, 6, 2) == "001.01", StrZero(-5, 4, 0) == "00-5". A value that
// rounds to zero has no sign: StrZero(-0.004, 6, 2) == "000.00". A negative
// Decimais counts as 0.
QString StrZero(double Numero, int Tamanho, int Decimais);

// Value rounded to 15 significant decimal digits, then truncated toward zero:
// 100.49999999999999 gives 100 (it counts as 100.5), 100.99999999999999 gives 101.
// A value exactly halfway between two 15-digit values is cut as it stands
// (1e14 + 0.5 gives 1e14: the half is a digit of the value, not noise). From
// 1e15 on the value is cut as it stands: 15 digits no longer reach the units.
double NTrunc(double Value);

// Valor rounded half away from zero to Dec decimals, the rounding of every
// money amount: RoundDec(1.005, 2) == 1.01, RoundDec(-2.345, 2) == -2.35.
// The scaled value Valor x 10^Dec is read at 15 significant digits (NTrunc's
// step), then rounded half away from zero; a round value comes back
// unchanged at every magnitude (RoundDec(1e12, 2) == 1e12). From a scaled
// value of 1e15 on the 15-digit step is skipped, since it would change
// integers there: RoundDec(123456789012.34567, 4) == 123456789012.3457.
// A result of zero is never negative.
double RoundDec(double Valor, int Dec);
// Valor rounded to Dec decimals with ties to even, decided on its decimal
// value: the scaled value is read at 15 significant digits as RoundDec
// reads it, then a half goes to the even neighbour. RoundDecPar(0.125, 2)
// == 0.12, RoundDecPar(0.375, 2) == 0.38, RoundDecPar(1.005, 2) == 1.00
// (1.005 is below the half in binary, a half in decimal). The rounding of
// a payment guide's amounts. A result of zero is never negative.
double RoundDecPar(double Valor, int Dec);

// The number a clerk typed with the Brazilian separators: "1.234,56",
// "1234,5", "-12". Dots only group thousands; empty when the text is not a
// number written that way. Read the same whatever the workstation's locale.
std::optional<double> NumeroBrasileiro(const QString &texto);
// A number typed either way: with the Brazilian separators as above, else
// in the plain form with a point ("1234.56"). Empty when it is neither.
std::optional<double> NumeroDigitado(const QString &texto);

// Valor cut to Dec decimals (toward zero) after the 15-digit step of NTrunc
// on the scaled value: TruncDec(2.679, 2) == 2.67, TruncDec(0.29, 2) == 0.29.
// A result of zero is never negative.
double TruncDec(double Valor, int Dec);

// Numero brought to Decimais decimals by Tipo. The scaled value
// Numero x 10^Decimais is first read at 15 significant digits (RoundDec's
// step), so binary noise never decides the last digit:
// arredondamento(100 * 1.1, 2, TA_maior) == 110 and
// arredondamento(100 * 1.15, 2, TA_Nenhum) == 115. The fraction of a negative
// number is negative, so for negative numbers every mode cuts toward zero.
// A result of zero is never negative.
double arredondamento(double Numero, int Decimais, TArredondamento Tipo);

// Modulo-11 check digit of a text of at most 30 decimal digits, weights 2 to 7
// from the right; remainders 0, 1 and 10 give "0". An empty text gives "0".
// Throws EErroConversao for a non-digit and EErroFaixa for more than 30 digits.
QString DigitoB11(const QString &Valor);
