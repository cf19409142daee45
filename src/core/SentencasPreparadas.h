#pragma once

#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>

#include <memory>

class QSqlDatabase;
class QSqlDriver;

// Preparing a statement costs the server a parse and a plan, often more
// than running it: a lookup the program makes thousands of times in a batch
// would spend most of its time there. So each connection keeps the
// statements it prepared, by their final text, for the next TConsulta that
// asks for the same text.

// A prepared statement and what was learned of its result on its first
// run, so that later runs need not ask the driver again.
struct TSentencaPreparada
{
    explicit TSentencaPreparada(const QSqlDatabase &conexao);

    QSqlQuery Query;
    QString Texto;          // the text Query was prepared from; empty: not to be kept
    qulonglong Sessao;      // the connection's session when it was prepared
    size_t Hash = 0;        // qHash(Texto), to find it quickly

    // How each column's values are read (TConsulta::Valor), known once so
    // that reading a value does not ask the record again.
    struct TColunaLida
    {
        bool TextoFixo = false;   // padded with blanks by the server
        bool BlobTexto = false;   // Firebird: a text blob, given as UTF-8 bytes
        int Precisao = 0;         // decimals of a number column
    };

    bool ColunasLidas = false;
    QSqlRecord Registro;    // the result's columns
    QList<TColunaLida> Colunas;
};

// The statements prepared on each connection, lent out one user at a time:
// a statement in use by one TConsulta is never handed to another (a nested
// loop over the same query gets a second copy). Bounded per connection,
// the least recently used going first.
class TSentencasPreparadas
{
public:
    // The most statements a connection keeps.
    static constexpr int Capacidade = 100;

    // Whether the connection keeps statements: a session marked by
    // MarcarSessaoNova, on a driver that lets a prepared statement run again
    // in any later transaction (Qt's own Firebird driver binds it to the
    // transaction of its first run, so there it is never kept).
    static bool Reutilizavel(const QSqlDatabase &conexao);

    // A kept statement prepared from exactly this text, taken out of the
    // store; none when there is none free (or the connection was closed
    // and opened again since it was prepared).
    static std::unique_ptr<TSentencaPreparada> Tomar(const QSqlDatabase &conexao, const QString &texto);
    // Gives a statement back for the next user: its cursor is closed and its
    // values unbound. One whose text was changed or whose last run failed is
    // dropped.
    static void Devolver(const QSqlDatabase &conexao, std::unique_ptr<TSentencaPreparada> sentenca);

    // Drops every statement kept for the connection, and those lent out
    // now when they come back: before it closes, and before a change of the
    // tables (a kept statement would hold on to the tables it reads, and its
    // plan would be stale).
    static void Esvaziar(const QString &nomeConexao);
    static void EsvaziarTodas();

    // How many statements the connection keeps now (for the tests).
    static int Quantidade(const QString &nomeConexao);
};

// Whether a statement changes the tables themselves (CREATE, ALTER, DROP,
// RECREATE, COMMENT ON, GRANT, REVOKE...), or may do it inside (a DO block,
// an EXECUTE BLOCK that runs EXECUTE STATEMENT: without it a block only
// reads and writes rows), after which the statements kept for the
// connection must be prepared again.
bool SentencaDeDefinicao(const QString &sql);

// Marks the connection just opened as a new session. Statements are kept
// only for connections so marked, and never lent to another session: a
// connection is opened through AbrirConexao (or TConexaoThread), which
// mark it, and closed through RemoverConexao.
void MarcarSessaoNova(const QSqlDatabase &conexao);

// The number of the connection's present session (MarcarSessaoNova,
// TabelasMudaram); 0 for a connection never marked. What a session
// prepared on the server means nothing under another number.
qulonglong SessaoDaConexao(const QSqlDatabase &conexao);

// The tables of the driver's connection changed: the statements kept for it,
// and those lent out now, are not lent again. The Firebird driver calls it
// for every change of the tables it runs, whatever runs it.
void TabelasMudaram(QSqlDriver *driver);

// The texts a session runs once (the functions of its temporary schema):
// whether this one already ran in the connection's present session, and
// the mark that it did. A connection opened again, or whose tables changed,
// is a new session; an unmarked connection (no session) never remembers.
bool ExecutadoNaSessao(const QSqlDatabase &conexao, const QString &texto);
void MarcarExecutadoNaSessao(const QSqlDatabase &conexao, const QString &texto);

// Closes and removes a connection by name, dropping first the statements
// kept for it.
void RemoverConexao(const QString &nome);
