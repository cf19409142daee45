/*
 * Keeps the notices and their user links in the main database, and runs a notice's query to turn
 * its rows into lines of text. A query passes through TratarSQL for the session macros, then
 * ExecutarAviso rewrites the dialect macros, checks that exact text with ConferirSQLSomenteLeitura
 * and hands it to TExecutorSQL. GravarAviso sends a query down the same path before storing it, on
 * a separate connection. What is stored is the text with its macros, so they must be replaced
 * again before each run. Having no links means the notice is for everyone, a rule that the reading
 * query and DefinirAcessoAviso both depend on.
 */
#include "Avisos.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConexaoThread.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ExecutorSQL.h"
#include "FuncoesDB.h"
#include "FuncoesMatematicas.h"
#include "LeitorSQL.h"
#include "VariaveisSessao.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

namespace {

// The notices that apply to a user. A notice needs a query that is neither
// null nor empty (both conditions must hold).
const QString avs_SQLAvisosDoUsuario = QStringLiteral(
    "SELECT A.ID_AVISO, A.TITULO, A.SQL"
    " FROM UVE_AVISOS A"
    " LEFT JOIN UVE_AVISOS_USUARIO U ON (U.MODULO = A.MODULO) AND (U.ID_AVISO = A.ID_AVISO)"
    " WHERE A.MODULO = :MODULO AND A.ST_ATIVO = 1"
    " AND ((A.SQL IS NOT NULL) AND (A.SQL <> ''))"
    " AND ((U.ID_USUARIO = :ID_USUARIO) OR (U.ID_USUARIO IS NULL))"
    " ORDER BY A.ID_AVISO");

// Unlike the query for a user, this one also returns inactive notices and those without a query,
// so that they can be edited.
const QString avs_SQLAvisosDoModulo = QStringLiteral(
    "select id_aviso, titulo, sql, st_ativo from uve_avisos where modulo = :modulo order by id_aviso");

// Uses the same parameter names as the update below, which lets GravarAviso bind its values once
// for either statement.
const QString avs_SQLInsereAviso = QStringLiteral(
    "insert into uve_avisos (modulo, id_aviso, titulo, sql, st_ativo)"
    " values (:modulo, :id_aviso, :titulo, :sql, :st_ativo)");

const QString avs_SQLAlteraAviso = QStringLiteral(
    "update uve_avisos set titulo = :titulo, sql = :sql, st_ativo = :st_ativo"
    " where modulo = :modulo and id_aviso = :id_aviso");

const QString avs_SQLApagaLinks = QStringLiteral(
    "delete from uve_avisos_usuario where id_aviso = :id_aviso and modulo = :modulo");

const QString avs_SQLApagaAviso = QStringLiteral(
    "delete from uve_avisos where modulo = :modulo and id_aviso = :id_aviso");

// The notice and module conditions sit in the join, not in the where, so users without a link stay
// in the list with a null id_usuario. Linked users come first by descending number, the others by
// ascending number: with 2 and 4 linked among 1 to 4, the order is 4, 2, 1, 3.
const QString avs_SQLUsuarios = QStringLiteral(
    "select u.codigo_usuario, u.nome, l.id_usuario"
    " from uve_usuarios u"
    " left join uve_avisos_usuario l on (l.id_aviso = :id_aviso)"
    "   and (l.id_usuario = u.codigo_usuario) and (l.modulo = :modulo)"
    " where u.intruso = 'N'"
    " order by l.id_usuario desc nulls last, u.codigo_usuario");

const QString avs_SQLApagaLink = QStringLiteral(
    "delete from uve_avisos_usuario where modulo = :modulo and id_aviso = :id_aviso and id_usuario = :id_usuario");

const QString avs_SQLInsereLink = QStringLiteral(
    "insert into uve_avisos_usuario (modulo, id_aviso, id_usuario) values (:modulo, :id_aviso, :id_usuario)");

const QString avs_ConexaoValidacao = QStringLiteral("ValidarAvisoDB");

// ---- Reading the text of a query

// Words that only a statement that writes, locks or runs other code uses.
const QSet<QString> &avs_PalavrasProibidas()
{
    // Entries must be upper case, because the check converts the words it finds before looking
    // them up. Whole words are compared: a column DT_UPDATE passes, while "for update" is refused.
    // The sequence functions are listed because they change data from inside a select.
    static const QSet<QString> palavras = {
        QStringLiteral("INSERT"),  QStringLiteral("UPDATE"),   QStringLiteral("DELETE"),
        QStringLiteral("MERGE"),   QStringLiteral("UPSERT"),   QStringLiteral("INTO"),
        QStringLiteral("EXECUTE"), QStringLiteral("EXEC"),     QStringLiteral("CALL"),
        QStringLiteral("CREATE"),  QStringLiteral("ALTER"),    QStringLiteral("DROP"),
        QStringLiteral("RECREATE"), QStringLiteral("GRANT"),   QStringLiteral("REVOKE"),
        QStringLiteral("TRUNCATE"), QStringLiteral("COMMIT"),  QStringLiteral("ROLLBACK"),
        QStringLiteral("COPY"),    QStringLiteral("GEN_ID"),   QStringLiteral("NEXTVAL"),
        QStringLiteral("SETVAL"),
    };
    return palavras;
}

// ---- Running on a connection of its own

void avs_Vincular(TConsulta &consulta, const QString &modulo, int id)
{
    consulta.Vincular(QStringLiteral("modulo"), modulo);
    consulta.Vincular(QStringLiteral("id_aviso"), id);
}

QString avs_TextoValor(const QVariant &valor)
{
    // A null becomes an empty text but keeps its place in the line: "A", null, "B" is joined as
    // "A: : B".
    if (valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Rounded by RoundDec first, so the formatting to two decimals does not decide the
        // rounding. With a Brazilian locale, 1234.5 reads "1.234,50". Integers fall to the default
        // branch and get no separators.
        return QLocale().toString(RoundDec(valor.toDouble(), 2), 'f', 2);
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        // The time of day is dropped, so two moments of the same day read alike.
        return valor.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        // A time alone is a date-time on the day numbers start from.
        return QDate(1899, 12, 30).toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QByteArray:
        return TextoDoCampo(valor).trimmed();
    default:
        return valor.toString().trimmed();
    }
}

} // namespace

// ---- Tables

void CriarTabelasAvisos()
{
    // The false keeps Qt from opening the connection here; it must already be open for the
    // statements below.
    const QSqlDatabase conexao = QSqlDatabase::database(AliasPadrao, false);
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_AVISOS"))) {
        ExecutarTexto(conexao,
                      QStringLiteral("CREATE TABLE UVE_AVISOS (\n"
                                     "    MODULO      VARCHAR(4) NOT NULL,\n"
                                     "    ID_AVISO    INTEGER NOT NULL,\n"
                                     "    TITULO      VARCHAR(30) NOT NULL,\n"
                                     "    SQL         %1,\n"
                                     "    TAG_ACESSO  INTEGER,\n"
                                     "    ST_ATIVO    SMALLINT NOT NULL)")
                          .arg(TDialeto::DaConexao(conexao).TipoTextoLongo()));
    }
    // Tested apart from the first table, so a database that has just one of the two receives the
    // other.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_AVISOS_USUARIO"))) {
        ExecutarTexto(conexao,
                      QStringLiteral("CREATE TABLE UVE_AVISOS_USUARIO (\n"
                                     "    MODULO      VARCHAR(4) NOT NULL,\n"
                                     "    ID_AVISO    INTEGER NOT NULL,\n"
                                     "    ID_USUARIO  INTEGER NOT NULL)"));
    }
}

// A notice without links reaches every user through the null side of the join. Linking user 3 to
// it narrows it to user 3, and the rest stop receiving it.
QList<TAviso> AvisosDoUsuario(const QString &modulo, int usuario)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(avs_SQLAvisosDoUsuario);
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Vincular(QStringLiteral("ID_USUARIO"), usuario);
    consulta.Executar();
    QList<TAviso> avisos;
    QSet<int> vistos;
    while (consulta.Proximo()) {
        TAviso aviso;
        aviso.Id = consulta.Valor(0).toInt();
        // The link table is created without a unique key, so a repeated link makes the join return
        // the same notice twice; the first row is kept.
        if (vistos.contains(aviso.Id))
            continue;
        vistos.insert(aviso.Id);
        aviso.Titulo = consulta.Valor(1).toString();
        aviso.SQL = TextoDoCampo(consulta.Valor(2));
        avisos.append(aviso);
    }
    return avisos;
}

// ---- Macros and the read-only check

QString TratarSQL(const QString &sql)
{
    // The same session variables as the SQL console.
    return SubstituirVariaveis(sql);
}

void ConferirSQLSomenteLeitura(const QString &sql)
{
    // This comes first because the steps below remove the literals and rely on knowing where they
    // end. If servers disagreed on that, the words checked could differ from the words run.
    if (LeituraDuvidosa(PecasSQL(sql)))
        throw EAvisoRecusado(QStringLiteral(
            "A sentença do aviso tem comentário ou texto entre aspas que os servidores leem de formas diferentes."));
    // With the literals out, a semicolon or a forbidden word inside a quoted text does not count:
    // "select 'a;delete' from t" goes on to the next tests.
    QString codigo = CodigoSemLiterais(sql).trimmed();
    // Semicolons at the end are tolerated, even several with blanks between them: "select 1; ;" is
    // reduced to "select 1". One that remains after this separates two statements and is refused
    // below.
    while (codigo.endsWith(QLatin1Char(';')))
        codigo = codigo.chopped(1).trimmed();
    if (codigo.isEmpty())
        throw EAvisoRecusado(QStringLiteral("SQL não pode ser nula."));
    if (codigo.contains(QLatin1Char(';')))
        throw EAvisoRecusado(QStringLiteral("A sentença do aviso deve ser um único comando."));

    static const QRegularExpression palavra(QStringLiteral("[A-Za-z_][A-Za-z0-9_$]*"));
    QStringList palavras;
    for (auto it = palavra.globalMatch(codigo); it.hasNext();)
        palavras.append(it.next().captured().toUpper());
    const QString primeira = palavras.isEmpty() ? QString() : palavras.first();
    // WITH is accepted as a start although it can also lead into an insert, update or delete, so
    // the scan of all the words below is needed for it too.
    const bool consulta = primeira == QStringLiteral("SELECT") || primeira == QStringLiteral("WITH");
    if (!consulta)
        throw EAvisoRecusado(QStringLiteral("A sentença do aviso deve ser uma consulta (select)."));
    for (qsizetype i = 0; i < palavras.size(); ++i) {
        // NEXT VALUE FOR advances a sequence. The three words are required together, so a column
        // named NEXT or VALUE is still allowed; the test on i + 2 keeps the lookahead inside the
        // list.
        const bool proximoValor = palavras[i] == QStringLiteral("NEXT") && i + 2 < palavras.size()
                                  && palavras[i + 1] == QStringLiteral("VALUE") && palavras[i + 2] == QStringLiteral("FOR");
        if (avs_PalavrasProibidas().contains(palavras[i]) || proximoValor)
            throw EAvisoRecusado(QStringLiteral("A sentença do aviso não pode alterar dados (%1).").arg(palavras[i]));
    }
}

QString LinhaDoAviso(const QVariantList &valores)
{
    QStringList textos;
    // The values keep the order of the query's columns, so the select decides how the line reads.
    for (const QVariant &valor : valores)
        textos.append(avs_TextoValor(valor).trimmed());
    return textos.join(QStringLiteral(": "));
}

QStringList ExecutarAviso(const QSqlDatabase &conexao, const QString &sql)
{
    // The check reads what the server will run: the dialect layer may turn
    // a macro ($$gen_id(...)$$) into a word that writes.
    const QString texto = PadronizaSQLFirebirdPostgres(sql, TDialeto::DaConexao(conexao));
    // Must stay between the rewriting and the run, and use the same text as the run; checking the
    // received sql instead would miss what the macros expand to.
    ConferirSQLSomenteLeitura(texto);
    TResultadoSQL resultado;
    try {
        // The program's one read-only runner: a transaction that is always
        // rolled back, read-only on the server where it can be, and on
        // Firebird only what the server itself describes as a select.
        TExecutorSQL executor(conexao.connectionName(), TModoSQL::SomenteLeitura);
        // The runner can still refuse a text that passed the check. That refusal is turned into
        // EAvisoRecusado, so callers handle one type for both; server failures go through
        // untouched.
        resultado = executor.Executar(texto);
    } catch (const ESQLNaoPermitido &recusa) {
        throw EAvisoRecusado(recusa.Mensagem());
    }
    QStringList linhas;
    for (const QVariantList &valores : std::as_const(resultado.Linhas))
        linhas.append(LinhaDoAviso(valores));
    return linhas;
}

// ---- The configuration window's data

QList<TAviso> AvisosDoModulo(const QString &modulo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(avs_SQLAvisosDoModulo);
    consulta.Vincular(QStringLiteral("modulo"), modulo);
    consulta.Executar();
    QList<TAviso> avisos;
    while (consulta.Proximo()) {
        TAviso aviso;
        aviso.Id = consulta.Valor(0).toInt();
        aviso.Titulo = consulta.Valor(1).toString();
        aviso.SQL = TextoDoCampo(consulta.Valor(2));
        // Only 1 counts as active, the same test that the query for a user makes; null or another
        // number reads as inactive.
        aviso.Ativo = consulta.Valor(3).toInt() == 1;
        avisos.append(aviso);
    }
    return avisos;
}

int GravarAviso(const QString &modulo, const TAviso &aviso)
{
    // Tested before the connection is created, so an empty query costs no connection.
    if (aviso.SQL.trimmed().isEmpty())
        throw EAvisoRecusado(QStringLiteral("SQL não pode ser nula."));
    {
        // The query must run, read only, on a connection of its own: a
        // transaction pending on the main one is left alone.
        TConexaoThread validacao(avs_ConexaoValidacao);
        // The lines returned are discarded; what matters is that the query runs without an
        // exception. Any failure leaves here before a number is taken or a row written.
        ExecutarAviso(validacao.Conexao(), TratarSQL(aviso.SQL));
    }
    // Zero or a negative number means a new notice, and decides both the number and the statement
    // used below.
    const bool novo = aviso.Id <= 0;
    const int id = novo ? ProximoNumero(AliasPadrao, QStringLiteral("UVE_AVISOS"), QStringLiteral("ID_AVISO"), false, QString())
                        : aviso.Id;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(novo ? avs_SQLInsereAviso : avs_SQLAlteraAviso);
    avs_Vincular(consulta, modulo, id);
    // Cut to the width of the TITULO column.
    consulta.Vincular(QStringLiteral("titulo"), aviso.Titulo.left(30));
    // The original text goes in, not the result of TratarSQL; otherwise the session values of
    // whoever saved it would be fixed for all users.
    consulta.Vincular(QStringLiteral("sql"), aviso.SQL);
    consulta.Vincular(QStringLiteral("st_ativo"), aviso.Ativo ? 1 : 0);
    try {
        consulta.ExecutarUmaLinha();
    } catch (const EFormaResultado &) {
        // An update finds no row when the notice was deleted while it was being edited; the number
        // in the message is the one that was asked for.
        throw EKoltErro(QStringLiteral("O aviso %1 não existe mais.").arg(id));
    }
    return id;
}

void ExcluirAviso(const QString &modulo, int id)
{
    // Both deletes are confirmed together, so a failure in the second does not leave a notice
    // without its links, which would open it to every user.
    TTransacao transacao(AliasPadrao);
    TConsulta links(AliasPadrao);
    links.Preparar(avs_SQLApagaLinks);
    avs_Vincular(links, modulo, id);
    links.Executar();
    TConsulta aviso(AliasPadrao);
    aviso.Preparar(avs_SQLApagaAviso);
    avs_Vincular(aviso, modulo, id);
    aviso.Executar();
    transacao.Confirmar();
}

QList<TUsuarioAviso> UsuariosDoAviso(const QString &modulo, int id)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(avs_SQLUsuarios);
    avs_Vincular(consulta, modulo, id);
    consulta.Executar();
    QList<TUsuarioAviso> usuarios;
    // The third column serves only as a mark: not null means the join found a link to this notice.
    while (consulta.Proximo())
        usuarios.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString(), !consulta.Valor(2).isNull()});
    return usuarios;
}

// Removing the last link does not hide the notice: with no links left, it applies to every user
// again.
void DefinirAcessoAviso(const QString &modulo, int id, int usuario, bool acesso)
{
    TTransacao transacao(AliasPadrao);
    TConsulta apaga(AliasPadrao);
    apaga.Preparar(avs_SQLApagaLink);
    avs_Vincular(apaga, modulo, id);
    apaga.Vincular(QStringLiteral("id_usuario"), usuario);
    // The old link is deleted in both cases. Granting access twice therefore leaves one link, and
    // withdrawing access that was not there changes nothing.
    apaga.Executar();
    if (acesso) {
        TConsulta insere(AliasPadrao);
        insere.Preparar(avs_SQLInsereLink);
        avs_Vincular(insere, modulo, id);
        insere.Vincular(QStringLiteral("id_usuario"), usuario);
        insere.Executar();
    }
    // Delete and insert are confirmed as one, so a failed insert does not cost the user the link
    // he had.
    transacao.Confirmar();
}
