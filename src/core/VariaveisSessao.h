#pragma once

#include <QString>
#include <QStringList>

// The session variables a typed or stored statement may name
// ("Info.Modulo", "Info.Usuario", "Info.Data"...): the SQL console, the
// notices and the layout queries put the session's values in their place.

// The text with the session variables replaced by their values as SQL
// literals (texts quoted, numbers as they are, the date as 'MM/dd/yyyy'),
// case-sensitively, longer names first, so "Info.Modulo" never eats the
// start of "Info.ModuloExtenso".
QString SubstituirVariaveis(const QString &sql);
// The names of the session variables, in the order they are replaced.
QStringList VariaveisSessao();
