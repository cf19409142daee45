#pragma once

#include "ExecutorSQL.h"
#include "LayoutDocumento.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

// A data set a layout may name, with its fields (the caller's in-memory
// data sets, as the designer lists them).
struct TCamposConjunto
{
    QString Nome;
    QStringList Campos;
};

// A layout query as it was tested: its name, the text run and the result
// columns it gave.
struct TConsultaTestada
{
    QString Nome;
    QString SQL;
    QStringList Colunas;
};

// The checks a designed layout passes before it is stored, so the row
// never holds a layout that cannot print. Each answers the message to show
// the clerk, or an empty text when all is well.
//
// Expressions are compiled as the layout engine compiles them at print
// time: the same data sets under the same names (the master as TB_Link and
// by its name alone, "DS_" and a name), the report functions, PAGINA,
// PAGECOUNT and the layout's calculated variables. Beyond the engine, a
// name that is none of these is refused here: at print time it would fail
// anyway, on the first row that reaches it.
//
// The fields of a layout's own query are known only once it ran (the
// query editor's test; ComConsultasTestadas adds them to the data sets
// given, as one more TCamposConjunto of the query's name); until then what
// an expression or a field names of that query is taken on trust, and the
// engine's own check before the first page still stands.
namespace ValidacaoLayout {

// Two components of one name anywhere in the layout, or two bands of one
// name (the engine and the callers address components and bands by name;
// letter case ignored).
QString NomesRepetidos(const TLayoutDocumento &layout);
// An expression that does not compile with the formula language, the data
// sets given and the registered report functions.
QString Expressao(const QString &expressao, const QList<TCamposConjunto> &conjuntos);
// The same inside a layout: its variables and queries are known too, and
// the master is the data set its detail band names.
QString Expressao(const QString &expressao, const TLayoutDocumento &layout, const QList<TCamposConjunto> &conjuntos);
// The calculated variables: each named, no name twice, each text (after
// a "BARRA=" prefix, any case) compiling.
QString Variaveis(const TLayoutDocumento &layout, const QList<TCamposConjunto> &conjuntos);
// The queries: each named, no name twice, each one SELECT.
QString Consultas(const TLayoutDocumento &layout);
// Everything: names, every expression, variable, band condition and query,
// the data sets of the bands and the fields of the components.
QString Layout(const TLayoutDocumento &layout, const QList<TCamposConjunto> &conjuntos);

// The message when another component than the one at banda/componente
// (-1: none) is already called nome; empty when the name is free or empty.
QString NomeComponenteEmUso(const TLayoutDocumento &layout, const QString &nome, int banda, int componente);
// The same for the name of a band other than the one at banda.
QString NomeBandaEmUso(const TLayoutDocumento &layout, const QString &nome, int banda);

// The data set a component without one of its own reads, as the engine
// chooses it: the one the detail band names, else the first given, else
// the layout's first query; empty when there is none.
QString ConjuntoMestre(const TLayoutDocumento &layout, const QList<TCamposConjunto> &conjuntos);
// The known fields of a data set by a name a component or band gives (also
// "DS_" and a name; empty: the master); empty when they are not known (an
// untested query, a name nobody gave).
QStringList CamposDoConjunto(const TLayoutDocumento &layout, const QList<TCamposConjunto> &conjuntos,
                             const QString &nome);

// The data sets given plus the layout's queries whose columns a test gave
// (same name and the same text now), as the checks and the designer's
// lists take them.
QList<TCamposConjunto> ComConsultasTestadas(const TLayoutDocumento &layout, const QList<TCamposConjunto> &conjuntos,
                                            const QList<TConsultaTestada> &testadas);

// The query editor's test: the text must be one SELECT (refused with
// ESQLNaoPermitido before anything runs otherwise); it then runs read-only
// (always rolled back) with the sample parameters, at most linhas rows, on
// conexao or, when it is empty, on the report connection (AliasRel, opened
// and closed through DM_Geral). Throws EKoltErro / EBancoDados on failure.
TResultadoSQL TestarConsulta(const QString &sql, const QHash<QString, QVariant> &parametros,
                             const QString &conexao = QString(), int linhas = 20);

} // namespace ValidacaoLayout
