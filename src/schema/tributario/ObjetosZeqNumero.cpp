/*
 * Gives the number sequences listed in ZEQ_SEQUENCIA a database generator each, named ZEQ_NUMERO_G
 * plus the sequence number, and moves it forward when a higher number is inserted into ZEQ_NUMERO.
 * CriarObjetosZeqNumero installs the two triggers, then the generator of the sequence asked for,
 * and ends with a sweep for sequences still without one. The SQL is held in a Firebird and a
 * PostgreSQL form, and objzeq_Executar picks one by the connection's dialect, so a change to one
 * form needs its match in the other.
 */
#include "ObjetosZeqNumero.h"

#include "Banco.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "DialetoInterno.h"
#include "Excecoes.h"
#include "FuncoesDB.h"

#include <QSqlDatabase>
#include <QStringList>

namespace {

// ---- Firebird: the statements as the suite's tax module runs them.

const QString objzeq_GatilhoNumeroFirebird = QStringLiteral(
    "CREATE TRIGGER ZEQ_NUMERO_T01 FOR ZEQ_NUMERO AFTER INSERT POSITION 1 AS\n"
    "declare numero integer;\n"
    "declare stmt varchar(255);\n"
    "begin\n"
    "  stmt='select gen_id(ZEQ_NUMERO_G'||new.sequencia||',0) FROM RDB$DATABASE';\n"
    "  execute statement stmt into numero;\n"
    "  if (numero<new.numero) then\n"
    "  begin\n"
    "    stmt='SET GENERATOR ZEQ_NUMERO_G'||new.sequencia||' TO '||new.numero;\n"
    "    execute statement stmt;\n"
    "  end\n"
    "end");

// For a new sequence 7 whose stored numbers reach 120, ZEQ_NUMERO_G7 is created and set to 120, so
// the next draw is 121; with no numbers it is set to 0. The statements are built as text because
// the name depends on the row and a trigger body cannot hold DDL directly.
const QString objzeq_GatilhoSequenciaFirebird = QStringLiteral(
    "CREATE TRIGGER ZEQ_SEQUENCIA_T01 FOR ZEQ_SEQUENCIA AFTER INSERT POSITION 1 AS\n"
    "declare numero integer;\n"
    "declare stmt varchar(255);\n"
    "begin\n"
    "  stmt='CREATE GENERATOR ZEQ_NUMERO_G'||new.sequencia;\n"
    "  execute statement stmt;\n"
    "  select coalesce(max(numero),0) from zeq_numero where sequencia=new.sequencia into numero;\n"
    "  stmt='SET GENERATOR ZEQ_NUMERO_G'||new.sequencia||' TO '||numero;\n"
    "  execute statement stmt;\n"
    "end");

// Covers sequences registered before the trigger existed, since it fires on new rows only. A
// generator that already exists is skipped, so its current value is not set back to the highest
// stored number.
const QString objzeq_GeradoresFirebird = QStringLiteral(
    "execute block as\n"
    "declare sequencia integer;\n"
    "declare maxnum integer;\n"
    "declare stmt varchar(255);\n"
    "begin\n"
    "  for select sequencia from zeq_sequencia into :sequencia do\n"
    "  begin\n"
    "    if (not exists( select * from rdb$generators where rdb$generator_name='ZEQ_NUMERO_G'||:sequencia ) ) then\n"
    "    begin\n"
    "      stmt='CREATE GENERATOR ZEQ_NUMERO_G'||:sequencia;\n"
    "      execute statement stmt;\n"
    "      select coalesce(max(numero),0) from zeq_numero where sequencia=:sequencia into maxnum;\n"
    "      stmt='SET GENERATOR ZEQ_NUMERO_G'||:sequencia||' TO '||maxnum;\n"
    "      execute statement stmt;\n"
    "    end\n"
    "  end\n"
    "end");

// ---- PostgreSQL: sequences and trigger functions that do the same. A
// sequence set "to n" hands out n + 1 next, as a Firebird generator does;
// set to 0 it is left uncalled at 1 (its smallest value), so that the
// suite's gen_id(name, 0) reads 0 and the next value is 1.

const QStringList objzeq_GatilhoNumeroPostgres{
    QStringLiteral("create or replace function zeq_numero_t01() returns trigger as $$\n"
                   "declare\n"
                   "  gerador text := 'zeq_numero_g' || new.sequencia;\n"
                   "begin\n"
                   "  if gen_id(gerador, 0) < new.numero then\n"
                   "    perform setval(gerador::regclass, new.numero, true);\n"
                   "  end if;\n"
                   "  return null;\n"
                   "end\n"
                   "$$ language plpgsql"),
    QStringLiteral("create trigger zeq_numero_t01 after insert on zeq_numero\n"
                   "  for each row execute procedure zeq_numero_t01()"),
};

// The sequence of one number sequence, set to its highest number; a
// function the trigger and the catch-up below share.
const QString objzeq_CriarSequenciaPostgres = QStringLiteral(
    "create or replace function zeq_numero_criar_gerador(seq integer) returns void as $$\n"
    "declare\n"
    "  maior integer;\n"
    "begin\n"
    "  execute 'create sequence zeq_numero_g' || seq;\n"
    "  select coalesce(max(numero), 0) into maior from zeq_numero where sequencia = seq;\n"
    "  perform setval(('zeq_numero_g' || seq)::regclass, greatest(maior, 1), maior > 0);\n"
    "end\n"
    "$$ language plpgsql");

// List order matters: the trigger function must exist before CREATE TRIGGER names it. The helper
// stands in this list and the next because either may run without the other.
const QStringList objzeq_GatilhoSequenciaPostgres{
    objzeq_CriarSequenciaPostgres,
    QStringLiteral("create or replace function zeq_sequencia_t01() returns trigger as $$\n"
                   "begin\n"
                   "  perform zeq_numero_criar_gerador(new.sequencia);\n"
                   "  return null;\n"
                   "end\n"
                   "$$ language plpgsql"),
    QStringLiteral("create trigger zeq_sequencia_t01 after insert on zeq_sequencia\n"
                   "  for each row execute procedure zeq_sequencia_t01()"),
};

// The name is compared in lower case, the form PostgreSQL gives unquoted names. relkind 'S' limits
// the test to sequences, and pg_table_is_visible to those reachable through the search path, so
// one in a schema outside it does not count.
const QStringList objzeq_GeradoresPostgres{
    objzeq_CriarSequenciaPostgres,
    QStringLiteral("do $$\n"
                   "declare\n"
                   "  seq integer;\n"
                   "begin\n"
                   "  for seq in select sequencia from zeq_sequencia loop\n"
                   "    if not exists (select 1 from pg_class c where c.relname = 'zeq_numero_g' || seq\n"
                   "                      and c.relkind = 'S' and pg_table_is_visible(c.oid)) then\n"
                   "      perform zeq_numero_criar_gerador(seq);\n"
                   "    end if;\n"
                   "  end loop;\n"
                   "end\n"
                   "$$"),
};

// Runs the form for the connection's server, each statement as it stands
// (the bodies hold ":name" and "$$"), in one committed unit.
void objzeq_Executar(const QString &conexao, const QString &firebird, const QStringList &postgres)
{
    const QSqlDatabase banco = QSqlDatabase::database(conexao, false);
    const bool formaPostgres = TServidorDoDialeto::Postgres(TDialeto::DaConexao(banco));
    TTransacao transacao(conexao);
    for (const QString &sql : formaPostgres ? postgres : QStringList{firebird})
        ExecutarTexto(banco, sql);
    transacao.Confirmar();
}

// Works in two units: the creation is confirmed first, because Firebird needs the new generator
// committed before ALTER SEQUENCE can name it.
void objzeq_CriarGerador(const QString &conexao, int sequencia)
{
    const QString nome = NomeGeradorZeqNumero(sequencia);
    const int valor = ProximoNumeroMacro(conexao, QStringLiteral("ZEQ_NUMERO"), QStringLiteral("NUMERO"),
                                         QStringLiteral("SEQUENCIA=%1").arg(sequencia));
    {
        TTransacao transacao(conexao);
        CreateGenerator(conexao, nome);
        transacao.Confirmar();
    }
    // "Set to valor": the next number drawn is valor + 1.
    const QSqlDatabase banco = QSqlDatabase::database(conexao, false);
    // Servers differ on RESTART WITH: PostgreSQL hands out that very value next, while some
    // Firebird versions hand out the one after it. The dialect turns the wanted next value, 41 for
    // a valor of 40, into the argument to use.
    const qlonglong reinicio = TDialeto::DaConexao(banco).ReinicioDeSequencia(qlonglong(valor) + 1);
    TTransacao transacao(conexao);
    ExecutarTexto(banco, QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2").arg(nome).arg(reinicio));
    transacao.Confirmar();
}

} // namespace

// The SQL constants above build this same name by joining text, so a new prefix has to be changed
// there as well.
QString NomeGeradorZeqNumero(int sequencia)
{
    return NomeSQL(QStringLiteral("ZEQ_NUMERO_G") + QString::number(sequencia));
}

void CriarObjetosZeqNumero(const QString &conexao, int sequencia)
{
    // Refuses before anything is created, but just on servers that cannot run DDL inside an open
    // transaction; elsewhere the caller may hold one.
    if (TransacaoAberta(conexao) && !TDialeto::DaConexao(conexao).DDLEmTransacao())
        throw EKoltErro(QStringLiteral("Os geradores do ZEQ Número são criados fora de uma transação aberta."));
    // A trigger already there is left as it stands, so an edited body in the constants does not
    // reach a base that has it.
    if (!ExisteTrigger(conexao, QStringLiteral("ZEQ_NUMERO_T01")))
        objzeq_Executar(conexao, objzeq_GatilhoNumeroFirebird, objzeq_GatilhoNumeroPostgres);
    if (!ExisteTrigger(conexao, QStringLiteral("ZEQ_SEQUENCIA_T01")))
        objzeq_Executar(conexao, objzeq_GatilhoSequenciaFirebird, objzeq_GatilhoSequenciaPostgres);
    // Serves the requested sequence even when ZEQ_SEQUENCIA has no row for it, a case the sweep
    // below passes over.
    if (!ExisteGenerator(conexao, NomeGeradorZeqNumero(sequencia)))
        objzeq_CriarGerador(conexao, sequencia);
    objzeq_Executar(conexao, objzeq_GeradoresFirebird, objzeq_GeradoresPostgres);
}
