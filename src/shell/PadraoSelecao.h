#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class TConjuntoDados;

// What the row selection dialog (TfrmPadraoSelecao) returns.

// The values of the fields named in ACampoRetorno (names separated by ";")
// in the data set's current row: one name gives the value itself; several
// give a list in the order named. With the extra text box, the list always
// comes, with the box's text, trimmed, as its last element. A name that is
// not a field of the data set throws EKoltErro. Without a current row the
// values are the fields' null values.
QVariant ValoresDoRegistro(const TConjuntoDados &ADataSet, const QString &ACampoRetorno, bool comCampoAdicional,
                           const QString &textoAdicional);

// The values of the key field in the given rows (indices of the data set),
// in that order; Null for no rows. Throws EKoltErro when the data set has no
// such field.
QVariant ValoresDasLinhas(const TConjuntoDados &ADataSet, const QString &AKeyField, const QList<int> &linhas);
