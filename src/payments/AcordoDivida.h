#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

// Whether a debt is in an agreement. A debt's current agreement is the
// agreement carnê in its D012; null and 0 both mean it has none, and every
// routine that asks the question asks it here, in code or in SQL.

// True when the D012 value read names no agreement: null, empty or 0.
bool SemAcordo(const QVariant &d012);

// The SQL condition "no agreement" over a D012 column, as written by the
// caller ("D012", "A.D012"): "((A.D012 IS NULL) OR (A.D012 = 0))". The
// column is the program's own text, never an outside value.
QString CondicaoSemAcordo(QStringView colunaD012);
