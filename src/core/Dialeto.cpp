/*
 * Turns SQL written in Firebird syntax with $$ macros into the text the connection's own server
 * accepts, and answers how Firebird and PostgreSQL differ. A dialect is picked from the
 * connection's driver name, then Padronizar looks the text up in a store kept per thread and
 * server, or has the leftmost macro replaced round after round until none is left. The macro
 * rewriters split the arguments and lean on the same fragment methods that C++ callers paste
 * directly, so both routes give the same SQL. Free functions outside the class learn the server
 * through TServidorDoDialeto. The last part reads each server's catalogue and brings tables and
 * columns to one common form.
 */
#include "Dialeto.h"
#include "DialetoInterno.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "firebird/DriverFirebird.h"

#include <QHash>
#include <QRegularExpression>

#include <limits>

namespace {

// The first occurrence of this text after an opening ends the macro, so a call's plain ")" inside
// the arguments does not close it.
const QString dialeto_FimMacro = QStringLiteral(")$$");

// A macro found in the text: where it starts, its whole text, and its
// arguments (between its start and the final ")$$").
struct TMacro
{
    // Position and length cover the macro from its opening "$$" to its closing "$$", which is the
    // span to be replaced.
    qsizetype Posicao = 0;
    qsizetype Tamanho = 0;
    QString Argumentos;
};

// Keeps an error message short: when the closing is missing, the text passed in is the whole rest
// of the statement.
QString dialeto_Resumo(const QString &texto)
{
    return texto.size() > 60 ? texto.left(60) + QStringLiteral("...") : texto;
}

// Marked noreturn because callers go straight on after their checks and rely on never coming back
// from here.
[[noreturn]] void dialeto_Recusar(const QString &motivo, const QString &macro)
{
    throw EErroDialetoSQL(QStringLiteral("Macro SQL inválida (%1): %2").arg(motivo, dialeto_Resumo(macro)));
}

// For "$$rows(10)$$" at position 0, inicio has 7 characters and the closing is found at 9, so
// Tamanho is 9 + 3 - 0 = 12 and Argumentos is the 2 characters from 7, "10". The caller must have
// checked already that inicio stands at posicao.
TMacro dialeto_LerMacro(const QString &sql, qsizetype posicao, const QString &inicio)
{
    TMacro macro;
    macro.Posicao = posicao;
    const qsizetype fim = sql.indexOf(dialeto_FimMacro, posicao + inicio.size() - 1);
    if (fim < 0)
        dialeto_Recusar(QStringLiteral("falta o fechamento \")$$\""), sql.mid(posicao));
    macro.Tamanho = fim + dialeto_FimMacro.size() - posicao;
    macro.Argumentos = sql.mid(posicao + inicio.size(), fim - posicao - inicio.size());
    return macro;
}

// Splits at the first comma: the rest keeps its further commas.
bool dialeto_DividirNaVirgula(const QString &argumentos, QString &primeiro, QString &resto)
{
    const qsizetype virgula = argumentos.indexOf(QLatin1Char(','));
    if (virgula < 0) {
        primeiro = argumentos;
        resto.clear();
        return false;
    }
    primeiro = argumentos.left(virgula);
    resto = argumentos.mid(virgula + 1);
    return true;
}

// Spaces around the number are accepted, so "10, 20" works. An empty argument, a fraction or a
// number beyond int throws EErroConversao, not the macro error.
int dialeto_Inteiro(const QString &texto)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok)
        throw EErroConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return valor;
}

// The count comes first and the offset second: "10,20" gives " rows 21 to 30" on Firebird and "
// limit 10 offset 20" on PostgreSQL. A third number stays in the offset's text and fails the
// conversion.
QString dialeto_Rows(const TDialeto &dialeto, const QString &argumentos)
{
    QString n, o;
    if (!dialeto_DividirNaVirgula(argumentos, n, o))
        return dialeto.LimitaLinhas(dialeto_Inteiro(n));
    return dialeto.LimitaLinhas(dialeto_Inteiro(n), dialeto_Inteiro(o));
}

QString dialeto_List(const TDialeto &dialeto, const QString &argumentos)
{
    QString x, s;
    // The result can be ignored: without a comma s comes back empty, which AgregaLista reads as
    // the default separator. The cut is at the first comma, so x itself cannot contain one.
    dialeto_DividirNaVirgula(argumentos, x, s);
    return dialeto.AgregaLista(x, s);
}

// gen_id, dateadd and datediff: a name (generator or unit) and the rest.
// PostgreSQL's functions of the base schema take the name as text.
QString dialeto_FuncaoComNome(const TDialeto &dialeto, const QString &funcao, const QString &argumentos,
                              const QString &macro)
{
    QString nome, resto;
    if (!dialeto_DividirNaVirgula(argumentos, nome, resto))
        dialeto_Recusar(QStringLiteral("falta a vírgula após o primeiro argumento"), macro);
    // On PostgreSQL the name goes between quotes, where a stray space would become part of it. "G,
    // 1" gives " gen_id('G' ,  1 )" there and " gen_id( G ,  1 )" on Firebird; resto keeps its
    // spaces and commas, as datediff needs for its two dates.
    nome = nome.trimmed();
    if (TServidorDoDialeto::Postgres(dialeto))
        return QStringLiteral(" %1('%2' , %3 )").arg(funcao, nome, resto);
    return QStringLiteral(" %1( %2 , %3 )").arg(funcao, nome, resto);
}

// The names inside the first parentheses of a piece, lower case.
QStringList dialeto_ListaEntreParenteses(const QString &trecho)
{
    const qsizetype abre = trecho.indexOf(QLatin1Char('('));
    const qsizetype fecha = trecho.indexOf(QLatin1Char(')'));
    // A missing ")" is -1 and so falls under fecha < abre. The empty list tells the caller that
    // there were no names to read.
    if (abre < 0 || fecha < abre)
        return {};
    static const QRegularExpression separadores(QStringLiteral("[,\\s]+"));
    // Lower case lets a key written "ID" match a column written "Id" when the caller removes keys
    // from the column list. "(ID, Nome)" gives "id" and "nome".
    return trecho.mid(abre + 1, fecha - abre - 1).toLower().split(separadores, Qt::SkipEmptyParts);
}

// Firebird has the statement built in, so its pieces are only put back together. For PostgreSQL it
// becomes an insert with "on conflict" on the matching columns, which that server accepts only
// when a unique index or constraint covers exactly those columns.
QString dialeto_UpdateOrInsert(const TDialeto &dialeto, const QString &argumentos, const QString &macro)
{
    const qsizetype into = argumentos.indexOf(QLatin1String("into"), 0, Qt::CaseInsensitive);
    const qsizetype values = argumentos.indexOf(QLatin1String("values"), 0, Qt::CaseInsensitive);
    const qsizetype matching = argumentos.indexOf(QLatin1String("matching"), 0, Qt::CaseInsensitive);
    // A word that is missing has position -1, which the comparisons with the word before it also
    // catch. The words are searched as plain text in any letter case, and must come in this order
    // for the cuts below to have a positive length.
    if (into < 0 || values < into || matching < values)
        dialeto_Recusar(QStringLiteral("esperado \"into ... values ... matching ...\""), macro);

    const QString colunas = argumentos.mid(into, values - into);
    const QString valores = argumentos.mid(values, matching - values);
    const QString chavesTrecho = argumentos.mid(matching);
    if (TServidorDoDialeto::Firebird(dialeto))
        return QStringLiteral(" update or insert ") + colunas + valores + chavesTrecho;

    QStringList campos = dialeto_ListaEntreParenteses(colunas);
    const QStringList chaves = dialeto_ListaEntreParenteses(chavesTrecho);
    if (campos.isEmpty() || chaves.isEmpty())
        dialeto_Recusar(QStringLiteral("lista de colunas ou de chaves vazia"), macro);
    // Key columns are what the rows already agree on, so they stay out of the update. With columns
    // (id, nome) and matching (id), only nome is updated.
    for (const QString &chave : chaves)
        campos.removeAll(chave);
    // When each column is a key there is nothing left to set, and an empty "do update set" would
    // be a syntax error; an existing row is simply left as it is.
    if (campos.isEmpty())
        return QStringLiteral(" insert ") + colunas + valores + QStringLiteral(" on conflict do nothing ");

    QString atualizacao;
    // Each column adds its own leading comma and the first one is removed after the loop.
    // "excluded" is PostgreSQL's name for the row the insert proposed, so nome becomes "nome =
    // excluded.nome".
    for (const QString &campo : std::as_const(campos))
        atualizacao += QStringLiteral(",%1 = excluded.%1\r\n").arg(campo);
    atualizacao.remove(0, 1);
    return QStringLiteral(" insert ") + colunas + valores + QStringLiteral(" on conflict (")
        + chaves.join(QLatin1Char(',')) + QStringLiteral(") do update set ") + atualizacao;
}

// A new macro needs a value here, its opening in dialeto_Inicios and a case in dialeto_Substituto.
enum class TTipoMacro { Rows, List, GenId, Like, DateAdd, DateDiff, UpdateOrInsert };

// Pairs a macro with the text that opens it. The openings are compared without regard to letter
// case, and none is the beginning of another, so at most one fits a position.
struct TInicioMacro
{
    TTipoMacro Tipo;
    const char *Inicio;
};

// In the order the rewriters are offered a position.
const TInicioMacro dialeto_Inicios[] = {
    {TTipoMacro::Rows, "$$rows("},
    {TTipoMacro::List, "$$list("},
    {TTipoMacro::GenId, "$$gen_id("},
    {TTipoMacro::Like, "$$like$$"},
    {TTipoMacro::DateAdd, "$$dateadd("},
    {TTipoMacro::DateDiff, "$$datediff("},
    {TTipoMacro::UpdateOrInsert, "$$update_or_insert("},
};

// Decides whether Reescrever goes on. A text whose "$$" opens no known macro, such as a PostgreSQL
// function body quoted with $$, answers false and is left alone.
bool dialeto_ContemMacro(const QString &sql)
{
    // A cheap exit before the seven searches that ignore letter case.
    if (!sql.contains(QLatin1String("$$")))
        return false;
    for (const TInicioMacro &m : dialeto_Inicios) {
        if (sql.contains(QLatin1String(m.Inicio), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The text that replaces one macro.
QString dialeto_Substituto(const TDialeto &dialeto, TTipoMacro tipo, const TMacro &macro, const QString &textoMacro)
{
    switch (tipo) {
    case TTipoMacro::Rows: return dialeto_Rows(dialeto, macro.Argumentos);
    case TTipoMacro::List: return dialeto_List(dialeto, macro.Argumentos);
    case TTipoMacro::GenId:
        return dialeto_FuncaoComNome(dialeto, QStringLiteral("gen_id"), macro.Argumentos, textoMacro);
    case TTipoMacro::DateAdd:
        return dialeto_FuncaoComNome(dialeto, QStringLiteral("dateadd"), macro.Argumentos, textoMacro);
    case TTipoMacro::DateDiff:
        return dialeto_FuncaoComNome(dialeto, QStringLiteral("datediff"), macro.Argumentos, textoMacro);
    case TTipoMacro::UpdateOrInsert: return dialeto_UpdateOrInsert(dialeto, macro.Argumentos, textoMacro);
    case TTipoMacro::Like: return dialeto.Like();
    }
    // Each value of the enum returns inside the switch; this line only gives the function an end.
    return QString();
}

// Rewrites the macro that starts at posicao; returns the new text.
QString dialeto_ReescreverEm(const TDialeto &dialeto, const QString &sql, qsizetype posicao)
{
    for (const TInicioMacro &m : dialeto_Inicios) {
        const QString inicio = QLatin1String(m.Inicio);
        // Near the end of the text mid gives a shorter piece, which then differs from the opening,
        // so no length check is needed.
        if (QStringView(sql).mid(posicao, inicio.size()).compare(inicio, Qt::CaseInsensitive) != 0)
            continue;
        QString novo = sql;
        // $$like$$ has no arguments and no ")$$" to look for.
        if (m.Tipo == TTipoMacro::Like)
            return novo.replace(posicao, inicio.size(), dialeto.Like());
        const TMacro macro = dialeto_LerMacro(sql, posicao, inicio);
        const QString textoMacro = sql.mid(macro.Posicao, macro.Tamanho);
        // Positions were measured in sql and novo is still an equal copy, so they hold for the
        // replacement. Only this one macro changes; later ones shift and are searched for again in
        // the next round.
        return novo.replace(macro.Posicao, macro.Tamanho, dialeto_Substituto(dialeto, m.Tipo, macro, textoMacro));
    }
    // Reached when the leftmost "$$" opens no macro although a known one follows later in the
    // text. A text that mixes $$ quoting before a macro is therefore refused rather than half
    // rewritten.
    dialeto_Recusar(QStringLiteral("\"$$\" que não inicia uma macro conhecida"), sql.mid(posicao));
}

} // namespace

// ---- TDialeto

TDialeto::TDialeto(TServidor servidor)
    : FServidor(servidor)
{
}

// Looks only at the driver name, so the connection need not be open. The dialect holds just the
// server and can be copied and kept after the connection is gone.
TDialeto TDialeto::DaConexao(const QSqlDatabase &conexao)
{
    if (!conexao.isValid())
        throw EBancoDados(EBancoDados::TTipo::ConexaoPerdida,
                          QStringLiteral("Não há conexão com o banco de dados."), QString(), QString());
    // The program's own Firebird driver; Qt's, for a connection opened
    // by hand with it.
    if (conexao.driverName() == QLatin1String(NomeDriverFirebird) || conexao.driverName() == QLatin1String("QIBASE"))
        return TDialeto(TServidor::Firebird);
    if (conexao.driverName() == QLatin1String("QPSQL"))
        return TDialeto(TServidor::Postgres);
    throw EErroDialetoSQL(QStringLiteral("O servidor de banco de dados em uso não foi definido."));
}

TDialeto TDialeto::DaConexao(const QString &nomeConexao)
{
    // The false keeps Qt from opening the connection as a side effect of the lookup. An unknown
    // name gives an invalid connection, which the other overload reports as lost.
    return DaConexao(QSqlDatabase::database(nomeConexao, false));
}

QString TDialeto::NomeDoServidor() const
{
    return Postgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("Firebird");
}

namespace {

// The texts with macros this thread rewrote, by server: a batch prepares
// the same few texts thousands of times, and the rewrite of a text depends
// on nothing else. Bounded: emptied when it fills.
constexpr qsizetype dialeto_TextosGuardados = 512;

// Being thread_local, the stores need no lock. They are separate per server because the same
// source text has a different result on each.
QHash<QString, QString> &dialeto_Reescritos(TDialeto::TServidor servidor)
{
    thread_local QHash<QString, QString> firebird;
    thread_local QHash<QString, QString> postgres;
    return servidor == TDialeto::TServidor::Postgres ? postgres : firebird;
}

} // namespace

QString TDialeto::Padronizar(const QString &sql) const
{
    // Texts without "$$" skip the store, so ordinary statements neither cost a hash lookup nor
    // take up its room.
    if (!sql.contains(QLatin1String("$$")))
        return sql;
    QHash<QString, QString> &reescritos = dialeto_Reescritos(FServidor);
    const auto guardado = reescritos.constFind(sql);
    if (guardado != reescritos.constEnd())
        return guardado.value();
    const QString texto = Reescrever(sql);
    if (reescritos.size() >= dialeto_TextosGuardados)
        reescritos.clear();
    // Stored only after the rewrite succeeded: a malformed macro throws above and will throw again
    // on the next call.
    reescritos.insert(sql, texto);
    return texto;
}

QString TDialeto::Reescrever(const QString &sql) const
{
    QString texto = sql;
    // Each round replaces the leftmost macro, so the loop ends: every round
    // removes one "$$" pair and the replacements hold none.
    while (dialeto_ContemMacro(texto))
        texto = dialeto_ReescreverEm(*this, texto, texto.indexOf(QLatin1String("$$")));
    return texto;
}

QString TDialeto::Agora() const
{
    return Postgres() ? QStringLiteral("localtimestamp") : QStringLiteral("current_timestamp");
}

QString TDialeto::IdConexao() const
{
    return Postgres() ? QStringLiteral("pg_backend_pid()") : QStringLiteral("current_connection");
}

QString TDialeto::IdTransacao() const
{
    return Postgres() ? QStringLiteral("txid_current()") : QStringLiteral("current_transaction");
}

QString TDialeto::TextoVinculado(const QString &parametro, int tamanho) const
{
    if (Postgres())
        return QStringLiteral("cast(%1 as varchar)").arg(parametro);
    // The form of arg that takes several strings fills both places in one pass, so a "%" sequence
    // inside the parameter is not taken for a place to fill. It accepts strings only, hence the
    // conversion of the number.
    return QStringLiteral("cast(%1 as varchar(%2))").arg(parametro, QString::number(tamanho));
}

QString TDialeto::Like() const
{
    return Postgres() ? QStringLiteral(" ilike ") : QStringLiteral(" like ");
}

// PostgreSQL's string_agg requires a separator, so the comma is written out there; Firebird's list
// uses a comma by itself. The separator is pasted as SQL, so a literal must bring its own quotes.
QString TDialeto::AgregaLista(const QString &expressao, const QString &separador) const
{
    if (Postgres()) {
        return separador.isEmpty() ? QStringLiteral(" string_agg( %1,',' )").arg(expressao)
                                   : QStringLiteral(" string_agg( %1 , %2 )").arg(expressao, separador);
    }
    return separador.isEmpty() ? QStringLiteral(" list( %1 )").arg(expressao)
                               : QStringLiteral(" list( %1 , %2 )").arg(expressao, separador);
}

// Firebird's ROWS counts from 1 and includes both ends: 10 rows after 20 run from 20 + 1 = 21 to
// 10 + 20 = 30. The sum is computed as int, so count and offset together must fit in one.
QString TDialeto::LimitaLinhas(int quantidade, int deslocamento) const
{
    if (Postgres()) {
        return deslocamento == 0 ? QStringLiteral(" limit %1").arg(quantidade)
                                 : QStringLiteral(" limit %1 offset %2").arg(quantidade).arg(deslocamento);
    }
    return deslocamento == 0 ? QStringLiteral(" rows %1").arg(quantidade)
                             : QStringLiteral(" rows %1 to %2").arg(deslocamento + 1).arg(quantidade + deslocamento);
}

// With an offset of 100 Firebird gets " rows 101 to 2147483647". The start is computed as
// qlonglong because adding 1 to the largest int would overflow.
QString TDialeto::PulaLinhas(int deslocamento) const
{
    if (deslocamento <= 0)
        return QString();
    if (Postgres())
        return QStringLiteral(" offset %1").arg(deslocamento);
    // Firebird's ROWS has no form without an end.
    return QStringLiteral(" rows %1 to %2").arg(qlonglong(deslocamento) + 1).arg(std::numeric_limits<int>::max());
}

bool TDialeto::NulosPrimeiro() const
{
    return !Postgres();
}

QString TDialeto::TravaLinha() const
{
    return Postgres() ? QStringLiteral(" FOR UPDATE") : QStringLiteral(" WITH LOCK");
}

QString TDialeto::TravaJuncao(const QStringList &apelidos) const
{
    if (!Postgres())
        return QString();
    return QStringLiteral(" FOR UPDATE OF ") + ListaNomesSQL(apelidos.join(u','));
}

// For the writes a, b and c the result is "WITH E1 AS (a), E2 AS (b) c": all but the last become
// named parts, and the last is the main statement.
QString TDialeto::EscritasJuntas(const QStringList &escritas) const
{
    if (!Postgres() || escritas.size() < 2)
        return QString();
    QStringList antes;
    for (qsizetype i = 0; i + 1 < escritas.size(); ++i)
        antes << QStringLiteral("E%1 AS (%2)").arg(i + 1).arg(escritas.at(i));
    return QStringLiteral("WITH ") + antes.join(QStringLiteral(", ")) + QLatin1Char(' ') + escritas.last();
}

QString TDialeto::SelectSemTabela(const QString &expressoes) const
{
    if (Postgres())
        return QStringLiteral("select ") + expressoes;
    return QStringLiteral("select ") + expressoes + QStringLiteral(" from RDB$DATABASE");
}

// pg_stat_activity lists the sessions of every database of the server, hence the test on the
// database name; mon$attachments already covers just the current one. idConexao is pasted as SQL,
// so it may be a number, a placeholder or a column.
QString TDialeto::ConexaoAberta(const QString &idConexao) const
{
    if (Postgres())
        return QStringLiteral("select 1 from pg_stat_activity M where M.pid = %1 and M.datname = current_database()")
            .arg(idConexao);
    return QStringLiteral("select 1 from mon$attachments M where M.mon$attachment_id = %1").arg(idConexao);
}

QString TDialeto::TipoTextoLongo() const
{
    return Postgres() ? QStringLiteral("TEXT") : QStringLiteral("BLOB SUB_TYPE 1 SEGMENT SIZE 80");
}

QString TDialeto::TipoBlobBinario() const
{
    return Postgres() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB SUB_TYPE 0 SEGMENT SIZE 80");
}

QString TDialeto::NomeNoCatalogo(const QString &nome) const
{
    return Postgres() ? nome.toLower() : nome.toUpper();
}

bool TDialeto::ErroAbortaTransacao() const
{
    return Postgres();
}

bool TDialeto::ProcedimentoEmBloco() const
{
    return Firebird();
}

bool TDialeto::LotesSemEspera() const
{
    return Postgres();
}

bool TDialeto::DDLEmTransacao() const
{
    return Postgres();
}

bool TDialeto::IndexaChaveEstrangeira() const
{
    return Firebird();
}

// To have 100 handed out next, Firebird is told 99 and PostgreSQL 100.
qlonglong TDialeto::ReinicioDeSequencia(qlonglong proximoValor) const
{
    return Postgres() ? proximoValor : proximoValor - 1;
}

TFormasTextoSQL TDialeto::FormasTexto() const
{
    TFormasTextoSQL formas;
    formas.ComentariosAninhados = Postgres();
    formas.LiteraisQ = Firebird();
    formas.LiteraisCifrao = Postgres();
    formas.LiteraisComBarra = Postgres();
    return formas;
}

// transaction_timestamp() keeps one value for the whole transaction, so two readings differ only
// when another transaction has begun in between.
QString TDialeto::MarcaDaTransacao() const
{
    return Firebird() ? QStringLiteral("current_transaction")
                      : QStringLiteral("cast(transaction_timestamp() as varchar) || ' ' || "
                                       "current_setting('transaction_read_only')");
}

bool TDialeto::DriverExecutaVariasSentencas() const
{
    return Postgres();
}

bool TDialeto::DriverPreparaPontoSalvamento() const
{
    return Firebird();
}

bool TDialeto::TextoLongoVinculadoCaro() const
{
    return Firebird();
}

QString TDialeto::ComandoSomenteLeitura() const
{
    return Postgres() ? QStringLiteral("set transaction read only") : QString();
}

QString TDialeto::RenovarEstatisticas(const QString &tabela) const
{
    // NomeSQL is applied on both servers, so a name it refuses shows up on Firebird too, although
    // no statement is returned there.
    const QString nome = NomeSQL(tabela);
    return Postgres() ? QStringLiteral("analyze ") + nome : QString();
}

// The "s" in the lock timeout matters: PostgreSQL reads a bare number as milliseconds.
QStringList TDialeto::AjustesDaSessao() const
{
    // A statement that waits for a row or table another session holds gives
    // up as Firebird's does (the driver's lock timeout), instead of for ever.
    if (Postgres())
        return {QStringLiteral("set datestyle to MDY"),
                QStringLiteral("set lock_timeout = '%1s'").arg(EsperaTravaSegundos)};
    return {};
}

// set_config is used because SET takes no bound parameters. Its last argument, false, makes the
// name last for the session instead of ending with the transaction.
QString TDialeto::SQLNomeDaSessao() const
{
    return Postgres() ? QStringLiteral("select set_config('application_name', :NOME, false)") : QString();
}

bool TDialeto::ComparaTextoComNumero() const
{
    return Firebird();
}

bool TDialeto::ColacaoPorColuna() const
{
    return Firebird();
}

bool TDialeto::ServidorNoNomeDoBanco() const
{
    return Firebird();
}

void ServidorEBancoFirebird(const QString &database, QString &servidor, QString &banco)
{
    // Only a ":" from position 2 on separates a server. "srv/3050:C:\dados\x.fdb" is cut at the
    // first one into "srv/3050" and "C:\dados\x.fdb", while position 1 is a drive letter and -1
    // means there is none.
    const int doisPontos = database.indexOf(QLatin1Char(':'));
    if (doisPontos > 1) {
        servidor = database.left(doisPontos);
        banco = database.mid(doisPontos + 1);
    } else {
        servidor.clear();
        banco = database;
    }
}

// portaConfigurada only decides whether a port is shown; the one written is porta. Host "srv" with
// port 5433 gives "srv:5433", or just "srv" when the configured port is blank.
QString ServidorPostgres(const QString &servidor, const QString &porta, const QString &portaConfigurada)
{
    if (portaConfigurada.trimmed().isEmpty())
        return servidor;
    return servidor + QLatin1Char(':') + porta;
}

TServidorEBanco ServidorEBancoDaConexao(const QSqlDatabase &conexao, const QString &portaConfigurada)
{
    TServidorEBanco resultado;
    if (TDialeto::DaConexao(conexao).ServidorNoNomeDoBanco()) {
        QString database = conexao.databaseName();
        // A connection opened with a separate host has it put back in front, as in
        // "srv/3050:/d/x.fdb", so that one cut serves both ways of opening. With no host name the
        // database text is taken to carry the server already.
        if (!conexao.hostName().isEmpty()) {
            const QString porta = conexao.port() > 0 ? QLatin1Char('/') + QString::number(conexao.port()) : QString();
            database = conexao.hostName() + porta + QLatin1Char(':') + database;
        }
        ServidorEBancoFirebird(database, resultado.Servidor, resultado.Banco);
        return resultado;
    }
    // Qt reports a port that was not set as a negative number, and then the configured one is
    // used.
    const QString porta = conexao.port() > 0 ? QString::number(conexao.port()) : portaConfigurada;
    resultado.Servidor = ServidorPostgres(conexao.hostName(), porta, portaConfigurada);
    resultado.Banco = conexao.databaseName();
    return resultado;
}

QString PadronizaSQLFirebirdPostgres(const QString &sql, const TDialeto &dialeto)
{
    return dialeto.Padronizar(sql);
}

// Anything but QPSQL counts as Firebird here, even an invalid connection; unlike
// TDialeto::DaConexao this does not throw.
QString DriverDoAlias(const QSqlDatabase &conexao)
{
    return ConexaoPostgres(conexao) ? DriverNamePostgres : DriverNameFirebird;
}

bool ConexaoPostgres(const QSqlDatabase &conexao)
{
    return conexao.driverName() == QLatin1String("QPSQL");
}

// Changes variables shared with code outside this function. SQLData receives the server's
// expression for the current moment; a driver that matches none of the names below leaves it with
// its previous value.
void dbSetDriver(const QString &driver, int nivel)
{
    dbDriver = driver;
    dbVerLevel = nivel;
    if (driver == QLatin1String("MSSQL") || driver == QLatin1String("MSODBC")) {
        SQLData = QStringLiteral("GetDate()");
    } else if (driver == QLatin1String("INTRBASE")) {
        SQLData = QStringLiteral("Cast('now' as timestamp)");
    } else if (driver == QLatin1String("ORACLE")) {
        SQLData = QStringLiteral("sysdate");
        // After choosing its own date expression, ORACLE is recorded as INTRBASE, so later tests
        // of dbDriver treat the two alike.
        dbDriver = QStringLiteral("INTRBASE");
    }
}

void dbDataBases(const QList<TAliasBanco> &aliases, QStringList &lista, const QString &filtro)
{
    lista.clear();
    for (const TAliasBanco &alias : aliases) {
        if (!alias.Nome.startsWith(filtro, Qt::CaseInsensitive))
            continue;
        // Position 8 is the first after an eight-character base name: "QELM2000_X" passes and
        // "QELM20001" does not. The 8 is fixed and does not follow the filter's length; the size
        // test keeps at(8) within the name.
        if (alias.Nome.size() > 8 && alias.Nome.at(8) != QLatin1Char('_'))
            continue;
        if (alias.Driver != DriverNameFirebird && alias.Driver != DriverNamePostgres)
            continue;
        lista.append(alias.Nome);
    }
}

// Both catalogues list views along with tables, and Firebird's also lists its system relations. An
// empty filter therefore returns all of them, sorted by name.
void dbTableList(const QString &conexao, QStringList &lista, const QString &filtro)
{
    lista.clear();
    TConsulta consulta(conexao);
    if (TServidorDoDialeto::Postgres(TDialeto::DaConexao(consulta.Conexao()))) {
        consulta.Preparar(QStringLiteral(
            "select upper(table_name) from information_schema.tables"
            " where table_schema = current_schema() and upper(table_name) like :FILTRO escape '\\'"
            " order by 1"));
    } else {
        consulta.Preparar(QStringLiteral(
            "select trim(RDB$RELATION_NAME) from RDB$RELATIONS"
            " where RDB$RELATION_NAME like cast(:FILTRO as varchar(255)) escape '\\' order by 1"));
    }
    // The "%" is added after EscaparLike so that it stays a wildcard, which makes the filter a
    // prefix. The cast in the Firebird query lets the pattern be longer than the name column, and
    // the names are stored there in upper case, hence toUpper.
    consulta.Vincular(QStringLiteral("FILTRO"), EscaparLike(filtro.toUpper()) + QLatin1Char('%'));
    consulta.Executar();
    while (consulta.Proximo())
        lista.append(consulta.Valor(0).toString().trimmed());
}

// The list is made by prefix, so asking for "CLI" also brings "CLIENTES"; only an equal name
// counts, whatever its letter case.
bool dbTableExist(const QString &conexao, const QString &tabela)
{
    QStringList tabelas;
    dbTableList(conexao, tabelas, tabela);
    const QString procurada = tabela.trimmed().toUpper();
    for (const QString &nome : std::as_const(tabelas)) {
        if (nome.trimmed().toUpper() == procurada)
            return true;
    }
    return false;
}

namespace {

// Type part of a column line, from the Firebird catalogue's type codes.
QString dialeto_TipoFirebird(int tipo, int subTipo, int tamanho)
{
    // Only "C" carries a length; the other letters end in ";" to leave that field empty. A code
    // not listed gives an empty text.
    switch (tipo) {
    case 7: return QStringLiteral("S;");
    case 8: return QStringLiteral("I;");
    case 14:
    case 37: return QStringLiteral("C;%1").arg(tamanho);
    case 27: return QStringLiteral("F;");
    case 35: return QStringLiteral("D;");
    // The subtype tells the two blobs apart, in line with the types the dialect creates:
    // TipoTextoLongo uses subtype 1 and becomes "T", TipoBlobBinario uses 0 and becomes "M".
    case 261: return subTipo != 0 ? QStringLiteral("T;") : QStringLiteral("M;");
    default: return {};
    }
}

// The same letters for PostgreSQL's type names.
QString dialeto_TipoPostgres(const QString &tipo, int tamanho)
{
    if (tipo == QLatin1String("smallint")) return QStringLiteral("S;");
    if (tipo == QLatin1String("integer")) return QStringLiteral("I;");
    if (tipo == QLatin1String("character") || tipo == QLatin1String("character varying"))
        return QStringLiteral("C;%1").arg(tamanho);
    if (tipo == QLatin1String("double precision") || tipo == QLatin1String("numeric")
        || tipo == QLatin1String("real"))
        return QStringLiteral("F;");
    // The data type is spelled with its time zone part, as in "timestamp without time zone", so
    // only its beginning is compared.
    if (tipo.startsWith(QLatin1String("timestamp")) || tipo == QLatin1String("date"))
        return QStringLiteral("D;");
    if (tipo == QLatin1String("text")) return QStringLiteral("T;");
    if (tipo == QLatin1String("bytea")) return QStringLiteral("M;");
    return {};
}

} // namespace

void dbFieldList(const QString &conexao, const QString &tabela, QStringList &lista)
{
    lista.clear();
    TConsulta consulta(conexao);
    // Both queries return the same five columns in the same order (name, type, subtype, length,
    // required flag), so one loop reads either. PostgreSQL has no subtype and sends 0 in its
    // place.
    const bool postgres = TServidorDoDialeto::Postgres(TDialeto::DaConexao(consulta.Conexao()));
    if (postgres) {
        consulta.Preparar(QStringLiteral(
            "select upper(column_name), data_type, 0, coalesce(character_maximum_length, 0),"
            "       case when is_nullable = 'NO' then 1 else 0 end"
            " from information_schema.columns"
            " where table_schema = current_schema() and upper(table_name) = upper(:Tabela)"
            " order by ordinal_position"));
    } else {
        consulta.Preparar(QStringLiteral(
            "SELECT A.RDB$FIELD_NAME, B.RDB$FIELD_TYPE,\n"
            "       B.RDB$FIELD_SUB_TYPE, B.RDB$FIELD_LENGTH,\n"
            "       A.RDB$NULL_FLAG\n"
            "FROM RDB$RELATION_FIELDS A, RDB$FIELDS B\n"
            "WHERE ((A.RDB$RELATION_NAME = :Tabela))\n"
            "  AND ((A.RDB$FIELD_SOURCE = B.RDB$FIELD_NAME))\n"
            "ORDER BY A.RDB$FIELD_POSITION"));
    }
    // PostgreSQL compares the name in upper case on both sides, while Firebird compares it
    // exactly, so there the caller must give it as the catalogue keeps it. A table that is not
    // found leaves the list empty without an error.
    consulta.Vincular(QStringLiteral("Tabela"), tabela);
    consulta.Executar();
    while (consulta.Proximo()) {
        const QString tipo = postgres
            ? dialeto_TipoPostgres(consulta.Valor(1).toString(), consulta.Valor(3).toInt())
            : dialeto_TipoFirebird(consulta.Valor(1).toInt(), consulta.Valor(2).toInt(),
                                   consulta.Valor(3).toInt());
        // Firebird leaves the flag null for a column that accepts nulls, and null converts to 0,
        // so the column counts as optional. A required text column of 40 gives "NOME;C;40;False",
        // a required integer "ID;I;;False".
        const bool obrigatorio = consulta.Valor(4).toInt() == 1;
        lista.append(consulta.Valor(0).toString().trimmed() + QLatin1Char(';') + tipo
                     + (obrigatorio ? QStringLiteral(";False") : QStringLiteral(";True")));
    }
}
