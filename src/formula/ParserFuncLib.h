#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The 47 built-in functions of the formula language, registered once into
// the list every parser shares (TMathParser::RegisterClassFunction). The
// first parser created runs this; calling it again changes nothing.
//
//   Max Min Chr Ord Empty Not Num Pos Ltrim Rtrim AllTrim Copy ReplaceStr
//   Alinhar FormatStr FormatNum Preencher Str StrZero Length Upper Lower
//   ExtractLine Date Time Now Day Month Year StrToDateTime DateTimeToStr
//   FormatDateTime AnosDif MesesDif CtoD DtoC PrimeiroDiaMes UltimoDiaMes
//   NextDate Abs Mod Round Trunc Digitos AlfaDigitos CASE Array
void RegisterFunctions();

// A date and time written by the suite's date format letters (d m y h n s
// z, t c, am/pm, / and :, quoted literals; "m" right after an hour is the
// minute), as FormatDateTime writes it and as the data dictionary's date
// masks are read.
QString FormatarDataHora(const QString &formato, const QDate &data, const QTime &hora);
