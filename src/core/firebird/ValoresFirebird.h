#pragma once

#include "DescritorFirebird.h"

#include <QMetaType>
#include <QSqlError>
#include <QVariant>
#include <QtSql/qtsqlglobal.h>

#include <ibase.h>

// Values between Qt and the Firebird client library: a bound value into a
// statement's parameter, a fetched column into a QVariant.

// The connection and transaction a value is written or read in (a blob
// lives in a transaction).
struct TAcessoFirebird
{
    isc_db_handle *Banco = nullptr;
    isc_tr_handle *Transacao = nullptr;
};

// Puts the value into parameter indice. A null goes as a null whatever the
// server described; a number is rounded to the parameter's decimals, half
// away from zero, as its decimal text reads (1.005 gives 1.01); a text
// meeting a numeric parameter must hold a number; a text or bytes meeting
// a blob are written as a new blob. False with erro filled when the value
// does not fit.
bool VincularParametroFirebird(TDescritorFirebird &parametros, int indice, const QVariant &valor,
                               const TAcessoFirebird &acesso, QSqlError *erro);

// The type of value a column gives.
QMetaType TipoColunaFirebird(const XSQLVAR &coluna);

// The value of a fetched column: numbers with decimals as double (or, by
// the precision asked, as exact text or whole numbers), a whole number of
// 64 bits as qlonglong, CHAR as the server pads it, blobs as bytes (a text
// blob in the connection's UTF-8), dates and times as local wall-clock
// time. False with erro filled when a blob cannot be read.
bool LerColunaFirebird(const XSQLVAR &coluna, const TAcessoFirebird &acesso, QSql::NumericalPrecisionPolicy precisao,
                       QVariant *valor, QSqlError *erro);
