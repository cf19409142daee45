#pragma once

#include "LayoutDocumento.h"

#include <QString>
#include <QStringList>

// A data set a layout may name, with its fields (the caller's in-memory
// data sets, as the designer lists them).
struct TCamposConjunto
{
    QString Nome;
    QStringList Campos;
};

// The checks a designed layout passes before it is stored, so the row
// never holds a layout that cannot print. Each answers the message to show
// the clerk, or an empty text when all is well.
namespace ValidacaoLayout {

// Two components of one name anywhere in the layout (the engine and the
// callers address components by name).
QString NomesRepetidos(const TLayoutDocumento &layout);
// An expression that does not compile with the formula language, the data
// sets given and the registered report functions.
QString Expressao(const QString &expressao, const QList<TCamposConjunto> &conjuntos);
// Everything: names, every expression, variable, band condition and query.
QString Layout(const TLayoutDocumento &layout, const QList<TCamposConjunto> &conjuntos);

} // namespace ValidacaoLayout
