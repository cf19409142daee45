#include "LotePostgres.h"

#include "Banco.h"
#include "LeituraSomenteLeitura.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "LoteSQL.h"
#include "SentencasPreparadas.h"

#include <QAtomicInteger>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QTime>

#include <libpq-fe.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// Rows sent before their answers are read: the answers of this many rows
// fit in the socket's buffers, so that the server never waits for the
// program to read while the program waits for the server to read.
constexpr int lpg_LinhasPorSincronia = 1000;
// Bytes of COPY data gathered before they are handed to libpq.
constexpr int lpg_BytesPorEnvio = 256 * 1024;

PGconn *lpg_Conexao(const QSqlDatabase &conexao)
{
    if (!conexao.isValid() || !conexao.isOpen() || !ConexaoPostgres(conexao))
        return nullptr;
    const QVariant alca = conexao.driver()->handle();
    // Qt's driver hands its PGconn* under the name of the struct behind it.
    if (qstrcmp(alca.typeName(), "pg_conn*") != 0 && qstrcmp(alca.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(alca.constData());
}

// The connection ready for a batch: the answers of a statement still
// unread are dropped first, as Qt's driver drops them before it sends any
// other statement.
PGconn *lpg_ConexaoLivre(const QSqlDatabase &conexao)
{
    PGconn *pg = lpg_Conexao(conexao);
    if (!pg || PQstatus(pg) != CONNECTION_OK || PQpipelineStatus(pg) != PQ_PIPELINE_OFF)
        return nullptr;
    while (PGresult *resto = PQgetResult(pg))
        PQclear(resto);
    return PQtransactionStatus(pg) == PQTRANS_ACTIVE ? nullptr : pg;
}

// ---- Statements prepared once per session

struct TPreparadasConexao
{
    qulonglong Sessao = 0;
    QHash<QString, QByteArray> Nomes;   // statement text -> name on the server
};

struct TRegistroPreparadas
{
    QMutex Trava;
    QHash<QString, TPreparadasConexao> PorConexao;
};

TRegistroPreparadas &lpg_Registro()
{
    static TRegistroPreparadas *registro = new TRegistroPreparadas;
    return *registro;
}

// The name under which the session of the connection prepared the text;
// empty when it did not yet (or the connection keeps no sessions).
QByteArray lpg_NomePreparado(const QSqlDatabase &conexao, const QString &sql)
{
    const qulonglong sessao = SessaoDaConexao(conexao);
    if (sessao == 0)
        return {};
    TRegistroPreparadas &registro = lpg_Registro();
    QMutexLocker trava(&registro.Trava);
    const auto it = registro.PorConexao.constFind(conexao.connectionName());
    if (it == registro.PorConexao.constEnd() || it->Sessao != sessao)
        return {};
    return it->Nomes.value(sql);
}

void lpg_GuardarPreparado(const QSqlDatabase &conexao, const QString &sql, const QByteArray &nome)
{
    const qulonglong sessao = SessaoDaConexao(conexao);
    if (sessao == 0)
        return;
    TRegistroPreparadas &registro = lpg_Registro();
    QMutexLocker trava(&registro.Trava);
    TPreparadasConexao &preparadas = registro.PorConexao[conexao.connectionName()];
    if (preparadas.Sessao != sessao) {
        preparadas.Sessao = sessao;
        preparadas.Nomes.clear();
    }
    preparadas.Nomes.insert(sql, nome);
}

QByteArray lpg_NovoNome()
{
    static QAtomicInteger<qulonglong> ultimo = 0;
    return QByteArrayLiteral("kolt_lote_") + QByteArray::number(++ultimo);
}

// ---- Values

// A value in the server's text form; none for a null. Bytes are not
// handled here (lpg_Parametros sends them as they are, COPY as hex).
std::optional<QByteArray> lpg_Texto(const QVariant &valor)
{
    if (ValorNulo(valor))
        return std::nullopt;
    // The checks every bound value passes (a number that is not finite).
    ValorParaVincular(valor, true);
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return valor.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double numero = valor.toDouble();
        if (!std::isfinite(numero))
            throw EErroConversao(QStringLiteral("O valor \"%1\" não é um número válido.").arg(numero));
        return QString::number(numero, 'g', QLocale::FloatingPointShortest).toLatin1();
    }
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    // Timestamps hold the local wall-clock time, as TConsulta binds them.
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QTime:
        return valor.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    default:
        break;
    }
    const QString texto = valor.toString();
    if (texto.contains(QChar(u'\0')))
        throw EErroConversao(QStringLiteral("O texto contém um caractere nulo e não pode ser gravado."));
    QByteArray bytes = texto.toUtf8();
    if (bytes.isNull())
        bytes = QByteArrayLiteral("");
    return bytes;
}

// The values of one row as libpq takes them; they live as long as this.
struct TParametrosLinha
{
    std::vector<QByteArray> Bytes;
    std::vector<const char *> Valores;
    std::vector<int> Tamanhos;
    std::vector<int> Formatos;

    explicit TParametrosLinha(const QVariantList &linha)
    {
        Bytes.resize(linha.size());
        Valores.resize(linha.size());
        Tamanhos.resize(linha.size());
        Formatos.resize(linha.size());
        for (qsizetype i = 0; i < linha.size(); ++i) {
            const QVariant &valor = linha.at(i);
            if (valor.typeId() == QMetaType::QByteArray && !ValorNulo(valor)) {
                Bytes[i] = valor.toByteArray();
                Formatos[i] = 1;   // binary: the bytes as they are
            } else if (std::optional<QByteArray> texto = lpg_Texto(valor)) {
                Bytes[i] = *texto;
            } else {
                continue;   // null
            }
            Valores[i] = Bytes[i].constData();
            Tamanhos[i] = int(Bytes[i].size());
        }
    }
};

// ---- Errors

// The first failure of a batch: its row (0 when it is not a row's) and
// what the server said.
struct TFalhaLote
{
    int Linha = 0;
    QString Estado;     // SQLSTATE
    QString Texto;
    bool Perdida = false;
};

TFalhaLote lpg_Falha(PGconn *pg, const PGresult *resultado, int linha)
{
    TFalhaLote falha;
    falha.Linha = linha;
    falha.Estado = resultado ? QString::fromLatin1(PQresultErrorField(resultado, PG_DIAG_SQLSTATE)) : QString();
    const char *mensagem = resultado ? PQresultErrorMessage(resultado) : nullptr;
    falha.Texto = QString::fromUtf8(mensagem && *mensagem ? mensagem : PQerrorMessage(pg)).trimmed();
    falha.Perdida = PQstatus(pg) != CONNECTION_OK;
    return falha;
}

[[noreturn]] void lpg_Lancar(const QSqlDatabase &conexao, const TFalhaLote &falha, const QString &texto)
{
    const QSqlError erro(QStringLiteral("QPSQL: lote"), falha.Texto,
                         falha.Perdida ? QSqlError::ConnectionError : QSqlError::StatementError, falha.Estado);
    const EBancoDados base = ErroDoBanco(erro, texto, conexao);
    if (falha.Linha <= 0)
        throw base;
    throw ErroNaLinhaDoLote(base, falha.Linha);
}

[[noreturn]] void lpg_LancarConexao(PGconn *pg, const QSqlDatabase &conexao, int linha, const QString &texto)
{
    TFalhaLote falha = lpg_Falha(pg, nullptr, linha);
    falha.Perdida = falha.Perdida || PQstatus(pg) != CONNECTION_OK;
    lpg_Lancar(conexao, falha, texto);
}

// ---- Pipeline

// Reads the answer of one statement of the pipeline (its result and the
// null that ends it), keeping the first failure. False when the connection
// is gone and nothing more will come.
bool lpg_LerResposta(PGconn *pg, int linha, std::optional<TFalhaLote> &falha)
{
    PGresult *resultado = PQgetResult(pg);
    if (!resultado) {
        if (!falha)
            falha = lpg_Falha(pg, nullptr, linha);
        return PQstatus(pg) == CONNECTION_OK;
    }
    const ExecStatusType estado = PQresultStatus(resultado);
    if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK && estado != PGRES_PIPELINE_ABORTED && !falha)
        falha = lpg_Falha(pg, resultado, linha);
    PQclear(resultado);
    if (PQstatus(pg) != CONNECTION_OK) {
        if (falha)
            falha->Perdida = true;
        return false;
    }
    while (PGresult *resto = PQgetResult(pg))
        PQclear(resto);
    return true;
}

// Reads up to the synchronisation point that closes a part of the
// pipeline.
bool lpg_LerSincronia(PGconn *pg)
{
    PGresult *resultado = PQgetResult(pg);
    const bool sincronia = resultado && PQresultStatus(resultado) == PGRES_PIPELINE_SYNC;
    PQclear(resultado);
    return sincronia && PQstatus(pg) == CONNECTION_OK;
}

// Sends rows [inicio, fim) with a synchronisation point after them and
// reads their answers. preparar: the statement's Parse goes first.
void lpg_ParteDoPipeline(PGconn *pg, const QSqlDatabase &conexao, const QByteArray &nome, const QByteArray &sql,
                         int parametros, bool preparar, const QList<QVariantList> &linhas, qsizetype inicio,
                         qsizetype fim, int primeiraLinha, const QString &texto)
{
    // Every value is turned to text before the first row goes, so that a
    // value refused here leaves nothing half sent.
    std::vector<TParametrosLinha> valores;
    valores.reserve(size_t(fim - inicio));
    for (qsizetype i = inicio; i < fim; ++i)
        valores.emplace_back(linhas.at(i));
    if (preparar && !PQsendPrepare(pg, nome.constData(), sql.constData(), parametros, nullptr))
        lpg_LancarConexao(pg, conexao, 0, texto);
    for (qsizetype i = inicio; i < fim; ++i) {
        const TParametrosLinha &linha = valores[size_t(i - inicio)];
        if (!PQsendQueryPrepared(pg, nome.constData(), parametros, linha.Valores.data(), linha.Tamanhos.data(),
                                 linha.Formatos.data(), 0))
            lpg_LancarConexao(pg, conexao, primeiraLinha + int(i), texto);
    }
    if (!PQpipelineSync(pg))
        lpg_LancarConexao(pg, conexao, 0, texto);

    std::optional<TFalhaLote> falha;
    bool viva = !preparar || lpg_LerResposta(pg, 0, falha);
    for (qsizetype i = inicio; viva && i < fim; ++i)
        viva = lpg_LerResposta(pg, primeiraLinha + int(i), falha);
    if (viva)
        viva = lpg_LerSincronia(pg);
    if (!viva && !falha)
        falha = lpg_Falha(pg, nullptr, 0);
    if (falha) {
        if (!viva)
            falha->Perdida = true;
        lpg_Lancar(conexao, *falha, texto);
    }
    if (preparar)
        lpg_GuardarPreparado(conexao, QString::fromUtf8(sql), nome);
}

// Leaves pipeline mode however the batch ended.
struct TModoPipeline
{
    PGconn *Pg;
    explicit TModoPipeline(PGconn *pg)
        : Pg(pg)
    {
    }
    ~TModoPipeline()
    {
        if (PQstatus(Pg) != CONNECTION_OK || PQexitPipelineMode(Pg))
            return;
        // Statements still pending: close them with a synchronisation
        // point and read their answers, so that the connection is left as
        // Qt's driver expects it.
        if (!PQpipelineSync(Pg))
            return;
        for (;;) {
            PGresult *resto = PQgetResult(Pg);
            const bool sincronia = resto && PQresultStatus(resto) == PGRES_PIPELINE_SYNC;
            PQclear(resto);
            if (sincronia || PQstatus(Pg) != CONNECTION_OK)
                break;
        }
        PQexitPipelineMode(Pg);
    }
    TModoPipeline(const TModoPipeline &) = delete;
    TModoPipeline &operator=(const TModoPipeline &) = delete;
};

// ---- COPY

void lpg_AcrescentarCampo(QByteArray &dados, const QVariant &valor)
{
    if (valor.typeId() == QMetaType::QByteArray && !ValorNulo(valor)) {
        dados += "\\\\x";
        dados += valor.toByteArray().toHex();
        return;
    }
    dados += ValorCopiaPostgres(valor);
}

// The row COPY's context names ("COPY tabela, line 3, column ..."), from 1;
// 0 when it names none.
int lpg_LinhaDaCopia(const PGresult *resultado)
{
    static const QRegularExpression linha(QStringLiteral("\\b(?:line|linha)\\s+(\\d+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const char *contexto = resultado ? PQresultErrorField(resultado, PG_DIAG_CONTEXT) : nullptr;
    const QRegularExpressionMatch achado = linha.match(QString::fromUtf8(contexto ? contexto : ""));
    return achado.hasMatch() ? achado.captured(1).toInt() : 0;
}

} // namespace

bool PostgresLivreParaLote(const QSqlDatabase &conexao)
{
    return lpg_Conexao(conexao) != nullptr;
}

bool PostgresEmTransacao(const QSqlDatabase &conexao)
{
    PGconn *pg = lpg_Conexao(conexao);
    if (!pg)
        return false;
    const PGTransactionStatusType estado = PQtransactionStatus(pg);
    return estado == PQTRANS_INTRANS || estado == PQTRANS_INERROR;
}

void ExecutarPipelinePostgres(const QSqlDatabase &conexao, const QString &sqlNumerado, const QString &texto,
                              const QList<QVariantList> &linhas, int primeiraLinha)
{
    if (linhas.isEmpty())
        return;
    PGconn *pg = lpg_ConexaoLivre(conexao);
    if (!pg)
        lpg_LancarConexao(lpg_Conexao(conexao), conexao, 0, texto);
    QByteArray nome = lpg_NomePreparado(conexao, sqlNumerado);
    bool preparar = nome.isEmpty();
    if (preparar)
        nome = lpg_NovoNome();
    const QByteArray sql = sqlNumerado.toUtf8();
    const int parametros = int(linhas.constFirst().size());

    if (!PQenterPipelineMode(pg))
        lpg_LancarConexao(pg, conexao, 0, texto);
    TModoPipeline modo(pg);
    for (qsizetype inicio = 0; inicio < linhas.size(); inicio += lpg_LinhasPorSincronia) {
        const qsizetype fim = qMin(linhas.size(), inicio + lpg_LinhasPorSincronia);
        lpg_ParteDoPipeline(pg, conexao, nome, sql, parametros, preparar, linhas, inicio, fim, primeiraLinha, texto);
        preparar = false;
    }
}

QByteArray ValorCopiaPostgres(const QVariant &valor)
{
    const std::optional<QByteArray> texto = lpg_Texto(valor);
    if (!texto)
        return QByteArrayLiteral("\\N");
    QByteArray campo;
    campo.reserve(texto->size());
    for (const char c : *texto) {
        switch (c) {
        case '\\':
            campo += "\\\\";
            break;
        case '\t':
            campo += "\\t";
            break;
        case '\n':
            campo += "\\n";
            break;
        case '\r':
            campo += "\\r";
            break;
        default:
            campo += c;
        }
    }
    return campo;
}

void CopiarPostgres(const QSqlDatabase &conexao, const QString &tabela, const QStringList &colunas,
                    const QList<QVariantList> &linhas, int primeiraLinha)
{
    if (linhas.isEmpty())
        return;
    const QString sql = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(tabela, colunas.join(QStringLiteral(", ")));
    PGconn *pg = lpg_ConexaoLivre(conexao);
    if (!pg)
        lpg_LancarConexao(lpg_Conexao(conexao), conexao, 0, sql);
    PGresult *inicio = PQexec(pg, sql.toUtf8().constData());
    if (PQresultStatus(inicio) != PGRES_COPY_IN) {
        const TFalhaLote falha = lpg_Falha(pg, inicio, 0);
        PQclear(inicio);
        lpg_Lancar(conexao, falha, sql);
    }
    PQclear(inicio);

    // The values are all turned to text before the first byte goes, so that
    // a value refused here leaves no COPY half sent.
    bool enviado = true;
    QByteArray dados;
    QString recusa;
    try {
        for (const QVariantList &linha : linhas) {
            for (qsizetype i = 0; i < linha.size(); ++i) {
                if (i > 0)
                    dados += '\t';
                lpg_AcrescentarCampo(dados, linha.at(i));
            }
            dados += '\n';
        }
    } catch (const EKoltErro &erro) {
        recusa = erro.Mensagem();
    }
    if (recusa.isEmpty()) {
        for (qsizetype desde = 0; enviado && desde < dados.size(); desde += lpg_BytesPorEnvio)
            enviado = PQputCopyData(pg, dados.constData() + desde, int(qMin<qsizetype>(lpg_BytesPorEnvio, dados.size() - desde))) == 1;
    }
    const QByteArray motivo = recusa.toUtf8();
    if (enviado)
        enviado = PQputCopyEnd(pg, recusa.isEmpty() ? nullptr : motivo.constData()) == 1;
    if (!enviado)
        lpg_LancarConexao(pg, conexao, 0, sql);

    std::optional<TFalhaLote> falha;
    while (PGresult *resultado = PQgetResult(pg)) {
        if (PQresultStatus(resultado) != PGRES_COMMAND_OK && !falha) {
            const int linha = lpg_LinhaDaCopia(resultado);
            falha = lpg_Falha(pg, resultado, linha > 0 ? primeiraLinha + linha - 1 : 0);
        }
        PQclear(resultado);
        if (PQstatus(pg) != CONNECTION_OK)
            break;
    }
    if (!recusa.isEmpty())
        throw EErroConversao(recusa);
    if (falha)
        lpg_Lancar(conexao, *falha, sql);
}
