#pragma once

#include "ExecutorSQL.h"

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

class TConjuntoDados;

// How stored statements run: one statement through TExecutorSQL, read-only
// unless the user holds the right to change data (the suite supervisor).

TModoSQL ModoSentencaArmazenada();

// The values of the data set's placeholders, by name.
QHash<QString, QVariant> ParametrosDoConjunto(const TConjuntoDados &consulta);

// Runs the data set's SQL on its connection with its parameters.
TResultadoSQL ExecutarSentencaArmazenada(const TConjuntoDados &consulta);

// The result columns of the data set's SQL with their types as the server
// describes them, from a run through the executor that reads one row.
QSqlRecord RegistroSentencaArmazenada(const TConjuntoDados &consulta);
