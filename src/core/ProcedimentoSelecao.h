#pragma once

#include "Banco.h"
#include "Dialeto.h"

#include <QList>
#include <QString>

// A procedure of the program's that returns the rows of one select, made in
// both forms the servers run (TProcedimentoLinhas): the one place that
// writes a select as an EXECUTE BLOCK for Firebird and as a function of
// PostgreSQL's temporary schema.

// An input or an output of such a procedure: the name it is bound or read
// by, and its SQL type.
struct TEntradaProcedimento
{
    QString Nome;
    QString Tipo;
};

// The procedure of one select for the dialect's server, ready for
// PrepararProcedimento. In the select, "{NOME}" stands for the input of that
// name: the block's variable on Firebird, the function's argument on
// PostgreSQL. The select may use the macros ($$dateadd, $$rows, $$list): the
// function's text, which runs as it stands, has them written for the
// server. The texts are made once per name and server: a name stands for
// one select.
TProcedimentoLinhas ProcedimentoDeSelecao(const TDialeto &dialeto, const QString &nome,
                                          const QList<TEntradaProcedimento> &entradas,
                                          const QList<TEntradaProcedimento> &saidas, const QString &selecao);
