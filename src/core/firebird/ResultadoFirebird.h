#pragma once

#include "DescritorFirebird.h"

#include <QList>
#include <QPointer>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

#include <ibase.h>

#include <deque>
#include <optional>

class TDriverFirebird;

// One statement of the Firebird driver. It is prepared once and may run
// many times, each time in the transaction that fits it then (the explicit
// one, the connection's read transaction, or one of its own), since a
// Firebird statement is not tied to a transaction.
//
// Rows are read as they are asked for; a scrollable result (not
// forward-only) keeps those read, so that it can go back.
class TResultadoFirebird : public QSqlResult
{
public:
    explicit TResultadoFirebird(const TDriverFirebird *driver);
    ~TResultadoFirebird() override;

    // The statement (isc_stmt_handle), for code that asks the client
    // library about it.
    QVariant handle() const override;

    // The transaction is about to end: a cursor open in it is closed (the
    // rows already read stay readable).
    void TransacaoEncerrando(const isc_tr_handle *transacao);
    // A cursor of this result is open in that transaction.
    bool CursorAbertoEm(const isc_tr_handle *transacao) const { return FCursorAberto && FTransacaoCursor == transacao; }
    // The connection is closing: everything this result holds on the
    // server is let go.
    void Liberar();
    // Every bound value back to null, as in a statement just prepared: what
    // a statement given back to the store needs, without the base class's
    // lookup of a placeholder name for each value.
    void LimparValores();

protected:
    bool prepare(const QString &sql) override;
    bool exec() override;
    bool reset(const QString &sql) override;
    QVariant data(int coluna) override;
    bool isNull(int coluna) override;
    bool fetch(int linha) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;
    void detachFromResultSet() override;

private:
    bool Falhar(const QSqlError &erro);
    void LiberarSentenca();
    isc_tr_handle *Transacao(QSqlError *erro);
    bool VincularParametros(isc_tr_handle *transacao, QSqlError *erro);
    bool LerLinha();
    bool Executar(isc_tr_handle *transacao, ISC_STATUS *status, QSqlError *erro);
    bool LerTodasAsLinhas(ISC_STATUS *status, QSqlError *erro);
    bool LerColunas(QVariantList *linha, QSqlError *erro);
    void FecharCursor();
    bool EncerrarPropria(bool confirmar, QSqlError *erro);
    void ContarLinhasAfetadas();
    void MontarRegistro();
    const QVariantList *LinhaAtual() const;

    QPointer<TDriverFirebird> FDriver;
    isc_stmt_handle FSentenca = 0;
    int FTipo = 0;                       // isc_info_sql_stmt_*
    bool FTravaLinhas = false;           // a SELECT ... WITH LOCK
    TDescritorFirebird FParametros;
    TDescritorFirebird FColunas;
    QSqlRecord FRegistro;
    isc_tr_handle FPropria = 0;          // a write transaction for this statement alone
    isc_tr_handle *FTransacaoCursor = nullptr;
    bool FCursorAberto = false;
    std::deque<QVariantList> FPendentes; // rows read in exec, not yet handed out
    QList<QVariantList> FLinhas;         // forward-only: the current row only
    int FLidas = 0;                      // rows read from the server so far
    int FLinhasAfetadas = -1;
};
