/*
 * Answers whether tables, columns, indexes, constraints and the like exist in a Firebird or
 * PostgreSQL database, and alters the schema. A probe reads the dialect of the alias, picks one of
 * two selects and runs it with bound names through catalogo_Consultar; questions about a
 * PostgreSQL column go through catalogo_ColunaPostgres instead. The DDL helpers build their
 * statements from names passed through NomeSQL, and several ask the probes first and record what
 * they leave undone in a list shared by all threads under a mutex. The connection must already
 * exist under its alias, since catalogo_Conexao neither adds nor opens one.
 */
#include "CatalogoBanco.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "DialetoInterno.h"
#include "Dialogos.h"
#include "Excecoes.h"

#include <QList>
#include <QLoggingCategory>
#include <QMutex>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

// Firebird answers from its RDB$ relations, PostgreSQL from pg_catalog; both
// give the same answers for the same declared objects, each question in two
// forms side by side, chosen by the connection's dialect. Names reach the
// catalogue as bound values, in the case the catalogue keeps them (upper on
// Firebird, lower on PostgreSQL). On Firebird every bound name is cast to
// VARCHAR(63) (TDialeto::TextoVinculado): a value longer than the CHAR(31)
// column it is compared with would otherwise raise "string right truncation"
// instead of not matching.

namespace {

// One placeholder of a prepared select: its name without the colon, and the value for it. The
// order within a list does not matter, because catalogo_Consultar binds by name.
struct TValorCatalogo
{
    QString nome;
    QVariant valor;
};

using TValoresCatalogo = QList<TValorCatalogo>;

// Passing false keeps Qt from opening a closed connection, so this is a mere lookup. An unknown
// alias yields an invalid QSqlDatabase, not an exception.
QSqlDatabase catalogo_Conexao(const QString &alias)
{
    return QSqlDatabase::database(alias, false);
}

// The dialect is read anew at each call and not remembered, so two aliases may point at different
// servers within one run.
TDialeto catalogo_Dialeto(const QString &alias)
{
    return TDialeto::DaConexao(catalogo_Conexao(alias));
}

// A checked name in the case the server's catalogue keeps it.
QString catalogo_Nome(const TDialeto &dialeto, const QString &nome)
{
    // The result is meant for values compared with the catalogue. The DDL texts below use NomeSQL
    // without this change of case by the dialect.
    return dialeto.NomeNoCatalogo(NomeSQL(nome));
}

// A checked list of names ("A,B,C"), each in the catalogue's case.
QStringList catalogo_Nomes(const TDialeto &dialeto, const QString &lista)
{
    // The order of the list is kept. ExisteIndiceAvancado needs that, since it compares the i-th
    // name with the i-th column of an index.
    QStringList nomes = ListaNomesSQL(lista).split(u',');
    for (QString &nome : nomes)
        nome = dialeto.NomeNoCatalogo(nome);
    return nomes;
}

// ":C0, :C1, ..." for an IN list of bound names (each cast, see above),
// with the values added to the bound list.
QString catalogo_ListaVinculada(const TDialeto &dialeto, const QString &prefixo, const QStringList &nomes,
                                TValoresCatalogo &valores)
{
    // The same length as in the casts written out for single names in the selects below, so that a
    // listed name is compared just as a single one is.
    constexpr int tamanhoNome = 63;
    QStringList marcas;
    // With the prefix "C" and the names A and B, the bound list gains C0 = A and C1 = B, and the
    // text holds the two placeholders parted by a comma. Two lists in one select need different
    // prefixes, as C and L in the constraint selects, or their placeholders would collide.
    for (int i = 0; i < nomes.size(); ++i) {
        const QString parametro = prefixo + QString::number(i);
        marcas << dialeto.TextoVinculado(QLatin1Char(':') + parametro, tamanhoNome);
        valores.append({parametro, nomes.at(i)});
    }
    return marcas.join(QStringLiteral(", "));
}

// Runs a select with bound values; true when it returns a row. The first
// column of that row goes to primeiro when given.
bool catalogo_Consultar(const QString &alias, const QString &sql, const TValoresCatalogo &valores,
                        QVariant *primeiro = nullptr)
{
    // Nothing is caught here: an exception from the query passes on to the caller instead of
    // reading as "does not exist".
    TConsulta consulta(alias);
    consulta.Preparar(sql);
    for (const TValorCatalogo &v : valores)
        consulta.Vincular(v.nome, v.valor);
    consulta.Executar();
    if (!consulta.Proximo())
        return false;
    // Without a row primeiro stays untouched, so callers must look at the result before they read
    // it.
    if (primeiro)
        *primeiro = consulta.Valor(0);
    return true;
}

// pg_constraint's letter for a constraint type as Firebird names it; empty
// for a type PostgreSQL does not keep there.
QString catalogo_TipoConstraintPostgres(const QString &tipo)
{
    // Trimmed and put in upper case first, so " foreign key " gives "f" just as "FOREIGN KEY"
    // does. Callers take the empty result as "no such constraint" and skip the select.
    const QString t = tipo.trimmed().toUpper();
    if (t == QLatin1String("FOREIGN KEY"))
        return QStringLiteral("f");
    if (t == QLatin1String("PRIMARY KEY"))
        return QStringLiteral("p");
    if (t == QLatin1String("UNIQUE"))
        return QStringLiteral("u");
    if (t == QLatin1String("CHECK"))
        return QStringLiteral("c");
    return {};
}

// What PostgreSQL's catalogue says of one column of a visible table or view.
struct TColunaCatalogoPostgres
{
    // While this is false the other fields hold their defaults and say nothing of a real column.
    // VerificaCampoNotNull relies on the default of naoNulo to answer false for a column that is
    // missing.
    bool existe = false;
    QString tipo;      // pg_type.typname: int4, varchar, text...
    int tamanho = 0;   // pg_type.typlen: -1 for types of varying length
    int modificador = -1;  // pg_attribute.atttypmod: length + 4 for char and varchar
    bool naoNulo = false;
};

// Reads in one select what ExisteCampo, TamanhoCampoBD, getFieldType and VerificaCampoNotNull need
// on PostgreSQL, so that the rules for which relations count stand in one place. Views and
// materialized views are let in here. A dropped column keeps its row in pg_attribute, and system
// columns have numbers below 1, hence the tests on attisdropped and attnum.
TColunaCatalogoPostgres catalogo_ColunaPostgres(const QString &alias, const QString &tabela, const QString &campo)
{
    static const QString sql = QStringLiteral(
        "select t.typname, t.typlen, a.atttypmod, case when a.attnotnull then 1 else 0 end"
        " from pg_attribute a"
        " join pg_class c on c.oid = a.attrelid"
        " join pg_type t on t.oid = a.atttypid"
        " where lower(c.relname) = :TABELA and lower(a.attname) = :CAMPO"
        "   and a.attnum > 0 and not a.attisdropped"
        "   and c.relkind in ('r', 'p', 'v', 'm') and pg_table_is_visible(c.oid)");
    TConsulta consulta(alias);
    consulta.Preparar(sql);
    // The dialect is fixed and not read from the alias, because this select only runs on
    // PostgreSQL. Callers must have chosen that branch before they come here.
    const TDialeto postgres(TDialeto::TServidor::Postgres);
    consulta.Vincular(QStringLiteral("TABELA"), catalogo_Nome(postgres, tabela));
    consulta.Vincular(QStringLiteral("CAMPO"), catalogo_Nome(postgres, campo));
    consulta.Executar();
    TColunaCatalogoPostgres coluna;
    if (!consulta.Proximo())
        return coluna;
    coluna.existe = true;
    coluna.tipo = consulta.Valor(0).toString();
    coluna.tamanho = consulta.Valor(1).toInt();
    coluna.modificador = consulta.Valor(2).toInt();
    // The select turns the flag into 1 or 0, so the reading does not depend on how the driver
    // hands over a boolean.
    coluna.naoNulo = consulta.Valor(3).toInt() == 1;
    return coluna;
}

// The Firebird type texts ("BASE;FULL", or "BASE" alone) for a PostgreSQL
// column, so that both servers describe the same declared column alike.
QString catalogo_TipoComoFirebird(const TColunaCatalogoPostgres &coluna)
{
    const QString &t = coluna.tipo;
    // The modifier is four more than the declared length: varchar(60) is kept as 64 and gives
    // "VARCHAR;VARCHAR(60)". Without a declared length it is -1 and this text would read -5, so
    // the two character branches use it only when the modifier is above 4 and otherwise give the
    // base name alone.
    const QString tamanho = QString::number(coluna.modificador - 4);
    if (t == QLatin1String("int4"))
        return QStringLiteral("INTEGER");
    if (t == QLatin1String("int2"))
        return QStringLiteral("SMALLINT");
    if (t == QLatin1String("float8"))
        return QStringLiteral("DOUBLE PRECISION");
    if (t == QLatin1String("float4"))
        return QStringLiteral("FLOAT");
    if (t == QLatin1String("date"))
        return QStringLiteral("DATE");
    if (t == QLatin1String("time"))
        return QStringLiteral("TIME");
    if (t == QLatin1String("timestamp"))
        return QStringLiteral("TIMESTAMP");
    if (t == QLatin1String("bpchar"))
        return coluna.modificador > 4 ? QStringLiteral("CHAR;CHAR(%1)").arg(tamanho) : QStringLiteral("CHAR");
    if (t == QLatin1String("varchar"))
        return coluna.modificador > 4 ? QStringLiteral("VARCHAR;VARCHAR(%1)").arg(tamanho)
                                      : QStringLiteral("VARCHAR");
    // The texts follow the pattern the Firebird select in getFieldType builds for a blob, sub-type
    // 1 for text and 0 for binary. The segment size is a constant, since PostgreSQL has none to
    // report.
    if (t == QLatin1String("text"))
        return QStringLiteral("BLOB;BLOB SUB_TYPE 1 SEGMENT SIZE 80");
    if (t == QLatin1String("bytea"))
        return QStringLiteral("BLOB;BLOB SUB_TYPE 0 SEGMENT SIZE 80");
    // Types without a branch end here, among them int8, numeric and timestamptz. The Firebird
    // select in getFieldType uses the same word for the types it does not list.
    return QStringLiteral("OUTRO");
}

// Runs one DDL statement. Where a failed statement spoils the whole
// transaction it runs in (PostgreSQL) and the caller holds one, the
// statement runs under a savepoint, so that a refusal leaves the caller's
// work usable (as a refused statement does on Firebird).
void catalogo_ExecutarComSavepoint(const QString &alias, const QString &sql)
{
    const QSqlDatabase conexao = catalogo_Conexao(alias);
    // The savepoint is taken only when both conditions hold. PostgreSQL refuses a savepoint
    // outside a transaction block, and there a failed statement has no earlier work of the caller
    // to spoil.
    if (!TDialeto::DaConexao(conexao).ErroAbortaTransacao() || !TransacaoAberta(alias)) {
        ExecutarTexto(conexao, sql);
        return;
    }
    // One fixed name is enough, because it is released after the statement whether that passed or
    // was refused, so that calls in a row do not pile up savepoints.
    ExecutarTexto(conexao, QStringLiteral("savepoint kolt_catalogo_ddl"));
    try {
        ExecutarTexto(conexao, sql);
    } catch (const EBancoDados &) {
        // Rolling back to a savepoint ends the failed state but keeps the savepoint itself, so the
        // release has to follow. The order matters: before the rollback the server would refuse
        // the release like any other statement.
        ExecutarTexto(conexao, QStringLiteral("rollback to savepoint kolt_catalogo_ddl"));
        ExecutarTexto(conexao, QStringLiteral("release savepoint kolt_catalogo_ddl"));
        // Thrown again so that the caller still learns of the refusal. catalogo_AlterarTipo shows
        // it to the user, SetNotNull drops it.
        throw;
    }
    ExecutarTexto(conexao, QStringLiteral("release savepoint kolt_catalogo_ddl"));
}

// What the guarded helpers left undone is news to nobody at a login (a
// column that exists): shown only when the category's debug output is
// asked for (QT_LOGGING_RULES="kolt.catalogo.debug=true").
Q_LOGGING_CATEGORY(lcCatalogo, "kolt.catalogo", QtInfoMsg)

QMutex catalogo_TravaIgnoradas;
// One list for the whole process, growing with each skipped change until LimparAlteracoesIgnoradas
// empties it. Code that reads or changes it must hold catalogo_TravaIgnoradas.
QList<TAlteracaoIgnorada> catalogo_Ignoradas;

// Returns false, for the callers' "nothing done".
bool catalogo_Ignorar(const char *rotina, const QString &objeto, TAlteracaoIgnorada::TMotivo motivo)
{
    // The numeric value of the motive picks the text, so the order here has to follow the
    // enumeration TMotivo. A new motive needs its text at the matching position, or the index
    // would run past the end of the array.
    static const char *const motivos[] = {"exists", "table missing", "missing"};
    qCDebug(lcCatalogo, "%s skipped %s: %s", rotina, qPrintable(objeto), motivos[static_cast<int>(motivo)]);
    // Taken only after the log line, so that the lock is held for no more than the append.
    const QMutexLocker trava(&catalogo_TravaIgnoradas);
    // The object is recorded in upper case, so that one column reads alike however the callers
    // spelt it: "Clientes.Nome" becomes "CLIENTES.NOME". The log line above keeps the caller's
    // spelling.
    catalogo_Ignoradas.append({QString::fromLatin1(rotina), objeto.toUpper(), motivo});
    return false;
}

// Serves the record of skipped changes only and never goes into a statement, so the names are
// joined as given, without NomeSQL.
QString catalogo_Coluna(const QString &tabela, const QString &campo)
{
    return tabela + QLatin1Char('.') + campo;
}

// Returns false in two cases that the result does not tell apart: the column is not there, which
// is only recorded, or the server refused the change, which is shown to the user. Table and column
// pass through NomeSQL, while novoTipo goes into the statement as given. ExisteTabela is asked
// only after a miss, to name the right motive.
bool catalogo_AlterarTipo(const QString &alias, const QString &tabela, const QString &campo,
                          const QString &novoTipo)
{
    if (!ExisteCampo(alias, tabela, campo))
        return catalogo_Ignorar("AlterTableField", catalogo_Coluna(tabela, campo),
                                ExisteTabela(alias, tabela) ? TAlteracaoIgnorada::TMotivo::Ausente
                                                            : TAlteracaoIgnorada::TMotivo::TabelaAusente);
    // Firebird takes the word COLUMN too.
    const QString sql =
        QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(NomeSQL(tabela), NomeSQL(campo), novoTipo);
    // The error ends in this method, so a caller with an open transaction goes on as if nothing
    // had happened. On PostgreSQL that works only because the savepoint has restored the
    // transaction by then.
    try {
        catalogo_ExecutarComSavepoint(alias, sql);
    } catch (const EBancoDados &erro) {
        Dialogos().Mensagem(QStringLiteral("Alteração de Tipo de Campo"),
                            QStringLiteral("Não foi possível alterar o  campo [") + campo + QStringLiteral("].")
                                + QStringLiteral("\n\r") + QStringLiteral("Mensagem: ") + erro.TextoServidor(),
                            IDialogos::TIcone::Erro);
        return false;
    }
    return true;
}

} // namespace

// ---- Catalogue probes

bool ExisteTabela(const QString &Alias, const QString &NomeTabela)
{
    // RDB$RELATIONS holds tables and views alike, and a view is known by its RDB$VIEW_BLR. This
    // select and the one in ExisteView ask opposite things of that column, so no relation answers
    // to both.
    static const QString sqlFirebird = QStringLiteral(
        "select RDB$RELATION_NAME from RDB$RELATIONS"
        " where RDB$FLAGS = 1 and RDB$RELATION_NAME = cast(:TABELA as varchar(63))"
        "   and RDB$VIEW_BLR is null");
    // pg_class also holds views, indexes and sequences, so relkind is what makes the answer mean
    // "table": r is an ordinary one, p a partitioned one. The visibility test leaves out tables in
    // schemas off the search path, which a statement with the bare name would not reach either.
    static const QString sqlPostgres = QStringLiteral(
        "select c.relname from pg_class c"
        " where lower(c.relname) = :TABELA and c.relkind in ('r', 'p') and pg_table_is_visible(c.oid)");
    const TDialeto dialeto = catalogo_Dialeto(Alias);
    return catalogo_Consultar(Alias, TServidorDoDialeto::Postgres(dialeto) ? sqlPostgres : sqlFirebird,
                              {{QStringLiteral("TABELA"), catalogo_Nome(dialeto, NomeTabela)}});
}

bool ExisteView(const QString &Alias, const QString &NomeView)
{
    static const QString sqlFirebird = QStringLiteral(
        "select RDB$RELATION_NAME from RDB$RELATIONS"
        " where RDB$FLAGS = 1 and RDB$RELATION_NAME = cast(:VIEW as varchar(63))"
        "   and RDB$VIEW_BLR is not null");
    // A materialized view, kind m, counts as a view: it is found here and not by ExisteTabela.
    static const QString sqlPostgres = QStringLiteral(
        "select c.relname from pg_class c"
        " where lower(c.relname) = :VIEW and c.relkind in ('v', 'm') and pg_table_is_visible(c.oid)");
    const TDialeto dialeto = catalogo_Dialeto(Alias);
    return catalogo_Consultar(Alias, TServidorDoDialeto::Postgres(dialeto) ? sqlPostgres : sqlFirebird,
                              {{QStringLiteral("VIEW"), catalogo_Nome(dialeto, NomeView)}});
}

bool ExisteCampo(const QString &Alias, const QString &NomeTabela, const QString &NomeCampo)
{
    // Asking for the table first makes the answer false for the columns of a view, although the
    // column selects below would find them. The helpers that add, alter or drop a column rely on
    // this probe and so leave views alone.
    if (!ExisteTabela(Alias, NomeTabela))
        return false;
    static const QString sqlFirebird = QStringLiteral(
        "select RDB$FIELD_NAME from RDB$RELATION_FIELDS"
        " where RDB$RELATION_NAME = cast(:TABELA as varchar(63))"
        "   and RDB$FIELD_NAME = cast(:CAMPO as varchar(63))");
    const TDialeto dialeto = catalogo_Dialeto(Alias);
    if (TServidorDoDialeto::Postgres(dialeto))
        return catalogo_ColunaPostgres(Alias, NomeTabela, NomeCampo).existe;
    return catalogo_Consultar(Alias, sqlFirebird,
                              {{QStringLiteral("TABELA"), catalogo_Nome(dialeto, NomeTabela)},
                               {QStringLiteral("CAMPO"), catalogo_Nome(dialeto, NomeCampo)}});
}

bool ExisteCampoDicDados(const QString &Alias, const QString &NomeTabela, const QString &NomeCampo)
{
    // Looks in the ordinary table UVE_DICIONARIO_DADOS and not in the server's catalogue, so one
    // select does for both servers. Both sides are put in upper case, because the rows there need
    // not follow the case of either catalogue. A yes does not say that the column itself exists;
    // that is the question of ExisteCampo.
    static const QString sql = QStringLiteral(
        "select NOME_CAMPO from UVE_DICIONARIO_DADOS"
        " where upper(TABELA) = cast(:TABELA as varchar(63))"
        "   and upper(NOME_CAMPO) = cast(:CAMPO as varchar(63))");
    return catalogo_Consultar(Alias, sql,
                              {{QStringLiteral("TABELA"), NomeSQL(NomeTabela).toUpper()},
                               {QStringLiteral("CAMPO"), NomeSQL(NomeCampo).toUpper()}});
}

bool ExisteProcedure(const QString &Alias, const QString &NomeProcedure)
{
    static const QString sqlFirebird = QStringLiteral(
        "select RDB$PROCEDURE_NAME from RDB$PROCEDURES"
        " where RDB$PROCEDURE_NAME = cast(:PROCEDURE as varchar(63))");
    // pg_proc holds functions as well as procedures, and one of them with this name is enough,
    // whatever its parameters. A function that CreateAutoIncTrigger makes for a trigger is
    // therefore found here too, under the trigger's name.
    static const QString sqlPostgres = QStringLiteral(
        "select p.proname from pg_proc p"
        " where lower(p.proname) = :PROCEDURE and pg_function_is_visible(p.oid)");
    const TDialeto dialeto = catalogo_Dialeto(Alias);
    return catalogo_Consultar(Alias, TServidorDoDialeto::Postgres(dialeto) ? sqlPostgres : sqlFirebird,
                              {{QStringLiteral("PROCEDURE"), catalogo_Nome(dialeto, NomeProcedure)}});
}

bool ExisteIndice(const QString &Alias, const QString &NomeIndice)
{
    static const QString sqlFirebird = QStringLiteral(
        "select RDB$INDEX_NAME from RDB$INDICES"
        " where RDB$INDEX_NAME = cast(:INDICE as varchar(63))");
    static const QString sqlPostgres = QStringLiteral(
        "select c.relname from pg_class c"
        " where lower(c.relname) = :INDICE and c.relkind in ('i', 'I') and pg_table_is_visible(c.oid)");
    const TDialeto dialeto = catalogo_Dialeto(Alias);
    return catalogo_Consultar(Alias, TServidorDoDialeto::Postgres(dialeto) ? sqlPostgres : sqlFirebird,
                              {{QStringLiteral("INDICE"), catalogo_Nome(dialeto, NomeIndice)}});
}

bool ExisteTrigger(const QString &Alias, const QString &NomeTrigger)
{
    static const QString sqlFirebird = QStringLiteral(
        "select RDB$TRIGGER_NAME from RDB$TRIGGERS"
        " where RDB$TRIGGER_NAME = cast(:TRIGGER as varchar(63))");
    // Triggers that PostgreSQL makes for itself, as it does for foreign keys, are marked
    // tgisinternal and left out. A trigger has no schema of its own, so the visibility asked for
    // is that of its table.
    static const QString sqlPostgres = QStringLiteral(
        "select t.tgname from pg_trigger t"
        " where lower(t.tgname) = :TRIGGER and not t.tgisinternal and pg_table_is_visible(t.tgrelid)");
    const TDialeto dialeto = catalogo_Dialeto(Alias);
    return catalogo_Consultar(Alias, TServidorDoDialeto::Postgres(dialeto) ? sqlPostgres : sqlFirebird,
                              {{QStringLiteral("TRIGGER"), catalogo_Nome(dialeto, NomeTrigger)}});
}

bool ExisteGenerator(const QString &Alias, const QString &NomeGenerator)
{
    static const QString sqlFirebird = QStringLiteral(
        "select RDB$GENERATOR_NAME from RDB$GENERATORS"
        " where RDB$GENERATOR_NAME = cast(:GENERATOR as varchar(63))");
    // The counterpart of a generator is a sequence, kept in pg_class as kind S. CreateGenerator
    // makes one by CREATE SEQUENCE on both servers, so it can rely on this probe to see what it
    // made before.
    static const QString sqlPostgres = QStringLiteral(
        "select c.relname from pg_class c"
        " where lower(c.relname) = :GENERATOR and c.relkind = 'S' and pg_table_is_visible(c.oid)");
    const TDialeto dialeto = catalogo_Dialeto(Alias);
    return catalogo_Consultar(Alias, TServidorDoDialeto::Postgres(dialeto) ? sqlPostgres : sqlFirebird,
                              {{QStringLiteral("GENERATOR"), catalogo_Nome(dialeto, NomeGenerator)}});
}

// Name and type must both fit, whatever the table: a unique constraint is not found when it is
// asked for as "PRIMARY KEY".
bool ExisteConstraints(const QString &Alias, const QString &NomeConstraint, const QString &TipoConstraint)
{
    static const QString sqlFirebird = QStringLiteral(
        "select A.RDB$CONSTRAINT_NAME from RDB$RELATION_CONSTRAINTS A"
        " where A.RDB$CONSTRAINT_NAME = cast(:CONSTRAINT_NAME as varchar(63))"
        "   and A.RDB$CONSTRAINT_TYPE = cast(:CONSTRAINT_TYPE as varchar(63))");
    // conrelid is 0 for a constraint on a domain, so the test on it keeps the answer to
    // constraints of tables, as on Firebird.
    static const QString sqlPostgres = QStringLiteral(
        "select c.conname from pg_constraint c"
        " where lower(c.conname) = :CONSTRAINT_NAME and c.contype = :CONSTRAINT_TYPE"
        "   and c.conrelid <> 0 and pg_table_is_visible(c.conrelid)");
    const TDialeto dialeto = catalogo_Dialeto(Alias);
    const QString nome = catalogo_Nome(dialeto, NomeConstraint);
    if (TServidorDoDialeto::Firebird(dialeto))
        return catalogo_Consultar(Alias, sqlFirebird,
                                  {{QStringLiteral("CONSTRAINT_NAME"), nome},
                                   {QStringLiteral("CONSTRAINT_TYPE"), TipoConstraint.trimmed().toUpper()}});
    const QString tipo = catalogo_TipoConstraintPostgres(TipoConstraint);
    // A type without a letter cannot match, so the answer is no without a query. Firebird instead
    // gets the text of the type itself, trimmed and in upper case.
    if (tipo.isEmpty())
        return false;
    return catalogo_Consultar(Alias, sqlPostgres,
                              {{QStringLiteral("CONSTRAINT_NAME"), nome}, {QStringLiteral("CONSTRAINT_TYPE"), tipo}});
}

namespace {

// The Firebird select of ExisteConstraintsAvancado. The index behind the
// constraint holds exactly the listed columns, in any order; with a linked
// table, the constraint refers to a key of that table and, with its
// columns, that key's index holds exactly them.
bool catalogo_ConstraintAvancadaFirebird(const QString &alias, const QString &tabela, const QStringList &campos,
                                         const QString &tipo, QString &nome, const QString &tabelaLigacao,
                                         const QStringList &camposLigacao)
{
    // The SQL text and the bound values grow side by side: a block that adds a condition adds its
    // values too, so that no value is bound without a placeholder in the text.
    TValoresCatalogo valores;
    QString sql = QStringLiteral(
        "SELECT CONST.RDB$CONSTRAINT_NAME AS CONST\n"
        "FROM  RDB$RELATION_CONSTRAINTS CONST\n");
    // These inner joins keep only foreign keys, since only those have a row in
    // RDB$REF_CONSTRAINTS; with a linked table, other types therefore find nothing. The alias PK
    // is used again by the block for the linked columns, which for that reason also tests
    // tabelaLigacao.
    if (!tabelaLigacao.isEmpty()) {
        sql += QStringLiteral(
            "INNER JOIN RDB$REF_CONSTRAINTS      RECON ON (RECON.RDB$CONSTRAINT_NAME = CONST.RDB$CONSTRAINT_NAME)\n"
            "INNER JOIN RDB$RELATION_CONSTRAINTS PK    ON ((PK.RDB$CONSTRAINT_NAME   = RECON.RDB$CONST_NAME_UQ) AND\n"
            "                                              (PK.RDB$RELATION_NAME     = cast(:TBLIGACAO as varchar(63))))\n");
        valores.append({QStringLiteral("TBLIGACAO"), tabelaLigacao});
    }
    // The two counts together mean "exactly these columns". For the list A,B an index on (B,A)
    // counts 2 and 2 and matches; one on (A,B,C) counts 2 and 3, one on (A) counts 1 and 1, and
    // both fail. A list that names a column twice finds nothing, because the expected number is
    // then higher than the matches can be.
    sql += QStringLiteral(
        "WHERE (CONST.RDB$RELATION_NAME   = cast(:TBCONST as varchar(63)))\n"
        "AND   (CONST.RDB$CONSTRAINT_TYPE = cast(:TPCONST as varchar(63)))\n"
        "AND   ((SELECT COUNT(0) AS QTD_FIELD\n"
        "        FROM RDB$INDEX_SEGMENTS FIELD\n"
        "        WHERE (FIELD.RDB$INDEX_NAME = CONST.RDB$INDEX_NAME)\n"
        "        AND   (FIELD.RDB$FIELD_NAME IN (%1))) = :QTDCAMPOSCONSTRAINT)\n"
        "AND   ((SELECT COUNT(0) AS QTD_FIELD\n"
        "        FROM RDB$INDEX_SEGMENTS FIELD\n"
        "        WHERE (FIELD.RDB$INDEX_NAME = CONST.RDB$INDEX_NAME)) = :QTDCAMPOSCONSTRAINT)\n")
               .arg(catalogo_ListaVinculada(TDialeto(TDialeto::TServidor::Firebird), QStringLiteral("C"), campos, valores));
    valores.append({QStringLiteral("TBCONST"), tabela});
    valores.append({QStringLiteral("TPCONST"), tipo});
    valores.append({QStringLiteral("QTDCAMPOSCONSTRAINT"), static_cast<int>(campos.size())});
    // Without linked columns, any key of the linked table will do. Linked columns without a linked
    // table are ignored.
    if (!tabelaLigacao.isEmpty() && !camposLigacao.isEmpty()) {
        sql += QStringLiteral(
            "AND   ((SELECT COUNT(0) AS QTD_FIELD\n"
            "        FROM RDB$INDEX_SEGMENTS PKF\n"
            "        WHERE (PKF.RDB$INDEX_NAME = PK.RDB$INDEX_NAME)\n"
            "        AND   (PKF.RDB$FIELD_NAME IN (%1))) = :QTDCAMPOSLIGACAO)\n"
            "AND   ((SELECT COUNT(0) AS QTD_FIELD\n"
            "        FROM RDB$INDEX_SEGMENTS PKF\n"
            "        WHERE (PKF.RDB$INDEX_NAME = PK.RDB$INDEX_NAME)) = :QTDCAMPOSLIGACAO)\n")
                   .arg(catalogo_ListaVinculada(TDialeto(TDialeto::TServidor::Firebird), QStringLiteral("L"), camposLigacao,
                                                valores));
        valores.append({QStringLiteral("QTDCAMPOSLIGACAO"), static_cast<int>(camposLigacao.size())});
    }
    QVariant achado;
    const bool existe = catalogo_Consultar(alias, sql, valores, &achado);
    // Firebird pads CHAR values with blanks, so the name is trimmed here; CriaForeignKey compares
    // it with the name it was given and would otherwise see a difference.
    nome = existe ? achado.toString().trimmed() : QString();
    return existe;
}

// The same question to pg_constraint: conkey holds the constrained columns,
// confrelid and confkey the referred table and columns.
bool catalogo_ConstraintAvancadaPostgres(const QString &alias, const QString &tabela, const QStringList &campos,
                                         const QString &tipo, QString &nome, const QString &tabelaLigacao,
                                         const QStringList &camposLigacao)
{
    TValoresCatalogo valores;
    QString sql = QStringLiteral(
        "select con.conname from pg_constraint con\n"
        "join pg_class t on t.oid = con.conrelid\n");
    // confrelid is 0 for a constraint that is not a foreign key, so this join drops the other
    // types, as the joins on Firebird do.
    if (!tabelaLigacao.isEmpty()) {
        sql += QStringLiteral("join pg_class ref on ref.oid = con.confrelid and lower(ref.relname) = :TBLIGACAO\n");
        valores.append({QStringLiteral("TBLIGACAO"), tabelaLigacao});
    }
    // cardinality tells how many columns the constraint has, the subselect how many of them are on
    // the list, and both must equal the length of the list. For A,B a key on (A,B,C) fails the
    // first test with 3, and a key on (A,D) fails the second with 1.
    sql += QStringLiteral(
        "where lower(t.relname) = :TBCONST and pg_table_is_visible(t.oid)\n"
        "and con.contype = :TPCONST\n"
        "and cardinality(con.conkey) = :QTDCAMPOSCONSTRAINT\n"
        "and (select count(*) from pg_attribute a\n"
        "     where a.attrelid = con.conrelid and a.attnum = any(con.conkey)\n"
        "     and lower(a.attname) in (%1)) = :QTDCAMPOSCONSTRAINT\n")
               .arg(catalogo_ListaVinculada(TDialeto(TDialeto::TServidor::Postgres), QStringLiteral("C"), campos, valores));
    valores.append({QStringLiteral("TBCONST"), tabela});
    valores.append({QStringLiteral("TPCONST"), tipo});
    valores.append({QStringLiteral("QTDCAMPOSCONSTRAINT"), static_cast<int>(campos.size())});
    // The referred side is tested in the same way as the constrained one. The prefix L keeps its
    // placeholders apart from those of the first list.
    if (!tabelaLigacao.isEmpty() && !camposLigacao.isEmpty()) {
        sql += QStringLiteral(
            "and cardinality(con.confkey) = :QTDCAMPOSLIGACAO\n"
            "and (select count(*) from pg_attribute a\n"
            "     where a.attrelid = con.confrelid and a.attnum = any(con.confkey)\n"
            "     and lower(a.attname) in (%1)) = :QTDCAMPOSLIGACAO\n")
                   .arg(catalogo_ListaVinculada(TDialeto(TDialeto::TServidor::Postgres), QStringLiteral("L"), camposLigacao,
                                                valores));
        valores.append({QStringLiteral("QTDCAMPOSLIGACAO"), static_cast<int>(camposLigacao.size())});
    }
    QVariant achado;
    const bool existe = catalogo_Consultar(alias, sql, valores, &achado);
    // Names come from pg_constraint without padding, so nothing has to be trimmed as on Firebird.
    nome = existe ? achado.toString() : QString();
    return existe;
}

} // namespace

// Finds a constraint by what it covers and gives its name back in vNomeConstraint. The names are
// put in the catalogue's case here, once, so the select of either server can compare them as they
// are. CriaForeignKey uses this to see whether the same columns are already tied to the same table
// under another name.
bool ExisteConstraintsAvancado(const QString &AAlias, const QString &ATabelaConstraint,
                               const QString &ACamposConstraint, const QString &ATipoConstraint,
                               QString &vNomeConstraint, const QString &ATabelaLigacao,
                               const QString &ACamposLigacao)
{
    // Cleared before anything else, so that a name left from an earlier call is not taken for a
    // find, not even on the early return for a type PostgreSQL does not have.
    vNomeConstraint.clear();
    const TDialeto dialeto = catalogo_Dialeto(AAlias);
    const QString tabela = catalogo_Nome(dialeto, ATabelaConstraint);
    const QStringList campos = catalogo_Nomes(dialeto, ACamposConstraint);
    // Blank arguments skip the name check and stay empty, which the two selects read as "not asked
    // for".
    const QString tabelaLigacao =
        ATabelaLigacao.trimmed().isEmpty() ? QString() : catalogo_Nome(dialeto, ATabelaLigacao.trimmed());
    const QStringList camposLigacao =
        ACamposLigacao.trimmed().isEmpty() ? QStringList() : catalogo_Nomes(dialeto, ACamposLigacao);
    if (TServidorDoDialeto::Firebird(dialeto))
        return catalogo_ConstraintAvancadaFirebird(AAlias, tabela, campos, ATipoConstraint.trimmed().toUpper(),
                                                   vNomeConstraint, tabelaLigacao, camposLigacao);
    const QString tipo = catalogo_TipoConstraintPostgres(ATipoConstraint);
    if (tipo.isEmpty())
        return false;
    return catalogo_ConstraintAvancadaPostgres(AAlias, tabela, campos, tipo, vNomeConstraint, tabelaLigacao,
                                               camposLigacao);
}

// True as soon as one listed column belongs to the primary key, because the select gives a row for
// each matching column and catalogo_Consultar needs only one. For a key on (A,B) the lists "A" and
// "A,C" both give true, and "C" gives false. ExisteConstraintsAvancado with "PRIMARY KEY" compares
// the whole set instead.
bool ExistePrimaryKeyAvancado(const QString &Alias, const QString &Tabela, const QString &Campos)
{
    static const QString sqlFirebird = QStringLiteral(
        "select b.RDB$FIELD_NAME from RDB$RELATION_CONSTRAINTS a"
        " inner join RDB$INDEX_SEGMENTS b on (b.RDB$INDEX_NAME = a.RDB$INDEX_NAME)"
        " where a.RDB$RELATION_NAME = cast(:TABELA as varchar(63))"
        "   and a.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"
        "   and b.RDB$FIELD_NAME in (%1)");
    static const QString sqlPostgres = QStringLiteral(
        "select a.attname from pg_constraint con"
        " join pg_class t on t.oid = con.conrelid"
        " join pg_attribute a on a.attrelid = con.conrelid and a.attnum = any(con.conkey)"
        " where lower(t.relname) = :TABELA and pg_table_is_visible(t.oid)"
        "   and con.contype = 'p'"
        "   and lower(a.attname) in (%1)");
    const TDialeto dialeto = catalogo_Dialeto(Alias);
    TValoresCatalogo valores{{QStringLiteral("TABELA"), catalogo_Nome(dialeto, Tabela)}};
    const QString lista =
        catalogo_ListaVinculada(dialeto, QStringLiteral("C"), catalogo_Nomes(dialeto, Campos), valores);
    return catalogo_Consultar(Alias, (TServidorDoDialeto::Postgres(dialeto) ? sqlPostgres : sqlFirebird).arg(lista), valores);
}

namespace {

// Firebird: the index's segments hold the i-th name at position i and
// nothing else. An index behind any constraint (primary key, unique,
// foreign key, whatever its name) is not a plain index.
QString catalogo_SqlIndiceFirebird(const QStringList &campos, int tipo, TValoresCatalogo &valores)
{
    // Each term ties one name to its position, counted from 0, and the terms are joined by OR
    // because a segment row holds a single column. For A,B an index on (A,B) has two matching rows
    // and one on (B,A) has none, so the order of the names counts.
    QStringList termos;
    for (int i = 0; i < campos.size(); ++i) {
        const QString parametro = QStringLiteral("C%1").arg(i);
        termos << QStringLiteral("((INS.RDB$FIELD_NAME = cast(:%1 as varchar(63))) AND (INS.RDB$FIELD_POSITION = %2))")
                      .arg(parametro)
                      .arg(i);
        valores.append({parametro, campos.at(i)});
    }
    // Flag and type may be null in the catalogue where 0 is meant. Without COALESCE the comparison
    // would give null and the index would drop out of the answer.
    QString sql = QStringLiteral(
        "SELECT I.RDB$INDEX_NAME AS NAME, COALESCE(I.RDB$INDEX_TYPE, 0) AS TYPE\n"
        "FROM RDB$INDICES I\n"
        "WHERE (I.RDB$RELATION_NAME            = cast(:TABELA as varchar(63)))\n"
        "AND   (COALESCE(I.RDB$UNIQUE_FLAG, 0) = :UNIQUE)\n");
    // Only 0 (ascending) and 1 (descending) narrow the search. For another number the condition
    // and its value are left out together, so that the direction stays open.
    if (tipo == 0 || tipo == 1) {
        sql += QStringLiteral("AND   (COALESCE(I.RDB$INDEX_TYPE, 0) = :TIPO)\n");
        valores.append({QStringLiteral("TIPO"), tipo});
    }
    // The last count refuses a longer index: for A,B an index on (A,B,C) also has two matching
    // segments, but 3 in all.
    sql += QStringLiteral(
        "AND   (I.RDB$FOREIGN_KEY IS NULL)\n"
        "AND   NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS RC\n"
        "                  WHERE (RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME)\n"
        "                     OR (RC.RDB$CONSTRAINT_NAME = I.RDB$INDEX_NAME))\n"
        "AND   ((SELECT COUNT(0) AS QTD\n"
        "        FROM RDB$INDEX_SEGMENTS INS\n"
        "        WHERE (INS.RDB$INDEX_NAME = I.RDB$INDEX_NAME)\n"
        "        AND   (%1))  = :QTDCAMPOS)\n"
        "AND   ((SELECT COUNT(0) AS QTD\n"
        "        FROM RDB$INDEX_SEGMENTS INS\n"
        "        WHERE (INS.RDB$INDEX_NAME = I.RDB$INDEX_NAME)) = :QTDCAMPOS)\n")
               .arg(termos.join(QStringLiteral(" OR ")));
    return sql;
}

// PostgreSQL: indkey lists the index's columns in order and bit 0 of each
// indoption marks a descending column. An index that backs a primary key,
// unique or exclusion constraint is not a plain index, nor one that bears
// the name of a foreign key of its table (the index CriaForeignKey adds
// there, as Firebird adds one for every foreign key).
QString catalogo_SqlIndicePostgres(const QStringList &campos, int tipo, TValoresCatalogo &valores)
{
    // Uniqueness is turned into 1 or 0 to fit the number that ExisteIndiceAvancado binds. Indexes
    // on expressions and those with a WHERE clause are left out, since they do not simply cover
    // the listed columns for all rows.
    QString sql = QStringLiteral(
        "select ic.relname from pg_index i\n"
        "join pg_class ic on ic.oid = i.indexrelid\n"
        "join pg_class t on t.oid = i.indrelid\n"
        "where lower(t.relname) = :TABELA and pg_table_is_visible(t.oid)\n"
        "and (case when i.indisunique then 1 else 0 end) = :UNIQUE\n"
        "and i.indnatts = :QTDCAMPOS\n"
        "and i.indexprs is null and i.indpred is null\n"
        "and not exists (select 1 from pg_constraint c\n"
        "                where c.conrelid = i.indrelid\n"
        "                and ((c.conindid = i.indexrelid and c.contype in ('p', 'u', 'x'))\n"
        "                     or (c.contype = 'f' and c.conname = ic.relname)))\n");
    // indkey counts from 0, as i does. The number of columns is already fixed by indnatts, so one
    // condition for each name settles the whole index and no rows need counting as on Firebird. A
    // name that is no column of the table makes the subselect null, and then no index matches.
    for (int i = 0; i < campos.size(); ++i) {
        const QString parametro = QStringLiteral("C%1").arg(i);
        sql += QStringLiteral(
                   "and i.indkey[%1] = (select a.attnum from pg_attribute a\n"
                   "                    where a.attrelid = i.indrelid and lower(a.attname) = :%2)\n")
                   .arg(i)
                   .arg(parametro);
        valores.append({parametro, campos.at(i)});
        // The direction is asked of each column, so an index on (A, B DESC) fits neither 0 nor 1
        // and is found only when the direction is left open.
        if (tipo == 0 || tipo == 1)
            sql += QStringLiteral("and (i.indoption[%1] & 1) = :TIPO\n").arg(i);
    }
    // Bound once, after the loop, because the conditions of all columns share this placeholder.
    if (tipo == 0 || tipo == 1)
        valores.append({QStringLiteral("TIPO"), tipo});
    return sql;
}

} // namespace

// Looks for an index by its columns, in the given order, and not by its name. AUnique false means
// "not unique", not "either kind": a unique index on the same columns is then not found.
bool ExisteIndiceAvancado(const QString &AAlias, const QString &ATabela, const QString &ACampos,
                          QString &ANomeIndice, int ATipo, bool AUnique)
{
    ANomeIndice.clear();
    const TDialeto dialeto = catalogo_Dialeto(AAlias);
    const QStringList campos = catalogo_Nomes(dialeto, ACampos);
    // Both selects use these three placeholders, so their names must stay as the two builders
    // spell them. The builders append the values for the placeholders they number or add
    // themselves.
    TValoresCatalogo valores{{QStringLiteral("TABELA"), catalogo_Nome(dialeto, ATabela)},
                             {QStringLiteral("UNIQUE"), AUnique ? 1 : 0},
                             {QStringLiteral("QTDCAMPOS"), static_cast<int>(campos.size())}};
    const QString sql = TServidorDoDialeto::Postgres(dialeto) ? catalogo_SqlIndicePostgres(campos, ATipo, valores)
                                           : catalogo_SqlIndiceFirebird(campos, ATipo, valores);
    QVariant achado;
    const bool existe = catalogo_Consultar(AAlias, sql, valores, &achado);
    // The name stays empty when nothing is found. If several indexes fit, the first row gives the
    // name, and without an ORDER BY the server decides which one that is.
    if (existe)
        ANomeIndice = achado.toString().trimmed();
    return existe;
}

bool ExisteIndiceAvancado(const QString &AAlias, const QString &ATabela, const QString &ACampos, int ATipo,
                          bool AUnique)
{
    // For callers that need only the yes or no; the name found is dropped.
    QString nome;
    return ExisteIndiceAvancado(AAlias, ATabela, ACampos, nome, ATipo, AUnique);
}

bool TableExistePorAlias(const QString &Alias, const QString &TableName)
{
    // Both sides are compared trimmed and in upper case, so the answer does not depend on the case
    // in which the server keeps its names.
    const QString procurada = NomeSQL(TableName.trimmed()).toUpper();
    // The server's own relations (RDB$..., MON$..., SEC$...) are not
    // tables of the database.
    if (procurada.contains(u'$'))
        return false;
    QStringList tabelas;
    dbTableList(Alias, tabelas, procurada);
    // The name was passed to dbTableList as well, but each entry is still compared in full, so
    // that one which merely resembles the name does not count.
    for (const QString &nome : std::as_const(tabelas)) {
        if (nome.trimmed().toUpper() == procurada)
            return true;
    }
    return false;
}

// On PostgreSQL a varchar(60) has the modifier 64 and gives 60, an int4 gives its 4 bytes, and a
// numeric, whose size varies, gives 0. A column that is not found gives 0 too, so callers who need
// to know the difference must ask ExisteCampo.
int TamanhoCampoBD(const QString &Alias, const QString &Tabela, const QString &Campo)
{
    static const QString sqlFirebird = QStringLiteral(
        "select F.RDB$FIELD_LENGTH as tamanho"
        " from RDB$FIELDS F"
        " left join RDB$RELATION_FIELDS RF on (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE)"
        " where RF.RDB$FIELD_NAME = cast(:CAMPO as varchar(63))"
        "   and RF.RDB$RELATION_NAME = cast(:TABELA as varchar(63))");
    const TDialeto dialeto = catalogo_Dialeto(Alias);
    if (TServidorDoDialeto::Postgres(dialeto)) {
        const TColunaCatalogoPostgres coluna = catalogo_ColunaPostgres(Alias, Tabela, Campo);
        if (!coluna.existe)
            return 0;
        if (coluna.tipo == QLatin1String("bpchar") || coluna.tipo == QLatin1String("varchar"))
            return coluna.modificador > 4 ? coluna.modificador - 4 : 0;
        // A text or binary blob: Firebird gives the size of the blob's id.
        if (coluna.tipo == QLatin1String("text") || coluna.tipo == QLatin1String("bytea"))
            return 8;
        return coluna.tamanho > 0 ? coluna.tamanho : 0;
    }
    QVariant tamanho;
    if (!catalogo_Consultar(Alias, sqlFirebird,
                            {{QStringLiteral("TABELA"), catalogo_Nome(dialeto, Tabela)},
                             {QStringLiteral("CAMPO"), catalogo_Nome(dialeto, Campo)}},
                            &tamanho))
        return 0;
    return tamanho.toInt();
}

// Builds the text of a comparison for use in a join or a filter; nothing is run but the lookups of
// the two types. The expressions go into the text as given, while table and column serve only to
// find their types.
QString IgualdadeDeColunas(const QString &Alias, const QString &expressaoA, const QString &tabelaA,
                           const QString &colunaA, const QString &expressaoB, const QString &tabelaB,
                           const QString &colunaB)
{
    const QString igualdade = expressaoA + QStringLiteral(" = ") + expressaoB;
    // A server that compares text with a number by itself needs no cast, and both catalogue
    // lookups are saved.
    if (catalogo_Dialeto(Alias).ComparaTextoComNumero())
        return igualdade;
    QString tipoA, tipoB;
    // Only the base types written to tipoA and tipoB matter here, so the full types returned are
    // ignored.
    getFieldType(Alias, tabelaA, colunaA, tipoA);
    getFieldType(Alias, tabelaB, colunaB, tipoB);
    // The type is empty when the column was not found; the comparison is then left plain, since
    // there is nothing to decide a cast by.
    if (tipoA.isEmpty() || tipoB.isEmpty())
        return igualdade;
    // One test covers both character types, as "VARCHAR" contains "CHAR" too.
    const bool textoA = tipoA.contains(QStringLiteral("CHAR"));
    const bool textoB = tipoB.contains(QStringLiteral("CHAR"));
    // The side that is not text is turned into text and not the reverse, because a text such as
    // "A12" could not be cast to a number. With A a VARCHAR and B an INTEGER the result is A =
    // cast(B as varchar(60)).
    if (textoA && !textoB)
        return expressaoA + QStringLiteral(" = cast(") + expressaoB + QStringLiteral(" as varchar(60))");
    if (textoB && !textoA)
        return QStringLiteral("cast(") + expressaoA + QStringLiteral(" as varchar(60)) = ") + expressaoB;
    return igualdade;
}

// Each entry of colunas is a table and a column joined by a dot, in the case the catalogue keeps,
// because it is bound as it stands. The result holds the columns whose character set or collation
// differs from the wanted pair. Columns that are not text, or not in the catalogue, are left out
// without notice, so an empty result does not prove that they exist.
QList<QPair<QString, QString>> ColunasForaDaColacao(const QString &Alias, const QStringList &colunas,
                                                    const QString &conjunto, const QString &colacao)
{
    QList<QPair<QString, QString>> fora;
    // An empty list would leave the IN of the select without a term, and where collations are not
    // kept by column there is nothing to compare.
    if (colunas.isEmpty() || !catalogo_Dialeto(Alias).ColacaoPorColuna())
        return fora;
    QStringList marcas;
    // Two names of up to 63 characters and the dot between them make 127, so a full entry fits.
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas.append(QStringLiteral("cast(:C%1 as varchar(130))").arg(i));
    // A collation set on the column itself goes before that of its domain, and 0 is taken when
    // neither is set. Names that the outer joins do not find are compared as empty text, because a
    // comparison with null would drop the column from the answer.
    TConsulta consulta(Alias);
    consulta.Preparar(QStringLiteral(
        "select trim(RF.RDB$RELATION_NAME) as TABELA, trim(RF.RDB$FIELD_NAME) as CAMPO\n"
        "from RDB$RELATION_FIELDS RF\n"
        "join RDB$FIELDS F on (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE)\n"
        "left join RDB$CHARACTER_SETS CS on (CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID)\n"
        "left join RDB$COLLATIONS CO on (CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID)\n"
        "     and (CO.RDB$COLLATION_ID = coalesce(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0))\n"
        "where ((F.RDB$FIELD_TYPE in (14, 37)) or (F.RDB$FIELD_TYPE = 261 and F.RDB$FIELD_SUB_TYPE = 1))\n"
        "  and (trim(RF.RDB$RELATION_NAME) || '.' || trim(RF.RDB$FIELD_NAME) in (%1))\n"
        "  and ((coalesce(trim(CS.RDB$CHARACTER_SET_NAME), '') <> cast(:CONJUNTO as varchar(63)))\n"
        "       or (coalesce(trim(CO.RDB$COLLATION_NAME), '') <> cast(:COLACAO as varchar(63))))\n"
        "order by 1, 2")
                          .arg(marcas.join(QStringLiteral(", "))));
    // The numbering must run as in the loop that wrote the placeholders, so that each entry meets
    // its own.
    for (qsizetype i = 0; i < colunas.size(); ++i)
        consulta.Vincular(QStringLiteral("C%1").arg(i), colunas.at(i));
    consulta.Vincular(QStringLiteral("CONJUNTO"), conjunto);
    consulta.Vincular(QStringLiteral("COLACAO"), colacao);
    consulta.Executar();
    while (consulta.Proximo())
        fora.append({consulta.Valor(0).toString(), consulta.Valor(1).toString()});
    return fora;
}

// Gives the type in two forms, the base name in Type_ and the full type as the result. The text
// "VARCHAR;VARCHAR(60)" is split into "VARCHAR" and "VARCHAR(60)", while "INTEGER" has no
// separator and is given for both. Both are empty when the column is not found, and that is how
// IgualdadeDeColunas notices it.
QString getFieldType(const QString &_Alias, const QString &_Table, const QString &_Field, QString &Type_)
{
    // The texts here and those in catalogo_TipoComoFirebird must be changed together, or the two
    // servers would describe the same column differently.
    static const QString sqlFirebird = QStringLiteral(
        "SELECT\n"
        "  CASE F.RDB$FIELD_TYPE\n"
        "    WHEN 27 THEN 'DOUBLE PRECISION'\n"
        "    WHEN 7 THEN 'SMALLINT'\n"
        "    WHEN 8 THEN 'INTEGER'\n"
        "    WHEN 10 THEN 'FLOAT'\n"
        "    WHEN 12 THEN 'DATE'\n"
        "    WHEN 13 THEN 'TIME'\n"
        "    WHEN 35 THEN 'TIMESTAMP'\n"
        "    WHEN 14 THEN 'CHAR;CHAR(' || F.RDB$FIELD_LENGTH || ')'\n"
        "    WHEN 37 THEN 'VARCHAR;VARCHAR(' || F.RDB$FIELD_LENGTH || ')'\n"
        "    WHEN 261 THEN 'BLOB;BLOB SUB_TYPE ' || F.RDB$FIELD_SUB_TYPE || ' SEGMENT SIZE ' || F.RDB$SEGMENT_LENGTH\n"
        "    ELSE 'OUTRO'\n"
        "  END AS TIPO_CAMPO\n"
        "FROM RDB$RELATION_FIELDS R\n"
        "  LEFT JOIN RDB$FIELDS F ON R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME\n"
        "WHERE R.RDB$RELATION_NAME = cast(:TABELA as varchar(63))\n"
        "  AND R.RDB$FIELD_NAME = cast(:CAMPO as varchar(63))");
    // Cleared first, so that the early returns for a missing column leave no type of an earlier
    // call behind.
    Type_.clear();
    QString tipos;
    const TDialeto dialeto = catalogo_Dialeto(_Alias);
    if (TServidorDoDialeto::Postgres(dialeto)) {
        const TColunaCatalogoPostgres coluna = catalogo_ColunaPostgres(_Alias, _Table, _Field);
        if (!coluna.existe)
            return {};
        tipos = catalogo_TipoComoFirebird(coluna);
    } else {
        QVariant valor;
        if (!catalogo_Consultar(_Alias, sqlFirebird,
                                {{QStringLiteral("TABELA"), catalogo_Nome(dialeto, _Table)},
                                 {QStringLiteral("CAMPO"), catalogo_Nome(dialeto, _Field)}},
                                &valor))
            return {};
        tipos = valor.toString().trimmed();
    }
    // "BASE;FULL", or the base alone when it is the full type too.
    const int separador = tipos.indexOf(QLatin1Char(';'));
    Type_ = separador < 0 ? tipos : tipos.left(separador);
    return separador < 0 ? tipos : tipos.mid(separador + 1);
}

// A column that does not exist answers false on both servers, just like one that allows nulls. On
// Firebird the flag may be null for a column that allows them, which COALESCE turns into 0.
bool VerificaCampoNotNull(const QString &Alias, const QString &NomeTabela, const QString &NomeCampo)
{
    static const QString sqlFirebird = QStringLiteral(
        "select COALESCE(RDB$NULL_FLAG, 0) as NOT_NULL from RDB$RELATION_FIELDS"
        " where RDB$RELATION_NAME = cast(:TABELA as varchar(63))"
        "   and RDB$FIELD_NAME = cast(:CAMPO as varchar(63))");
    const TDialeto dialeto = catalogo_Dialeto(Alias);
    if (TServidorDoDialeto::Postgres(dialeto))
        return catalogo_ColunaPostgres(Alias, NomeTabela, NomeCampo).naoNulo;
    QVariant naoNulo;
    if (!catalogo_Consultar(Alias, sqlFirebird,
                            {{QStringLiteral("TABELA"), catalogo_Nome(dialeto, NomeTabela)},
                             {QStringLiteral("CAMPO"), catalogo_Nome(dialeto, NomeCampo)}},
                            &naoNulo))
        return false;
    return naoNulo.toInt() == 1;
}

// ---- DDL helpers

bool CreateTableField(const QString &AAlias, const QString &ATable, const QString &AFieldName, const QString &AType)
{
    // Only a missing table gives false. A column that is already there counts as success, though
    // its type is not compared with AType, so a true result does not prove that the type is the
    // one asked for. An error from the statement itself is not caught and reaches the caller.
    if (!ExisteTabela(AAlias, ATable))
        return catalogo_Ignorar("CreateTableField", catalogo_Coluna(ATable, AFieldName),
                                TAlteracaoIgnorada::TMotivo::TabelaAusente);
    if (ExisteCampo(AAlias, ATable, AFieldName)) {
        catalogo_Ignorar("CreateTableField", catalogo_Coluna(ATable, AFieldName), TAlteracaoIgnorada::TMotivo::Existe);
        return true;
    }
    ExecutarTexto(catalogo_Conexao(AAlias),
                  QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(NomeSQL(ATable), NomeSQL(AFieldName), AType));
    return true;
}

void DropTableField(const QString &AAlias, const QString &ATable, const QString &AFieldName)
{
    // A missing column or table is only recorded, so the call can be repeated without an error.
    // ExisteCampo gives false for either, hence the second question to name the motive.
    if (!ExisteCampo(AAlias, ATable, AFieldName)) {
        catalogo_Ignorar("DropTableField", catalogo_Coluna(ATable, AFieldName),
                         ExisteTabela(AAlias, ATable) ? TAlteracaoIgnorada::TMotivo::Ausente
                                                      : TAlteracaoIgnorada::TMotivo::TabelaAusente);
        return;
    }
    ExecutarTexto(catalogo_Conexao(AAlias),
                  QStringLiteral("ALTER TABLE %1 DROP %2").arg(NomeSQL(ATable), NomeSQL(AFieldName)));
}

// AlterTableField_BDE takes the same path: check, statement and message are all in
// catalogo_AlterarTipo, so a change there reaches both.
bool AlterTableField(const QString &AAlias, const QString &ATable, const QString &AFieldName,
                     const QString &ANewType)
{
    return catalogo_AlterarTipo(AAlias, ATable, AFieldName, ANewType);
}

bool AlterTableField_BDE(const QString &AAlias, const QString &ATable, const QString &AFieldName,
                         const QString &ANewType)
{
    return catalogo_AlterarTipo(AAlias, ATable, AFieldName, ANewType);
}

// Firebird 3 keeps a column's collation when the column is renamed, so a
// text blob needs nothing more than the rename.
void RenameCampo(const QString &PAlias, const QString &PTabela, const QString &PCampo, const QString &PNewCampo)
{
    // No probe is asked first and nothing is recorded as skipped, so a missing column or a new
    // name already in use comes back as an error of the server.
    const QString tabela = NomeSQL(PTabela).toUpper();
    const QString sql = TServidorDoDialeto::Postgres(catalogo_Dialeto(PAlias))
        ? QStringLiteral("ALTER TABLE %1 rename column %2 TO %3")
              .arg(tabela, NomeSQL(PCampo).toLower(), NomeSQL(PNewCampo).toLower())
        : QStringLiteral("ALTER TABLE %1 ALTER %2 TO %3").arg(tabela, NomeSQL(PCampo), NomeSQL(PNewCampo));
    ExecutarTexto(catalogo_Conexao(PAlias), sql);
}

void SetNotNull(const QString &Alias, const QString &NomeTabela, const QString &NomeCampo,
                const QString &TipoCampo, bool NotNull)
{
    // Both servers change the declaration in place, keeping the column's
    // data, position and dependants; the type stays as it is.
    Q_UNUSED(TipoCampo);
    const QString tabela = NomeSQL(NomeTabela);
    const QString campo = NomeSQL(NomeCampo);
    // Nothing is sent when the column already stands as wanted. A missing column reads as one that
    // allows nulls, so with NotNull false the call ends here too.
    if (VerificaCampoNotNull(Alias, tabela, campo) == NotNull)
        return;
    // The nulls are counted before the change is tried, so that the message can give their number.
    // The exception is thrown outside the try below and therefore reaches the caller, unlike a
    // refusal by the server.
    if (NotNull) {
        TConsulta contagem(Alias);
        contagem.Preparar(QStringLiteral("select count(*) from %1 where %2 is null").arg(tabela, campo));
        contagem.Executar();
        const qlonglong nulos = contagem.Proximo() ? contagem.Valor(0).toLongLong() : 0;
        if (nulos > 0)
            throw EAbortado(QStringLiteral("Existe ") + QString::number(nulos)
                            + QStringLiteral(" Registro(s)  com o campo ") + campo
                            + QStringLiteral(" nulos, verifique a tabela ") + tabela);
    }
    const QString acao = NotNull ? QStringLiteral("SET NOT NULL") : QStringLiteral("DROP NOT NULL");
    // Firebird takes the word COLUMN too.
    const QString sql = QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3").arg(tabela, campo, acao);
    // The guard is created inside the try, so it is destroyed before the handler runs, and
    // Confirmar is reached only when the statement has passed. A caller can learn of a refusal by
    // asking VerificaCampoNotNull afterwards.
    try {
        TTransacao transacao(Alias);
        catalogo_ExecutarComSavepoint(Alias, sql);
        transacao.Confirmar();
    } catch (const EBancoDados &) {
        // Rolled back by the guard; a refusal is not reported.
    }
}

// Asks no probe first, so a name in use comes back as an error of the server; CriaForeignKey calls
// ExisteIndice beforehand for that reason. The order of ACampos becomes the order of the index,
// which is what ExisteIndiceAvancado compares. The index is neither unique nor descending.
bool CreateIndice(const QString &AAlias, const QString &ANome, const QString &ATabela, const QString &ACampos)
{
    ExecutarTexto(catalogo_Conexao(AAlias),
                  QStringLiteral("create index %1 on %2 (%3)")
                      .arg(NomeSQL(ANome).toLower(), NomeSQL(ATabela).toLower(), ListaNomesSQL(ACampos).toLower()));
    return true;
}

// ATabelaPrincipal is the table that receives the key, and ATabelaSecundaria the one it refers to.
// The result tells a key created now from one that was there already and from a name that is
// taken. An index added here bears the name of the key; catalogo_SqlIndicePostgres knows it by
// that name and does not count it as a plain index, so the two names must stay equal.
TValidacaoConstraint CriaForeignKey(const QString &AAlias, const QString &ATabelaPrincipal,
                                    const QString &ACamposTBPrincipal, const QString &ANomeForeignKey,
                                    const QString &ATabelaSecundaria, const QString &ACamposTBSecundaria)
{
    // The search by columns comes before the one by name, because the same link under another name
    // already does the work, and a second key would only repeat it.
    QString achada;
    if (ExisteConstraintsAvancado(AAlias, ATabelaPrincipal, ACamposTBPrincipal, QStringLiteral("FOREIGN KEY"),
                                  achada, ATabelaSecundaria, ACamposTBSecundaria)) {
        catalogo_Ignorar("CriaForeignKey", ANomeForeignKey, TAlteracaoIgnorada::TMotivo::Existe);
        // The catalogue keeps the name in its own case.
        const bool mesmoNome = achada.compare(ANomeForeignKey, Qt::CaseInsensitive) == 0;
        // A run cut short between the key and its index (each statement
        // commits on its own outside a transaction) gets the index now.
        if (mesmoNome && !catalogo_Dialeto(AAlias).IndexaChaveEstrangeira() && !ExisteIndice(AAlias, ANomeForeignKey))
            CreateIndice(AAlias, ANomeForeignKey, ATabelaPrincipal, ACamposTBPrincipal);
        return mesmoNome ? cvJaExisteMesmoNome : cvJaExisteOutroNome;
    }
    // At this point the name belongs to a foreign key that does not match the columns and tables
    // asked for. Nothing is created, and the caller has to settle the clash.
    if (ExisteConstraints(AAlias, ANomeForeignKey, QStringLiteral("FOREIGN KEY"))) {
        catalogo_Ignorar("CriaForeignKey", ANomeForeignKey, TAlteracaoIgnorada::TMotivo::Existe);
        return cvNomeJaExiste;
    }
    ExecutarTexto(catalogo_Conexao(AAlias),
                  QStringLiteral("ALTER TABLE %1\nADD CONSTRAINT %2\nFOREIGN KEY (%3)\nREFERENCES %4(%5)")
                      .arg(NomeSQL(ATabelaPrincipal), NomeSQL(ANomeForeignKey), ListaNomesSQL(ACamposTBPrincipal),
                           NomeSQL(ATabelaSecundaria), ListaNomesSQL(ACamposTBSecundaria)));
    // Firebird indexes a foreign key's columns by itself; PostgreSQL does not.
    if (!catalogo_Dialeto(AAlias).IndexaChaveEstrangeira() && !ExisteIndice(AAlias, ANomeForeignKey))
        CreateIndice(AAlias, ANomeForeignKey, ATabelaPrincipal, ACamposTBPrincipal);
    return cvCriou;
}

// The type must fit as well as the name: a constraint of another type counts as missing, is
// recorded and stays. The probe does not look at ATable, which only enters the statement.
bool DropConstraint(const QString &AAlias, const QString &ATable, const QString &AConstraintName,
                    const QString &AContraintType)
{
    if (!ExisteConstraints(AAlias, AConstraintName, AContraintType))
        return catalogo_Ignorar("DropConstraint", AConstraintName, TAlteracaoIgnorada::TMotivo::Ausente);
    ExecutarTexto(catalogo_Conexao(AAlias),
                  QStringLiteral("ALTER TABLE %1\nDROP CONSTRAINT %2").arg(NomeSQL(ATable), NomeSQL(AConstraintName)));
    return true;
}

// Sets up a trigger that fills ANomeCampo from the generator when an insert leaves it null; a
// value given by the insert is kept. The call can be repeated on both servers, since an existing
// trigger is replaced. The generator is not created here, so CreateGenerator has to see to it.
bool CreateAutoIncTrigger(const QString &AAlias, const QString &ANomeTrigger, const QString &ANomeTabela,
                          const QString &ANomeCampo, const QString &ANomeGenerator)
{
    const QSqlDatabase conexao = catalogo_Conexao(AAlias);
    if (TServidorDoDialeto::Firebird(TDialeto::DaConexao(conexao))) {
        // Firebird keeps the body in the trigger itself, so one statement does the work, and OR
        // ALTER covers a trigger that is already there.
        ExecutarTexto(conexao, QStringLiteral("CREATE OR ALTER TRIGGER %1 FOR %2\n"
                                              "ACTIVE BEFORE INSERT POSITION 0\n"
                                              "AS\n"
                                              "BEGIN\n"
                                              "  IF (NEW.%3 IS NULL) THEN\n"
                                              "    NEW.%3 = GEN_ID(%4, 1);\n"
                                              "END")
                                   .arg(NomeSQL(ANomeTrigger), NomeSQL(ANomeTabela), NomeSQL(ANomeCampo),
                                        NomeSQL(ANomeGenerator)));
        return true;
    }
    // The trigger function bears the trigger's name; the generator is read
    // through the base schema's gen_id, which takes its name as text.
    const QString trigger = NomeSQL(ANomeTrigger).toLower();
    const QString tabela = NomeSQL(ANomeTabela).toLower();
    const QString campo = NomeSQL(ANomeCampo).toLower();
    const QString generator = NomeSQL(ANomeGenerator).toLower();
    // The function is made before the trigger, because PostgreSQL refuses a trigger whose function
    // does not exist.
    ExecutarTexto(conexao, QStringLiteral("create or replace function %1 ()\n"
                                          "returns trigger as\n"
                                          "$body$\n"
                                          "begin\n"
                                          "  if (new.%2 is null) then\n"
                                          "    new.%2 := gen_id ('%3', 1);\n"
                                          "  end if;\n"
                                          "\n"
                                          "  return new;\n"
                                          "end\n"
                                          "$body$\n"
                                          "language 'plpgsql'")
                               .arg(trigger, campo, generator));
    // A second trigger of the same name on the table would be refused, so the old one is dropped
    // first; "if exists" lets the very first run pass.
    ExecutarTexto(conexao, QStringLiteral("drop trigger if exists %1 on %2").arg(trigger, tabela));
    // It has to fire before the insert, since only then does the row returned by the function,
    // with the column filled, become the one that is stored.
    ExecutarTexto(conexao, QStringLiteral("create trigger %1\n"
                                          "  before insert on %2\n"
                                          "for each row\n"
                                          "  execute procedure %1()")
                               .arg(trigger, tabela));
    return true;
}

// False means that the generator was there already, so true tells that it was created by this
// call. CreateTableField answers the other way round and gives true for a column that exists.
bool CreateGenerator(const QString &AAlias, const QString &AGeneratorName)
{
    if (ExisteGenerator(AAlias, AGeneratorName))
        return catalogo_Ignorar("CreateGenerator", AGeneratorName, TAlteracaoIgnorada::TMotivo::Existe);
    ExecutarTexto(catalogo_Conexao(AAlias), QStringLiteral("CREATE SEQUENCE %1").arg(NomeSQL(AGeneratorName)));
    return true;
}

// Sets a generator to go on after the highest value in the column. There is no alias to pass: it
// runs on the connection named by AliasPadrao, which must be set and open.
void AtualizaGenerator(const QString &AGenerator, const QString &ATabela, const QString &ACampo)
{
    const QString generator = NomeSQL(AGenerator);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("SELECT MAX(%1) AS QNT FROM %2").arg(NomeSQL(ACampo), NomeSQL(ATabela)));
    consulta.Executar();
    // MAX over an empty table gives a row with null, which toLongLong turns into 0, so the next
    // value asked for is then 1.
    const qlonglong maximo = consulta.Proximo() ? consulta.Valor(0).toLongLong() : 0;
    const QSqlDatabase conexao = consulta.Conexao();
    // With 41 as the highest value the next one wanted is 42. The dialect turns that into the
    // number to write after RESTART WITH, so this method need not know how the server counts from
    // it.
    const qlonglong reinicio = TDialeto::DaConexao(conexao).ReinicioDeSequencia(maximo + 1);
    ExecutarTexto(conexao, QStringLiteral("ALTER SEQUENCE %1 RESTART WITH\n%2").arg(generator).arg(reinicio));
}

// The copy is taken under the lock, so the caller can walk through it while other threads go on
// adding entries.
QList<TAlteracaoIgnorada> AlteracoesIgnoradas()
{
    const QMutexLocker trava(&catalogo_TravaIgnoradas);
    return catalogo_Ignoradas;
}

void RegistrarAlteracaoIgnorada(const QString &Rotina, const QString &Objeto, TAlteracaoIgnorada::TMotivo Motivo)
{
    // The buffer behind qPrintable lives until this call ends, which is long enough, because
    // catalogo_Ignorar makes its own string for the list. Its false result has no use here.
    catalogo_Ignorar(qPrintable(Rotina), Objeto, Motivo);
}

// Empties the record for the whole process, including what other threads have added. To learn what
// one batch of changes skipped, clear before it and read AlteracoesIgnoradas after it.
void LimparAlteracoesIgnoradas()
{
    const QMutexLocker trava(&catalogo_TravaIgnoradas);
    catalogo_Ignoradas.clear();
}
