#include "Banco.h"

#include "LeituraSomenteLeitura.h"

#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "AntesDeConfirmar.h"
#include "InternasSemPontoSalvamento.h"
#include "TravasDaTransacao.h"
#include "LeitorSQL.h"
#include "SentencasPreparadas.h"
#include "firebird/DriverFirebird.h"
#include "firebird/ErroFirebird.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <ibase.h>

#include <cmath>

namespace {

using TTipo = EBancoDados::TTipo;

// The Firebird driver reports the SQLCODE; QPSQL the SQLSTATE.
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
    // QPSQL reports the SQLSTATE; the Firebird driver the SQLCODE.
    TTipo tipo = TTipo::ConexaoPerdida;
    if (erro.type() != QSqlError::ConnectionError) {
        const bool postgres = ConexaoPostgres(conexao);
        tipo = postgres ? banco_TipoPostgres(erro.nativeErrorCode()) : banco_TipoFirebird(erro.nativeErrorCode(), texto);
        // Qt's PostgreSQL driver counts a connection libpq found closed (the
        // server ended it, the network dropped it) as no longer open. Its
        // failures then carry libpq's own message without an SQLSTATE (the
        // server's 57P01 lost with it), or no error at all (a transaction it
        // refuses to begin): the connection's state tells.
        if (postgres && !conexao.isOpen())
            tipo = TTipo::ConexaoPerdida;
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

QString TextoLiteralSQL(const QString &texto)
{
    if (texto.contains(QChar(u'\0')))
        throw EErroConversao(QStringLiteral("O texto contém um caractere nulo e não pode ser usado no filtro."));
    QString resultado = texto;
    resultado.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + resultado + QLatin1Char('\'');
}

QSqlDatabase AbrirConexao(const QString &nome, const TParametrosConexao &p)
{
    const bool postgres = p.Servidor == TParametrosConexao::TServidor::Postgres;
    RegistrarDriverFirebird();
    QSqlDatabase db = QSqlDatabase::addDatabase(postgres ? QStringLiteral("QPSQL") : QLatin1String(NomeDriverFirebird), nome);
    db.setHostName(p.Host);
    if (p.Porta > 0)
        db.setPort(p.Porta);
    db.setDatabaseName(p.Banco);
    db.setUserName(p.Usuario);
    db.setPassword(p.Senha);
    if (postgres) {
        // A server that takes the connection and never answers would hold
        // the program for ever: give up after a while, and let the
        // keepalives find a connection whose far end went silent later on.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=60;"
                                            "keepalives_interval=10;keepalives_count=3")
                                 .arg(EsperaConexaoSegundos));
    } else {
        // The same for a Firebird server (the client would wait its own
        // three minutes); the embedded file ignores it.
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8;ISC_DPB_CONNECT_TIMEOUT=%1;ISC_TPB_LOCK_TIMEOUT=%2")
                                 .arg(EsperaConexaoSegundos)
                                 .arg(EsperaTravaSegundos));
    }
    if (!db.open()) {
        const QSqlError erro = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
        const QString texto = banco_TextoServidor(erro);
        throw EBancoDados(TTipo::ConexaoPerdida,
                          QStringLiteral("Não foi possível conectar ao banco de dados %1.\n%2").arg(p.Banco, texto),
                          QString(), texto);
    }
    MarcarSessaoNova(db);
    return db;
}

namespace {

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
        const QString texto = TextoStatusFirebird(status);
        throw EBancoDados(TTipo::Outro,
                          QStringLiteral("Não foi possível criar o banco de dados %1.\n%2").arg(caminho, texto),
                          QString(), texto);
    }
    isc_detach_database(status, &db);
}

namespace {

struct TMarcadorSQL
{
    qsizetype Inicio;   // position of the colon
    qsizetype Fim;      // one past the name
    QString Nome;
};

// One parameter or result column of a prepared Firebird statement.
struct TColunaFirebird
{
    short Tipo = 0;
    short Escala = 0;
    short Subtipo = 0;
};

// The parameters (entrada) or the result columns of the statement the
// query holds, as the Firebird server describes them. Empty when the query
// holds no Firebird statement.
QList<TColunaFirebird> banco_DescricaoFirebird(const QSqlQuery &query, bool entrada)
{
    const QSqlResult *resultado = query.result();
    const QVariant handle = resultado ? resultado->handle() : QVariant();
    if (handle.metaType() != QMetaType::fromType<isc_stmt_handle>())
        return {};
    isc_stmt_handle comando = *static_cast<const isc_stmt_handle *>(handle.constData());
    if (!comando)
        return {};

    ISC_STATUS_ARRAY status{};
    short quantidade = 1;
    QByteArray memoria;
    XSQLDA *descricao = nullptr;
    for (int vez = 0; vez < 2; ++vez) {
        memoria = QByteArray(XSQLDA_LENGTH(quantidade), '\0');
        descricao = reinterpret_cast<XSQLDA *>(memoria.data());
        descricao->version = SQLDA_VERSION1;
        descricao->sqln = quantidade;
        const ISC_STATUS falha = entrada ? isc_dsql_describe_bind(status, &comando, SQL_DIALECT_V6, descricao)
                                         : isc_dsql_describe(status, &comando, SQL_DIALECT_V6, descricao);
        if (falha)
            return {};
        if (descricao->sqld <= descricao->sqln)
            break;
        quantidade = descricao->sqld;
    }
    QList<TColunaFirebird> colunas;
    for (int i = 0; i < descricao->sqld && i < descricao->sqln; ++i)
        colunas.append({descricao->sqlvar[i].sqltype, descricao->sqlvar[i].sqlscale, descricao->sqlvar[i].sqlsubtype});
    return colunas;
}

} // namespace

TConsulta::TConsulta(const QString &conexao)
    : TConsulta(QSqlDatabase::database(conexao, false))
{
}

TConsulta::TConsulta(const QSqlDatabase &conexao)
    : FConexao(conexao)
    , FPostgres(ConexaoPostgres(conexao))
    , FSentenca(std::make_unique<TSentencaPreparada>(conexao))
{
}

namespace {

void banco_Devolver(const QSqlDatabase &conexao, std::unique_ptr<TSentencaPreparada> sentenca);

} // namespace

TConsulta::~TConsulta()
{
    banco_Devolver(FConexao, std::move(FSentenca));
}

QSqlQuery &TConsulta::Query()
{
    return FSentenca->Query;
}

void TConsulta::Preparar(const QString &sql)
{
    FSQL = PadronizaSQLFirebirdPostgres(sql, TDialeto::DaConexao(FConexao));
    PrepararTexto(FSQL);
}

// Takes the statement for the text from the connection's store, or
// prepares it. The query keeps the forward-only choice made on it.
void TConsulta::PrepararTexto(const QString &texto)
{
    FTextoPreparado = texto;
    const bool soAvancar = FSentenca->Query.isForwardOnly();
    std::unique_ptr<TSentencaPreparada> guardada = TSentencasPreparadas::Tomar(FConexao, texto);
    banco_Devolver(FConexao, std::move(FSentenca));
    if (guardada) {
        FSentenca = std::move(guardada);
        FSentenca->Query.setForwardOnly(soAvancar);
        return;
    }
    // A change of the tables makes the statements kept so far stale, and
    // on Firebird they would hold on to the tables it changes.
    if (SentencaDeDefinicao(texto))
        TSentencasPreparadas::Esvaziar(FConexao.connectionName());
    ExigirUmaSentenca(FConexao, texto);
    FSentenca = std::make_unique<TSentencaPreparada>(FConexao);
    FSentenca->Query.setForwardOnly(soAvancar);
    // The driver would take a ":NOME" in a comment for a value to bind.
    if (!FSentenca->Query.prepare(SemComentariosSQL(texto)))
        throw ErroDoBanco(FSentenca->Query.lastError(), texto, FConexao);
    FSentenca->Texto = texto;
}

namespace {

// A text the servers would read as a number that is not finite: "NaN",
// "inf", "Infinity", with a sign or blanks around, in any case.
bool banco_TextoNaoFinito(const QVariant &valor)
{
    if (valor.typeId() != QMetaType::QString)
        return false;
    QString texto = valor.toString().trimmed().toLower();
    if (texto.size() > 9)
        return false;
    if (texto.startsWith(u'+') || texto.startsWith(u'-'))
        texto.remove(0, 1);
    return texto == u"nan" || texto == u"inf" || texto == u"infinity";
}

} // namespace

QVariant ValorParaVincular(const QVariant &valor, bool postgres)
{
    // Flags live in smallint columns; PostgreSQL refuses a boolean there.
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool() ? 1 : 0;
    // No amount that is not a finite number is written: PostgreSQL would
    // keep a NaN or an infinity in a double column, where every sum over it
    // is lost, and it reads the texts "NaN" and "inf" as those numbers.
    if ((valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float) && !valor.isNull() &&
        !std::isfinite(valor.toDouble()))
        throw EErroConversao(QStringLiteral("O valor \"%1\" não é um número válido.").arg(valor.toDouble()));
    if (banco_TextoNaoFinito(valor))
        throw EErroConversao(QStringLiteral("O valor \"%1\" não é um número válido.").arg(valor.toString()));
    // The PostgreSQL driver writes a date-time in UTC, and a timestamp
    // column keeps that wall-clock time: three hours behind UTC, 13:45 would
    // be stored as 16:45. Timestamps hold local wall-clock time, so the
    // date-time goes as text.
    if (postgres && valor.typeId() == QMetaType::QDateTime && !ValorNulo(valor))
        return valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return valor;
}

void TConsulta::Vincular(const QString &nome, const QVariant &valor)
{
    // The driver knows the placeholder as ":NOME". One buffer per thread
    // spares a new text for every value of a batch.
    thread_local QString marcador;
    marcador.resize(0);
    marcador += QLatin1Char(':');
    marcador += nome;
    FSentenca->Query.bindValue(marcador, ValorParaVincular(valor, FPostgres));
}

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

// A fixed-width text without the blanks that fill it.
QVariant banco_SemBrancosFinais(const QVariant &valor)
{
    if (valor.isNull())
        return valor;
    QString texto = valor.toString();
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1) == u' ')
        --fim;
    texto.truncate(fim);
    return texto;
}

} // namespace

void TConsulta::Executar()
{
    if (!FSentenca->Query.exec())
        throw ErroDoBanco(FSentenca->Query.lastError(), FTextoPreparado, FConexao);
    LerColunas();
}

// What Valor needs to know of the result's columns, read on the first run
// of the statement.
void TConsulta::LerColunas()
{
    TSentencaPreparada &sentenca = *FSentenca;
    if (sentenca.ColunasLidas)
        return;
    sentenca.Registro = sentenca.Query.record();
    sentenca.Colunas.clear();
    for (int coluna = 0; coluna < sentenca.Registro.count(); ++coluna) {
        const QSqlField campo = sentenca.Registro.field(coluna);
        TSentencaPreparada::TColunaLida lida;
        lida.TextoFixo = CampoTextoFixo(campo);
        lida.Precisao = campo.precision();
        sentenca.Colunas.append(lida);
    }
    if (!FPostgres) {
        const QList<TColunaFirebird> descricao = banco_DescricaoFirebird(sentenca.Query, false);
        for (int coluna = 0; coluna < descricao.size() && coluna < sentenca.Colunas.size(); ++coluna)
            sentenca.Colunas[coluna].BlobTexto =
                (descricao.at(coluna).Tipo & ~1) == SQL_BLOB && descricao.at(coluna).Subtipo == isc_blob_text;
    }
    sentenca.ColunasLidas = true;
}

void TConsulta::ExecutarDireto(const QString &sql)
{
    FSQL = PadronizaSQLFirebirdPostgres(sql, TDialeto::DaConexao(FConexao));
    FTextoPreparado = FSQL;
    ExigirUmaSentenca(FConexao, FSQL);
    // Run once and never kept: give the statement held so far back first.
    const bool soAvancar = FSentenca->Query.isForwardOnly();
    banco_Devolver(FConexao, std::move(FSentenca));
    if (SentencaDeDefinicao(FSQL))
        TSentencasPreparadas::Esvaziar(FConexao.connectionName());
    FSentenca = std::make_unique<TSentencaPreparada>(FConexao);
    FSentenca->Query.setForwardOnly(soAvancar);
    if (!FSentenca->Query.exec(FSQL))
        throw ErroDoBanco(FSentenca->Query.lastError(), FSQL, FConexao);
    LerColunas();
}

bool TConsulta::Proximo()
{
    if (FSentenca->Query.next())
        return true;
    // The end of the rows, or a row the server failed to compute (Firebird
    // computes rows as they are fetched): a failure must not pass for the
    // end of a shorter result.
    if (FSentenca->Query.lastError().isValid())
        throw ErroDoBanco(FSentenca->Query.lastError(), FSQL, FConexao);
    return false;
}

QVariant TConsulta::Valor(int coluna) const
{
    const TSentencaPreparada::TColunaLida lida = FSentenca->Colunas.value(coluna);
    QVariant valor = FSentenca->Query.value(coluna);
    if (lida.TextoFixo)
        valor = banco_SemBrancosFinais(valor);
    // The Firebird driver gives a text blob as its UTF-8 bytes.
    if (lida.BlobTexto)
        return valor.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QString::fromUtf8(valor.toByteArray()));
    // The PostgreSQL driver gives a bigint that is not negative as unsigned.
    if (valor.typeId() == QMetaType::ULongLong)
        return valor.isNull() ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(valor.toLongLong());
    // The Firebird driver gives a number with decimals as whole units times
    // a power of ten (1.1500000000000001 for 1.15), or the double the
    // column holds.
    // It is read as the amount it stands for, by the program's one rounding.
    if (lida.Precisao > 0 && lida.Precisao <= 15 && valor.typeId() == QMetaType::Double && !valor.isNull())
        return RoundDec(valor.toDouble(), lida.Precisao);
    return valor;
}

QSqlRecord TConsulta::Registro() const
{
    QSqlRecord registro = FSentenca->Registro;
    const QList<TSentencaPreparada::TColunaLida> &colunas = FSentenca->Colunas;
    for (int coluna = 0; coluna < colunas.size() && coluna < registro.count(); ++coluna) {
        if (colunas.at(coluna).BlobTexto) {
            QSqlField campo = registro.field(coluna);
            campo.setMetaType(QMetaType(QMetaType::QString));
            registro.replace(coluna, campo);
        }
    }
    return registro;
}

QVariant TConsulta::Valor(const QString &campo) const
{
    const int indice = FSentenca->Registro.indexOf(campo);
    if (indice < 0)
        throw EKoltErro(QStringLiteral("Campo %1 não encontrado na consulta.").arg(campo));
    return Valor(indice);
}

int TConsulta::LinhasAfetadas() const
{
    return FSentenca->Query.numRowsAffected();
}

// ---- Shapes of result

namespace {

EFormaResultado banco_ErroMaisDeUmaLinha(const QString &sql)
{
    return EFormaResultado(QStringLiteral("A consulta deveria trazer no máximo uma linha e trouxe mais:\n%1").arg(sql),
                           sql);
}

} // namespace

void TConsulta::ExecutarUmaLinha()
{
    Executar();
    const int linhas = LinhasAfetadas();
    if (linhas != 1)
        throw EFormaResultado(
            QStringLiteral("A instrução deveria alterar uma linha e alterou %1:\n%2").arg(linhas).arg(FSQL), FSQL);
}

QVariant TConsulta::ValorUnico()
{
    Executar();
    if (!Proximo())
        return QVariant();
    const QVariant valor = Valor(0);
    if (Proximo())
        throw banco_ErroMaisDeUmaLinha(FSQL);
    return valor;
}

namespace {

void banco_Preparar(TConsulta &consulta, const QString &sql, const TValoresSQL &valores)
{
    consulta.Preparar(sql);
    for (const auto &[nome, valor] : valores)
        consulta.Vincular(nome, valor);
}

} // namespace

void ExecutarSQL(const QString &conexao, const QString &sql, const TValoresSQL &valores)
{
    TConsulta consulta(conexao);
    banco_Preparar(consulta, sql, valores);
    consulta.Executar();
}

QVariant ValorUnicoSQL(const QString &conexao, const QString &sql, const TValoresSQL &valores)
{
    TConsulta consulta(conexao);
    banco_Preparar(consulta, sql, valores);
    return consulta.ValorUnico();
}

QList<int> InteirosSQL(const QString &conexao, const QString &sql, const TValoresSQL &valores)
{
    TConsulta consulta(conexao);
    banco_Preparar(consulta, sql, valores);
    consulta.Executar();
    QList<int> inteiros;
    while (consulta.Proximo())
        inteiros.append(consulta.Valor(0).toInt());
    return inteiros;
}

std::optional<QVariantList> TravarLinha(const QString &conexao, const QString &tabela, const QStringList &colunas,
                                        const QList<TChaveLinha> &chave)
{
    // Without a key the lock would take the whole table.
    if (chave.isEmpty())
        throw EKoltErro(QStringLiteral("Nenhuma coluna de chave para travar a linha de %1.").arg(tabela));
    QStringList nomes;
    for (const QString &coluna : colunas)
        nomes.append(NomeSQL(coluna));
    QStringList condicoes;
    for (qsizetype k = 0; k < chave.size(); ++k)
        condicoes.append(QStringLiteral("%1 = :CHAVE%2").arg(NomeSQL(chave.at(k).Coluna)).arg(k));

    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral("select %1 from %2 where %3")
                          .arg(nomes.join(QStringLiteral(", ")), NomeSQL(tabela), condicoes.join(QStringLiteral(" and ")))
                      + TDialeto::DaConexao(consulta.Conexao()).TravaLinha());
    for (qsizetype k = 0; k < chave.size(); ++k)
        consulta.Vincular(QStringLiteral("CHAVE%1").arg(k), chave.at(k).Valor);
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    QVariantList valores;
    for (qsizetype k = 0; k < nomes.size(); ++k)
        valores.append(consulta.Valor(static_cast<int>(k)));
    if (consulta.Proximo())
        throw banco_ErroMaisDeUmaLinha(consulta.Query().lastQuery());
    return valores;
}

void ExecutarTexto(const QSqlDatabase &conexao, const QString &sql)
{
    ExigirUmaSentenca(conexao, sql);
    if (SentencaDeDefinicao(sql))
        TSentencasPreparadas::Esvaziar(conexao.connectionName());
    QSqlQuery query(conexao);
    if (!query.exec(sql))
        throw ErroDoBanco(query.lastError(), sql, conexao);
}

void CriarProcedimentoNaSessao(const QSqlDatabase &conexao, const TProcedimentoLinhas &procedimento)
{
    if (!TDialeto::DaConexao(conexao).ProcedimentoEmBloco())
        ExecutarUmaVezNaSessao(conexao, procedimento.Funcao);
}

void PrepararProcedimento(TConsulta &consulta, const TProcedimentoLinhas &procedimento)
{
    if (TDialeto::DaConexao(consulta.Conexao()).ProcedimentoEmBloco()) {
        consulta.Preparar(procedimento.Bloco);
        return;
    }
    ExecutarUmaVezNaSessao(consulta.Conexao(), procedimento.Funcao);
    consulta.Preparar(procedimento.Chamada);
}

void ExecutarIsolado(const QString &conexao, const std::function<void()> &funcao)
{
    if (!TransacaoAberta(conexao) || !TDialeto::DaConexao(conexao).ErroAbortaTransacao()) {
        funcao();
        return;
    }
    TTransacao unidade(conexao);
    funcao();
    unidade.Confirmar();
}

namespace {
void banco_AposConfirmarAberta(const QString &conexao, std::function<void()> funcao);
bool banco_ExecutadoNaTransacao(const QString &conexao, const QString &sql);
void banco_GuardarExecutadoNaUnidade(const QString &conexao, const QString &sql);
} // namespace

void ExecutarUmaVezNaSessao(const QSqlDatabase &conexao, const QString &sql)
{
    if (ExecutadoNaSessao(conexao, sql) || banco_ExecutadoNaTransacao(conexao.connectionName(), sql))
        return;
    ExigirUmaSentenca(conexao, sql);
    QSqlQuery query(conexao);
    if (!query.exec(sql))
        throw ErroDoBanco(query.lastError(), sql, conexao);
    const QString nome = conexao.connectionName();
    if (!TransacaoAberta(nome)) {
        MarcarExecutadoNaSessao(conexao, sql);
        return;
    }
    // Run inside a unit, the text stands once the transaction commits; an
    // undone unit takes it away again, and so does the mark. Until then the
    // unit remembers it, so that the rest of the transaction (the first
    // chunk of a batch) does not run it again.
    banco_GuardarExecutadoNaUnidade(nome, sql);
    banco_AposConfirmarAberta(nome, [nome, sql] {
        if (QSqlDatabase::contains(nome))
            MarcarExecutadoNaSessao(QSqlDatabase::database(nome, false), sql);
    });
}

// ---- Fixed-width text

QVariant ValorSemPreenchimento(const QSqlField &campo, const QVariant &valor)
{
    return CampoTextoFixo(campo) ? banco_SemBrancosFinais(valor) : valor;
}

// ---- Placeholders

namespace {

bool banco_CaractereDeNome(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

} // namespace

namespace {

// Where the comment that starts at i ends (the position after it); i when
// no comment starts there. "--" runs to the end of the line, "/*" to "*/"
// (or to the end of the text).
qsizetype banco_FimComentario(const QString &sql, qsizetype i)
{
    if (i + 1 >= sql.size())
        return i;
    if (sql.at(i) == u'-' && sql.at(i + 1) == u'-') {
        const qsizetype fim = sql.indexOf(u'\n', i + 2);
        return fim < 0 ? sql.size() : fim;
    }
    if (sql.at(i) == u'/' && sql.at(i + 1) == u'*') {
        const qsizetype fim = sql.indexOf(QStringLiteral("*/"), i + 2);
        return fim < 0 ? sql.size() : fim + 2;
    }
    return i;
}

// The placeholders (":NOME") of a statement, in order, as the SQL driver
// finds them: not inside quotes or comments, and not the second colon of a
// PostgreSQL "::" cast.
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
        if (const qsizetype fim = banco_FimComentario(sql, i); fim > i) {
            i = fim - 1;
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

QString SemComentariosSQL(const QString &sql)
{
    QString texto;
    texto.reserve(sql.size());
    QChar aspas;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (aspas.isNull()) {
            if (const qsizetype fim = banco_FimComentario(sql, i); fim > i) {
                texto += u' ';
                i = fim - 1;
                continue;
            }
            if (c == u'\'' || c == u'"')
                aspas = c;
        } else if (c == aspas) {
            aspas = QChar();
        }
        texto += c;
    }
    return texto;
}

QStringList NomesParametrosSQL(const QString &sql)
{
    QStringList nomes;
    for (const TMarcadorSQL &marcador : banco_Marcadores(sql)) {
        if (!nomes.contains(marcador.Nome))
            nomes.append(marcador.Nome);
    }
    return nomes;
}

QString SQLComParametrosNumerados(const QString &sql, QStringList &nomes)
{
    nomes.clear();
    QString texto;
    texto.reserve(sql.size());
    qsizetype desde = 0;
    for (const TMarcadorSQL &marcador : banco_Marcadores(sql)) {
        texto += QStringView(sql).mid(desde, marcador.Inicio - desde);
        qsizetype indice = nomes.indexOf(marcador.Nome);
        if (indice < 0) {
            nomes.append(marcador.Nome);
            indice = nomes.size() - 1;
        }
        texto += u'$';
        texto += QString::number(indice + 1);
        desde = marcador.Fim;
    }
    texto += QStringView(sql).mid(desde);
    return texto;
}

QString CondicaoEmLista(const QString &coluna, const QVariantList &lista, const QString &prefixo, TValoresSQL &valores)
{
    if (lista.isEmpty())
        return QStringLiteral("(1 = 0)");
    QStringList marcas;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const QString nome = prefixo + QString::number(i);
        marcas.append(u':' + nome);
        valores.append({nome, lista.at(i)});
    }
    return QStringLiteral("%1 in (%2)").arg(coluna, marcas.join(QStringLiteral(", ")));
}

bool ParametroAposCifrao(const QString &sql)
{
    for (const TMarcadorSQL &marcador : banco_Marcadores(sql)) {
        qsizetype i = marcador.Inicio;
        while (i > 0 && (banco_CaractereDeNome(sql.at(i - 1)) || sql.at(i - 1).unicode() >= 0x80))
            --i;
        if (i > 0 && sql.at(i - 1) == u'$')
            return true;
    }
    return false;
}

void ExigirUmaSentenca(const QSqlDatabase &conexao, const QString &sql)
{
    const TDialeto dialeto = TDialeto::DaConexao(conexao);
    if (dialeto.DriverExecutaVariasSentencas() && VariasSentencas(PecasSQL(sql, dialeto.FormasTexto())))
        throw EBancoDados(EBancoDados::TTipo::Outro,
                          QStringLiteral("Um texto com mais de uma sentença SQL não é enviado ao banco de dados."),
                          sql, QString());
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

// One open unit of work on a connection.
struct TUnidadeTrabalho
{
    TTransacao *Guarda;
    bool Desfazivel;   // can undo itself: the transaction's own guard, or a savepoint
    bool Condenada;    // an inner unit that could not undo itself was abandoned
    bool InternasSemPonto = false;   // units opened inside join without savepoint
    QList<std::function<void()>> AposConfirmar;   // effects waiting for the commit
    QList<std::function<void()>> AntesDeConfirmar = {};   // writes waiting for the commit
    // Statements that failed in the unit, freed when it ends: on PostgreSQL
    // a failed transaction refuses even to free a statement until the unit
    // is undone (the statement would stay on the server, and the driver
    // would log its refusal).
    QList<std::shared_ptr<TSentencaPreparada>> Falhas = {};
    QSet<QString> Travas = {};   // named locks this unit took, or units confirmed into it
    // Texts ExecutarUmaVezNaSessao ran in this unit, or in units confirmed
    // into it: they stand while the unit does.
    QSet<QString> ExecutadosUmaVez = {};
};

// The open units of each connection, outermost first. Connections are used
// from the thread that opened them, so each thread keeps its own.
QHash<QString, QList<TUnidadeTrabalho>> &banco_UnidadesPorConexao()
{
    thread_local QHash<QString, QList<TUnidadeTrabalho>> unidades;
    return unidades;
}

QList<TUnidadeTrabalho> &banco_Unidades(const QString &conexao)
{
    return banco_UnidadesPorConexao()[conexao];
}

// Hands funcao to the innermost open unit of the connection, as its
// AposConfirmar would.
void banco_AposConfirmarAberta(const QString &conexao, std::function<void()> funcao)
{
    banco_Unidades(conexao).last().AposConfirmar.append(std::move(funcao));
}

// The text ran once in one of the connection's open units.
bool banco_ExecutadoNaTransacao(const QString &conexao, const QString &sql)
{
    for (const TUnidadeTrabalho &unidade : banco_UnidadesPorConexao().value(conexao)) {
        if (unidade.ExecutadosUmaVez.contains(sql))
            return true;
    }
    return false;
}

void banco_GuardarExecutadoNaUnidade(const QString &conexao, const QString &sql)
{
    banco_Unidades(conexao).last().ExecutadosUmaVez.insert(sql);
}

void banco_Devolver(const QSqlDatabase &conexao, std::unique_ptr<TSentencaPreparada> sentenca);

// Runs one of the savepoint statements of a unit. A batch opens thousands
// of units, and their texts repeat (one savepoint name per depth): where
// the driver can, each is prepared once per connection and kept in its
// store with the other statements. False, with the server's error, when it
// refuses. Never throws: it runs from destructors too.
bool banco_ExecutarPonto(const QSqlDatabase &db, const QString &sql, QSqlError &erro)
{
    if (!TDialeto::DaConexao(db).DriverPreparaPontoSalvamento()) {
        QSqlQuery query(db);
        const bool executada = query.exec(sql);
        erro = query.lastError();
        return executada;
    }
    std::unique_ptr<TSentencaPreparada> sentenca = TSentencasPreparadas::Tomar(db, sql);
    if (!sentenca) {
        sentenca = std::make_unique<TSentencaPreparada>(db);
        if (sentenca->Query.prepare(sql))
            sentenca->Texto = sql;
    }
    const bool executada = !sentenca->Texto.isEmpty() && sentenca->Query.exec();
    erro = sentenca->Query.lastError();
    banco_Devolver(db, std::move(sentenca));
    return executada;
}

bool banco_ExecutarPonto(const QSqlDatabase &db, const QString &sql)
{
    QSqlError erro;
    return banco_ExecutarPonto(db, sql, erro);
}

// Undoes what was written since the savepoint and drops it. Never throws:
// it runs from destructors. False when the server refused the rollback.
bool banco_VoltarAoPonto(const QSqlDatabase &db, const QString &ponto)
{
    if (!banco_ExecutarPonto(db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + ponto))
        return false;
    banco_ExecutarPonto(db, QStringLiteral("RELEASE SAVEPOINT ") + ponto);
    return true;
}

// The statements that failed in the innermost unit, taken from it.
QList<std::shared_ptr<TSentencaPreparada>> banco_TomarFalhas(const QString &conexao)
{
    return std::move(banco_Unidades(conexao).last().Falhas);
}

// Work was left half done in the innermost unit that can undo itself: it
// must not be kept.
void banco_CondenarUnidade(QList<TUnidadeTrabalho> &unidades)
{
    for (qsizetype i = unidades.size() - 1; i >= 0; --i) {
        if (unidades[i].Desfazivel) {
            unidades[i].Condenada = true;
            return;
        }
    }
}

// Gives a statement back to the connection's store; one whose last run failed
// inside a unit of work waits for the end of that unit to be freed.
void banco_Devolver(const QSqlDatabase &conexao, std::unique_ptr<TSentencaPreparada> sentenca)
{
    if (sentenca && sentenca->Query.lastError().isValid()) {
        QList<TUnidadeTrabalho> &unidades = banco_Unidades(conexao.connectionName());
        if (!unidades.isEmpty()) {
            unidades.last().Falhas.append(std::shared_ptr<TSentencaPreparada>(std::move(sentenca)));
            return;
        }
    }
    TSentencasPreparadas::Devolver(conexao, std::move(sentenca));
}


} // namespace

TTransacao::TTransacao(const QString &conexao, TAninhamento aninhamento)
    : FConexao(conexao)
{
    QList<TUnidadeTrabalho> &unidades = banco_Unidades(conexao);
    QSqlDatabase db = QSqlDatabase::database(conexao, false);
    FPropria = unidades.isEmpty();
    const bool internasSemPonto = !FPropria && unidades.last().InternasSemPonto;
    if (FPropria) {
        if (!db.transaction())
            throw ErroDoBanco(db.lastError(), QStringLiteral("BEGIN"), db);
    } else if (aninhamento == TAninhamento::PontoSalvamento && !internasSemPonto) {
        // One name per depth: a unit's savepoint is released before another
        // unit of the same depth marks its own.
        FPontoSalvamento = QStringLiteral("KOLT_UNIDADE_%1").arg(unidades.size() + 1);
        const QString sql = QStringLiteral("SAVEPOINT ") + FPontoSalvamento;
        QSqlError erro;
        if (!banco_ExecutarPonto(db, sql, erro))
            throw ErroDoBanco(erro, sql, db);
    }
    unidades.append({this, FPropria || !FPontoSalvamento.isEmpty(), false, internasSemPonto, {}});
    FNivel = unidades.size();
}

void InternasSemPontoSalvamento(TTransacao &unidade)
{
    for (QList<TUnidadeTrabalho> &unidades : banco_UnidadesPorConexao()) {
        for (TUnidadeTrabalho &aberta : unidades) {
            if (aberta.Guarda == &unidade) {
                aberta.InternasSemPonto = true;
                return;
            }
        }
    }
    throw EKoltErro(QStringLiteral("A unidade de trabalho já foi encerrada."));
}

TTransacao::~TTransacao()
{
    Desfazer();
}

// Inner guards still open when this one ends were abandoned.
void TTransacao::AbandonarInternas()
{
    QList<TUnidadeTrabalho> &unidades = banco_Unidades(FConexao);
    while (unidades.size() > FNivel)
        unidades.last().Guarda->Desfazer();
}

// Takes this unit off its connection's list (it is the last one there).
void TTransacao::Encerrar()
{
    banco_Unidades(FConexao).removeLast();
    FNivel = 0;
}

void TTransacao::Confirmar()
{
    if (FNivel == 0)
        return;
    AbandonarInternas();
    // The transaction's last writes; they may register more.
    while (FPropria && !banco_Unidades(FConexao).last().AntesDeConfirmar.isEmpty()) {
        const std::function<void()> escrita = banco_Unidades(FConexao).last().AntesDeConfirmar.takeFirst();
        try {
            escrita();
        } catch (...) {
            Desfazer();
            throw;
        }
        AbandonarInternas();
    }
    QSqlDatabase db = QSqlDatabase::database(FConexao, false);
    if (banco_Unidades(FConexao).last().Condenada) {
        Desfazer();
        throw ETransacaoIncompleta(EBancoDados::TTipo::Outro,
                                   QStringLiteral("A operação foi desfeita: uma etapa interna não foi concluída."),
                                   FPropria ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT ") + FPontoSalvamento,
                                   QString());
    }
    if (FPropria) {
        const QList<std::function<void()>> efeitos = std::move(banco_Unidades(FConexao).last().AposConfirmar);
        const QList<std::shared_ptr<TSentencaPreparada>> falhas = banco_TomarFalhas(FConexao);   // freed after the end
        Encerrar();
        if (!db.commit()) {
            EBancoDados erro = ErroDoBanco(db.lastError(), QStringLiteral("COMMIT"), db);
            db.rollback();
            throw erro;
        }
        for (const std::function<void()> &efeito : efeitos)
            efeito();
        return;
    }
    if (!FPontoSalvamento.isEmpty()) {
        const QString sql = QStringLiteral("RELEASE SAVEPOINT ") + FPontoSalvamento;
        QSqlError erroServidor;
        if (!banco_ExecutarPonto(db, sql, erroServidor)) {
            // On PostgreSQL, after a statement of this unit failed.
            EBancoDados erro = ErroDoBanco(erroServidor, sql, db);
            Desfazer();
            throw erro;
        }
    }
    // The effects now wait for the unit around this one.
    QList<TUnidadeTrabalho> &unidades = banco_Unidades(FConexao);
    unidades[FNivel - 2].AposConfirmar.append(std::move(unidades.last().AposConfirmar));
    unidades[FNivel - 2].AntesDeConfirmar.append(std::move(unidades.last().AntesDeConfirmar));
    unidades[FNivel - 2].Travas.unite(unidades.last().Travas);
    unidades[FNivel - 2].ExecutadosUmaVez.unite(unidades.last().ExecutadosUmaVez);
    Encerrar();
}

void TTransacao::AposConfirmar(std::function<void()> funcao)
{
    if (FNivel == 0)
        throw EKoltErro(QStringLiteral("A unidade de trabalho já foi encerrada."));
    banco_Unidades(FConexao)[FNivel - 1].AposConfirmar.append(std::move(funcao));
}

void AntesDeConfirmar(TTransacao &unidade, std::function<void()> escrita)
{
    for (QList<TUnidadeTrabalho> &unidades : banco_UnidadesPorConexao()) {
        for (TUnidadeTrabalho &aberta : unidades) {
            if (aberta.Guarda == &unidade) {
                aberta.AntesDeConfirmar.append(std::move(escrita));
                return;
            }
        }
    }
    throw EKoltErro(QStringLiteral("A unidade de trabalho já foi encerrada."));
}

void TTransacao::Desfazer()
{
    if (FNivel == 0)
        return;
    AbandonarInternas();
    // Freed when this function ends, after the rollback.
    QList<std::shared_ptr<TSentencaPreparada>> falhas = banco_TomarFalhas(FConexao);
    Encerrar();
    QSqlDatabase db = QSqlDatabase::database(FConexao, false);
    if (FPropria) {
        db.rollback();
        return;
    }
    // A unit without savepoint, or one whose rollback the server refused,
    // leaves its work, and its failed statements, in the unit around it.
    if (FPontoSalvamento.isEmpty() || !banco_VoltarAoPonto(db, FPontoSalvamento)) {
        QList<TUnidadeTrabalho> &unidades = banco_Unidades(FConexao);
        banco_CondenarUnidade(unidades);
        unidades.last().Falhas.append(std::move(falhas));
    }
}

bool TravaNaTransacao(const QString &conexao, const QString &nome)
{
    for (const TUnidadeTrabalho &unidade : banco_UnidadesPorConexao().value(conexao)) {
        if (unidade.Travas.contains(nome))
            return true;
    }
    return false;
}

void GuardarTravaNaUnidade(const QString &conexao, const QString &nome)
{
    QList<TUnidadeTrabalho> &unidades = banco_Unidades(conexao);
    if (!unidades.isEmpty())
        unidades.last().Travas.insert(nome);
}

TLeituraSomenteLeitura::TLeituraSomenteLeitura(const QString &conexao, bool ativa)
{
    if (!ativa || TransacaoAberta(conexao))
        return;
    const QString somenteLeitura = TDialeto::DaConexao(conexao).ComandoSomenteLeitura();
    if (somenteLeitura.isEmpty())
        return;
    FTransacao = std::make_unique<TTransacao>(conexao);
    ExecutarTexto(QSqlDatabase::database(conexao, false), somenteLeitura);
}

TLeituraSomenteLeitura::~TLeituraSomenteLeitura()
{
    // Nothing a reading ran is kept.
    if (FTransacao) {
        try {
            FTransacao->Desfazer();
        } catch (...) {
        }
    }
}

bool TransacaoAberta(const QString &conexao)
{
    return !banco_UnidadesPorConexao().value(conexao).isEmpty();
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

bool ValorNulo(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return true;
    switch (valor.typeId()) {
    case QMetaType::QString:
        return valor.toString().isNull();
    case QMetaType::QByteArray:
        return valor.toByteArray().isNull();
    case QMetaType::QDate:
        return !valor.toDate().isValid();
    case QMetaType::QTime:
        return !valor.toTime().isValid();
    case QMetaType::QDateTime:
        return !valor.toDateTime().isValid();
    default:
        return false;
    }
}

int InteiroOuZero(const QVariant &valor)
{
    return ValorNulo(valor) ? 0 : valor.toInt();
}

double NumeroOuZero(const QVariant &valor)
{
    return ValorNulo(valor) ? 0.0 : valor.toDouble();
}
