#pragma once

#include "Fabricas.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TConjuntoDados;

// The merge marks of a petition's text, replaced on its RTF source:
//   "[[" field "]]"      the display text of that field of the merge data
//                        set's current row ("||CAMPO INVÁLIDO||" when the
//                        data set has no such field);
//   "<<DATA>>"           the date as "dd/mm/yyyy";
//   "<<DATA_EXTENSO>>"   the date as "25 de Março de 2024";
//   any other "<<…>>"    "||PARÂMETRO INVÁLIDO||";
//   "<[" name "]>"       a parameter the clerk types when the text is
//                        converted.
// Each opening mark pairs with the first closing mark of its kind after it;
// an opening mark with nothing to close it ends that kind of replacement
// and stays. A mark typed with a change of format inside it is not whole in
// the source and stays as it is. Every value is RTF-escaped before it enters
// the source, so a "\", "{" or "}" in a name reads back as typed.

extern const QString CampoInvalidoPeticao;      // "||CAMPO INVÁLIDO||"
extern const QString ParametroInvalidoPeticao;  // "||PARÂMETRO INVÁLIDO||"

// The field and date marks replaced; without a data set the field marks
// stay. data is the server's date.
QString SubstituirMacros(const QString &fonte, const TConjuntoDados *dados, const QDate &data);

// The names of the text's parameters, each once, in the order they first
// appear.
QStringList ParametrosDoTexto(const QString &fonte);

// The parameter dialog: the data set lists NOME and VALOR; true when the
// clerk confirmed the values typed.
class IParametrosPeticao : public IChamada<bool(TConjuntoDados &parametros)> {};

// Asks the text's parameters through IParametrosPeticao (nothing is asked
// when it has none) and replaces every mark of each by its value; when the
// clerk cancels, the marks stay.
QString SubstituirParametros(const QString &fonte);

// The checks of "Validar" and of closing the editor: the counts of "[[" and
// "]]", and of "<[" and "]>", agree.
bool CamposFechados(const QString &texto);
bool CamposEParametrosFechados(const QString &texto);
