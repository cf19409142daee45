#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// Batches on PostgreSQL through libpq itself, below TConsulta, on the very
// connection of Qt's driver (its PGconn): Qt's driver sends the rows of a
// batch one at a time and waits for each answer, so a batch of many rows
// pays a round trip per row. Here the rows of one statement go in pipeline
// mode and many rows of one table in one COPY. Callers use TLoteSQL and
// TInsercaoEmMassa (LoteSQL.h), which choose this road by the dialect.

// Whether a batch can go on the connection's libpq now: a PostgreSQL
// connection, open, with no result of another statement still being read
// (a forward-only query read row by row holds the connection until its end).
bool PostgresLivreParaLote(const QSqlDatabase &conexao);

// Whether the server holds a transaction open on the connection, whoever
// opened it.
bool PostgresEmTransacao(const QSqlDatabase &conexao);

// Runs the statement (placeholders "$1".."$n"; texto is the statement as
// the program wrote it, for the messages) once for each row of values, in
// pipeline mode: every row sent before any answer is awaited. The
// statement is prepared on the server once per session of the connection.
// Run it inside a transaction: a row that fails spoils it. The first row
// that fails throws EBancoDados of its kind, its message naming the row
// (primeiraLinha is the number of linhas' first row); the rows after it are
// not run. A lost connection throws the lost-connection error.
void ExecutarPipelinePostgres(const QSqlDatabase &conexao, const QString &sqlNumerado, const QString &texto,
                              const QList<QVariantList> &linhas, int primeiraLinha);

// Inserts the rows into the table's columns (names already checked) by one
// COPY in text form, each value written exactly (ValorCopiaPostgres). Run
// it inside a transaction. A row the server refuses throws EBancoDados of
// its kind, its message naming the row.
void CopiarPostgres(const QSqlDatabase &conexao, const QString &tabela, const QStringList &colunas,
                    const QList<QVariantList> &linhas, int primeiraLinha);

// A value as one field of COPY's text form: "\N" for a null; "\\", "\t",
// "\n" and "\r" for a backslash, a tab, a line feed and a carriage return;
// the rest of a text as UTF-8. A text holding a NUL, which the server cannot
// store, is refused with EErroConversao.
QByteArray ValorCopiaPostgres(const QVariant &valor);
