#pragma once

#include "Excecoes.h"

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSqlDatabase;
class QSqlQuery;
class TConjuntoDados;
class TDialeto;

// Runs ONE statement of SQL that a user typed or stored (the SQL console,
// the table explorer, stored statements, the query monitor).
//
// How far a statement may reach is the caller's decision, from the user's
// rights:
//  - SomenteLeitura: the statement must be a query. It runs in a
//    transaction of its own that is always rolled back. On PostgreSQL the
//    transaction is also made read-only on the server (SET TRANSACTION READ
//    ONLY), so any write is refused there. On Firebird the Qt driver cannot
//    start a read-only transaction, so the statement is prepared first and
//    runs only when the server itself reports it as a SELECT (its statement
//    type, read from the prepared statement); EXECUTE BLOCK, EXECUTE
//    PROCEDURE, DML with RETURNING, SELECT ... FOR UPDATE and DDL are
//    refused before they run. The rollback undoes whatever a selectable
//    procedure might have written.
//  - Alteracao: any single statement. It joins the transaction open on the
//    connection (a TTransacao; the owner of that transaction commits), or
//    runs in its own, committed when the statement succeeds.
//
// In both modes only one statement runs: a text with a ";" outside quotes
// and comments followed by more text is refused before it reaches the
// server (a Firebird EXECUTE BLOCK is one statement; the server parses it).
// The text is read as the connection's server reads it (LeitorSQL.h): its
// comments and literals end where the server ends them, so that nothing
// the server runs hides from the checks. The text is sent as typed: no
// dialect macros are rewritten.
//
// A read-only run cannot end its transaction: no statement but a query
// passes, and the transaction's mark (TDialeto::MarcaDaTransacao) is read
// before and after the statement; a run whose transaction changed under it
// is refused.

enum class TModoSQL { SomenteLeitura, Alteracao };

// A statement refused before it ran (several statements, not a query in
// read-only mode, a table the user may not read). Mensagem() is for the
// clerk.
class ESQLNaoPermitido : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// What a statement gave back.
struct TResultadoSQL
{
    bool TemResultado = false;     // it returned a result set (a query)
    QStringList Colunas;           // column names of the result, in order
    QSqlRecord Registro;           // the result's columns with their types as the server describes them
    QList<QVariantList> Linhas;    // values: CHAR without padding, text blobs as text
    bool Truncado = false;         // more rows than the limit; only the first were read
    int LinhasAfetadas = -1;       // rows changed by a statement without result; -1 unknown
};

class TExecutorSQL
{
public:
    TExecutorSQL(const QString &conexao, TModoSQL modo);
    ~TExecutorSQL();

    TModoSQL Modo() const { return FModo; }
    // At most this many rows are read (0: all, the default).
    void DefinirLimiteLinhas(int limite) { FLimiteLinhas = limite; }

    // For the many read-only runs of one task (the queries a batch check
    // runs for every item): the runs share one read-only transaction,
    // opened by the first and rolled back by EncerrarLeituras or the
    // destructor, and each text is checked and prepared at its first run
    // only. Whatever a run wrote is undone with the shared transaction,
    // never kept. A failing run ends the shared transaction too. Ask it on
    // a connection of the task's own: while the transaction is open, the
    // connection belongs to it.
    void ManterLeituras(bool manter) { FManterLeituras = manter; }
    void EncerrarLeituras();
    // With the runs kept: the transaction's mark is read by ConferirLeituras
    // alone, once after the several queries of one step of the task (an item
    // of a batch), not after each. No query passes that may end the
    // transaction; the mark is the check behind that, and the step's
    // results are handed on only after it holds. ConferirLeituras throws
    // ESQLNaoPermitido, ending the shared transaction, when it changed.
    void ConferirAoFimDoPasso(bool noFim) { FConferirNoFim = noFim; }
    void ConferirLeituras();

    // Runs the statement. Placeholders ":NOME" take their values from
    // parametros (keys without the colon, letter case ignored); a
    // placeholder without a value is bound as null. An EXECUTE BLOCK (or any
    // statement, when parametros is empty and it has no placeholder) runs
    // as plain text, its ":name" words left to the server.
    // Throws ESQLNaoPermitido when refused and EBancoDados when the server
    // fails; a failure leaves the database as it was (in Alteracao mode
    // with a transaction already open, rolling back is the owner's choice).
    TResultadoSQL Executar(const QString &sql, const QHash<QString, QVariant> &parametros = {});

    // Runs the statement and loads its result into the data set (closed
    // first; its fields are made from the result's columns). A statement
    // without result leaves the data set closed.
    TResultadoSQL ExecutarEm(TConjuntoDados &dados, const QString &sql,
                             const QHash<QString, QVariant> &parametros = {});

    // The placeholders the caller must supply values for, in order, each
    // once: none for an EXECUTE BLOCK, whose ":name" words are its own.
    static QStringList Parametros(const QString &sql);

    // The text of one statement: surrounding blanks and a final ";" removed.
    // Throws ESQLNaoPermitido when the text is empty, holds several
    // statements or cannot be read with certainty (LeitorSQL.h). Read as
    // the dialect's server reads it, or, without one, the strict way.
    static QString UmaSentenca(const QString &sql);
    static QString UmaSentenca(const QString &sql, const TDialeto &dialeto);

    // Refuses (ESQLNaoPermitido) what read-only mode never runs: more than
    // one statement, a statement whose first word is not SELECT or WITH
    // (so no COMMIT, ROLLBACK, SAVEPOINT, SET, PREPARE, EXECUTE, CALL...),
    // one that moves a generator (GEN_ID, NEXT VALUE FOR), which no rollback
    // undoes, one that locks rows (Firebird's WITH LOCK), or one that calls
    // a server function that runs SQL given as text, reads the server's
    // files or acts on other sessions or on the session's settings
    // (query_to_xml, dblink, pg_terminate_backend, lo_..., set_config,
    // rdb$set_context; the list is beside this check).
    // The server's own checks come on top when it runs. Read as the
    // dialect's server reads it, or, without one, the strict way.
    static void ConferirConsulta(const QString &sql);
    static void ConferirConsulta(const QString &sql, const TDialeto &dialeto);

    // The words of the statement that may name a table or a column, upper
    // case, each once, in order: identifiers outside quotes, comments and
    // placeholders, plus the text of double-quoted identifiers without the
    // blanks around it; parts of a qualified name ("S.T") come separately.
    // Read the strict way: nothing past a form the servers read differently
    // (see TemNomeComEscapes). A PostgreSQL name with escapes (U&"...") is
    // not among them.
    static QStringList Identificadores(const QString &sql);
    // True when the statement's names cannot all be read from the text: it
    // holds a PostgreSQL name with escapes (U&"..."), or a form the servers
    // read differently, past which Identificadores does not read.
    static bool TemNomeComEscapes(const QString &sql);

private:
    struct TLeituras;

    TResultadoSQL ExecutarSomenteLeitura(const QString &sql, const QHash<QString, QVariant> &parametros);
    void AbrirLeituras(const QSqlDatabase &db, const TDialeto &dialeto);
    QSqlQuery &SentencaDeLeitura(const QString &sql, const QSqlDatabase &db, const TDialeto &dialeto);
    void ConferirMarca(const QSqlDatabase &db, const TDialeto &dialeto);
    TResultadoSQL ExecutarAlteracao(const QString &sql, const QHash<QString, QVariant> &parametros);

    QString FConexao;
    TModoSQL FModo;
    int FLimiteLinhas = 0;
    bool FManterLeituras = false;
    bool FConferirNoFim = false;
    std::unique_ptr<TLeituras> FLeituras;
};

// Loads a result into a data set: closed, fields made from the columns (the
// type of each column from its first non-null value), rows appended.
void CarregarResultado(TConjuntoDados &dados, const TResultadoSQL &resultado);

// ---- The tables a user may read in his own statements

// The tables granted to the user for his own readings (UVE_USUARIO_TABELAS),
// upper case.
QStringList TabelasLiberadas(const QString &conexao, int usuario);

// The first name the statement reads that is not granted: a word of the
// statement (TExecutorSQL::Identificadores, expressions included) that names
// a table or view of the database (todas, upper case) or a system table and
// is not among permitidas (upper case). A name written with escapes, or
// past a form the servers read differently, could be any table: never
// granted. Empty when every table it reads is granted.
QString TabelaNaoLiberada(const QString &sql, const QStringList &permitidas, const QStringList &todas);

// Refuses (ESQLNaoPermitido: "Pesquisa não Autorizada em " and the table's
// name) a statement the logged-in user composed that reads a table not
// granted to him; a supervisor (Info.SysAdmin) reads every table.
void ConferirTabelasLiberadas(const QString &conexao, const QString &sql);
