#pragma once

#include "ExecutorSQL.h"

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

class TConjuntoDados;

// How stored statements run: one statement through TExecutorSQL, always
// read-only, whoever opens it. Anyone with the explorer key may write a
// stored statement, so opening one must never lend the opener's power to
// change data. For a user who is not suite supervisor every table the
// statement names must be granted to him, as in the table explorer
// (TExploradorTabelas::TabelaNaoAutorizada); otherwise ESQLNaoPermitido
// ("Pesquisa não Autorizada em ...") is thrown before it runs.

// The values of the data set's placeholders, by name.
QHash<QString, QVariant> ParametrosDoConjunto(const TConjuntoDados &consulta);

// Runs the data set's SQL on its connection with its parameters.
TResultadoSQL ExecutarSentencaArmazenada(const TConjuntoDados &consulta);

// The result columns of the data set's SQL with their types as the server
// describes them, from a run through the executor that reads one row.
QSqlRecord RegistroSentencaArmazenada(const TConjuntoDados &consulta);
