#include "ExecutorSQL.h"

#include "Banco.h"
#include "LeituraSomenteLeitura.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "DialetoInterno.h"
#include "Info.h"
#include "LeitorSQL.h"
#include "SentencasPreparadas.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringDecoder>

#include <memory>
#include <unordered_map>

#include <ibase.h>

namespace {

// ---- Reading the text of a statement

// EXECUTE BLOCK: a Firebird block whose inner ";" and ":name" are its own.
bool exsql_BlocoExecutavel(const QList<TPecaSQL> &pecas)
{
    return pecas.size() >= 2 && pecas.at(0).Tipo == TPecaSQL::Palavra && pecas.at(0).Texto == u"EXECUTE"
        && pecas.at(1).Tipo == TPecaSQL::Palavra && pecas.at(1).Texto == u"BLOCK";
}

// The first word of the statement (after any opening parentheses).
QString exsql_PrimeiraPalavra(const QList<TPecaSQL> &pecas)
{
    for (const TPecaSQL &peca : pecas) {
        if (peca.Tipo == TPecaSQL::Palavra)
            return peca.Texto;
        if (peca.Tipo != TPecaSQL::Outro)
            break;
    }
    return QString();
}

// A Firebird generator moved by the statement (GEN_ID, NEXT VALUE FOR):
// generators stand outside transactions, so a rollback would not undo it.
bool exsql_MoveGerador(const QList<TPecaSQL> &pecas)
{
    for (int i = 0; i < pecas.size(); ++i) {
        if (pecas.at(i).Tipo != TPecaSQL::Palavra)
            continue;
        if (pecas.at(i).Texto == u"GEN_ID")
            return true;
        if (pecas.at(i).Texto == u"NEXT" && i + 2 < pecas.size() && pecas.at(i + 1).Texto == u"VALUE"
            && pecas.at(i + 2).Texto == u"FOR")
            return true;
    }
    return false;
}

// A Firebird SELECT ... WITH LOCK: the server reports it as a plain
// select, yet it locks the rows it reads until the transaction ends.
bool exsql_TravaLinhas(const QList<TPecaSQL> &pecas)
{
    for (int i = 0; i + 1 < pecas.size(); ++i) {
        if (pecas.at(i).Tipo == TPecaSQL::Palavra && pecas.at(i).Texto == u"WITH"
            && pecas.at(i + 1).Tipo == TPecaSQL::Palavra && pecas.at(i + 1).Texto == u"LOCK")
            return true;
    }
    return false;
}

// Server functions a reader never calls: they run SQL given as text (which
// no check here can read: it would reach any table), read the server's
// files, or act on other sessions and on what outlives a rollback (large
// objects, advisory locks, sequences, the session's settings and context
// variables). Whole names and name beginnings,
// upper case.
bool exsql_FuncaoProibida(const QString &nome)
{
    static const char *nomes[] = {
        "PG_TERMINATE_BACKEND", "PG_CANCEL_BACKEND", "PG_SIGNAL_BACKEND", "PG_RELOAD_CONF",
        "PG_ROTATE_LOGFILE", "PG_STAT_FILE", "TS_STAT", "TS_REWRITE", "NEXTVAL", "SETVAL",
        "LOWRITE", "LOIMPORT", "LOEXPORT", "SET_CONFIG", "RDB$SET_CONTEXT",
    };
    static const char *inicios[] = {
        "QUERY_TO_XML", "TABLE_TO_XML", "CURSOR_TO_XML", "SCHEMA_TO_XML", "DATABASE_TO_XML",
        "DBLINK", "LO_", "PG_READ_", "PG_LS_", "PG_FILE_", "PG_ADVISORY_", "PG_TRY_ADVISORY_",
        "PG_LOGICAL_", "PG_REPLICATION_", "PG_CREATE_", "PG_DROP_REPLICATION_", "PG_PROMOTE",
    };
    for (const char *proibido : nomes) {
        if (nome == QLatin1String(proibido))
            return true;
    }
    for (const char *inicio : inicios) {
        if (nome.startsWith(QLatin1String(inicio)))
            return true;
    }
    return false;
}

// ---- Running

// Firebird's own type of a prepared statement (isc_info_sql_stmt_*), read
// from the driver's statement handle; -1 when it cannot be read.
int exsql_TipoSentencaFirebird(const QSqlQuery &query)
{
    const QVariant alca = query.result()->handle();
    if (!alca.isValid() || alca.metaType() != QMetaType::fromType<isc_stmt_handle>())
        return -1;
    isc_stmt_handle sentenca = alca.value<isc_stmt_handle>();
    ISC_STATUS_ARRAY status{};
    char item = isc_info_sql_stmt_type;
    char resposta[16]{};
    if (isc_dsql_sql_info(status, &sentenca, 1, &item, sizeof resposta, resposta) != 0)
        return -1;
    if (resposta[0] != isc_info_sql_stmt_type)
        return -1;
    const short tamanho = static_cast<short>(isc_vax_integer(resposta + 1, 2));
    return static_cast<int>(isc_vax_integer(resposta + 3, tamanho));
}

QVariant exsql_ValorLido(const QSqlField &campo, const QVariant &valor)
{
    const QVariant sem = ValorSemPreenchimento(campo, valor);
    if (sem.isNull() || sem.typeId() != QMetaType::QByteArray)
        return sem;
    // The Firebird driver gives blobs as bytes: text blobs come in the
    // connection's UTF-8; bytes that are not text stay bytes.
    QStringDecoder decodificador(QStringDecoder::Utf8);
    const QString texto = decodificador(sem.toByteArray());
    return decodificador.hasError() ? sem : QVariant(texto);
}

void exsql_LerResultado(QSqlQuery &query, const QSqlDatabase &db, const QString &sql, int limite,
                        TResultadoSQL &resultado)
{
    // The Firebird driver counts an EXECUTE BLOCK or EXECUTE PROCEDURE
    // among the queries even without output columns; such a statement has
    // no rows to read.
    resultado.TemResultado = query.isSelect() && query.record().count() > 0;
    if (!resultado.TemResultado) {
        resultado.LinhasAfetadas = query.numRowsAffected();
        return;
    }
    const QSqlRecord registro = query.record();
    resultado.Registro = registro;
    for (int i = 0; i < registro.count(); ++i)
        resultado.Colunas << registro.fieldName(i);
    while (query.next()) {
        if (limite > 0 && resultado.Linhas.size() >= limite) {
            resultado.Truncado = true;
            return;
        }
        QVariantList linha;
        linha.reserve(registro.count());
        for (int i = 0; i < registro.count(); ++i)
            linha << exsql_ValorLido(registro.field(i), query.value(i));
        resultado.Linhas.append(linha);
    }
    // The end of the rows, or a row the server failed to compute (Firebird
    // computes rows as they are fetched): a failure is no shorter result.
    if (query.lastError().isValid())
        throw ErroDoBanco(query.lastError(), sql, db);
}

// The value of every placeholder of nomes from parametros (keys in any
// case); one without a value is null.
QHash<QString, QVariant> exsql_Valores(const QStringList &nomes, const QHash<QString, QVariant> &parametros)
{
    QHash<QString, QVariant> porNome;
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        porNome.insert(it.key().toUpper(), it.value());
    QHash<QString, QVariant> valores;
    for (const QString &nome : nomes)
        valores.insert(nome, porNome.value(nome.toUpper()));
    return valores;
}

// The mark of the transaction running on db (TDialeto::MarcaDaTransacao).
// query: a statement of db, prepared here at its first use and kept.
QString exsql_MarcaDaTransacao(QSqlQuery &query, const QSqlDatabase &db, const TDialeto &dialeto)
{
    const QString sql = dialeto.SelectSemTabela(dialeto.MarcaDaTransacao());
    if (query.lastQuery().isEmpty() && !query.prepare(sql))
        throw ErroDoBanco(query.lastError(), sql, db);
    if (!query.exec() || !query.next())
        throw ErroDoBanco(query.lastError(), sql, db);
    const QString marca = query.value(0).toString();
    query.finish();
    return marca;
}

// Prepares sql with its values.
void exsql_Preparar(QSqlQuery &query, const QSqlDatabase &db, const QString &sql,
                    const QHash<QString, QVariant> &valores)
{
    if (!query.prepare(SemComentariosSQL(sql)))
        throw ErroDoBanco(query.lastError(), sql, db);
    const bool postgres = ConexaoPostgres(db);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), ValorParaVincular(it.value(), postgres));
}

} // namespace

// ---- Text of a statement

namespace {

QString exsql_UmaSentenca(const QString &sql, const QList<TPecaSQL> &pecas, bool blocoExecutavel)
{
    if (LeituraDuvidosa(pecas))
        throw ESQLNaoPermitido(QStringLiteral(
            "A sentença tem comentário, texto entre aspas ou caractere que os servidores de banco de dados "
            "leem de formas diferentes. Reescreva-a sem essa forma."));
    int ultima = pecas.size() - 1;
    while (ultima >= 0 && pecas.at(ultima).Tipo == TPecaSQL::PontoVirgula)
        --ultima;
    if (ultima < 0)
        throw ESQLNaoPermitido(QStringLiteral("Não há sentença SQL para executar."));
    if (!blocoExecutavel) {
        for (int i = 0; i < ultima; ++i) {
            if (pecas.at(i).Tipo == TPecaSQL::PontoVirgula)
                throw ESQLNaoPermitido(QStringLiteral("Execute uma sentença SQL de cada vez."));
        }
    }
    // Up to the end of the last piece: a comment after it goes too.
    QString texto = sql.left(pecas.at(ultima).Fim).trimmed();
    return texto;
}

void exsql_ConferirConsulta(const QList<TPecaSQL> &pecas)
{
    const QString primeira = exsql_PrimeiraPalavra(pecas);
    if ((primeira != u"SELECT" && primeira != u"WITH") || exsql_MoveGerador(pecas))
        throw ESQLNaoPermitido(QStringLiteral("Somente consultas (SELECT) podem ser executadas."));
    if (exsql_TravaLinhas(pecas))
        throw ESQLNaoPermitido(QStringLiteral("Consultas que travam linhas (WITH LOCK) não podem ser executadas."));
    for (const TPecaSQL &peca : pecas) {
        const bool nome = peca.Tipo == TPecaSQL::Palavra || peca.Tipo == TPecaSQL::NomeAspas;
        if (nome && exsql_FuncaoProibida(peca.Texto.trimmed().toUpper()))
            throw ESQLNaoPermitido(
                QStringLiteral("A função %1 não pode ser usada em consultas.").arg(peca.Texto.trimmed().toLower()));
    }
}

} // namespace

QString TExecutorSQL::UmaSentenca(const QString &sql)
{
    // Read without knowing the server: an EXECUTE BLOCK is one statement
    // only on Firebird.
    return exsql_UmaSentenca(sql, PecasSQL(sql), false);
}

QString TExecutorSQL::UmaSentenca(const QString &sql, const TDialeto &dialeto)
{
    const QList<TPecaSQL> pecas = PecasSQL(sql, dialeto.FormasTexto());
    return exsql_UmaSentenca(sql, pecas, TServidorDoDialeto::Firebird(dialeto) && exsql_BlocoExecutavel(pecas));
}

void TExecutorSQL::ConferirConsulta(const QString &sql)
{
    exsql_ConferirConsulta(PecasSQL(UmaSentenca(sql)));
}

void TExecutorSQL::ConferirConsulta(const QString &sql, const TDialeto &dialeto)
{
    exsql_ConferirConsulta(PecasSQL(UmaSentenca(sql, dialeto), dialeto.FormasTexto()));
}

QStringList TExecutorSQL::Parametros(const QString &sql)
{
    if (exsql_BlocoExecutavel(PecasSQL(sql)))
        return {};
    return NomesParametrosSQL(sql);
}

QStringList TExecutorSQL::Identificadores(const QString &sql)
{
    QStringList nomes;
    for (const TPecaSQL &peca : PecasSQL(sql)) {
        if (peca.Tipo != TPecaSQL::Palavra && peca.Tipo != TPecaSQL::NomeAspas)
            continue;
        // Firebird ignores the blanks that close a quoted name: "T " is T.
        const QString nome = peca.Texto.trimmed().toUpper();
        if (!nome.isEmpty() && !nomes.contains(nome))
            nomes << nome;
    }
    return nomes;
}

bool TExecutorSQL::TemNomeComEscapes(const QString &sql)
{
    for (const TPecaSQL &peca : PecasSQL(sql)) {
        if (peca.Tipo == TPecaSQL::NomeUnicode || peca.Tipo == TPecaSQL::Duvidosa)
            return true;
    }
    return false;
}

// ---- Running

// The read-only transaction of the runs and their statements, each by the
// text it was asked with, with its placeholders.
struct TExecutorSQL::TLeituras
{
    struct TSentenca
    {
        std::unique_ptr<QSqlQuery> Consulta;
        QStringList Nomes;
    };
    std::unique_ptr<TTransacao> Transacao;
    QString Marca;
    std::unique_ptr<QSqlQuery> Marcador;   // reads the transaction's mark
    std::unordered_map<QString, TSentenca> Sentencas;
};

TExecutorSQL::TExecutorSQL(const QString &conexao, TModoSQL modo)
    : FConexao(conexao)
    , FModo(modo)
{
}

TExecutorSQL::~TExecutorSQL()
{
    EncerrarLeituras();
}

TResultadoSQL TExecutorSQL::Executar(const QString &sql, const QHash<QString, QVariant> &parametros)
{
    if (FModo == TModoSQL::SomenteLeitura) {
        const TResultadoSQL resultado = ExecutarSomenteLeitura(sql, parametros);
        if (!FManterLeituras)
            EncerrarLeituras();
        return resultado;
    }
    // Read as the server that runs it reads it, before it gets there: the
    // PostgreSQL driver hands a text to a call that runs every statement in
    // it.
    return ExecutarAlteracao(UmaSentenca(sql, TDialeto::DaConexao(FConexao)), parametros);
}

void TExecutorSQL::EncerrarLeituras()
{
    if (!FLeituras)
        return;
    // Nothing a reader ran is kept. The statements are freed after the
    // transaction ends: on PostgreSQL a failed transaction refuses to free
    // them.
    if (FLeituras->Transacao)
        FLeituras->Transacao->Desfazer();
    FLeituras->Transacao.reset();
    FLeituras.reset();
}

void TExecutorSQL::AbrirLeituras(const QSqlDatabase &db, const TDialeto &dialeto)
{
    if (!FLeituras)
        FLeituras = std::make_unique<TLeituras>();
    if (FLeituras->Transacao)
        return;
    if (TransacaoAberta(FConexao))
        throw ESQLNaoPermitido(QStringLiteral(
            "Há transação pendente com o banco de dados. Encerre-a antes de executar consultas."));
    FLeituras->Transacao = std::make_unique<TTransacao>(FConexao);
    const QString somenteLeitura = dialeto.ComandoSomenteLeitura();
    if (!somenteLeitura.isEmpty())
        ExecutarTexto(db, somenteLeitura);
    FLeituras->Marcador = std::make_unique<QSqlQuery>(db);
    FLeituras->Marca = exsql_MarcaDaTransacao(*FLeituras->Marcador, db, dialeto);
}

QSqlQuery &TExecutorSQL::SentencaDeLeitura(const QString &sql, const QSqlDatabase &db, const TDialeto &dialeto)
{
    TLeituras::TSentenca &sentenca = FLeituras->Sentencas[sql];
    if (sentenca.Consulta)
        return *sentenca.Consulta;
    // Read as the server that runs it reads it, before it gets there.
    const QString texto = UmaSentenca(sql, dialeto);
    ConferirConsulta(texto, dialeto);
    if (ParametroAposCifrao(texto))
        throw ESQLNaoPermitido(QStringLiteral(
            "Separe com um espaço o parâmetro do \"$\" ou do nome que o precede."));
    auto consulta = std::make_unique<QSqlQuery>(db);
    consulta->setForwardOnly(true);
    if (!consulta->prepare(SemComentariosSQL(texto)))
        throw ErroDoBanco(consulta->lastError(), texto, db);
    // Firebird's transaction cannot be made read-only here; its own
    // description of the prepared statement must say "select".
    if (TServidorDoDialeto::Firebird(dialeto) && exsql_TipoSentencaFirebird(*consulta) != isc_info_sql_stmt_select)
        throw ESQLNaoPermitido(QStringLiteral("Somente consultas (SELECT) podem ser executadas."));
    sentenca.Nomes = NomesParametrosSQL(texto);
    sentenca.Consulta = std::move(consulta);
    return *sentenca.Consulta;
}

TResultadoSQL TExecutorSQL::ExecutarSomenteLeitura(const QString &sql, const QHash<QString, QVariant> &parametros)
{
    QSqlDatabase db = QSqlDatabase::database(FConexao, false);
    const TDialeto dialeto = TDialeto::DaConexao(db);
    TResultadoSQL resultado;
    try {
        AbrirLeituras(db, dialeto);
        QSqlQuery &query = SentencaDeLeitura(sql, db, dialeto);
        const QHash<QString, QVariant> valores = exsql_Valores(FLeituras->Sentencas[sql].Nomes, parametros);
        const bool postgres = ConexaoPostgres(db);
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            query.bindValue(QLatin1Char(':') + it.key(), ValorParaVincular(it.value(), postgres));
        if (!query.exec())
            throw ErroDoBanco(query.lastError(), sql, db);
        exsql_LerResultado(query, db, sql, FLimiteLinhas, resultado);
        query.finish();
        // The checks above let no statement end the transaction; should one
        // have, what it read is not handed on.
        if (!(FManterLeituras && FConferirNoFim))
            ConferirMarca(db, dialeto);
    } catch (...) {
        EncerrarLeituras();
        throw;
    }
    return resultado;
}

void TExecutorSQL::ConferirMarca(const QSqlDatabase &db, const TDialeto &dialeto)
{
    if (exsql_MarcaDaTransacao(*FLeituras->Marcador, db, dialeto) != FLeituras->Marca)
        throw ESQLNaoPermitido(QStringLiteral("A consulta encerrou a transação de leitura."));
}

void TExecutorSQL::ConferirLeituras()
{
    if (!FLeituras || !FLeituras->Transacao)
        return;
    QSqlDatabase db = QSqlDatabase::database(FConexao, false);
    try {
        ConferirMarca(db, TDialeto::DaConexao(db));
    } catch (...) {
        EncerrarLeituras();
        throw;
    }
}

TResultadoSQL TExecutorSQL::ExecutarAlteracao(const QString &sql, const QHash<QString, QVariant> &parametros)
{
    QSqlDatabase db = QSqlDatabase::database(FConexao, false);
    const QStringList nomes = Parametros(sql);
    // A change of the tables makes the connection's kept statements stale.
    if (SentencaDeDefinicao(sql))
        TSentencasPreparadas::Esvaziar(FConexao);
    // Inside a transaction someone else owns, the statement is a nested unit
    // (a savepoint): a failing statement is undone alone, so that the
    // owner's transaction stays usable.
    TTransacao transacao(FConexao);
    TResultadoSQL resultado;
    QSqlQuery query(db);   // freed after the failure is undone (see above)
    try {
        query.setForwardOnly(true);
        if (nomes.isEmpty()) {
            // Plain text: an EXECUTE BLOCK keeps its own ":name" words.
            if (!query.exec(sql))
                throw ErroDoBanco(query.lastError(), sql, db);
        } else {
            exsql_Preparar(query, db, sql, exsql_Valores(nomes, parametros));
            if (!query.exec())
                throw ErroDoBanco(query.lastError(), sql, db);
        }
        exsql_LerResultado(query, db, sql, FLimiteLinhas, resultado);
        query.finish();
    } catch (...) {
        transacao.Desfazer();
        throw;
    }
    transacao.Confirmar();
    return resultado;
}

TResultadoSQL TExecutorSQL::ExecutarEm(TConjuntoDados &dados, const QString &sql,
                                       const QHash<QString, QVariant> &parametros)
{
    dados.Fechar();
    TResultadoSQL resultado = Executar(sql, parametros);
    if (resultado.TemResultado)
        CarregarResultado(dados, resultado);
    return resultado;
}

void CarregarResultado(TConjuntoDados &dados, const TResultadoSQL &resultado)
{
    dados.Fechar();
    dados.RemoverCampos();
    for (int coluna = 0; coluna < resultado.Colunas.size(); ++coluna) {
        TCampo campo;
        campo.Nome = resultado.Colunas.at(coluna);
        // Two columns of the same name ("a.ID, b.ID") keep both.
        for (int n = 1; dados.IndiceCampo(campo.Nome) >= 0; ++n)
            campo.Nome = resultado.Colunas.at(coluna) + QLatin1Char('_') + QString::number(n);
        campo.Rotulo = resultado.Colunas.at(coluna);
        campo.Tipo = QMetaType::QString;
        for (const QVariantList &linha : resultado.Linhas) {
            if (!linha.at(coluna).isNull()) {
                campo.Tipo = static_cast<QMetaType::Type>(linha.at(coluna).typeId());
                break;
            }
        }
        dados.AdicionarCampo(campo);
    }
    dados.CriarDados();
    {
        const TControlesDesabilitados desabilitados(dados);
        for (const QVariantList &linha : resultado.Linhas) {
            dados.Adicionar();
            for (int coluna = 0; coluna < linha.size(); ++coluna)
                dados.DefinirValor(coluna, linha.at(coluna));
            dados.Gravar();
        }
    }
    dados.Primeiro();
}

// ---- The tables a user may read in his own statements

namespace {

// Names of system tables, which only a supervisor reads.
bool exsql_TabelaDoSistema(const QString &nome)
{
    static const char *prefixos[] = {"RDB$", "MON$", "SEC$", "PG_", "INFORMATION_SCHEMA"};
    for (const char *prefixo : prefixos) {
        if (nome.startsWith(QLatin1String(prefixo)))
            return true;
    }
    return false;
}

} // namespace

QStringList TabelasLiberadas(const QString &conexao, int usuario)
{
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral("Select Tabela from UVE_Usuario_Tabelas where Usuario = :Usuario Order by Tabela"));
    consulta.Vincular(QStringLiteral("Usuario"), usuario);
    consulta.Executar();
    QStringList tabelas;
    while (consulta.Proximo())
        tabelas << consulta.Valor(0).toString().trimmed().toUpper();
    return tabelas;
}

QString TabelaNaoLiberada(const QString &sql, const QStringList &permitidas, const QStringList &todas)
{
    if (TExecutorSQL::TemNomeComEscapes(sql))
        return LeituraDuvidosa(PecasSQL(sql)) ? QStringLiteral("(texto de leitura duvidosa)") : QStringLiteral("U&\"...\"");
    for (const QString &nome : TExecutorSQL::Identificadores(sql)) {
        if (permitidas.contains(nome))
            continue;
        if (todas.contains(nome) || exsql_TabelaDoSistema(nome))
            return nome;
    }
    return QString();
}

void ConferirTabelasLiberadas(const QString &conexao, const QString &sql)
{
    if (Info.SysAdmin)
        return;
    QStringList todas;
    dbTableList(conexao, todas, QString());
    for (QString &nome : todas)
        nome = nome.trimmed().toUpper();
    const QString tabela = TabelaNaoLiberada(sql, TabelasLiberadas(conexao, Info.Codigo_Usuario), todas);
    if (!tabela.isEmpty())
        throw ESQLNaoPermitido(QStringLiteral("Pesquisa não Autorizada em ") + tabela);
}
