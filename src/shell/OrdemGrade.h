#pragma once

#include <QList>
#include <QString>

// Ordering a list by a click on a column title. Older list windows keep the
// ORDER BY text of their query and reopen it after each click; the texts here
// are built only from the program's own field names, field origins and
// exception maps, never from what a user types.
//
// An exception map names, for columns that sort by another expression than
// their own field, the two ORDER BY texts a click alternates between:
// entries "FIELD=orderA/orderB" separated by ";" (by #0 when the map holds a
// #0 character), e.g. "NOME=upper(nome)/upper(nome) desc".

// The arrow a column title shows.
enum class TMarcaOrdem { smNone = 0, smDown = 1, smUp = 2 };

// One sorted column of a grid, in the grid's sort order.
struct TColunaOrdenada
{
    QString Campo;
    bool Descendente = false;
};

// The expression a column sorts by: its origin (Def) when given, else its
// field name.
QString FieldOrder(const QString &Name, const QString &Def);

// The two orders of the entry whose key is Name (letter case ignored),
// separated by ";" so that PegarTexto fields 0 and 1 give them; empty when
// there is none. At most 255 characters.
QString FindExceptionByKey(const QString &Name, const QString &List);

// The last entry whose first or second order equals Name (letter case
// ignored), as its whole text followed by "_"; empty when there is none.
QString FindExceptionByValue(const QString &Name, const QString &List);

// The new ORDER BY text after a click on the title of the column of field
// Campo (origin Origem) while the list is ordered by Ordem. A column with an
// exception alternates between its two orders; any other column goes to its
// expression ascending, then " DESC", then ascending again. An empty field
// (a column without one) leaves the order as it is.
QString GridClick(const QString &Campo, const QString &Origem, const QString &Ordem, const QString &Exception);

// The arrow of the column of field Campo while the list is ordered by Ordem:
// smUp ascending, smDown descending, smNone when the list is not ordered by
// it. A column with an exception shows smUp on its first order and smDown on
// its second.
TMarcaOrdem GridMark(const QString &Campo, const QString &Ordem, const QString &Exception);

// The ORDER BY list of the sorted columns, in sort order, joined by ",": each
// field name (cut to its first 4 characters with ADicionario, since the data
// dictionary names fields by 4-character codes), prefixed with "a." when
// UsarAlias, followed by " DESC " when descending. Two columns D001
// ascending and D029 descending give "a.D001,a.D029 DESC ". Empty when no
// column is sorted. Throws ENomeSQLInvalido for a name that is not a plain
// SQL identifier.
QString CamposOrdenadosDxGrid(const QList<TColunaOrdenada> &Colunas, bool ADicionario, bool UsarAlias);
