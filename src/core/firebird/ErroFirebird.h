#pragma once

#include <QSqlError>
#include <QString>

#include <ibase.h>

// The failures of the Firebird client library as Qt SQL errors: the
// server's messages joined in one text, and its SQLCODE as the native code,
// which is what the program classifies a failure by (duplicate key,
// reference, lock conflict, lost connection).

// The server's messages in the status vector, joined in one text.
QString TextoStatusFirebird(const ISC_STATUS *status);

// The error the status vector describes, under the driver's own summary of
// what it was doing.
QSqlError ErroFirebird(const QString &resumo, const ISC_STATUS *status, QSqlError::ErrorType tipo);

// An error found by the driver itself (a value that does not fit its
// parameter, a statement that is not prepared), with no server code.
QSqlError ErroDriverFirebird(const QString &texto, QSqlError::ErrorType tipo);
