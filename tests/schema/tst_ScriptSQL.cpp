/*
 * Feeds whole SQL scripts to DividirScriptSQL and compares the list of commands it returns, then
 * checks that a script with an unclosed part raises EKoltErro. The splitting cases sit in one
 * table and share a single loop.
 */
#include "Excecoes.h"
#include "ScriptSQL.h"

#include <gtest/gtest.h>

namespace {

// The expected commands carry no terminator and no blank space around them.
struct Caso
{
    const char *nome;
    const char *script;
    std::vector<const char *> comandos;
};

TEST(ScriptSQL, DivideNosTerminadoresForaDeTextosEBlocos)
{
    // A comment stays with the command that follows it, while a piece holding only comments or
    // blanks is dropped, so ";;" gives nothing. A "$" inside a name such as RDB$RELATIONS opens no
    // quoted body. After "set term ^ ;" the semicolons in the trigger body no longer split, and
    // the "set term" lines themselves are not returned.
    const Caso casos[] = {
        {"simples", "create table a (x integer);\n\ncreate table b (y integer);\n",
         {"create table a (x integer)", "create table b (y integer)"}},
        {"sem terminador no fim", "select 1; select 2", {"select 1", "select 2"}},
        {"ponto e vírgula em texto", "insert into t values ('a;b', 'it''s; ok'); select 1",
         {"insert into t values ('a;b', 'it''s; ok')", "select 1"}},
        {"identificador entre aspas", "select \"a;b\" from t; select 2", {"select \"a;b\" from t", "select 2"}},
        {"comentários", "-- a; b\nselect 1; /* c; d */ select 2;\n-- só comentário;\n",
         {"-- a; b\nselect 1", "/* c; d */ select 2"}},
        {"corpo em $$", "create function f() returns int as $$ begin; return 1; end $$ language plpgsql; select 1",
         {"create function f() returns int as $$ begin; return 1; end $$ language plpgsql", "select 1"}},
        {"corpo com etiqueta", "do $corpo$ begin perform 1; end $corpo$; select 2",
         {"do $corpo$ begin perform 1; end $corpo$", "select 2"}},
        {"nomes do catálogo com $", "select RDB$RELATION_NAME from RDB$RELATIONS; select MON$SQL_DIALECT from MON$DATABASE",
         {"select RDB$RELATION_NAME from RDB$RELATIONS", "select MON$SQL_DIALECT from MON$DATABASE"}},
        {"set term", "set term ^ ;\ncreate trigger t for x before insert as begin new.a = 1; new.b = 2; end^\n"
                     "SET TERM ; ^\nselect 1;",
         {"create trigger t for x before insert as begin new.a = 1; new.b = 2; end", "select 1"}},
        {"vazio", "  \n-- nada\n/* nada */;;", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList esperados;
        for (const char *comando : c.comandos)
            esperados.append(QString::fromUtf8(comando));
        EXPECT_EQ(DividirScriptSQL(QString::fromUtf8(c.script)), esperados);
    }
}

TEST(ScriptSQL, TrechoSemFechamentoERecusado)
{
    // An open text, an open comment and an open "$$" body. In the second script "select 1" is
    // already complete, yet the call throws instead of returning a partial list.
    EXPECT_THROW(DividirScriptSQL(QStringLiteral("insert into t values ('aberto); select 1;")), EKoltErro);
    EXPECT_THROW(DividirScriptSQL(QStringLiteral("select 1; /* aberto")), EKoltErro);
    EXPECT_THROW(DividirScriptSQL(QStringLiteral("create function f() as $$ begin")), EKoltErro);
}

} // namespace
