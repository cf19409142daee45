/*
 * Implements a Qt SQL driver on Firebird's client library: connecting, transactions, catalogue
 * queries and the formatting of values and names. An open connection can hold one explicit write
 * transaction, FTransacao, and one read-only transaction, FLeitura, started on first use and
 * shared by reads. Ending a transaction first notifies the results in FResultados, so that their
 * cursors are closed before the handle goes. The catalogue methods run their queries through
 * results made by this same driver.
 */
#include "DriverFirebird.h"

#include "ErroFirebird.h"
#include "ResultadoFirebird.h"
#include "ValoresFirebird.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtSql/qsqldriver.h>

#include <mutex>

void RegistrarDriverFirebird()
{
    static std::once_flag registrado;
    // call_once lets several threads or repeated calls reach this point while the driver is
    // registered a single time. Qt takes ownership of the creator object.
    std::call_once(registrado, [] {
        QSqlDatabase::registerSqlDriver(QLatin1String(NomeDriverFirebird), new QSqlDriverCreator<TDriverFirebird>);
    });
}

namespace {

// One item of a parameter block: its code, length and bytes.
void dfb_Acrescentar(QByteArray *bloco, char codigo, const QByteArray &valor)
{
    bloco->append(codigo);
    // The length takes a single byte, so a value may not pass 255 bytes; open cuts the texts to
    // that size before they get here.
    bloco->append(static_cast<char>(valor.size()));
    bloco->append(valor);
}

// A number of a parameter block: four bytes, the low one first.
QByteArray dfb_Numero(ISC_LONG valor)
{
    QByteArray bytes;
    // Shifting fixes the byte order whatever the machine's own: 300 becomes 2C 01 00 00.
    for (size_t i = 0; i < sizeof valor; ++i)
        bytes.append(static_cast<char>((valor >> (8 * i)) & 0xFF));
    return bytes;
}

// A connect option that counts seconds: a whole number of at least 1.
bool dfb_Segundos(const QString &valor, int *segundos)
{
    bool ok = false;
    const int numero = valor.toInt(&ok);
    // Empty text, non-numbers, zero and negatives are refused, and the target keeps its previous
    // value.
    if (!ok || numero < 1)
        return false;
    *segundos = numero;
    return true;
}

} // namespace

TDriverFirebird::TDriverFirebird(QObject *pai)
    : QSqlDriver(pai)
{
}

TDriverFirebird::~TDriverFirebird()
{
    // Closing has to happen here, while the members it uses still exist; the base destructor could
    // not call this class's close.
    close();
}

bool TDriverFirebird::hasFeature(DriverFeature recurso) const
{
    switch (recurso) {
    case Transactions:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LowPrecisionNumbers:
    case FinishQuery:
        return true;
    // Named placeholders fall here, so Qt rewrites ":nome" as a positional "?" before preparing.
    // Query size falls here too, so callers cannot count rows in advance.
    default:
        return false;
    }
}

// Reads the connect options; false (with the error set) for a value that
// cannot be used.
bool TDriverFirebird::LerOpcoes(const QString &opcoes, QByteArray *conjuntoCaracteres, QByteArray *papel)
{
    // Both waits are reset at each open, so a value from an earlier connection does not carry
    // over.
    FEsperaTrava = 10;
    FEsperaConexao = 0;
    for (const QString &opcao : opcoes.split(u';', Qt::SkipEmptyParts)) {
        // An option without "=" gives -1, for which left returns the whole text; the name is then
        // complete and the value empty.
        const qsizetype igual = opcao.indexOf(u'=');
        const QString nome = opcao.left(igual).trimmed().toUpper();
        const QString valor = igual < 0 ? QString() : opcao.mid(igual + 1).trimmed();
        if (nome == QLatin1String("ISC_DPB_LC_CTYPE")) {
            *conjuntoCaracteres = valor.toUtf8();
        } else if (nome == QLatin1String("ISC_DPB_SQL_ROLE_NAME")) {
            *papel = valor.toUtf8();
        } else if (nome == QLatin1String("ISC_TPB_LOCK_TIMEOUT")) {
            if (!dfb_Segundos(valor, &FEsperaTrava)) {
                setLastError(ErroDriverFirebird(QStringLiteral("Tempo de espera por trava inválido: \"%1\".").arg(valor),
                                                QSqlError::ConnectionError));
                return false;
            }
        } else if (nome == QLatin1String("ISC_DPB_CONNECT_TIMEOUT")) {
            if (!dfb_Segundos(valor, &FEsperaConexao)) {
                setLastError(ErroDriverFirebird(QStringLiteral("Tempo de espera da conexão inválido: \"%1\".").arg(valor),
                                                QSqlError::ConnectionError));
                return false;
            }
        } else {
            // An unknown option is only logged and the connection goes on, unlike a bad number of
            // seconds, which stops it.
            qWarning("KOLTFB: opção de conexão desconhecida: %s", qPrintable(nome));
        }
    }
    return true;
}

bool TDriverFirebird::open(const QString &banco, const QString &usuario, const QString &senha, const QString &servidor,
                           int porta, const QString &opcoes)
{
    // An open connection is closed first, since attaching again would overwrite its handle and the
    // server side would stay attached.
    if (isOpen())
        close();
    QByteArray conjuntoCaracteres("UTF8");
    QByteArray papel;
    if (!LerOpcoes(opcoes, &conjuntoCaracteres, &papel)) {
        setOpenError(true);
        return false;
    }
    // The block starts with its version byte, followed by the items. User, password and role are
    // left out when empty, while the character set is sent each time.
    QByteArray parametros(1, static_cast<char>(isc_dpb_version1));
    if (!usuario.isEmpty())
        dfb_Acrescentar(&parametros, isc_dpb_user_name, usuario.toUtf8().left(255));
    if (!senha.isEmpty())
        dfb_Acrescentar(&parametros, isc_dpb_password, senha.toUtf8().left(255));
    dfb_Acrescentar(&parametros, isc_dpb_lc_ctype, conjuntoCaracteres.left(255));
    if (!papel.isEmpty())
        dfb_Acrescentar(&parametros, isc_dpb_sql_role_name, papel.left(255));
    // Zero means no option was given; the item is then omitted and the client library's own
    // default applies.
    if (FEsperaConexao > 0)
        dfb_Acrescentar(&parametros, isc_dpb_connect_timeout, dfb_Numero(FEsperaConexao));

    // A server is reached as "host/port:path"; no host is the embedded file.
    QByteArray caminho = QFile::encodeName(banco);
    // Host "srv", port 3050 and path "/dados/a.fdb" give "srv/3050:/dados/a.fdb"; with a port of 0
    // or less the result is "srv:/dados/a.fdb".
    if (!servidor.isEmpty())
        caminho = servidor.toUtf8() + (porta > 0 ? '/' + QByteArray::number(porta) : QByteArray()) + ':' + caminho;

    ISC_STATUS_ARRAY status{};
    // The client library demands a null handle on entry to an attach, and a failed attach resets
    // it below for the same reason.
    FBanco = 0;
    if (isc_attach_database(status, 0, caminho.constData(), &FBanco, static_cast<short>(parametros.size()),
                            parametros.constData())) {
        setLastError(ErroFirebird(QStringLiteral("Não foi possível abrir o banco de dados"), status,
                                  QSqlError::ConnectionError));
        FBanco = 0;
        setOpenError(true);
        return false;
    }
    setOpen(true);
    setOpenError(false);
    return true;
}

void TDriverFirebird::close()
{
    if (isOpen()) {
        // Results give up their statements while the connection still exists, because a statement
        // handle means nothing after the detach.
        for (TResultadoFirebird *resultado : std::as_const(FResultados))
            resultado->Liberar();
        QSqlError descarte;
        EncerrarTransacaoLeitura();
        // A transaction still open at this point is rolled back, so uncommitted changes are lost.
        // Firebird refuses to detach while transactions are active, so both are ended first.
        if (FTransacao)
            EncerrarTransacao(&FTransacao, false, &descarte);
        ISC_STATUS_ARRAY status{};
        isc_detach_database(status, &FBanco);
        FBanco = 0;
    }
    setOpen(false);
    setOpenError(false);
}

QSqlResult *TDriverFirebird::createResult() const
{
    return new TResultadoFirebird(this);
}

QVariant TDriverFirebird::handle() const
{
    // The variant holds a copy of the raw handle under its own metatype, so it does not follow a
    // later close or reopen.
    return QVariant(QMetaType::fromType<isc_db_handle>(), &FBanco);
}

// ---- Transactions

bool TDriverFirebird::Iniciar(isc_tr_handle *transacao, const QByteArray &parametros, QSqlError *erro)
{
    ISC_STATUS_ARRAY status{};
    // The 1 is the number of databases that take part in the transaction; the parameter block
    // follows with its explicit length, as it is not a terminated string.
    if (isc_start_transaction(status, transacao, 1, &FBanco, static_cast<unsigned short>(parametros.size()),
                              parametros.constData())) {
        *erro = ErroFirebird(QStringLiteral("Não foi possível iniciar a transação"), status, QSqlError::TransactionError);
        *transacao = 0;
        return false;
    }
    return true;
}

// Cursors still open in the transaction are closed first: it takes them
// with it.
bool TDriverFirebird::EncerrarTransacao(isc_tr_handle *transacao, bool confirmar, QSqlError *erro)
{
    for (TResultadoFirebird *resultado : std::as_const(FResultados))
        resultado->TransacaoEncerrando(transacao);
    ISC_STATUS_ARRAY status{};
    const ISC_STATUS falha =
        confirmar ? isc_commit_transaction(status, transacao) : isc_rollback_transaction(status, transacao);
    // On failure the handle is kept, so the caller can still roll back a transaction whose commit
    // was refused.
    if (falha) {
        *erro = ErroFirebird(confirmar ? QStringLiteral("Não foi possível confirmar a transação")
                                       : QStringLiteral("Não foi possível desfazer a transação"),
                             status, QSqlError::TransactionError);
        return false;
    }
    *transacao = 0;
    return true;
}

// Writes and reads committed data (the newest committed version of a row,
// without waiting for one being changed); a locked row fails the statement
// at once, and the statement waits for it itself (TResultadoFirebird::exec).
QByteArray TDriverFirebird::ParametrosEscrita() const
{
    static const char parametros[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                      isc_tpb_nowait};
    return QByteArray(parametros, sizeof parametros);
}

// Starts a write transaction in a handle supplied by the caller, apart from FTransacao but with
// the same parameters as beginTransaction.
bool TDriverFirebird::IniciarTransacaoEscrita(isc_tr_handle *transacao, QSqlError *erro)
{
    return Iniciar(transacao, ParametrosEscrita(), erro);
}

// Starts the shared read transaction when none is open and returns the address of its handle. A
// null return means the start failed and erro holds the reason; FLeitura is then 0, so the next
// call tries again.
isc_tr_handle *TDriverFirebird::TransacaoLeitura(QSqlError *erro)
{
    if (!FLeitura) {
        // Read-only read committed: Firebird counts it as committed from
        // the start, so it may stay open for the connection's whole life.
        static const char parametros[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                          isc_tpb_nowait};
        if (!Iniciar(&FLeitura, QByteArray(parametros, sizeof parametros), erro))
            return nullptr;
    }
    return &FLeitura;
}

void TDriverFirebird::EncerrarTransacaoLeitura()
{
    if (!FLeitura)
        return;
    QSqlError descarte;
    // If the commit fails, a rollback is tried. The handle is cleared below whatever the outcome,
    // so the next read starts a new transaction.
    if (!EncerrarTransacao(&FLeitura, true, &descarte))
        EncerrarTransacao(&FLeitura, false, &descarte);
    FLeitura = 0;
}

void TDriverFirebird::RenovarTransacaoLeitura()
{
    // Ending the transaction would close cursors still being read, so one open cursor is enough to
    // leave it as it is. Otherwise it ends here, and TransacaoLeitura starts a new one at the next
    // request.
    for (const TResultadoFirebird *resultado : std::as_const(FResultados)) {
        if (resultado->CursorAbertoEm(&FLeitura))
            return;
    }
    EncerrarTransacaoLeitura();
}

bool TDriverFirebird::beginTransaction()
{
    // FTransacao has room for a single handle, so a second begin is refused until a commit or
    // rollback has cleared the first.
    if (!isOpen() || FTransacao) {
        setLastError(ErroDriverFirebird(QStringLiteral("Já há uma transação aberta nesta conexão."),
                                        QSqlError::TransactionError));
        return false;
    }
    QSqlError erro;
    if (!Iniciar(&FTransacao, ParametrosEscrita(), &erro)) {
        setLastError(erro);
        return false;
    }
    return true;
}

bool TDriverFirebird::commitTransaction()
{
    // Without an open transaction this returns false and leaves the last error unchanged.
    if (!FTransacao)
        return false;
    QSqlError erro;
    // A failed commit leaves FTransacao set: rollbackTransaction can still end it, and
    // beginTransaction refuses until that is done.
    if (!EncerrarTransacao(&FTransacao, true, &erro)) {
        setLastError(erro);
        return false;
    }
    return true;
}

bool TDriverFirebird::rollbackTransaction()
{
    if (!FTransacao)
        return false;
    QSqlError erro;
    if (!EncerrarTransacao(&FTransacao, false, &erro)) {
        setLastError(erro);
        return false;
    }
    return true;
}

// ---- The catalogue

namespace {

// A name as the catalogue keeps it: quoted names as written, others in
// upper case.
QString dfb_NomeNoCatalogo(const QSqlDriver &driver, const QString &nome)
{
    // Firebird stores unquoted names in upper case, so cliente is looked up as CLIENTE, while
    // "Cliente" in quotes loses the quotes and keeps its case.
    if (driver.isIdentifierEscaped(nome, QSqlDriver::TableName))
        return driver.stripDelimiters(nome, QSqlDriver::TableName);
    return nome.toUpper();
}

// The column type code a result would describe, from the catalogue's
// field type.
int dfb_TipoSql(int tipoCatalogo)
{
    switch (tipoCatalogo) {
    case 7: return SQL_SHORT;
    case 8: return SQL_LONG;
    case 10: return SQL_FLOAT;
    case 12: return SQL_TYPE_DATE;
    case 13: return SQL_TYPE_TIME;
    case 14: return SQL_TEXT;
    case 16: return SQL_INT64;
    case 23: return SQL_BOOLEAN;
    case 27: return SQL_DOUBLE;
    case 35: return SQL_TIMESTAMP;
    case 37: return SQL_VARYING;
    case 261: return SQL_BLOB;
    // A field type not listed gives 0, which record passes on to TipoColunaFirebird with just the
    // null bit added.
    default: return 0;
    }
}

// The select list is read by position in record, so its order must stay in step with the value()
// calls there. A column's own null flag comes before that of its domain, and 0 stands in when
// neither is set.
const QString dfb_SqlColunas = QStringLiteral(
    "select rf.rdb$field_name, f.rdb$field_type, f.rdb$field_length, f.rdb$field_scale, f.rdb$field_precision, "
    "coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0), f.rdb$field_sub_type "
    "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
    "where rf.rdb$relation_name = ? order by rf.rdb$field_position");

// The order by segment position keeps a composite key in its declared order, which primaryIndex
// passes on as it appends the fields.
const QString dfb_SqlChavePrimaria = QStringLiteral(
    "select rc.rdb$index_name, s.rdb$field_name from rdb$relation_constraints rc "
    "join rdb$index_segments s on s.rdb$index_name = rc.rdb$index_name "
    "where rc.rdb$relation_name = ? and rc.rdb$constraint_type = 'PRIMARY KEY' order by s.rdb$field_position");

} // namespace

QStringList TDriverFirebird::tables(QSql::TableType tipo) const
{
    // Every requested kind adds one condition, and they are joined with "or". Without a condition
    // the "where" would have nothing after it, so the method returns early.
    QStringList condicoes;
    if (tipo & QSql::Tables)
        condicoes << QStringLiteral("(coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null)");
    if (tipo & QSql::Views)
        condicoes << QStringLiteral("(coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is not null)");
    if (tipo & QSql::SystemTables)
        condicoes << QStringLiteral("coalesce(rdb$system_flag, 0) <> 0");
    QStringList nomes;
    if (!isOpen() || condicoes.isEmpty())
        return nomes;
    // The query takes ownership of the result and runs on this driver directly, with no need for a
    // named QSqlDatabase connection.
    QSqlQuery query(createResult());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select rdb$relation_name from rdb$relations where ") + condicoes.join(QStringLiteral(" or "))))
        return nomes;
    while (query.next())
        nomes << query.value(0).toString().simplified();
    return nomes;
}

QSqlRecord TDriverFirebird::record(const QString &tabela) const
{
    QSqlRecord registro;
    if (!isOpen())
        return registro;
    // The name is normalized before binding because the catalogue comparison is case-sensitive.
    const QString nome = dfb_NomeNoCatalogo(*this, tabela);
    QSqlQuery query(createResult());
    query.setForwardOnly(true);
    query.prepare(dfb_SqlColunas);
    query.addBindValue(nome);
    if (!query.exec())
        return registro;
    while (query.next()) {
        const int tipo = dfb_TipoSql(query.value(1).toInt());
        const int escala = query.value(3).toInt();
        XSQLVAR descrito{};
        // The low bit of the type code means nullable, so it is set when the null flag, value 5,
        // is 0.
        descrito.sqltype = static_cast<short>(tipo | (query.value(5).toInt() ? 0 : 1));
        descrito.sqlscale = static_cast<short>(escala);
        QSqlField campo(query.value(0).toString().simplified(), TipoColunaFirebird(descrito), nome);
        // A number with decimals: its digits and decimals; anything else
        // its length in bytes.
        const bool numero = escala < 0 && tipo != SQL_BLOB;
        // The scale is stored as a negative number: numeric(15,2) has scale -2 and gives length 15
        // and precision 2. A text column gives its byte length and precision 0.
        campo.setLength(numero ? query.value(4).toInt() : query.value(2).toInt());
        campo.setPrecision(numero ? -escala : 0);
        campo.setRequiredStatus(query.value(5).toInt() ? QSqlField::Required : QSqlField::Optional);
        campo.setSqlType(descrito.sqltype);
        registro.append(campo);
    }
    return registro;
}

QSqlIndex TDriverFirebird::primaryIndex(const QString &tabela) const
{
    QSqlIndex indice(tabela);
    if (!isOpen())
        return indice;
    const QString nome = dfb_NomeNoCatalogo(*this, tabela);
    // The columns are read in advance so that each key field carries the type and length found by
    // record, not just its name.
    const QSqlRecord colunas = record(tabela);
    QSqlQuery query(createResult());
    query.setForwardOnly(true);
    query.prepare(dfb_SqlChavePrimaria);
    query.addBindValue(nome);
    if (!query.exec())
        return indice;
    while (query.next()) {
        // Rows are the segments of one primary key, so the same index name is set again on each
        // pass. A table without a key leaves the index empty.
        indice.setName(query.value(0).toString().simplified());
        indice.append(colunas.field(query.value(1).toString().simplified()));
    }
    return indice;
}

QString TDriverFirebird::formatValue(const QSqlField &campo, bool aparar) const
{
    const QVariant valor = campo.value();
    // Null is settled before the type is looked at, so a null date does not reach the formatting
    // below.
    if (campo.isNull())
        return QStringLiteral("NULL");
    switch (valor.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime momento = valor.toDateTime();
        // In a Qt date format, two single quotes produce one literal quote, so the result comes
        // out already quoted, as '2024-03-05 14:07:09.250'. An invalid moment is written as NULL.
        return momento.isValid() ? momento.toString(QStringLiteral("''yyyy-MM-dd HH:mm:ss.zzz''")) : QStringLiteral("NULL");
    }
    case QMetaType::QDate: {
        const QDate data = valor.toDate();
        return data.isValid() ? data.toString(QStringLiteral("''yyyy-MM-dd''")) : QStringLiteral("NULL");
    }
    case QMetaType::QTime: {
        const QTime hora = valor.toTime();
        return hora.isValid() ? hora.toString(QStringLiteral("''HH:mm:ss.zzz''")) : QStringLiteral("NULL");
    }
    default:
        return QSqlDriver::formatValue(campo, aparar);
    }
}

QString TDriverFirebird::escapeIdentifier(const QString &identificador, IdentifierType tipo) const
{
    // A name already in quotes comes back unchanged, so escaping twice does not double them.
    if (identificador.isEmpty() || isIdentifierEscaped(identificador, tipo))
        return identificador;
    QString nome = identificador;
    // Inner quotes must be doubled before the dots are handled, since the dot replacement adds
    // quotes that have to stay single. A name a.b becomes "a"."b", and x"y becomes "x""y".
    nome.replace(u'"', QStringLiteral("\"\""));
    nome.replace(u'.', QStringLiteral("\".\""));
    return u'"' + nome + u'"';
}
