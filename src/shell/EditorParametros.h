#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

class TConjuntoDados;

// The rules of the parameter prompt (TfrmEditorParametros), apart from its
// window. The prompt's list is an in-memory data set with the text fields
// NOME and VALOR.

// The placeholders of the query's SQL in order, each once; names that
// differ only in letter case are one.
QStringList ParametrosDaConsulta(const TConjuntoDados &consulta);

// A typed value by its look, in the workstation's number and date format:
// a text with "," that is a valid decimal number becomes a number; else a
// text with "/" that is a valid date or date and time becomes a date-time;
// anything else stays the text itself (also whole numbers and an empty
// text).
QVariant ValorParametroDigitado(const QString &texto, const QLocale &local = QLocale());

// An in-memory data set for the list: fields NOME and VALOR, open, empty.
void CriarListaParametros(TConjuntoDados &lista);
// Empties the list and adds one row per name, the value empty.
void PreencherListaParametros(TConjuntoDados &lista, const QStringList &nomes);
// Gives each parameter of the list its typed value, converted. Throws
// EKoltErro for a name that is not a parameter of the query.
void AtribuirParametros(TConjuntoDados &lista, TConjuntoDados &consulta, const QLocale &local = QLocale());
