#pragma once

#include <QSet>
#include <QSqlDriver>
#include <QString>

#include <ibase.h>

class TResultadoFirebird;

// The name the program's Firebird driver is registered under.
inline constexpr char NomeDriverFirebird[] = "KOLTFB";

// Registers the driver with QtSql (once; later calls do nothing).
void RegistrarDriverFirebird();

// The program's Qt SQL driver for Firebird, over the client library's own
// calls, for the embedded file and for a server.
//
// Transactions: an explicit one (QSqlDatabase::transaction) writes, reads
// committed data and waits for a locked row up to the lock timeout (the
// connect option ISC_TPB_LOCK_TIMEOUT, in seconds; 10 when not given), so
// that a row another clerk holds gives a lock conflict instead of a window
// that hangs. The wait is the driver's own (Firebird's lasts whole seconds
// of the clock, so 1 s may not wait at all): a statement that meets a row
// another transaction holds runs again, a few milliseconds apart, until the
// row is free or the timeout has passed; a SELECT ... WITH LOCK reads its
// rows when it runs. Outside it, a SELECT runs in one read-only read-committed
// transaction the connection keeps open (it sees every commit at once, its
// own and other connections', holds back no garbage collection, and costs
// no start and commit per statement); any other statement runs in a write
// transaction of its own, committed when it ends and rolled back when it
// fails.
//
// Connect options, as Qt's Firebird driver reads them:
// "ISC_DPB_LC_CTYPE=UTF8;ISC_DPB_SQL_ROLE_NAME=role;ISC_TPB_LOCK_TIMEOUT=10",
// and ISC_DPB_CONNECT_TIMEOUT: the seconds a server has to answer when the
// connection opens (the client's own setting when not given).
// Texts go and come in UTF-8 whatever character set is asked, so UTF8 is
// the one to ask (and the one used when none is).
class TDriverFirebird : public QSqlDriver
{
public:
    explicit TDriverFirebird(QObject *pai = nullptr);
    ~TDriverFirebird() override;

    bool hasFeature(DriverFeature recurso) const override;
    bool open(const QString &banco, const QString &usuario, const QString &senha, const QString &servidor, int porta,
              const QString &opcoes) override;
    void close() override;
    QSqlResult *createResult() const override;

    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

    QStringList tables(QSql::TableType tipo) const override;
    QSqlRecord record(const QString &tabela) const override;
    QSqlIndex primaryIndex(const QString &tabela) const override;
    QString formatValue(const QSqlField &campo, bool aparar = false) const override;
    QString escapeIdentifier(const QString &identificador, IdentifierType tipo) const override;
    // The attachment (isc_db_handle), for code that calls the client
    // library on this connection.
    QVariant handle() const override;

    // For the driver's results.
    isc_db_handle *Banco() { return &FBanco; }
    // The seconds a statement waits for a row another transaction holds.
    int EsperaTrava() const { return FEsperaTrava; }
    // Sets that wait; 0 refuses a held row at once (a lock tried without
    // waiting, TentarTravarNome).
    void DefinirEsperaTrava(int segundos) { FEsperaTrava = segundos; }
    // The explicit transaction; null when none is open.
    isc_tr_handle *TransacaoExplicita() { return FTransacao ? &FTransacao : nullptr; }
    // The connection's read transaction, started at its first use; null
    // with erro filled when the server refuses it.
    isc_tr_handle *TransacaoLeitura(QSqlError *erro);
    // Starts a write transaction for one statement outside the explicit one.
    bool IniciarTransacaoEscrita(isc_tr_handle *transacao, QSqlError *erro);
    // Ends the read transaction (a new one starts at the next read), unless
    // a result is still reading in it: it holds the tables and procedures
    // it read until it ends, and DDL must not find them in use.
    void RenovarTransacaoLeitura();
    void Registrar(TResultadoFirebird *resultado) { FResultados.insert(resultado); }
    void Esquecer(TResultadoFirebird *resultado) { FResultados.remove(resultado); }

private:
    bool LerOpcoes(const QString &opcoes, QByteArray *conjuntoCaracteres, QByteArray *papel);
    bool Iniciar(isc_tr_handle *transacao, const QByteArray &parametros, QSqlError *erro);
    bool EncerrarTransacao(isc_tr_handle *transacao, bool confirmar, QSqlError *erro);
    void EncerrarTransacaoLeitura();
    QByteArray ParametrosEscrita() const;

    isc_db_handle FBanco = 0;
    isc_tr_handle FTransacao = 0;   // the explicit transaction
    isc_tr_handle FLeitura = 0;     // reads outside it
    int FEsperaTrava = 10;          // seconds a write waits for a locked row
    int FEsperaConexao = 0;         // seconds a server has to answer; 0: the client's
    QSet<TResultadoFirebird *> FResultados;
};
