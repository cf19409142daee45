// Rewriting of the dialect macros, text against text, for each server. What
// the rewritten SQL does on a real server is checked in tst_Servidores.

#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Dialeto.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

namespace {

class Dialeto : public testing::Test
{
protected:
    void TearDown() override { ConfigurarVariaveisBancoSQL(DriverNameFirebird); }

    static QString Firebird(const QString &sql)
    {
        ConfigurarVariaveisBancoSQL(DriverNameFirebird);
        return PadronizaSQLFirebirdPostgres(sql);
    }
    static QString Postgres(const QString &sql)
    {
        ConfigurarVariaveisBancoSQL(DriverNamePostgres);
        return PadronizaSQLFirebirdPostgres(sql);
    }
};

struct CasoMacro
{
    const char *nome;
    const char16_t *sql;
    const char16_t *firebird;
    const char16_t *postgres;
};

const CasoMacro casosMacro[] = {
    {"rows de um", u"select * from t order by a $$rows(1)$$",
     u"select * from t order by a  rows 1", u"select * from t order by a  limit 1"},
    {"rows com deslocamento", u"x $$rows(10,20)$$", u"x  rows 21 to 30", u"x  limit 10 offset 20"},
    {"list", u"$$list(nome)$$", u" list( nome )", u" string_agg( nome,',' )"},
    {"list com separador", u"$$list(nome,';')$$", u" list( nome , ';' )", u" string_agg( nome , ';' )"},
    {"list partido na primeira vírgula", u"$$list(coalesce(a,b))$$", u" list( coalesce(a , b) )",
     u" string_agg( coalesce(a , b) )"},
    {"gen_id em maiúsculas", u"$$GEN_ID( kolt_x_g01 ,1)$$", u" gen_id( kolt_x_g01 , 1 )",
     u" gen_id('kolt_x_g01' , 1 )"},
    {"like", u"where nome $$like$$ :p", u"where nome  like  :p", u"where nome  ilike  :p"},
    {"like em maiúsculas", u"where nome $$LIKE$$ :p", u"where nome  like  :p", u"where nome  ilike  :p"},
    {"dateadd", u"$$dateadd(day, 1, dt)$$", u" dateadd( day ,  1, dt )", u" dateadd('day' ,  1, dt )"},
    {"datediff", u"$$DateDiff(month, a, b)$$", u" datediff( month ,  a, b )", u" datediff('month' ,  a, b )"},
    {"update_or_insert",
     u"$$update_or_insert(into t (id, a, b) values (:id, :a, :b) matching (id))$$",
     u" update or insert into t (id, a, b) values (:id, :a, :b) matching (id)",
     u" insert into t (id, a, b) values (:id, :a, :b)  on conflict (id) do update set a = excluded.a\r\n"
     u",b = excluded.b\r\n"},
    {"update_or_insert só com chaves",
     u"$$update_or_insert(into t (id, a, b) values (:id, :a, :b) matching (id, a, b))$$",
     u" update or insert into t (id, a, b) values (:id, :a, :b) matching (id, a, b)",
     u" insert into t (id, a, b) values (:id, :a, :b)  on conflict do nothing "},
    {"update_or_insert com chave composta em maiúsculas",
     u"$$UPDATE_OR_INSERT(INTO T (ID, ANO, A) VALUES (:ID, :ANO, :A) MATCHING (ID,ANO))$$",
     u" update or insert INTO T (ID, ANO, A) VALUES (:ID, :ANO, :A) MATCHING (ID,ANO)",
     u" insert INTO T (ID, ANO, A) VALUES (:ID, :ANO, :A)  on conflict (id,ano) do update set a = excluded.a\r\n"},
    {"duas macros, da esquerda", u"select $$list(x)$$ from t $$rows(1)$$",
     u"select  list( x ) from t  rows 1", u"select  string_agg( x,',' ) from t  limit 1"},
    {"macro logo após parêntese", u"select (1)$$rows(2)$$", u"select (1) rows 2", u"select (1) limit 2"},
    {"sem macro fica igual", u"select '$' || nome from t where a = :a", u"select '$' || nome from t where a = :a",
     u"select '$' || nome from t where a = :a"},
    {"corpo de função com $$ e sem macro", u"create function f() returns int as $$ select 1 $$",
     u"create function f() returns int as $$ select 1 $$", u"create function f() returns int as $$ select 1 $$"},
};

TEST_F(Dialeto, MacrosReescritasPorServidor)
{
    for (const CasoMacro &caso : casosMacro) {
        SCOPED_TRACE(caso.nome);
        const QString sql = QString::fromUtf16(caso.sql);
        EXPECT_EQ(Firebird(sql), QString::fromUtf16(caso.firebird));
        EXPECT_EQ(Postgres(sql), QString::fromUtf16(caso.postgres));
    }
}

struct CasoInvalido
{
    const char *nome;
    const char16_t *sql;
    bool conversao;   // EErroConversao rather than EErroDialetoSQL
};

const CasoInvalido casosInvalidos[] = {
    {"macro sem fechamento", u"select * from t $$rows(1)", false},
    {"$$ solto antes da macro", u"select '$$' || $$list(a)$$ from t", false},
    {"gen_id sem vírgula", u"select $$gen_id(g)$$ from t", false},
    {"dateadd sem vírgula", u"select $$dateadd(day)$$ from t", false},
    {"update_or_insert sem matching", u"$$update_or_insert(into t (a) values (:a))$$", false},
    {"rows com número partido", u"select * from t $$rows(1 0,2)$$", true},
    {"rows com parâmetro no deslocamento", u"select * from t $$rows(10,:o)$$", true},
};

TEST_F(Dialeto, MacroMalFormadaERecusadaNosDoisServidores)
{
    for (const CasoInvalido &caso : casosInvalidos) {
        SCOPED_TRACE(caso.nome);
        const QString sql = QString::fromUtf16(caso.sql);
        for (const QString &driver : {DriverNameFirebird, DriverNamePostgres}) {
            ConfigurarVariaveisBancoSQL(driver);
            if (caso.conversao)
                EXPECT_THROW(PadronizaSQLFirebirdPostgres(sql), EErroConversao);
            else
                EXPECT_THROW(PadronizaSQLFirebirdPostgres(sql), EErroDialetoSQL);
        }
    }
}

TEST_F(Dialeto, MensagemDaMacroMalFormadaMostraOTrecho)
{
    try {
        Firebird(QStringLiteral("select * from t $$rows(1)"));
        FAIL();
    } catch (const EErroDialetoSQL &erro) {
        EXPECT_TRUE(erro.Mensagem().startsWith(QStringLiteral("Macro SQL inválida"))) << erro.what();
        EXPECT_TRUE(erro.Mensagem().contains(QStringLiteral("$$rows(1)"))) << erro.what();
    }
}

TEST_F(Dialeto, SemServidorDefinidoRecusaMacros)
{
    BancoSQL.Firebird = false;
    BancoSQL.Postgres = false;
    EXPECT_THROW(PadronizaSQLFirebirdPostgres(QStringLiteral("x $$rows(1)$$")), EErroDialetoSQL);
    EXPECT_EQ(PadronizaSQLFirebirdPostgres(QStringLiteral("select 1")), QStringLiteral("select 1"));
}

TEST_F(Dialeto, FragmentosDoServidorEscolhido)
{
    ConfigurarVariaveisBancoSQL(DriverNamePostgres);
    EXPECT_TRUE(BancoSQL.Postgres);
    EXPECT_FALSE(BancoSQL.Firebird);
    EXPECT_EQ(BancoSQL.Rows_Limit, QStringLiteral(" limit 1 "));
    EXPECT_EQ(BancoSQL.dtBlob_1, QStringLiteral(" text "));
    ConfigurarVariaveisBancoSQL(DriverNameFirebird);
    EXPECT_TRUE(BancoSQL.Firebird);
    EXPECT_EQ(BancoSQL.List_String_Agg, QStringLiteral(" list "));
    EXPECT_EQ(BancoSQL.Current_Timestamp, QStringLiteral("current_timestamp"));
}

TEST(DialetoDriver, SetDriverDefineExpressaoDeData)
{
    dbSetDriver(QStringLiteral("MSSQL"), 2);
    EXPECT_EQ(SQLData, QStringLiteral("GetDate()"));
    EXPECT_EQ(dbVerLevel, 2);
    dbSetDriver(QStringLiteral("ORACLE"), 1);
    EXPECT_EQ(SQLData, QStringLiteral("sysdate"));
    EXPECT_EQ(dbDriver, QStringLiteral("INTRBASE"));
    dbSetDriver(QStringLiteral("OUTRO"), 1);
    EXPECT_EQ(SQLData, QStringLiteral("sysdate"));
    dbSetDriver(QStringLiteral("INTRBASE"), 1);
    EXPECT_EQ(SQLData, QStringLiteral("Cast('now' as timestamp)"));
}

TEST(DialetoDriver, BancosOferecidosPeloFiltro)
{
    const QList<TAliasBanco> aliases = {
        {QStringLiteral("QELM2000"), DriverNameFirebird},
        {QStringLiteral("QELM2000_Teste"), DriverNamePostgres},
        {QStringLiteral("qelm2000_minusc"), DriverNameFirebird},
        {QStringLiteral("QELM2000X"), DriverNameFirebird},
        {QStringLiteral("QELM2000_Odbc"), QStringLiteral("MSSQL")},
        {QStringLiteral("OUTRO"), DriverNameFirebird},
    };
    QStringList lista{QStringLiteral("resto de antes")};
    dbDataBases(aliases, lista, QStringLiteral("QELM2000"));
    EXPECT_EQ(lista, QStringList({QStringLiteral("QELM2000"), QStringLiteral("QELM2000_Teste"),
                                  QStringLiteral("qelm2000_minusc")}));
}

// The catalogue questions answered by each server.
class DialetoCatalogo : public TesteBanco
{
};

TEST_P(DialetoCatalogo, TabelasPeloPrefixoExato)
{
    Banco().Executar(QStringLiteral("create table T_AB (ID integer)"));
    Banco().Executar(QStringLiteral("create table TXAB (ID integer)"));
    QStringList tabelas;
    dbTableList(AliasPadrao, tabelas, QStringLiteral("t_a"));
    EXPECT_EQ(tabelas, QStringList({QStringLiteral("T_AB")}));
    EXPECT_TRUE(dbTableExist(AliasPadrao, QStringLiteral("t_ab")));
    EXPECT_TRUE(dbTableExist(AliasPadrao, QStringLiteral("UVE_CALENDARIO")));
    EXPECT_FALSE(dbTableExist(AliasPadrao, QStringLiteral("T_A")));
    EXPECT_FALSE(dbTableExist(AliasPadrao, QStringLiteral("T%AB")));
    EXPECT_EQ(dbTableExist(AliasPadrao, QStringLiteral("MON$ATTACHMENTS")), !Postgres());
}

TEST_P(DialetoCatalogo, ColunasComTipoTamanhoEObrigatoriedade)
{
    Banco().Executar(Postgres()
        ? QStringLiteral("create table T_CAMPOS (ID integer not null primary key, NOME varchar(40) not null,"
                         " VALOR double precision, OBS text, MOMENTO timestamp, PEQ smallint, CODIGO char(3))")
        : QStringLiteral("create table T_CAMPOS (ID integer not null primary key, NOME varchar(40) not null,"
                         " VALOR double precision, OBS blob sub_type 1, MOMENTO timestamp, PEQ smallint,"
                         " CODIGO char(3))"));
    QStringList colunas;
    dbFieldList(AliasPadrao, QStringLiteral("T_CAMPOS"), colunas);
    EXPECT_EQ(colunas, QStringList({QStringLiteral("ID;I;;False"), QStringLiteral("NOME;C;40;False"),
                                    QStringLiteral("VALOR;F;;True"), QStringLiteral("OBS;T;;True"),
                                    QStringLiteral("MOMENTO;D;;True"), QStringLiteral("PEQ;S;;True"),
                                    QStringLiteral("CODIGO;C;3;True")}));
}

INSTANTIATE_TEST_SUITE_P(Servidores, DialetoCatalogo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
