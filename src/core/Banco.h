#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class EBancoDados;
struct TSentencaPreparada;
class QSqlError;
class QSqlField;

// Small database helpers of the framework: where a connection is, how a
// statement runs, how a failure is reported.

// How to reach a database: an embedded Firebird file (no host), a Firebird
// server (host and path) or a PostgreSQL server.
struct TParametrosConexao
{
    enum class TServidor { Firebird, Postgres };

    TServidor Servidor = TServidor::Firebird;
    QString Host;      // empty: embedded Firebird file
    int Porta = 0;     // 0: the server's default
    QString Banco;     // file path (Firebird) or database name (PostgreSQL)
    QString Usuario;
    QString Senha;
};

// How long a connection waits, in seconds, for a server to answer when it
// opens, and a statement for a row or table another session holds, before
// it gives up with a clear message. The same on both servers.
inline constexpr int EsperaConexaoSegundos = 10;
inline constexpr int EsperaTravaSegundos = 10;

// Opens a connection under the given name and makes its session speak
// UTF-8. A server that does not answer is given up after
// EsperaConexaoSegundos, and a Firebird session waits for a locked row up to
// EsperaTravaSegundos (PostgreSQL's wait is one of the dialect's session
// settings, TDialeto::AjustesDaSessao). Throws EBancoDados (ConexaoPerdida)
// when the server refuses or cannot be reached; the message never holds the
// password.
QSqlDatabase AbrirConexao(const QString &nome, const TParametrosConexao &parametros);

// Creates an empty Firebird database file in SQL dialect 1 with the
// character set WIN1252, as the suite's databases are. Throws EBancoDados
// when the file exists or cannot be created.
void CriarBancoFirebird(const QString &caminho, const QString &usuario, const QString &senha);

// Turns a failure of the driver into the program's exception, classified by
// the server's error code and worded for the clerk.
EBancoDados ErroDoBanco(const QSqlError &erro, const QString &sql, const QSqlDatabase &conexao);

// A LIKE pattern that matches the text literally: '\' escapes '%', '_' and
// itself. Use with "like :P escape '\'".
QString EscaparLike(const QString &texto);

// A text as an SQL string literal: in single quotes, with inner quotes
// doubled; the same on both servers (PostgreSQL keeps standard strings, so
// a backslash is an ordinary character). The one way a value composed by a
// clerk (filters) is written into SQL where it cannot be bound. A NUL
// character, which the servers would cut the text at, is refused with
// EErroConversao.
QString TextoLiteralSQL(const QString &texto);

// One statement on a named connection. SQL passes through the dialect layer
// before it is prepared; every outside value is bound by name.
//
// A statement prepared before on the connection with the same final text,
// and free, is taken again instead of being prepared anew; it goes back to
// the connection's store when the TConsulta ends or prepares another one
// (SentencasPreparadas.h).
class TConsulta
{
public:
    explicit TConsulta(const QString &conexao);
    explicit TConsulta(const QSqlDatabase &conexao);
    ~TConsulta();

    TConsulta(const TConsulta &) = delete;
    TConsulta &operator=(const TConsulta &) = delete;

    QSqlDatabase Conexao() const { return FConexao; }

    void Preparar(const QString &sql);
    // Binds :nome (give the name without the colon). A bool goes as 1 or 0
    // (flags live in smallint columns); a date-time as the local wall-clock
    // time on both servers. On Firebird a number meeting a column with
    // decimals is first rounded to its decimals, half away from zero, as
    // PostgreSQL rounds the same value.
    void Vincular(const QString &nome, const QVariant &valor);
    void Executar();
    // Prepares and runs a text in one step, without binding.
    void ExecutarDireto(const QString &sql);

    // The shapes of result the program counts on, checked here so that no
    // caller forgets to. Each throws EFormaResultado, naming the statement,
    // when the result has another shape.
    //
    // Runs a statement that must change exactly one row (an update or a
    // delete by key): none means the row is gone, several that the key is
    // not one. Run it inside a transaction, so that a wrong count is undone
    // with the rest of the unit.
    void ExecutarUmaLinha();
    // Runs a query of at most one row and gives its first column, as Valor
    // gives it; a null QVariant when there is no row. More rows are an
    // error.
    QVariant ValorUnico();

    // The next row; false at the end. A row the server fails to compute
    // throws EBancoDados, never ends the result early.
    bool Proximo();
    // The same value on both servers: fixed-width text without its padding
    // (ValorSemPreenchimento), a text blob as QString, a number with
    // decimals rounded to its column's decimals, a whole number of 64 bits
    // as qlonglong.
    QVariant Valor(int coluna) const;
    QVariant Valor(const QString &campo) const;
    // The columns of the result, with the types Valor gives.
    QSqlRecord Registro() const;
    int LinhasAfetadas() const;
    QSqlQuery &Query();

private:
    void PrepararTexto(const QString &texto);
    void LerColunas();

    QSqlDatabase FConexao;
    bool FPostgres = false;
    std::unique_ptr<TSentencaPreparada> FSentenca;   // the statement and what is known of its result
    QString FSQL;              // the statement, through the dialect layer
    QString FTextoPreparado;   // what the statement holds
};

// Values bound by name, for the statements written beside the code that
// runs them.
using TValoresSQL = QList<std::pair<QString, QVariant>>;

// One statement on the connection with its values bound, through a
// TConsulta (so the connection's prepared statement is reused): run it;
// its only value (ValorUnico); the integers of its first column, null as 0.
void ExecutarSQL(const QString &conexao, const QString &sql, const TValoresSQL &valores);
QVariant ValorUnicoSQL(const QString &conexao, const QString &sql, const TValoresSQL &valores);
QList<int> InteirosSQL(const QString &conexao, const QString &sql, const TValoresSQL &valores);

// A key column of a row and the value that finds it.
struct TChaveLinha
{
    QString Coluna;
    QVariant Valor;
};

// Reads the columns of the row the key finds and locks it until the
// transaction open on the connection ends, for a read-modify-write: call it
// inside a TTransacao, before reading what the change depends on. A change
// another connection committed before the lock is what is read; one that
// comes later waits for this transaction or fails. The values come in the
// order of the columns, as TConsulta::Valor gives them; none (nullopt) when
// no row has that key. Names go through NomeSQL (ENomeSQLInvalido) and
// values are bound; a key that finds several rows throws EFormaResultado.
std::optional<QVariantList> TravarLinha(const QString &conexao, const QString &tabela, const QStringList &colunas,
                                        const QList<TChaveLinha> &chave);

// The placeholders (":NOME") of a statement, each once, in order, as the
// SQL driver finds them: not inside quotes or comments ("--" to the end of
// the line, "/* ... */"), and not the second colon of a PostgreSQL "::"
// cast.
QStringList NomesParametrosSQL(const QString &sql);
// The statement with each placeholder (":NOME", as NomesParametrosSQL finds
// them) written as "$1", "$2"... in the order of nomes, which it fills: a
// name used twice takes the same number.
QString SQLComParametrosNumerados(const QString &sql, QStringList &nomes);
// The statement with each comment replaced by a space, as it goes to the
// driver: the driver knows no comment and would take a ":NOME" inside one
// for a value to bind.
QString SemComentariosSQL(const QString &sql);
// "coluna in (:PREFIXO0, :PREFIXO1, ...)" with each value of the list
// bound into valores under those names; with an empty list, a condition no
// row meets ("in ()" is refused by both servers).
QString CondicaoEmLista(const QString &coluna, const QVariantList &lista, const QString &prefixo, TValoresSQL &valores);
// Whether a placeholder, as the driver finds it, follows a "$" and name
// characters ("$q:X", "$:X"): the PostgreSQL driver writes a placeholder as
// "$1", which would join them into "$q$", the mark of a literal the checks
// made on the text never saw.
bool ParametroAposCifrao(const QString &sql);

// Refuses (EBancoDados) a text the driver of the connection would run as
// several statements (TDialeto::DriverExecutaVariasSentencas), read as its
// server reads it (LeitorSQL.h). Every text sent through TConsulta and
// ExecutarTexto passes here.
void ExigirUmaSentenca(const QSqlDatabase &conexao, const QString &sql);

// A name that goes into SQL text (table, column, index, generator...):
// letters, digits, "_" and "$", not starting with a digit, at most 63
// characters. Returns it unchanged; throws ENomeSQLInvalido otherwise.
QString NomeSQL(const QString &nome);
// A list of names separated by ",", each checked by NomeSQL; blanks around
// the names are dropped. Returns the list joined by ",".
QString ListaNomesSQL(const QString &lista);

// The transaction of a connection, held by scope, as a unit of work that
// is undone unless Confirmar() runs.
//
// The first guard on a connection starts the transaction: Confirmar
// commits, Desfazer or the destructor roll it back.
//
// A guard made while another is open on the same connection is a nested
// unit. By default it marks a savepoint: Confirmar releases it, and ending
// it without Confirmar undoes only what it wrote since, so that its caller
// may catch the error and go on in a transaction that is still sound (on
// PostgreSQL too, where a failed statement otherwise spoils the whole
// transaction).
//
// A nested guard made SemPontoSalvamento sends nothing to the server (for a
// hot loop where the savepoint costs too much: bench/bench_transacao.cpp
// measures it against the statements it wraps), but then it cannot undo
// itself: ending it without Confirmar dooms the nearest unit around it that
// can undo itself (a savepoint or the transaction), and that unit's
// Confirmar undoes it all and throws ETransacaoIncompleta.
//
// Guards end in the reverse order they were made; a guard that ends while
// inner ones are still open abandons them first.
//
// What a unit does outside the database (a message, a file, a notice to
// another window) is handed to AposConfirmar and waits: it runs once the
// transaction is committed, and is dropped when the unit that registered
// it, or any unit around it, is undone.
class TTransacao
{
public:
    enum class TAninhamento { PontoSalvamento, SemPontoSalvamento };

    explicit TTransacao(const QString &conexao, TAninhamento aninhamento = TAninhamento::PontoSalvamento);
    ~TTransacao();

    TTransacao(const TTransacao &) = delete;
    TTransacao &operator=(const TTransacao &) = delete;

    // Commits the transaction, or releases this unit's savepoint, or only
    // marks a unit without savepoint as done. Throws EBancoDados when the
    // server refuses (the unit is then undone), ETransacaoIncompleta when
    // an inner unit was abandoned that could not undo itself.
    void Confirmar();
    // Rolls back now: the whole transaction, or back to this unit's
    // savepoint; a unit without savepoint dooms the unit around it.
    void Desfazer();
    // This guard started the transaction.
    bool Propria() const { return FPropria; }

    // Runs funcao after the outermost unit of the connection is committed,
    // in the order registered, after the effects registered earlier; never
    // when this unit or one around it is undone (or the commit fails). A
    // nested unit's Confirmar hands its effects to the unit around it. An
    // effect that throws ends the others; its error reaches the caller of
    // the outermost Confirmar, with the database work already committed.
    // Throws EKoltErro on a guard that already ended.
    void AposConfirmar(std::function<void()> funcao);
    // Runs escrita inside the transaction just before the outermost unit of
    // the connection commits, in the order registered; dropped, as an
    // effect is, when this unit or one around it is undone. For what a
    // unit keeps in memory while it holds a lock and writes once (a book's
    // counters). A failing escrita undoes the transaction and its error
    // reaches the caller of the outermost Confirmar.
    void AntesDeConfirmar(std::function<void()> escrita);

private:
    void AbandonarInternas();
    void Encerrar();

    QString FConexao;
    QString FPontoSalvamento;   // empty for the transaction's own guard and for a unit without savepoint
    int FNivel = 0;             // 1 for the guard that started the transaction; 0 once ended
    bool FPropria = false;
};

// True while a TTransacao started on that connection is open.
bool TransacaoAberta(const QString &conexao);

// Runs funcao, whose statements may be refused on their own, so that a
// refusal leaves the caller's open unit on the connection usable: under a
// savepoint of its own where a refused statement spoils the transaction
// (PostgreSQL); as it stands elsewhere, where a refusal leaves the
// transaction as it was and the savepoint would only cost. The refusal
// reaches the caller.
void ExecutarIsolado(const QString &conexao, const std::function<void()> &funcao);

// A value as the program reads it: fixed-width text (CHAR) without the
// blanks that pad it (the Firebird driver pads CHAR(n) to 4n characters on
// a UTF-8 connection; PostgreSQL pads to n). Other values as they are.
QVariant ValorSemPreenchimento(const QSqlField &campo, const QVariant &valor);

// A value bound or read as null: no value, a null, or a null text, bytes,
// date, time or date-time.
bool ValorNulo(const QVariant &valor);

// A column read as a number, a null (ValorNulo) as 0: the one way a
// nullable count, key or amount becomes a number.
int InteiroOuZero(const QVariant &valor);
double NumeroOuZero(const QVariant &valor);

// A text column or text blob as a QString, whatever form the driver hands
// it in (the Firebird driver gives text blobs as bytes, in the connection's
// UTF-8). Null stays a null QString.
QString TextoDoCampo(const QVariant &valor);

// A text to bind: an empty text as a null of text type.
QVariant TextoOuNulo(const QString &texto);

// Runs a text as it stands: no macro rewriting and no placeholder binding.
// For DDL, EXECUTE BLOCK and PostgreSQL function bodies, whose ":name"
// words belong to the server.
void ExecutarTexto(const QSqlDatabase &conexao, const QString &sql);
// Runs, as it stands, a text that makes an object of the session (a
// function of PostgreSQL's temporary schema) and changes no table: once per
// session of the connection, and without dropping the statements the
// connection keeps. Made inside a transaction, it is run again next time
// until it is made outside one (a rollback would take it away).
void ExecutarUmaVezNaSessao(const QSqlDatabase &conexao, const QString &sql);

// A procedure of the program's that returns rows, written in both forms
// the servers run: Bloco, the EXECUTE BLOCK Firebird runs; Funcao, the
// text that makes it a function of PostgreSQL's temporary schema, and
// Chamada, the select of that function. Both forms take the same values
// by the same names.
struct TProcedimentoLinhas
{
    QString Bloco;
    QString Funcao;
    QString Chamada;
};
// Prepares the procedure on the query in the form its server runs: the
// block; or the call, once the function exists in the session. The caller
// then binds the values and runs it.
void PrepararProcedimento(TConsulta &consulta, const TProcedimentoLinhas &procedimento);
// Makes ready, once per session of the connection, what the procedure's
// form needs before it is prepared (the function on PostgreSQL; nothing on
// Firebird): for a caller that wants it made outside its transaction.
void CriarProcedimentoNaSessao(const QSqlDatabase &conexao, const TProcedimentoLinhas &procedimento);
