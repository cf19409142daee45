/*
 * Runs one Firebird statement and hands its rows to Qt. prepare describes the columns and
 * parameters; exec chooses the transaction, binds the values and runs the statement, again and
 * again while a row is locked. Rows reach FLinhas through LerLinha, which first empties the queue
 * FPendentes and then fetches from the open cursor. A transaction of the statement's own
 * (FPropria) is over before exec returns, so a cursor left open reads in the explicit transaction
 * or in the connection's read transaction. The driver keeps a set of its results, which they join
 * when built and leave when destroyed.
 */
#include "ResultadoFirebird.h"

#include "DriverFirebird.h"
#include "ErroFirebird.h"
#include "ValoresFirebird.h"

#include "SentencasPreparadas.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSqlField>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// The statement's own type, as the server reports it; 0 when unknown.
int rfb_TipoSentenca(isc_stmt_handle *sentenca)
{
    ISC_STATUS_ARRAY status{};
    char item = isc_info_sql_stmt_type;
    char resposta[16]{};
    if (isc_dsql_sql_info(status, sentenca, 1, &item, sizeof resposta, resposta) || resposta[0] != isc_info_sql_stmt_type)
        return 0;
    // The reply is the item byte, a two-byte length and the value, low byte first: with a length
    // of 4 the type sits in bytes 3 to 6.
    const short tamanho = static_cast<short>(isc_vax_integer(resposta + 1, 2));
    return static_cast<int>(isc_vax_integer(resposta + 3, tamanho));
}

// Whether a run failed on a row another transaction holds.
bool rfb_ConflitoDeTrava(const ISC_STATUS *status)
{
    // Entries are a tag and a value, so the walk goes two by two, but a counted string takes three
    // places. With one at index 2, the extra step below makes the next tag read at index 5 instead
    // of in the middle of the string.
    for (const ISC_STATUS *p = status; *p != isc_arg_end; p += 2) {
        if (*p == isc_arg_gds && (p[1] == isc_lock_conflict || p[1] == isc_update_conflict || p[1] == isc_deadlock))
            return true;
        if (*p == isc_arg_cstring)
            ++p;   // length and text
    }
    return false;
}

// A procedure is left out on purpose: its row comes back with the execution and needs no cursor.
bool rfb_AbreCursor(int tipo)
{
    return tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
}

bool rfb_Numerico(const XSQLVAR &coluna)
{
    // The lowest bit of sqltype only says whether the column accepts null, so it is masked off
    // before comparing.
    switch (coluna.sqltype & ~1) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return true;
    default:
        return false;
    }
}

} // namespace

// The cast is needed because joining the driver's set of results changes the driver.
TResultadoFirebird::TResultadoFirebird(const TDriverFirebird *driver)
    : QSqlResult(driver)
    , FDriver(const_cast<TDriverFirebird *>(driver))
{
    FDriver->Registrar(this);
}

// The statement is released while the driver is still known; with FDriver null, nothing is called
// on the connection.
TResultadoFirebird::~TResultadoFirebird()
{
    if (FDriver) {
        Liberar();
        FDriver->Esquecer(this);
    }
}

// The variant holds a copy of the handle, so one taken before another prepare does not follow the
// new statement.
QVariant TResultadoFirebird::handle() const
{
    return QVariant(QMetaType::fromType<isc_stmt_handle>(), &FSentenca);
}

bool TResultadoFirebird::Falhar(const QSqlError &erro)
{
    setLastError(erro);
    return false;
}

// ---- Preparing

bool TResultadoFirebird::prepare(const QString &sql)
{
    // The previous statement goes first, so one result can be prepared many times; a failure below
    // leaves an empty record and no statement for exec to run.
    LiberarSentenca();
    FRegistro.clear();
    setSelect(false);
    if (!FDriver || !FDriver->isOpen())
        return Falhar(ErroDriverFirebird(QStringLiteral("A conexão com o banco de dados está fechada."),
                                         QSqlError::ConnectionError));
    QSqlError erro;
    // This transaction serves the preparation only. exec chooses again, so a statement prepared
    // outside an explicit transaction can later run inside one.
    isc_tr_handle *transacao = FDriver->TransacaoExplicita();
    if (!transacao)
        transacao = FDriver->TransacaoLeitura(&erro);
    if (!transacao)
        return Falhar(erro);

    static const QRegularExpression comTrava(QStringLiteral("\\bWITH\\s+LOCK\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    FTravaLinhas = comTrava.match(sql).hasMatch();
    ISC_STATUS_ARRAY status{};
    const QByteArray texto = sql.toUtf8();
    // The steps stop at the first failure, so status still describes that one when the error is
    // built. The length 0 tells the client library that the text ends at its null byte.
    if (isc_dsql_allocate_statement(status, FDriver->Banco(), &FSentenca)
        || isc_dsql_prepare(status, transacao, &FSentenca, 0, texto.constData(), SQL_DIALECT_V6, nullptr)
        || !FColunas.Descrever(status, &FSentenca, false) || !FParametros.Descrever(status, &FSentenca, true)) {
        const QSqlError falha = ErroFirebird(QStringLiteral("Não foi possível preparar a instrução"), status,
                                             QSqlError::StatementError);
        LiberarSentenca();
        return Falhar(falha);
    }
    FColunas.ReservarColunas();
    FTipo = rfb_TipoSentenca(&FSentenca);
    MontarRegistro();
    // A procedure with output columns counts as a select, so that its single row can be read
    // through fetch.
    setSelect(rfb_AbreCursor(FTipo) || (FTipo == isc_info_sql_stmt_exec_procedure && FColunas.Quantidade() > 0));
    return true;
}

void TResultadoFirebird::MontarRegistro()
{
    for (int i = 0; i < FColunas.Quantidade(); ++i) {
        const XSQLVAR &coluna = FColunas.Variavel(i);
        // The names are delimited by their length fields, not by a terminator.
        QSqlField campo(QString::fromUtf8(coluna.aliasname, coluna.aliasname_length).simplified(),
                        TipoColunaFirebird(coluna), QString::fromUtf8(coluna.relname, coluna.relname_length).simplified());
        campo.setLength(coluna.sqllen);
        // The decimals of a number; for other types the scale field holds
        // something else (a blob's character set).
        campo.setPrecision(rfb_Numerico(coluna) ? -coluna.sqlscale : 0);
        campo.setRequiredStatus((coluna.sqltype & 1) ? QSqlField::Optional : QSqlField::Required);
        campo.setSqlType(coluna.sqltype);
        FRegistro.append(campo);
    }
}

// Closes the cursor and lets the statement go.
void TResultadoFirebird::LiberarSentenca()
{
    // The cursor has to be closed before the statement is dropped; a statement that never opened
    // one passes through unharmed.
    FecharCursor();
    FPendentes.clear();
    if (FSentenca) {
        ISC_STATUS_ARRAY status{};
        isc_dsql_free_statement(status, &FSentenca, DSQL_drop);
        FSentenca = 0;
    }
    FTipo = 0;
}

// The values become null but the list keeps its size, so the count that VincularParametros checks
// does not change.
void TResultadoFirebird::LimparValores()
{
    for (QVariant &valor : boundValues()) {
        if (!valor.isNull())
            valor = QVariant();
    }
}

// Also marks the result inactive, so fetch refuses to go on without a statement.
void TResultadoFirebird::Liberar()
{
    LiberarSentenca();
    setActive(false);
}

// ---- Running

bool TResultadoFirebird::reset(const QString &sql)
{
    return prepare(sql) && exec();
}

// The transaction the statement runs in now: the explicit one when open;
// else the connection's read transaction for a SELECT, and one of its own
// for anything else.
isc_tr_handle *TResultadoFirebird::Transacao(QSqlError *erro)
{
    if (isc_tr_handle *explicita = FDriver->TransacaoExplicita())
        return explicita;
    if (FTipo == isc_info_sql_stmt_select)
        return FDriver->TransacaoLeitura(erro);
    // Only the plain select type reads in the shared transaction; SELECT ... FOR UPDATE has a type
    // of its own and comes here with the writes.
    if (!FDriver->IniciarTransacaoEscrita(&FPropria, erro))
        return nullptr;
    return &FPropria;
}

// The number of values must match exactly: two values for three parameters fail here, before the
// statement runs.
bool TResultadoFirebird::VincularParametros(isc_tr_handle *transacao, QSqlError *erro)
{
    const QVariantList &valores = boundValues();
    if (valores.size() != FParametros.Quantidade()) {
        *erro = ErroDriverFirebird(QStringLiteral("A instrução espera %1 parâmetros e recebeu %2.")
                                       .arg(FParametros.Quantidade())
                                       .arg(valores.size()),
                                   QSqlError::StatementError);
        return false;
    }
    const TAcessoFirebird acesso{FDriver->Banco(), transacao};
    for (int i = 0; i < FParametros.Quantidade(); ++i) {
        if (!VincularParametroFirebird(FParametros, i, valores.at(i), acesso, erro))
            return false;
    }
    return true;
}

bool TResultadoFirebird::exec()
{
    // A prepared statement cannot run again while its earlier cursor is open, so whatever the last
    // run left is closed and forgotten first.
    FecharCursor();
    FPendentes.clear();
    FLinhas.clear();
    FLidas = 0;
    // -1 stands for unknown, and stays so for a select or when the server gives no count.
    FLinhasAfetadas = -1;
    setAt(QSql::BeforeFirstRow);
    setActive(false);
    if (!FDriver || !FDriver->isOpen() || !FSentenca)
        return Falhar(ErroDriverFirebird(QStringLiteral("A instrução não está preparada."), QSqlError::StatementError));

    if (FTipo == isc_info_sql_stmt_ddl) {
        FDriver->RenovarTransacaoLeitura();
        // Whoever runs it, statements kept for the connection are stale now.
        TabelasMudaram(FDriver);
    }
    QSqlError erro;
    isc_tr_handle *transacao = Transacao(&erro);
    if (!transacao)
        return Falhar(erro);
    // The values are bound once and serve all the attempts below; a failure here must still end
    // the transaction just started.
    if (!VincularParametros(transacao, &erro)) {
        QSqlError descarte;
        EncerrarPropria(false, &descarte);
        return Falhar(erro);
    }
    // The transactions do not wait for a locked row: Firebird counts its
    // own lock timeout in whole seconds of the clock, so the wait is made
    // here, running the statement again (its failed run was undone) until
    // the row is free or the connection's lock timeout has passed.
    const QDeadlineTimer prazo(std::chrono::seconds(FDriver->EsperaTrava()));
    // The pause doubles from 2 ms: 4, 8, 16, 32, then stays at 50, so a short lock is noticed soon
    // and a long one does not flood the server.
    std::chrono::milliseconds pausa(2);
    ISC_STATUS_ARRAY status{};
    while (!Executar(transacao, status, &erro)) {
        // Errors other than a lock conflict are returned at once. With a wait of 0 the deadline
        // has already passed, so the first conflict fails too.
        if (!rfb_ConflitoDeTrava(status) || prazo.hasExpired()) {
            QSqlError descarte;
            EncerrarPropria(false, &descarte);
            return Falhar(erro);
        }
        // The sleep is cut to the time left: with a pause of 32 ms and 10 ms to go, it lasts 10.
        std::this_thread::sleep_for(std::min(pausa, std::chrono::milliseconds(std::max<qint64>(prazo.remainingTime(), 0))));
        pausa = std::min(pausa * 2, std::chrono::milliseconds(50));
    }
    if (!isSelect())
        ContarLinhasAfetadas();
    // Without an open cursor the work is complete, so the own transaction is committed here, and a
    // refused commit makes the whole run fail.
    if (!FCursorAberto && !EncerrarPropria(true, &erro))
        return Falhar(erro);
    setActive(true);
    return true;
}

// Runs the statement once in the transaction. A procedure's row is read at
// once, and so are the rows a SELECT ... WITH LOCK locks (a row held by
// another session shows on the fetch that locks it): a failed run leaves
// nothing open.
bool TResultadoFirebird::Executar(isc_tr_handle *transacao, ISC_STATUS *status, QSqlError *erro)
{
    // An earlier attempt may have queued rows before meeting the locked one; they must not appear
    // twice.
    FPendentes.clear();
    const bool procedimento = FTipo == isc_info_sql_stmt_exec_procedure && FColunas.Quantidade() > 0;
    const ISC_STATUS falha =
        procedimento ? isc_dsql_execute2(status, transacao, &FSentenca, SQL_DIALECT_V6, FParametros.Area(), FColunas.Area())
                     : isc_dsql_execute(status, transacao, &FSentenca, SQL_DIALECT_V6, FParametros.Area());
    if (falha) {
        *erro = ErroFirebird(QStringLiteral("Não foi possível executar a instrução"), status, QSqlError::StatementError);
        return false;
    }
    // Set before any column is read, since LerColunas takes its transaction from here.
    FTransacaoCursor = transacao;
    if (procedimento) {
        QVariantList linha;
        if (!LerColunas(&linha, erro))
            return false;
        FPendentes.push_back(linha);
    }
    FCursorAberto = rfb_AbreCursor(FTipo);
    if (FCursorAberto && (FTipo == isc_info_sql_stmt_select_for_upd || FTravaLinhas))
        return LerTodasAsLinhas(status, erro);
    return true;
}

bool TResultadoFirebird::LerTodasAsLinhas(ISC_STATUS *status, QSqlError *erro)
{
    for (;;) {
        // 0 brings a row, 100 means the end of the rows, and other values are errors.
        const ISC_STATUS resultado = isc_dsql_fetch(status, &FSentenca, SQL_DIALECT_V6, FColunas.Area());
        QVariantList linha;
        if (resultado == 0 && LerColunas(&linha, erro)) {
            FPendentes.push_back(linha);
            continue;
        }
        if (resultado != 0 && resultado != 100)
            *erro = ErroFirebird(QStringLiteral("Não foi possível ler a linha"), status, QSqlError::StatementError);
        // Closing uses its own vector, because exec still looks in status for the lock conflict
        // that decides whether to try again.
        ISC_STATUS_ARRAY fechamento{};
        isc_dsql_free_statement(fechamento, &FSentenca, DSQL_close);
        FCursorAberto = false;
        if (resultado == 100)
            return true;
        FPendentes.clear();
        return false;
    }
}

// Inserted, changed and deleted rows of the last run.
void TResultadoFirebird::ContarLinhasAfetadas()
{
    ISC_STATUS_ARRAY status{};
    char item = isc_info_sql_records;
    char resposta[64]{};
    if (isc_dsql_sql_info(status, &FSentenca, 1, &item, sizeof resposta, resposta) || resposta[0] != isc_info_sql_records)
        return;
    int linhas = 0;
    // The three bytes skipped are the item and the total length. Then come groups of type,
    // two-byte length and count; selected rows are not added, so 2 inserted, 3 updated and 9
    // selected give 5.
    const char *p = resposta + 3;
    while (p < resposta + sizeof resposta && *p != isc_info_end) {
        const char tipo = *p++;
        const short tamanho = static_cast<short>(isc_vax_integer(p, 2));
        p += 2;
        const ISC_LONG quantidade = isc_vax_integer(p, tamanho);
        p += tamanho;
        if (tipo == isc_info_req_insert_count || tipo == isc_info_req_update_count || tipo == isc_info_req_delete_count)
            linhas += quantidade;
    }
    FLinhasAfetadas = linhas;
}

// Ends the statement's own transaction, if it has one.
bool TResultadoFirebird::EncerrarPropria(bool confirmar, QSqlError *erro)
{
    if (!FPropria)
        return true;
    ISC_STATUS_ARRAY status{};
    if (confirmar && isc_commit_transaction(status, &FPropria)) {
        *erro = ErroFirebird(QStringLiteral("Não foi possível confirmar a transação"), status, QSqlError::TransactionError);
        // After a refused commit the transaction is still open, so it is rolled back, with a
        // separate vector and with erro already filled from the commit.
        ISC_STATUS_ARRAY descarte{};
        isc_rollback_transaction(descarte, &FPropria);
        FPropria = 0;
        return false;
    }
    if (!confirmar)
        isc_rollback_transaction(status, &FPropria);
    FPropria = 0;
    return true;
}

void TResultadoFirebird::FecharCursor()
{
    if (FCursorAberto) {
        ISC_STATUS_ARRAY status{};
        // DSQL_close ends only the cursor; the statement stays prepared for the next exec.
        isc_dsql_free_statement(status, &FSentenca, DSQL_close);
        FCursorAberto = false;
    }
    QSqlError descarte;
    EncerrarPropria(true, &descarte);
    FTransacaoCursor = nullptr;
}

// Compares the addresses of the handles, so results reading in another transaction keep their
// cursors. Rows already queued or read stay available.
void TResultadoFirebird::TransacaoEncerrando(const isc_tr_handle *transacao)
{
    if (FTransacaoCursor == transacao)
        FecharCursor();
}

// Rows not yet delivered are dropped, but the statement stays prepared and can run again.
void TResultadoFirebird::detachFromResultSet()
{
    FecharCursor();
    FPendentes.clear();
}

// ---- Rows

bool TResultadoFirebird::LerColunas(QVariantList *linha, QSqlError *erro)
{
    const TAcessoFirebird acesso{FDriver->Banco(), FTransacaoCursor};
    linha->reserve(FColunas.Quantidade());
    for (int i = 0; i < FColunas.Quantidade(); ++i) {
        QVariant valor;
        if (!LerColunaFirebird(FColunas.Variavel(i), acesso, numericalPrecisionPolicy(), &valor, erro))
            return false;
        linha->append(valor);
    }
    return true;
}

// Reads the next row from the server; false at the end or on failure
// (then lastError says which).
bool TResultadoFirebird::LerLinha()
{
    QVariantList linha;
    // Queued rows come first and need no cursor, as theirs was closed in Executar or never
    // existed.
    if (!FPendentes.empty()) {
        linha = std::move(FPendentes.front());
        FPendentes.pop_front();
    } else {
        if (!FCursorAberto || !FDriver)
            return false;
        ISC_STATUS_ARRAY status{};
        const ISC_STATUS resultado = isc_dsql_fetch(status, &FSentenca, SQL_DIALECT_V6, FColunas.Area());
        if (resultado == 100) {
            FecharCursor();
            return false;
        }
        QSqlError erro;
        if (resultado)
            erro = ErroFirebird(QStringLiteral("Não foi possível ler a linha"), status, QSqlError::StatementError);
        if (resultado || !LerColunas(&linha, &erro)) {
            // Cleared by hand because FecharCursor would commit the own transaction, and after a
            // failure it must be rolled back.
            FCursorAberto = false;
            isc_dsql_free_statement(status, &FSentenca, DSQL_close);
            QSqlError descarte;
            EncerrarPropria(false, &descarte);
            return Falhar(erro);
        }
    }
    // A forward-only result keeps just the latest row, while FLidas goes on counting them all.
    if (isForwardOnly())
        FLinhas.clear();
    FLinhas.append(linha);
    ++FLidas;
    return true;
}

bool TResultadoFirebird::fetch(int linha)
{
    if (!isActive() || !isSelect() || linha < 0)
        return false;
    if (linha < FLidas) {
        // Behind the rows read: only a scrollable result (or the current
        // row of a forward-only one) is still there.
        if (!isForwardOnly() || linha == FLidas - 1) {
            setAt(linha);
            return true;
        }
        return false;
    }
    // Rows are read in order up to the one asked: with 3 read, row 5 takes three more reads. If
    // they run out, the position stays where it was.
    while (FLidas <= linha) {
        if (!LerLinha())
            return false;
    }
    setAt(linha);
    return true;
}

bool TResultadoFirebird::fetchFirst()
{
    return fetch(0);
}

bool TResultadoFirebird::fetchLast()
{
    if (!isActive() || !isSelect())
        return false;
    // The total is unknown until the end, so everything is read; a scrollable result then holds
    // all its rows in memory.
    while (LerLinha()) {
    }
    // LerLinha returns false both at the end and on failure, and only lastError tells them apart.
    if (lastError().isValid() || FLidas == 0)
        return false;
    setAt(FLidas - 1);
    return true;
}

const QVariantList *TResultadoFirebird::LinhaAtual() const
{
    // Positions before the first row and after the last are negative.
    if (at() < 0 || FLinhas.isEmpty())
        return nullptr;
    // In a forward-only result at position 7 the list has one row, so the index is 0, not 7.
    const qsizetype indice = isForwardOnly() ? FLinhas.size() - 1 : at();
    return indice < FLinhas.size() ? &FLinhas.at(indice) : nullptr;
}

QVariant TResultadoFirebird::data(int coluna)
{
    const QVariantList *linha = LinhaAtual();
    // No current row or a column out of range gives an invalid value, which isNull then reports as
    // null.
    if (!linha || coluna < 0 || coluna >= linha->size())
        return QVariant();
    return linha->at(coluna);
}

bool TResultadoFirebird::isNull(int coluna)
{
    return data(coluna).isNull();
}

int TResultadoFirebird::size()
{
    // -1 tells Qt that the size is not known, as rows are counted only while they are read.
    return -1;
}

int TResultadoFirebird::numRowsAffected()
{
    return FLinhasAfetadas;
}

QSqlRecord TResultadoFirebird::record() const
{
    return FRegistro;
}
