#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The SQL dialect layer. SQL is written once, in Firebird syntax, with
// macros where the servers differ:
//   $$rows(n)$$  $$rows(n,o)$$  $$list(x)$$  $$list(x,s)$$  $$gen_id(g,n)$$
//   $$like$$  $$dateadd(u,r)$$  $$datediff(u,r)$$
//   $$update_or_insert(into t (...) values (...) matching (...))$$
// PadronizaSQLFirebirdPostgres rewrites them for the server in use
// (BancoSQL.Firebird / BancoSQL.Postgres). Only this layer and the connection
// set-up know which server is in use.

// Rewrites every macro of the text, left to right. A text without macros
// comes back unchanged. Throws EErroDialetoSQL for a malformed macro and
// EErroConversao for a row count or offset that is not an integer.
QString PadronizaSQLFirebirdPostgres(const QString &sql);

// The driver name of the alias behind an open connection, as
// ConfigurarVariaveisBancoSQL expects it ("INTRBASE" or "PostgreSQL ANSI").
QString DriverDoAlias(const QSqlDatabase &conexao);
bool ConexaoPostgres(const QSqlDatabase &conexao);

// Driver layer: sets dbDriver, dbVerLevel and SQLData.
void dbSetDriver(const QString &driver, int nivel);

// A database alias the program may offer, with the driver it uses.
struct TAliasBanco
{
    QString Nome;
    QString Driver;
};

// The aliases usable by this program whose name begins with the filter
// (letter case ignored): with "QELM2000" that is "QELM2000" and
// "QELM2000_" + any name, on the Firebird or PostgreSQL driver.
void dbDataBases(const QList<TAliasBanco> &aliases, QStringList &lista, const QString &filtro);
// Tables (upper case) whose name begins with the filter.
void dbTableList(const QString &conexao, QStringList &lista, const QString &filtro);
bool dbTableExist(const QString &conexao, const QString &tabela);
// One line per column: NAME;type;length;False (required) or True.
void dbFieldList(const QString &conexao, const QString &tabela, QStringList &lista);
