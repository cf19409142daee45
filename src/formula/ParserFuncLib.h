#pragma once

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
