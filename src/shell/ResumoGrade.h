#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QAbstractItemModel;

// The summaries a list shows under its columns (the footer) and on its group
// rows: the sum, count, average, smallest or largest value of a column over
// the rows of the whole list or of one group. A summary is computed from the
// model's values (Qt::EditRole), so it always agrees with what the rows hold.

enum class TTipoResumo { Soma, Contagem, Media, Minimo, Maximo };

struct TResumoColuna
{
    int Coluna = -1;
    TTipoResumo Tipo = TTipoResumo::Soma;
    // Display format of the result: ",0.00" (grouped, two decimals),
    // "Registros: 0" (a count with its words); empty: the column's own.
    QString Formato;
    bool NoRodape = true;   // shown in the footer under its column
    bool NoGrupo = true;    // shown on each group row under its column
};

// A summary of a column named by its field (the form a window declares and
// a saved layout keeps).
struct TResumoGrade
{
    QString Campo;
    TTipoResumo Tipo = TTipoResumo::Soma;
    QString Formato;
    bool NoRodape = true;
    bool NoGrupo = true;
};

// Turns a value into the text the grid shows, by a display format.
using TFormatarValor = std::function<QString(const QVariant &valor, const QString &formato)>;

// The value of the summary over the given rows of the model. Null values are
// left out (as a count of a column counts its values); a sum, average,
// minimum or maximum over no value is null, a count over no value 0. Sums
// and averages are numbers (double); minimum and maximum keep the column's
// type, so dates and texts work too.
QVariant CalcularResumo(const QAbstractItemModel &modelo, const TResumoColuna &resumo, const QList<int> &linhas);
// The same over every row of the model. A data set that has not read every
// row (rows on demand) adds what its server gives of the rest; a column the
// server cannot summarise must have its rows read first
// (TConjuntoDados::AgregavelNoServidor, LerTodas). Throws what the server
// throws.
QVariant CalcularResumoTotal(const QAbstractItemModel &modelo, const TResumoColuna &resumo);

// Nulls first; texts as a reader orders them; other values by value.
// Negative, zero or positive as a is before, equal to or after b.
int CompararValoresGrade(const QVariant &a, const QVariant &b);
