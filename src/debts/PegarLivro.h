#pragma once

#include "Fabricas.h"

#include <QString>

// The book picker of the debt register's edit page: the current book (-1
// for none), the kind of book ("D" debt book, "E" execution book) and the
// year give the reference of the book the clerk chose, or -1. The program
// registers the picker of the debt books' window when it has one, else the
// least list of the open books of that kind and year.
class IPegarLivro : public IChamada<int(int atual, const QString &tipo, const QString &ano)>
{
};

// The statement of the least picker: the open books (STATUS "A") of the
// kind and year, by reference. A kind or year that is not plain letters or
// digits gives a statement that lists nothing.
QString SQLLivrosAbertos(const QString &tipo, const QString &ano);
