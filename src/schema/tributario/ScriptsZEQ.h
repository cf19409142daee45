#pragma once

#include <QSqlDatabase>
#include <QString>

// The creation scripts of the common tax module's procedures, functions and
// views: one file per object and server under src/schema/sql, compiled into
// the library. A Firebird script wraps its body between "SET TERM ^ ;" and
// "SET TERM ; ^"; a PostgreSQL one quotes it with $$.
namespace ScriptsZEQ {

// The script of the object (its file name without ".sql") for the
// connection's server. Throws EKoltErro when there is none.
QString Script(const QSqlDatabase &conexao, const QString &objeto);

// Runs the object's script statement by statement, each as it stands:
// their bodies hold ":name" references that no placeholder binding may
// touch.
void Executar(const QSqlDatabase &conexao, const QString &objeto);

// The same for a script's text (a script adjusted before it runs).
void ExecutarTexto(const QSqlDatabase &conexao, const QString &script);

} // namespace ScriptsZEQ
