#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The SQL dialect layer: the one place that knows which server a connection
// talks to and what each server wants where they differ. Everything else
// asks the dialect of the connection it runs on (TDialeto::DaConexao), so a
// worker thread or the report connection gets the answer of its own server.
//
// SQL is written once, in Firebird syntax, with macros where the servers
// differ; Padronizar rewrites them for the dialect's server:
//   $$rows(n)$$  $$rows(n,o)$$  $$list(x)$$  $$list(x,s)$$  $$gen_id(g,n)$$
//   $$like$$  $$dateadd(u,r)$$  $$datediff(u,r)$$
//   $$update_or_insert(into t (...) values (...) matching (...))$$
// C++ code that builds a statement pastes the fragments below instead. A
// statement that cannot be written once exists in both forms side by side,
// chosen in core or the schema through TServidorDoDialeto (DialetoInterno.h).
// Everything else asks the dialect for what it needs, never which server
// it is.

// How a server reads the text of a statement where the servers differ: the
// forms of comment and literal only one of them knows (see LeitorSQL.h).
struct TFormasTextoSQL
{
    bool ComentariosAninhados = false;   // "/* /* */ */" is one comment (PostgreSQL)
    bool LiteraisQ = false;              // q'{...}', q'!...!' (Firebird)
    bool LiteraisCifrao = false;         // $$...$$, $tag$...$tag$ (PostgreSQL)
    bool LiteraisComBarra = false;       // E'...' takes a backslash as an escape (PostgreSQL)
};

class TServidorDoDialeto;

class TDialeto
{
public:
    enum class TServidor { Firebird, Postgres };

    explicit TDialeto(TServidor servidor);

    // The dialect of a connection, by its Qt driver (the program's Firebird
    // driver, Qt's QIBASE, or QPSQL).
    // Throws EBancoDados (ConexaoPerdida) for a name that is no connection
    // and EErroDialetoSQL for a connection of any other driver.
    static TDialeto DaConexao(const QSqlDatabase &conexao);
    static TDialeto DaConexao(const QString &nomeConexao);

    // The server's name as a person reads it: "Firebird" / "PostgreSQL".
    QString NomeDoServidor() const;

    // ---- Macros

    // Rewrites every macro of the text, left to right. A text without
    // macros comes back unchanged. Throws EErroDialetoSQL for a malformed
    // macro and EErroConversao for a row count or offset that is not an
    // integer.
    QString Padronizar(const QString &sql) const;

    // ---- Values

    // The server's clock as local wall-clock time, for a timestamp column:
    // "current_timestamp" / "localtimestamp" (PostgreSQL's current_timestamp
    // carries a time zone).
    QString Agora() const;
    // The server's number of the connection the statement runs on:
    // "current_connection" / "pg_backend_pid()".
    QString IdConexao() const;
    // The server's number of the current transaction:
    // "current_transaction" / "txid_current()".
    QString IdTransacao() const;
    // A bound text that meets a shorter column: "cast(:X as varchar(n))" on
    // Firebird, which describes a parameter with the width of the column it
    // meets and refuses a longer text ("string right truncation") where it
    // should just find no row; give n at least the longest text bound.
    // PostgreSQL has no such limit and would cut the text at n, so there
    // it is "cast(:X as varchar)". parametro is the placeholder with its
    // colon.
    QString TextoVinculado(const QString &parametro, int tamanho) const;

    // ---- Operators and functions

    // LIKE that ignores letter case where the server can: " like " on
    // Firebird (its WIN1252 collation tells case), " ilike " on PostgreSQL.
    QString Like() const;
    // The values of a group joined in one text, by "," or by separador (an
    // SQL expression, e.g. "';'"): list(...) / string_agg(...).
    QString AgregaLista(const QString &expressao, const QString &separador = QString()) const;

    // ---- Clauses

    // At most quantidade rows, after skipping deslocamento; goes at the end
    // of a select: " rows 10" or " rows 21 to 30" / " limit 10 offset 20".
    QString LimitaLinhas(int quantidade, int deslocamento = 0) const;
    // Every row after the first deslocamento ones; goes at the end of a
    // select: " rows 101 to 2147483647" / " offset 100"; empty for 0.
    QString PulaLinhas(int deslocamento) const;
    // Whether an ascending order puts nulls before every value (Firebird)
    // or after them (PostgreSQL); a descending order the other way.
    bool NulosPrimeiro() const;
    // Locks the rows a select returns until the transaction ends, so that a
    // read-modify-write sees no change in between; goes at the end of the
    // select: " WITH LOCK" / " FOR UPDATE".
    QString TravaLinha() const;
    // Locks, as TravaLinha does, the rows a select over a join reads from
    // the tables named by their aliases, each row read as last committed
    // once locked, even when the select waited for another transaction.
    // The rows of the other tables of the join are read as the statement
    // began: read after the locks, by another statement, what must be seen
    // as a transaction waited for left it. Goes at the end of the select:
    // " FOR UPDATE OF C,P". Empty where the server locks the rows of a
    // select of one table only (Firebird): the caller then locks table by
    // table.
    QString TravaJuncao(const QStringList &apelidos) const;
    // Writes (updates, inserts or deletes, without RETURNING) run as one
    // statement, all or none, where the server takes writes inside a
    // select's WITH (PostgreSQL): "WITH E1 AS (s1), E2 AS (s2) sN". Each
    // sees the rows as they stood before the statement, so they must touch
    // different rows; their placeholders share one namespace. Empty where
    // the server cannot (Firebird) or for fewer than two: the caller then
    // runs them one by one, in order.
    QString EscritasJuntas(const QStringList &escritas) const;
    // A select of expressions that reads no table: Firebird takes them from
    // its one-row relation RDB$DATABASE.
    QString SelectSemTabela(const QString &expressoes) const;
    // A select that returns a row while the connection numbered idConexao
    // (an SQL expression, see IdConexao) is attached to this database.
    QString ConexaoAberta(const QString &idConexao) const;

    // ---- Column types

    // A text of any length: "BLOB SUB_TYPE 1 SEGMENT SIZE 80" / "TEXT".
    QString TipoTextoLongo() const;
    // Bytes of any length: "BLOB SUB_TYPE 0 SEGMENT SIZE 80" / "BYTEA".
    QString TipoBlobBinario() const;

    // ---- How the server reads a text

    // The forms of comment and literal this server knows.
    TFormasTextoSQL FormasTexto() const;
    // An expression whose value tells the transaction running apart from
    // any other, for a check that a statement did not end it: Firebird's
    // transaction number; on PostgreSQL the transaction's start time and
    // whether it is read-only (a number would be assigned on asking).
    QString MarcaDaTransacao() const;
    // True on PostgreSQL: the driver hands a text (the one it prepares
    // too) to a call that runs every statement in it, so a text with more
    // than one must never reach it. Firebird's prepares one statement.
    bool DriverExecutaVariasSentencas() const;
    // True on Firebird: a savepoint statement (SAVEPOINT, RELEASE
    // SAVEPOINT, ROLLBACK TO SAVEPOINT) can be prepared once and run again
    // in later transactions. Qt's PostgreSQL driver prepares through SQL
    // PREPARE, which takes only statements that read or write rows: there
    // the text is sent as it is.
    bool DriverPreparaPontoSalvamento() const;
    // True on Firebird: a long text bound as a value is written as a blob
    // of its own before its row, several times the cost of the row, so a
    // text repeated over many rows is better copied inside the server from
    // the first row written. PostgreSQL takes a long text within its row.
    bool TextoLongoVinculadoCaro() const;

    // ---- How the server behaves

    // A name (table, column, index...) in the case the catalogue keeps an
    // unquoted name: upper on Firebird, lower on PostgreSQL.
    QString NomeNoCatalogo(const QString &nome) const;
    // True on PostgreSQL: after a refused statement the transaction accepts
    // nothing more until it is rolled back (or back to a savepoint). A
    // refused statement leaves a Firebird transaction usable.
    bool ErroAbortaTransacao() const;
    // True on Firebird: a procedure of the program's that returns rows runs
    // as one EXECUTE BLOCK statement, its values written into its text.
    // PostgreSQL has no anonymous block returning rows: such a procedure is
    // a function created in the session's temporary schema (pg_temp) and
    // read with a select that binds its values.
    bool ProcedimentoEmBloco() const;
    // True on PostgreSQL: the rows of a batch of one statement go to the
    // server without waiting for each answer (pipeline mode), and many rows
    // of one table go in one COPY. Firebird's driver runs them one by one.
    bool LotesSemEspera() const;
    // True on PostgreSQL: DDL runs inside a transaction and what it creates
    // can be used at once. Firebird wants each DDL statement committed
    // before the next one uses its object.
    bool DDLEmTransacao() const;
    // True on Firebird: a foreign key gets an index of its own columns from
    // the server. PostgreSQL creates none.
    bool IndexaChaveEstrangeira() const;
    // The value for "ALTER SEQUENCE ... RESTART WITH" so that the next value
    // is proximoValor: Firebird 3 hands out the restart value plus one,
    // PostgreSQL the restart value itself.
    qlonglong ReinicioDeSequencia(qlonglong proximoValor) const;
    // The statement that makes the transaction just begun read-only, or
    // empty where the server cannot (Firebird: the driver chooses the
    // transaction's options when it starts it).
    QString ComandoSomenteLeitura() const;
    // The statement that counts a table's figures again, after a run grew
    // it from few rows to many, so that the session's later plans read it
    // by its keys: "analyze T" on PostgreSQL, which keeps a session's plans
    // made over the table's old figures; empty on Firebird, which reads by
    // the key whatever it counted. tabela is the program's own name of a
    // table (NomeSQL refuses any other text).
    QString RenovarEstatisticas(const QString &tabela) const;
    // Statements every new session runs before any other: PostgreSQL reads
    // dates month first, as the suite's SQL is written, and waits for a
    // locked row or table no longer than Firebird does (EsperaTravaSegundos,
    // then a lock conflict).
    QStringList AjustesDaSessao() const;
    // A statement that names the session (":NOME") in the server's list of
    // connections, or empty where the server keeps no such name.
    QString SQLNomeDaSessao() const;
    // True on Firebird: a text compared with a number is converted to one.
    // PostgreSQL refuses the comparison, so a join of a text column to a
    // number column must cast one side.
    bool ComparaTextoComNumero() const;
    // True on Firebird: each text column carries its own character set and
    // collation, which a column created by hand may lack. On PostgreSQL
    // they belong to the whole database.
    bool ColacaoPorColuna() const;
    // True on Firebird: the connection's database text names its server
    // as well ("host[/port]:file"). PostgreSQL keeps host, port and
    // database apart.
    bool ServidorNoNomeDoBanco() const;

private:
    // Which server: for core and the schema only (DialetoInterno.h).
    friend class TServidorDoDialeto;
    TServidor Servidor() const { return FServidor; }
    bool Firebird() const { return FServidor == TServidor::Firebird; }
    bool Postgres() const { return FServidor == TServidor::Postgres; }

    // Padronizar without the store of texts already rewritten.
    QString Reescrever(const QString &sql) const;

    TServidor FServidor;
};

// Rewrites the macros of the text for the dialect's server
// (TDialeto::Padronizar).
QString PadronizaSQLFirebirdPostgres(const QString &sql, const TDialeto &dialeto);

// The driver name of the alias behind an open connection, as
// ConfigurarVariaveisBancoSQL expects it ("INTRBASE" or "PostgreSQL ANSI").
QString DriverDoAlias(const QSqlDatabase &conexao);
// The server and the database of an open connection as the suite's
// programs take them on their command line (ServidorEBancoFirebird or
// ServidorPostgres, as the connection's server keeps them). On PostgreSQL
// the port is the connection's, or portaConfigurada where the driver was
// left on its default.
struct TServidorEBanco
{
    QString Servidor;
    QString Banco;
};
TServidorEBanco ServidorEBancoDaConexao(const QSqlDatabase &conexao, const QString &portaConfigurada);
// Firebird's database text as the suite writes it ("file", "host:file" or
// "host/port:file") cut at its first ":": the server before it, the
// database after it, the whole text being the database when it has no
// ":". A single letter before the ":" is a drive, not a server
// ("C:\dados\kolt.fdb").
void ServidorEBancoFirebird(const QString &database, QString &servidor, QString &banco);
// A PostgreSQL server: its host, followed by ":" and the port when the
// program's configured port (portaConfigurada) is not empty.
QString ServidorPostgres(const QString &servidor, const QString &porta, const QString &portaConfigurada);

// Whether a connection runs on the PostgreSQL driver; false for an invalid
// connection. For the driver layer (binding and error codes), which must
// answer for any connection, even one that is gone.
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
