#include "Banco.h"

#include "Dialeto.h"
#include "Excecoes.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QSet>

#include <ibase.h>

namespace {

using TTipo = EBancoDados::TTipo;

// QIBASE reports Firebird's SQLCODE; QPSQL the SQLSTATE.
TTipo banco_TipoFirebird(const QString &sqlcode, const QString &texto)
{
    const int codigo = sqlcode.toInt();
    if (codigo == -803)
        return TTipo::Duplicado;
    if (codigo == -530)
        return TTipo::Referenciado;
    // -913: deadlock and update conflicts; -901 covers many failures, among
    // them a lock conflict of a transaction that does not wait.
    if (codigo == -913 || (codigo == -901 && texto.contains(QLatin1String("lock conflict"), Qt::CaseInsensitive)))
        return TTipo::Bloqueio;
    if (codigo == -902 && (texto.contains(QLatin1String("connection"), Qt::CaseInsensitive)
                           || texto.contains(QLatin1String("network"), Qt::CaseInsensitive)))
        return TTipo::ConexaoPerdida;
    return TTipo::Outro;
}

TTipo banco_TipoPostgres(const QString &sqlstate)
{
    if (sqlstate == QLatin1String("23505"))
        return TTipo::Duplicado;
    if (sqlstate == QLatin1String("23503"))
        return TTipo::Referenciado;
    if (sqlstate == QLatin1String("40P01") || sqlstate == QLatin1String("55P03")
        || sqlstate == QLatin1String("40001"))
        return TTipo::Bloqueio;
    if (sqlstate.startsWith(QLatin1String("08")) || sqlstate.startsWith(QLatin1String("57P")))
        return TTipo::ConexaoPerdida;
    return TTipo::Outro;
}

QString banco_MensagemDoTipo(TTipo tipo, const QString &textoServidor)
{
    switch (tipo) {
    case TTipo::Duplicado:
        return QStringLiteral("Já existe um registro com esta chave.");
    case TTipo::Referenciado:
        return QStringLiteral("O registro está ligado a outros registros e não pode ser gravado ou excluído.");
    case TTipo::Bloqueio:
        return QStringLiteral("O registro está em uso por outro usuário. Tente novamente.");
    case TTipo::ConexaoPerdida:
        return QStringLiteral("A conexão com o banco de dados foi perdida.");
    case TTipo::Outro:
        break;
    }
    return QStringLiteral("Erro no banco de dados: %1").arg(textoServidor);
}

QString banco_TextoServidor(const QSqlError &erro)
{
    const QString banco = erro.databaseText().trimmed();
    return banco.isEmpty() ? erro.driverText().trimmed() : banco;
}

} // namespace

EBancoDados ErroDoBanco(const QSqlError &erro, const QString &sql, const QSqlDatabase &conexao)
{
    const QString texto = banco_TextoServidor(erro);
    // QPSQL reports the SQLSTATE; QIBASE the SQLCODE.
    TTipo tipo = TTipo::ConexaoPerdida;
    if (erro.type() != QSqlError::ConnectionError) {
        tipo = ConexaoPostgres(conexao) ? banco_TipoPostgres(erro.nativeErrorCode())
                                        : banco_TipoFirebird(erro.nativeErrorCode(), texto);
    }
    return EBancoDados(tipo, banco_MensagemDoTipo(tipo, texto), sql, texto);
}

QString EscaparLike(const QString &texto)
{
    QString resultado;
    resultado.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            resultado += QLatin1Char('\\');
        resultado += c;
    }
    return resultado;
}

QSqlDatabase AbrirConexao(const QString &nome, const TParametrosConexao &p)
{
    const bool postgres = p.Servidor == TParametrosConexao::TServidor::Postgres;
    QSqlDatabase db = QSqlDatabase::addDatabase(postgres ? QStringLiteral("QPSQL") : QStringLiteral("QIBASE"), nome);
    db.setHostName(p.Host);
    if (p.Porta > 0)
        db.setPort(p.Porta);
    db.setDatabaseName(p.Banco);
    db.setUserName(p.Usuario);
    db.setPassword(p.Senha);
    if (!postgres)
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open()) {
        const QSqlError erro = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
        const QString texto = banco_TextoServidor(erro);
        throw EBancoDados(TTipo::ConexaoPerdida,
                          QStringLiteral("Não foi possível conectar ao banco de dados %1.\n%2").arg(p.Banco, texto),
                          QString(), texto);
    }
    return db;
}

namespace {

QString banco_StatusFirebird(const ISC_STATUS *status)
{
    QString texto;
    char buffer[1024];
    const ISC_STATUS *vetor = status;
    while (fb_interpret(buffer, sizeof buffer, &vetor) > 0) {
        if (!texto.isEmpty())
            texto += QLatin1Char(' ');
        texto += QString::fromUtf8(buffer);
    }
    return texto;
}

QString banco_LiteralFirebird(const QString &texto)
{
    QString copia = texto;
    return QLatin1Char('\'') + copia.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

void CriarBancoFirebird(const QString &caminho, const QString &usuario, const QString &senha)
{
    QString sql = QStringLiteral("CREATE DATABASE %1 USER %2")
                      .arg(banco_LiteralFirebird(caminho), banco_LiteralFirebird(usuario));
    if (!senha.isEmpty())
        sql += QStringLiteral(" PASSWORD ") + banco_LiteralFirebird(senha);
    sql += QStringLiteral(" PAGE_SIZE 16384 DEFAULT CHARACTER SET WIN1252");
    const QByteArray comando = sql.toUtf8();

    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // Dialect 1: the database is created as an SQL dialect 1 database.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, comando.constData(), 1, nullptr)) {
        const QString texto = banco_StatusFirebird(status);
        throw EBancoDados(TTipo::Outro,
                          QStringLiteral("Não foi possível criar o banco de dados %1.\n%2").arg(caminho, texto),
                          QString(), texto);
    }
    isc_detach_database(status, &db);
}

TConsulta::TConsulta(const QString &conexao)
    : TConsulta(QSqlDatabase::database(conexao, false))
{
}

TConsulta::TConsulta(const QSqlDatabase &conexao)
    : FConexao(conexao)
    , FQuery(conexao)
{
}

void TConsulta::Preparar(const QString &sql)
{
    FSQL = PadronizaSQLFirebirdPostgres(sql);
    FValores.clear();
    PrepararTexto(FSQL);
}

void TConsulta::PrepararTexto(const QString &texto)
{
    FTextoPreparado = texto;
    if (!FQuery.prepare(texto))
        throw ErroDoBanco(FQuery.lastError(), texto, FConexao);
}

void TConsulta::Vincular(const QString &nome, const QVariant &valor)
{
    FValores.insert(nome, valor);
    FQuery.bindValue(QLatin1Char(':') + nome, valor);
}

void TConsulta::Executar()
{
    // The Firebird driver sends 0 or an empty text for a null bound to a
    // parameter the server describes as "not null" (a not-null column, a
    // comparison with one), so there a null goes into the text as NULL.
    if (!ConexaoPostgres(FConexao)) {
        QSet<QString> nulos;
        for (auto it = FValores.cbegin(); it != FValores.cend(); ++it) {
            if (it.value().isNull())
                nulos.insert(it.key());
        }
        const QString texto = SQLComNulosLiterais(FSQL, nulos);
        if (texto != FTextoPreparado) {
            PrepararTexto(texto);
            for (auto it = FValores.cbegin(); it != FValores.cend(); ++it) {
                if (!nulos.contains(it.key()))
                    FQuery.bindValue(QLatin1Char(':') + it.key(), it.value());
            }
        }
    }
    if (!FQuery.exec())
        throw ErroDoBanco(FQuery.lastError(), FTextoPreparado, FConexao);
}

void TConsulta::ExecutarDireto(const QString &sql)
{
    FSQL = PadronizaSQLFirebirdPostgres(sql);
    FTextoPreparado = FSQL;
    FValores.clear();
    if (!FQuery.exec(FSQL))
        throw ErroDoBanco(FQuery.lastError(), FSQL, FConexao);
}

bool TConsulta::Proximo()
{
    return FQuery.next();
}

QVariant TConsulta::Valor(int coluna) const
{
    return ValorSemPreenchimento(FQuery.record().field(coluna), FQuery.value(coluna));
}

QVariant TConsulta::Valor(const QString &campo) const
{
    const int indice = FQuery.record().indexOf(campo);
    if (indice < 0)
        throw EKoltErro(QStringLiteral("Campo %1 não encontrado na consulta.").arg(campo));
    return Valor(indice);
}

int TConsulta::LinhasAfetadas() const
{
    return FQuery.numRowsAffected();
}

void ExecutarTexto(const QSqlDatabase &conexao, const QString &sql)
{
    QSqlQuery query(conexao);
    if (!query.exec(sql))
        throw ErroDoBanco(query.lastError(), sql, conexao);
}

// ---- Fixed-width text

namespace {

bool CampoTextoFixo(const QSqlField &campo)
{
    // The drivers give the server's own type code: Firebird's SQL_TEXT
    // (with the nullable bit), PostgreSQL's bpchar.
    constexpr int TipoCharFirebird = SQL_TEXT;
    constexpr int TipoCharPostgres = 1042;
    return campo.metaType().id() == QMetaType::QString
        && ((campo.typeID() & ~1) == TipoCharFirebird || campo.typeID() == TipoCharPostgres);
}

} // namespace

QVariant ValorSemPreenchimento(const QSqlField &campo, const QVariant &valor)
{
    if (valor.isNull() || !CampoTextoFixo(campo))
        return valor;
    QString texto = valor.toString();
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1) == u' ')
        --fim;
    texto.truncate(fim);
    return texto;
}

// ---- Placeholders

namespace {

bool banco_CaractereDeNome(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

} // namespace

namespace {

struct TMarcadorSQL
{
    qsizetype Inicio;   // position of the colon
    qsizetype Fim;      // one past the name
    QString Nome;
};

// The placeholders (":NOME") of a statement, in order, as the SQL driver
// finds them: not inside quotes, and not the second colon of a PostgreSQL
// "::" cast.
QList<TMarcadorSQL> banco_Marcadores(const QString &sql)
{
    QList<TMarcadorSQL> marcadores;
    QChar aspas;   // the quote being read; null outside quotes
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            aspas = c;
            continue;
        }
        if (c != u':' || (i > 0 && sql.at(i - 1) == u':'))
            continue;
        qsizetype fim = i + 1;
        while (fim < sql.size() && banco_CaractereDeNome(sql.at(fim)))
            ++fim;
        if (fim == i + 1)
            continue;
        marcadores.append({i, fim, sql.mid(i + 1, fim - i - 1)});
        i = fim - 1;
    }
    return marcadores;
}

} // namespace

QStringList NomesParametrosSQL(const QString &sql)
{
    QStringList nomes;
    for (const TMarcadorSQL &marcador : banco_Marcadores(sql)) {
        if (!nomes.contains(marcador.Nome))
            nomes.append(marcador.Nome);
    }
    return nomes;
}

QString SQLComNulosLiterais(const QString &sql, const QSet<QString> &nulos)
{
    if (nulos.isEmpty())
        return sql;
    QString texto;
    qsizetype copiado = 0;
    for (const TMarcadorSQL &marcador : banco_Marcadores(sql)) {
        if (!nulos.contains(marcador.Nome))
            continue;
        texto += QStringView(sql).mid(copiado, marcador.Inicio - copiado);
        texto += QStringLiteral("NULL");
        copiado = marcador.Fim;
    }
    texto += QStringView(sql).mid(copiado);
    return texto;
}

// ---- Names in SQL text

QString NomeSQL(const QString &nome)
{
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]{0,62}$"));
    if (!valido.match(nome).hasMatch())
        throw ENomeSQLInvalido(QStringLiteral("Nome inválido para o banco de dados: \"%1\".").arg(nome));
    return nome;
}

QString ListaNomesSQL(const QString &lista)
{
    QStringList nomes;
    for (const QString &nome : lista.split(u','))
        nomes << NomeSQL(nome.trimmed());
    return nomes.join(u',');
}

// ---- Transactions held by scope

namespace {

// Connections with a transaction started by a TTransacao. Connections are
// used from the thread that opened them, so each thread keeps its own set.
QSet<QString> &TransacoesAbertas()
{
    thread_local QSet<QString> abertas;
    return abertas;
}

} // namespace

TTransacao::TTransacao(const QString &conexao)
    : FConexao(conexao)
{
    if (TransacoesAbertas().contains(conexao)) {
        FAberta = true;
        return;
    }
    QSqlDatabase db = QSqlDatabase::database(conexao, false);
    if (!db.transaction())
        throw ErroDoBanco(db.lastError(), QStringLiteral("BEGIN"), db);
    TransacoesAbertas().insert(conexao);
    FPropria = true;
    FAberta = true;
}

TTransacao::~TTransacao()
{
    if (FAberta && FPropria)
        Desfazer();
}

// Ends this guard's part. True when the guard started the transaction and
// must now end it on the server.
bool TTransacao::Encerrar()
{
    if (!FAberta)
        return false;
    FAberta = false;
    if (!FPropria)
        return false;
    TransacoesAbertas().remove(FConexao);
    return true;
}

void TTransacao::Confirmar()
{
    if (!Encerrar())
        return;
    QSqlDatabase db = QSqlDatabase::database(FConexao, false);
    if (!db.commit()) {
        EBancoDados erro = ErroDoBanco(db.lastError(), QStringLiteral("COMMIT"), db);
        db.rollback();
        throw erro;
    }
}

void TTransacao::Desfazer()
{
    if (Encerrar())
        QSqlDatabase::database(FConexao, false).rollback();
}

bool TransacaoAberta(const QString &conexao)
{
    return TransacoesAbertas().contains(conexao);
}

QString TextoDoCampo(const QVariant &valor)
{
    if (valor.isNull())
        return QString();
    if (valor.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(valor.toByteArray());
    return valor.toString();
}

QVariant TextoOuNulo(const QString &texto)
{
    return texto.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(texto);
}
