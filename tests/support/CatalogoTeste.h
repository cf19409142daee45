#pragma once

#include "BancoTeste.h"

#include <QString>
#include <QStringList>

// The schema of a test database read from the server's catalogue, in the
// names and terms both servers share, so that two databases (of one server
// or of the two) can be compared line by line.

// One line per object, sorted:
//   "tabela T"
//   "coluna T.C type[ not null][ default D]"  (types as "integer",
//       "varchar(60)", "char(1)", "numeric(15,2)", "double precision",
//       "timestamp", "text" for a text blob, "bytea" for a binary one)
//   "chave primaria T(C,...)", "chave unica T(C,...)",
//   "chave estrangeira T(C,...) -> R(C,...)"
//   "indice T(C,...)[ unico][ desc]"  (indexes on columns that no key stands
//       behind; their names may differ between the servers)
//   "sequencia N", "gatilho N", "visao N", "procedimento N"
// Names of keys and indexes are left out: each server names what it makes
// for a key in its own way.
QStringList CatalogoDoBanco(const QString &conexao, TServidorTeste servidor);

// How many indexes of the table, those behind keys included, are made of
// exactly these columns in this order.
int IndicesSobreColunas(const QString &conexao, TServidorTeste servidor, const QString &tabela,
                        const QStringList &colunas);

// The lines of a that b lacks.
QStringList LinhasSoEm(const QStringList &a, const QStringList &b);
