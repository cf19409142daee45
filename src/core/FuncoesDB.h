#pragma once

#include <QString>
#include <QVariant>

// Numbering, single values and short queries over a named connection.
//
// Table and column names are checked identifiers (NomeSQL). A filter or
// condition is an SQL condition written by the program (without "where",
// with the dialect macros); it never carries outside text: values from
// outside are bound by the caller's own statements.

// The next free number of a column among the rows that satisfy the filter:
// with Buraco the first gap (ProximoNumeroBuraco), otherwise the maximum
// plus one (ProximoNumeroMacro).
int ProximoNumero(const QString &xConnectionName, const QString &Tabela, const QString &Campo,
                  bool Buraco, const QString &filtro);
// The maximum plus 1; 1 when no row satisfies the filter.
int ProximoNumeroMacro(const QString &xConnectionName, const QString &Tabela,
                       const QString &Campo, const QString &Filtro);
// ProximoNumero and ProximoNumeroMacro for a number that is written in the
// same unit of work: they first take the named lock of the table's column
// (TravaNomeada.h) in the transaction open on the connection, so a second
// workstation drawing from the same column waits until this transaction
// ends and then reads the number written here. Call them inside a
// TTransacao that also writes the number; throws EKoltErro outside one.
int ProximoNumeroTravado(const QString &xConnectionName, const QString &Tabela, const QString &Campo,
                         bool Buraco, const QString &filtro);
int ProximoNumeroMacroTravado(const QString &xConnectionName, const QString &Tabela,
                              const QString &Campo, const QString &Filtro);
// The named lock those two take for the table's column: a caller that holds
// it in its transaction draws from that column alone.
QString TravaDaNumeracao(const QString &Tabela, const QString &Campo);
// The smallest value that is one above an existing value and is itself
// missing, both among the rows of the filter; gaps below the smallest value
// are not found. 1 when no row satisfies the filter.
int ProximoNumeroBuraco(const QString &xConnectionName, const QString &Tabela,
                        const QString &Campo, const QString &Filtro);

// The generator moved by Incremento (1 takes the next number), on
// AliasPadrao.
qint64 getGeneratorValor(const QString &Generator, int Incremento);
qint64 getGeneratorValorRx(const QString &Generator, int Incremento);

// One value of a table. TipoRetorno "S": the sum of the column; "A": every
// row's value as text, joined by Separador; anything else: the first row's
// value (text columns as text). Campo may be an expression such as
// "Count(1)". Null when the query fails.
QVariant TrazerCampo(const QString &Alias, const QString &Tabela, const QString &Campo,
                     const QString &Condicao, const QString &TipoRetorno,
                     const QString &Separador);
// Number of rows of the table that satisfy the condition, on AliasPadrao.
// Throws EErroConversao when the count cannot be read.
int DBCount(const QString &Tabela, const QString &Condicao);
// Some row's column equals the value; text columns compare without regard
// to case.
bool ExisteValor(const QString &Alias, const QString &Tabela, const QString &Campo,
                 const QVariant &Valor);
// Sets PCampo1 to Pcampo2 (a column or expression) on every row of the
// table, on AliasPadrao. PAlias and Firedac are kept for the callers; there
// is one data-access layer.
void Update2Campos(const QString &PAlias, const QString &PTabela, const QString &PCampo1,
                   const QString &Pcampo2, bool Firedac);

// A module's stored schema version split at its ".": "9.112" is 9 and 112,
// "10" is 10 and 0; no row is 0 and 0.
struct TVersaoModulo {
    int Versao = 0;
    int SubVersao = 0;
};
// AModulo empty: the running module. AUsaUVEVersoes: the version of
// UVE_VERSOES alone, otherwise the larger of it and UVE_MODULOS'. Throws
// EErroConversao when the stored text is not a number.
TVersaoModulo PegaVersaoModulo(const QString &AModulo, bool AUsaUVEVersoes);

// Accent- and case-free comparisons, for the main connection's server: on
// PostgreSQL the column becomes lower(unaccent(column)) and the value loses
// its accents and case; on Firebird both stay as they are.
QString AjustaFiltroCampo(const QString &texto);
QString AjustaFiltroTexto(const QString &texto);

// A transaction is open on the main connection.
bool EmTransacao();
// Refuses an action while a transaction is open on the main connection: an
// ERecusa titled "Validar Transação" that names the pending transaction.
void ValidarTransacao();
// The server's number of the current transaction of the main connection.
qint64 idTransacao();
