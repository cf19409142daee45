// The dialect of each connection: the macros rewritten for each server
// (text against text), and the fragments and facts of TDialeto run on each
// real server. What the macros do on a real server is checked in
// tst_Servidores.

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConexaoThread.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ProcedimentoSelecao.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Tests the SQL dialect at two levels. The macro tests compare text with text through the two
// constant dialects declared here, which need no connection. The parameterised suites run once for
// each server given by ServidoresDeTeste, on the connection named AliasPadrao: there a test
// creates its own tables, takes fragments from the dialect of that connection and judges them by
// the rows or the error that come back. The driver test in between works on program-wide
// variables, so the order of its calls matters.
const TDialeto dial_Firebird(TDialeto::TServidor::Firebird);
const TDialeto dial_Postgres(TDialeto::TServidor::Postgres);

// One source text with the exact text expected for each server. The comparison is of whole
// strings, so doubled spaces and line ends count.
struct CasoMacro
{
    const char *nome;
    const char16_t *sql;
    const char16_t *firebird;
    const char16_t *postgres;
};

// The figures of rows are a quantity and a number of rows to skip. With rows(10,20), Firebird
// counts from 1 and includes both ends, so the range is 20 + 1 = 21 to 20 + 10 = 30, while
// PostgreSQL takes limit 10 offset 20. In update_or_insert the columns outside the matching list
// become assignments from excluded, each ended by a carriage return and line feed; when the keys
// are the whole column list nothing is left to assign and the conflict does nothing. A text with
// $$ but no known macro comes back unchanged.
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

TEST(Dialeto, MacrosReescritasPorServidor)
{
    // Asked again, a text kept from the first time comes back as the
    // server's own, whichever server rewrote it last.
    for (int vez = 0; vez < 2; ++vez) {
        // The whole table is run before any text is asked for again, so the second pass meets
        // texts that many others have followed.
        for (const CasoMacro &caso : casosMacro) {
            SCOPED_TRACE(caso.nome);
            const QString sql = QString::fromUtf16(caso.sql);
            // The same source goes to both servers one after the other. A result remembered by its
            // source text alone would hand Firebird's form to PostgreSQL here.
            EXPECT_EQ(dial_Firebird.Padronizar(sql), QString::fromUtf16(caso.firebird));
            EXPECT_EQ(dial_Postgres.Padronizar(sql), QString::fromUtf16(caso.postgres));
        }
    }
}

// A malformed macro and the kind of error it must raise; there is no expected text, because both
// servers refuse it.
struct CasoInvalido
{
    const char *nome;
    const char16_t *sql;
    bool conversao;   // EErroConversao rather than EErroDialetoSQL
};

// A macro whose shape is broken, with no closing mark or with a part missing, is a dialect error.
// A rows macro of good shape whose argument is not a plain number is a conversion error: "1 0" is
// not one number, and a parameter such as :o has no value yet when the text is rewritten, so the
// first and last row could not be worked out from it.
const CasoInvalido casosInvalidos[] = {
    {"macro sem fechamento", u"select * from t $$rows(1)", false},
    {"$$ solto antes da macro", u"select '$$' || $$list(a)$$ from t", false},
    {"gen_id sem vírgula", u"select $$gen_id(g)$$ from t", false},
    {"dateadd sem vírgula", u"select $$dateadd(day)$$ from t", false},
    {"update_or_insert sem matching", u"$$update_or_insert(into t (a) values (:a))$$", false},
    {"rows com número partido", u"select * from t $$rows(1 0,2)$$", true},
    {"rows com parâmetro no deslocamento", u"select * from t $$rows(10,:o)$$", true},
    {"rows com parâmetro na quantidade", u"select * from t $$rows(:n)$$", true},
};

TEST(Dialeto, MacroMalFormadaERecusadaNosDoisServidores)
{
    for (const CasoInvalido &caso : casosInvalidos) {
        SCOPED_TRACE(caso.nome);
        const QString sql = QString::fromUtf16(caso.sql);
        // Refused again when asked again: a refusal is never kept as a text.
        for (const TDialeto &dialeto : {dial_Firebird, dial_Postgres, dial_Firebird, dial_Postgres}) {
            // The expected type is chosen for each case, so a refusal for the wrong reason also
            // fails the test.
            if (caso.conversao)
                EXPECT_THROW(dialeto.Padronizar(sql), EErroConversao);
            else
                EXPECT_THROW(dialeto.Padronizar(sql), EErroDialetoSQL);
        }
    }
}

TEST(Dialeto, MensagemDaMacroMalFormadaMostraOTrecho)
{
    try {
        dial_Firebird.Padronizar(QStringLiteral("select * from t $$rows(1)"));
        // Reached when nothing was thrown. An exception of another type is not caught below and
        // fails the test as well.
        FAIL();
    } catch (const EErroDialetoSQL &erro) {
        EXPECT_TRUE(erro.Mensagem().startsWith(QStringLiteral("Macro SQL inválida"))) << erro.what();
        // The message has to quote the piece of SQL at fault, since a long statement may hold
        // several macros.
        EXPECT_TRUE(erro.Mensagem().contains(QStringLiteral("$$rows(1)"))) << erro.what();
    }
}

TEST(Dialeto, NomeQueNaoEConexaoNaoTemDialeto)
{
    // An unknown name raises an error instead of falling back on some server's dialect, which
    // would produce SQL for the wrong server.
    EXPECT_THROW(TDialeto::DaConexao(QStringLiteral("conexao_que_nao_existe")), EBancoDados);
}

// Each call replaces the date expression left by the one before, so every check must directly
// follow its own call. ORACLE shows that the two variables are set apart from each other: the date
// becomes sysdate while dbDriver reads INTRBASE. The unknown name ends with the same sysdate, and
// the INTRBASE call comes last, so that is the setting left behind.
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
    // Each alias tries one rule of the filter. The name itself and the name followed by an
    // underscore pass, in either letter case; QELM2000X fails because its next character is not an
    // underscore, QELM2000_Odbc because of its driver, and OUTRO because of its name. Those that
    // pass keep their order.
    const QList<TAliasBanco> aliases = {
        {QStringLiteral("QELM2000"), DriverNameFirebird},
        {QStringLiteral("QELM2000_Teste"), DriverNamePostgres},
        {QStringLiteral("qelm2000_minusc"), DriverNameFirebird},
        {QStringLiteral("QELM2000X"), DriverNameFirebird},
        {QStringLiteral("QELM2000_Odbc"), QStringLiteral("MSSQL")},
        {QStringLiteral("OUTRO"), DriverNameFirebird},
    };
    // The list starts with an old entry to show that the call replaces the contents instead of
    // adding to them.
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
    // In a LIKE pattern the underscore stands for any one character, so the prefix t_a used as a
    // pattern would also bring TXAB. This table is here to catch that.
    Banco().Executar(QStringLiteral("create table TXAB (ID integer)"));
    QStringList tabelas;
    dbTableList(AliasPadrao, tabelas, QStringLiteral("t_a"));
    // The prefix was given in lower case, yet the name comes back in upper case on both servers,
    // although PostgreSQL stores unquoted names in lower case.
    EXPECT_EQ(tabelas, QStringList({QStringLiteral("T_AB")}));
    EXPECT_TRUE(dbTableExist(AliasPadrao, QStringLiteral("t_ab")));
    EXPECT_TRUE(dbTableExist(AliasPadrao, QStringLiteral("UVE_CALENDARIO")));
    // Existence asks for the whole name: T_A is a mere prefix of T_AB, and the percent sign of the
    // next check must be read as itself, or it would match T_AB.
    EXPECT_FALSE(dbTableExist(AliasPadrao, QStringLiteral("T_A")));
    EXPECT_FALSE(dbTableExist(AliasPadrao, QStringLiteral("T%AB")));
    // This is one of Firebird's own monitoring tables, so a system table counts as existing there,
    // and PostgreSQL has none of that name.
    EXPECT_EQ(dbTableExist(AliasPadrao, QStringLiteral("MON$ATTACHMENTS")), !Postgres());
}

TEST_P(DialetoCatalogo, ColunasComTipoTamanhoEObrigatoriedade)
{
    // The two definitions differ in the type of OBS alone, as Firebird has no text type and uses a
    // text blob. One list of expected columns therefore serves both servers.
    Banco().Executar(Postgres()
        ? QStringLiteral("create table T_CAMPOS (ID integer not null primary key, NOME varchar(40) not null,"
                         " VALOR double precision, OBS text, MOMENTO timestamp, PEQ smallint, CODIGO char(3))")
        : QStringLiteral("create table T_CAMPOS (ID integer not null primary key, NOME varchar(40) not null,"
                         " VALOR double precision, OBS blob sub_type 1, MOMENTO timestamp, PEQ smallint,"
                         " CODIGO char(3))"));
    QStringList colunas;
    dbFieldList(AliasPadrao, QStringLiteral("T_CAMPOS"), colunas);
    // Each entry reads name;type letter;size;accepts null. NOME varchar(40) not null gives
    // NOME;C;40;False. The size is filled for the character columns and left empty for the others,
    // and the entries follow the order of the table.
    EXPECT_EQ(colunas, QStringList({QStringLiteral("ID;I;;False"), QStringLiteral("NOME;C;40;False"),
                                    QStringLiteral("VALOR;F;;True"), QStringLiteral("OBS;T;;True"),
                                    QStringLiteral("MOMENTO;D;;True"), QStringLiteral("PEQ;S;;True"),
                                    QStringLiteral("CODIGO;C;3;True")}));
}

INSTANTIATE_TEST_SUITE_P(Servidores, DialetoCatalogo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// The fragments of each server's dialect, run on that server.
class DialetoServidor : public TesteBanco
{
protected:
    // Asks the connection again at each call, so a test sees what the connection yields at that
    // moment.
    TDialeto Dialeto() const { return TDialeto::DaConexao(AliasPadrao); }

    // Runs a statement on AliasPadrao and returns the first column of its rows as text, in the
    // order read. Because it uses that connection, it takes part in a transaction the test has
    // opened there. Macros in the text are rewritten by Preparar. A null comes out as an empty
    // string, no rows as an empty list, and a refused statement as an EBancoDados exception.
    QStringList Coluna(const QString &sql, const QString &parametro = QString(), const QVariant &valor = {})
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql);
        if (!parametro.isEmpty())
            consulta.Vincular(parametro, valor);
        consulta.Executar();
        QStringList valores;
        while (consulta.Proximo())
            valores.append(consulta.Valor(0).toString());
        return valores;
    }

    // The first row's value, always held as text, so toInt and toDateTime at the callers parse a
    // string. With no rows it is an empty string, not an invalid variant, and toInt then gives 0.
    QVariant Valor(const QString &sql) { return Coluna(sql).value(0); }
};

TEST_P(DialetoServidor, DialetoDeCadaConexaoENaoDoServidorPrincipal)
{
    EXPECT_EQ(Dialeto().NomeDoServidor(), Postgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("Firebird"));
    // The dialect found by the connection's name and the one found by its handle must agree.
    EXPECT_EQ(TDialeto::DaConexao(Banco().Conexao()).NomeDoServidor(), Dialeto().NomeDoServidor());

    // A second connection to the other server, while the program's record
    // still names this test's server: its statements take its own dialect.
    const TServidorTeste outro = Postgres() ? TServidorTeste::Firebird : TServidorTeste::Postgres;
    const std::vector<TServidorTeste> servidores = ServidoresDeTeste();
    // When the other server is not among those set up for the run, the rest is left out and the
    // test passes on the checks above.
    if (std::find(servidores.begin(), servidores.end(), outro) == servidores.end())
        return;
    const QString nomeOutra = QStringLiteral("dialeto_outro_servidor");
    // An empty database: the program's template of the other server may not
    // exist yet, and it cannot be made while this test's connection is open.
    TBancoTeste outroBanco(outro, nomeOutra, TModeloBanco::Vazio);
    // Sets the program-wide variables to this test's server after the second database was opened.
    // A dialect taken from them, and not from the connection named, would now be the wrong one and
    // fail the comparison below.
    ConfigurarVariaveisBancoSQL(DriverDoAlias(Banco().Conexao()));
    const TDialeto dialetoOutro = TDialeto::DaConexao(nomeOutra);
    EXPECT_NE(dialetoOutro.NomeDoServidor(), Dialeto().NomeDoServidor());
    TConsulta consulta(nomeOutra);
    // The macro is left for Preparar to rewrite by the connection of the query. Firebird's "rows
    // 1" is a syntax error on PostgreSQL, so a rewrite by the main server's dialect could not run
    // there.
    consulta.Preparar(dialetoOutro.SelectSemTabela(QStringLiteral("1")) + QStringLiteral(" $$rows(1)$$"));
    consulta.Executar();
    ASSERT_TRUE(consulta.Proximo());
    EXPECT_EQ(consulta.Valor(0).toInt(), 1);
}

TEST_P(DialetoServidor, LimitaLinhasComESemDeslocamento)
{
    Banco().Executar(QStringLiteral("create table T_LINHAS (ID integer)"));
    for (int id = 1; id <= 4; ++id)
        Banco().Executar(QStringLiteral("insert into T_LINHAS values (%1)").arg(id));
    const QString sql = QStringLiteral("select ID from T_LINHAS order by ID");
    // The fragment is joined straight to "order by ID", so it must bring its own leading space.
    // The order by is what makes the rows chosen predictable.
    EXPECT_EQ(Coluna(sql + Dialeto().LimitaLinhas(2)), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    // The arguments are quantity, then rows to skip: 2 after skipping 1 gives rows 2 and 3. Below,
    // 5 after skipping 3 runs past the four rows and returns the one that is left.
    EXPECT_EQ(Coluna(sql + Dialeto().LimitaLinhas(2, 1)), QStringList({QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(Coluna(sql + Dialeto().LimitaLinhas(5, 3)), QStringList({QStringLiteral("4")}));
}

TEST_P(DialetoServidor, TextoVinculadoMaiorQueAColunaNaoEncontraEmVezDeFalhar)
{
    Banco().Executar(QStringLiteral("create table T_UF (UF char(2))"));
    Banco().Executar(QStringLiteral("insert into T_UF values ('SP')"));
    // Compared directly with a char(2) column, a parameter is described by Firebird as two
    // characters wide and a longer value is an error. TextoVinculado gives the parameter a width
    // of its own, here 60, so a longer value is compared and just does not match.
    const QString igual =
        QStringLiteral("select UF from T_UF where UF = %1").arg(Dialeto().TextoVinculado(QStringLiteral(":UF"), 60));
    // The doubled backslash is one backslash in the SQL, the escape character that the LIKE
    // pattern is read with.
    const QString comoPadrao = QStringLiteral("select UF from T_UF where UF like %1 escape '\\'")
                                   .arg(Dialeto().TextoVinculado(QStringLiteral(":UF"), 60));
    struct Caso
    {
        const char *nome;
        // Points at one of the two strings above, which must outlive the table of cases.
        const QString *sql;
        QString valor;
        int linhas;
    };
    // SPX is longer than the column and finds nothing, blanks on the right do not count, and 60
    // letters fill the cast exactly. The pattern %S%P% has five characters for a two-character
    // column and still finds SP. S_ would match SP if its underscore were not escaped, so zero
    // rows there prove the escape.
    const Caso casos[] = {
        {"igual", &igual, QStringLiteral("SP"), 1},
        {"mais longo que a coluna", &igual, QStringLiteral("SPX"), 0},
        {"com brancos à direita", &igual, QStringLiteral("SP  "), 1},
        {"na largura do cast", &igual, QString(60, QLatin1Char('S')), 0},
        {"padrão mais longo que a coluna", &comoPadrao, QStringLiteral("%S%P%"), 1},
        {"padrão literal", &comoPadrao, EscaparLike(QStringLiteral("S_")), 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(Coluna(*caso.sql, QStringLiteral("UF"), caso.valor).size(), caso.linhas);
    }
}

TEST_P(DialetoServidor, AgoraEHoraLocalDoServidor)
{
    Banco().Executar(QStringLiteral("create table T_MOMENTO (MOMENTO timestamp)"));
    // The time is also written to a timestamp column, since the conversion on storing could shift
    // it by the time zone even when the selected value is right.
    Banco().Executar(QStringLiteral("insert into T_MOMENTO values (%1)").arg(Dialeto().Agora()));
    const QDateTime agora = QDateTime::currentDateTime();
    const QDateTime doServidor = Valor(Dialeto().SelectSemTabela(Dialeto().Agora())).toDateTime();
    const QDateTime gravado = Valor(QStringLiteral("select MOMENTO from T_MOMENTO")).toDateTime();
    // A minute allows for a slow run and small clock differences, yet is far less than the gap
    // between two time zones. The check needs the server and this machine to share clock and zone.
    EXPECT_LE(qAbs(doServidor.secsTo(agora)), 60) << doServidor.toString().toStdString();
    EXPECT_LE(qAbs(gravado.secsTo(agora)), 60) << gravado.toString().toStdString();
}

TEST_P(DialetoServidor, NumeroDaConexaoEConexaoAberta)
{
    const QString numero = Valor(Dialeto().SelectSemTabela(Dialeto().IdConexao())).toString();
    // Stays open to the end of the test, because its number is looked for below among the open
    // connections.
    TConexaoThread outra(QStringLiteral("dialeto_outra_conexao"));
    TConsulta consulta(outra.Conexao());
    consulta.Preparar(Dialeto().SelectSemTabela(Dialeto().IdConexao()));
    consulta.Executar();
    ASSERT_TRUE(consulta.Proximo());
    const QString numeroOutra = consulta.Valor(0).toString();
    EXPECT_NE(numero, numeroOutra);
    EXPECT_EQ(Coluna(Dialeto().ConexaoAberta(numero)).size(), 1);
    EXPECT_EQ(Coluna(Dialeto().ConexaoAberta(numeroOutra)).size(), 1);
    // No connection has a negative number, so the query must return no row rather than fail.
    EXPECT_TRUE(Coluna(Dialeto().ConexaoAberta(QStringLiteral("-1"))).isEmpty());
}

// While one transaction holds the row it read with TravaLinha, another
// connection's update of that row waits for it to end.
TEST_P(DialetoServidor, TravaLinhaSeguraALinhaAteOFimDaTransacao)
{
    Banco().Executar(QStringLiteral("create table T_TRAVA (ID integer not null primary key, VALOR integer)"));
    Banco().Executar(QStringLiteral("insert into T_TRAVA values (1, 10)"));
    const TParametrosConexao parametros = Banco().Parametros();

    TTransacao transacao(AliasPadrao);
    // Runs on the same connection as the transaction above, so the lock taken by this read belongs
    // to it and lasts until it ends.
    const QStringList lido =
        Coluna(QStringLiteral("select VALOR from T_TRAVA where ID = 1") + Dialeto().TravaLinha());
    EXPECT_EQ(lido, QStringList({QStringLiteral("10")}));

    // The commit is handed over as a function, not called here, so that the row is still locked
    // when the other connection tries its update. True means the update had to wait.
    EXPECT_TRUE(OutraConexaoEspera(parametros, QStringLiteral("update T_TRAVA set VALOR = 20 where ID = 1"),
                                   [&] { transacao.Confirmar(); }));
}

// The facts the dialect states about its server, on that server.
TEST_P(DialetoServidor, ErroAbortaTransacaoComoODialetoDiz)
{
    TTransacao transacao(AliasPadrao);
    // A missing table makes the statement fail inside the open transaction.
    EXPECT_THROW(Coluna(QStringLiteral("select X from TABELA_QUE_NAO_EXISTE")), EBancoDados);
    bool recusou = false;
    try {
        // A harmless statement shows what state the error left. PostgreSQL refuses everything
        // until the transaction is rolled back, while Firebird undoes the failed statement and
        // carries on.
        Valor(Dialeto().SelectSemTabela(QStringLiteral("1")));
    } catch (const EBancoDados &) {
        recusou = true;
    }
    EXPECT_EQ(recusou, Dialeto().ErroAbortaTransacao());
}

TEST_P(DialetoServidor, DDLEmTransacaoComoODialetoDiz)
{
    QSqlDatabase db = Banco().Conexao();
    ASSERT_TRUE(db.transaction());
    // Stays true if both statements below succeed. The insert is the real question: Firebird
    // accepts the create table but cannot use the table before the commit.
    bool usouNaMesmaTransacao = true;
    try {
        ExecutarTexto(db, QStringLiteral("create table T_DDL (ID integer)"));
        ExecutarTexto(db, QStringLiteral("insert into T_DDL values (1)"));
    } catch (const EBancoDados &) {
        usouNaMesmaTransacao = false;
    }
    // Ends the transaction whichever way the attempt went, and the table goes with it.
    db.rollback();
    EXPECT_EQ(usouNaMesmaTransacao, Dialeto().DDLEmTransacao());
}

TEST_P(DialetoServidor, ReinicioDeSequenciaDaOProximoValor)
{
    Banco().Executar(QStringLiteral("create sequence G_REINICIO"));
    // ReinicioDeSequencia takes the value wanted next and gives the number to write after "restart
    // with", which depends on whether the server hands out that number itself or the one after it.
    // With 10 asked, the first gen_id by 1 below must return 10.
    Banco().Executar(
        QStringLiteral("alter sequence G_REINICIO restart with %1").arg(Dialeto().ReinicioDeSequencia(10)));
    EXPECT_EQ(Valor(Dialeto().SelectSemTabela(QStringLiteral("$$gen_id(G_REINICIO, 1)$$"))).toInt(), 10);
}

TEST_P(DialetoServidor, TextoLongoGuardaTextoDeQualquerTamanho)
{
    Banco().Executar(QStringLiteral("create table T_LONGO (TEXTO %1)").arg(Dialeto().TipoTextoLongo()));
    // 20006 characters, or 20010 bytes in UTF-8. The accents and the euro sign stand at the end,
    // so a cut text and a wrong encoding both show in the comparison.
    const QString texto = QString(20000, QLatin1Char('x')) + QStringLiteral(" ção €");
    TConsulta insercao(AliasPadrao);
    insercao.Preparar(QStringLiteral("insert into T_LONGO values (:TEXTO)"));
    insercao.Vincular(QStringLiteral("TEXTO"), texto);
    insercao.Executar();
    EXPECT_EQ(Valor(QStringLiteral("select TEXTO from T_LONGO")).toString(), texto);
}

// A refused statement run isolated leaves the caller's unit usable on both
// servers: what the unit wrote before and after it is committed.
TEST_P(DialetoServidor, RecusaIsoladaDeixaAUnidadeUtil)
{
    Banco().Executar(QStringLiteral("create table T_ISOLADO (ID integer not null primary key)"));
    // Writes through AliasPadrao, so each insert belongs to whatever unit is open there.
    const auto gravar = [](int id) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("insert into T_ISOLADO (ID) values (:ID)"));
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Executar();
    };
    {
        TTransacao unidade(AliasPadrao);
        gravar(1);
        // The second 1 breaks the primary key. Without the isolation, PostgreSQL would refuse
        // every later statement of the unit, and the inserts of 2 and 3 would fail too.
        EXPECT_THROW(ExecutarIsolado(AliasPadrao, [&] { gravar(1); }), EBancoDados);
        // An isolated statement that succeeds stays part of the unit and is committed with it.
        ExecutarIsolado(AliasPadrao, [&] { gravar(2); });
        gravar(3);
        unidade.Confirmar();
    }
    EXPECT_EQ(Coluna(QStringLiteral("select ID from T_ISOLADO order by ID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

// DDL run for a caller's open unit makes objects that unit can use at
// once, on both servers; with no unit open it runs on the connection
// itself.
TEST_P(DialetoServidor, DefinicaoUsavelPelaUnidadeAberta)
{
    QString usada;
    // The function receives the name of the connection to use and must run its DDL there, not on
    // AliasPadrao, because the two can differ when a unit is open.
    ExecutarDefinicao(AliasPadrao, QStringLiteral("T_DEFINICAO_PROPRIA"), [&](const QString &conexao) {
        usada = conexao;
        ExecutarTexto(QSqlDatabase::database(conexao, false), QStringLiteral("create table T_DEF_A (ID integer)"));
    });
    EXPECT_EQ(usada, AliasPadrao);
    {
        TTransacao unidade(AliasPadrao);
        // The unit already holds an uncommitted row when the definition is asked for, and that row
        // must survive it.
        Banco().Executar(QStringLiteral("insert into T_DEF_A values (1)"));
        ExecutarDefinicao(AliasPadrao, QStringLiteral("T_DEFINICAO_PROPRIA"), [](const QString &conexao) {
            ExecutarTexto(QSqlDatabase::database(conexao, false), QStringLiteral("create table T_DEF_B (ID integer)"));
        });
        // Uses the new table in the same unit. Firebird does not allow this for a table created in
        // that very transaction, so the definition must already be committed by now.
        Banco().Executar(QStringLiteral("insert into T_DEF_B values (2)"));
        unidade.Confirmar();
    }
    EXPECT_EQ(Valor(QStringLiteral("select ID from T_DEF_A")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("select ID from T_DEF_B")).toInt(), 2);
    // The name given for the definition's own connection must be free again, or a later definition
    // under that name would collide with it.
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("T_DEFINICAO_PROPRIA")));
}

// A procedure returning rows, written in both forms, runs on either server
// with the same values bound, again and again on one connection.
TEST_P(DialetoServidor, ProcedimentoNasDuasFormas)
{
    // The block for Firebird, the function for PostgreSQL and the call that reads the function. In
    // the block, the space in ": P_X" keeps the colon away from the variable's name, so :X is the
    // one placeholder to bind, as in the call.
    const TProcedimentoLinhas procedimento{
        QStringLiteral("execute block (P_X integer = :X) returns (Y integer) as\n"
                       "begin\n  Y = : P_X + 1;\n  suspend;\n  Y = : P_X * 2;\n  suspend;\nend"),
        QStringLiteral("create or replace function pg_temp.t_procedimento_teste(p_x integer)\n"
                       "returns table (Y integer) language plpgsql as $fn$\n"
                       "begin\n  Y := p_x + 1;\n  return next;\n  Y := p_x * 2;\n  return next;\nend $fn$"),
        QStringLiteral("select * from pg_temp.t_procedimento_teste(cast(:X as integer))")};
    // A function in pg_temp lives as long as its session, so it must be created on this connection
    // before the query below is prepared on it.
    CriarProcedimentoNaSessao(Banco().Conexao(), procedimento);
    // 20 must give 21 and 40, and 41 must give 42 and 82. The second round prepares a new query
    // without creating the procedure again.
    for (const int x : {20, 41}) {
        SCOPED_TRACE(x);
        TConsulta consulta(AliasPadrao);
        PrepararProcedimento(consulta, procedimento);
        consulta.Vincular(QStringLiteral("X"), x);
        consulta.Executar();
        QList<int> linhas;
        while (consulta.Proximo())
            linhas.append(consulta.Valor(0).toInt());
        EXPECT_EQ(linhas, (QList<int>{x + 1, x * 2}));
    }
}

// A procedure made from a select gives the select's rows on each server:
// its inputs in the select's place, its macros written for the server (the
// function's text runs as it stands), the same texts the second time.
TEST_P(DialetoServidor, ProcedimentoDeSelecaoDaAsLinhasDaSelecao)
{
    Banco().Executar(QStringLiteral("create table TD_SELECAO (ID integer not null primary key, NOME varchar(20))"));
    for (int id = 1; id <= 5; ++id)
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into TD_SELECAO (ID, NOME) values (:ID, :NOME)"),
                    {{QStringLiteral("ID"), id}, {QStringLiteral("NOME"), QStringLiteral("nome ção %1").arg(id)}});
    // Builds the procedure anew at each call. The names in braces mark where the two inputs enter
    // the select, and the name column is declared as varchar(30) to hold 20 characters plus a
    // suffix of up to 5.
    const auto procedimento = [this] {
        return ProcedimentoDeSelecao(
            Dialeto(), QStringLiteral("t_selecao_teste"),
            {{QStringLiteral("DESDE"), QStringLiteral("integer")}, {QStringLiteral("SUFIXO"), QStringLiteral("varchar(5)")}},
            {{QStringLiteral("ID"), QStringLiteral("integer")}, {QStringLiteral("NOME"), QStringLiteral("varchar(30)")}},
            QStringLiteral("select ID, NOME || {SUFIXO} from TD_SELECAO where ID >= {DESDE} order by ID $$rows(2)$$"));
    };
    const TProcedimentoLinhas primeiro = procedimento();
    const TProcedimentoLinhas segundo = procedimento();
    // Equal inputs must give equal texts, so that a procedure already made in the session can be
    // recognised by its text.
    EXPECT_EQ(primeiro.Bloco, segundo.Bloco);
    EXPECT_EQ(primeiro.Funcao, segundo.Funcao);
    EXPECT_EQ(primeiro.Chamada, segundo.Chamada);
    for (const int desde : {2, 5}) {
        SCOPED_TRACE(desde);
        TConsulta consulta(AliasPadrao);
        PrepararProcedimento(consulta, primeiro);
        consulta.Vincular(QStringLiteral("DESDE"), desde);
        // Five characters, the full width declared for the input. They include a quote and a
        // comment mark, so they come back intact only if the value travels as data and never
        // becomes part of the SQL.
        consulta.Vincular(QStringLiteral("SUFIXO"), QStringLiteral("'; --"));
        consulta.Executar();
        QStringList linhas;
        while (consulta.Proximo())
            linhas.append(QStringLiteral("%1 %2").arg(consulta.Valor(0).toInt()).arg(consulta.Valor(1).toString()));
        QStringList esperadas;
        // The macro limits the select to two rows. From 2 the rows are 2 and 3; from 5 there is
        // just row 5, hence the upper bound of min(desde + 1, 5).
        for (int id = desde; id <= std::min(desde + 1, 5); ++id)
            esperadas.append(QStringLiteral("%1 nome ção %1'; --").arg(id));
        EXPECT_EQ(linhas, esperadas);
    }
}

// The statement that counts a table's figures again runs on its server
// (PostgreSQL; none on Firebird) and takes only a table's name.
TEST_P(DialetoServidor, RenovarEstatisticasDeUmaTabela)
{
    Banco().Executar(QStringLiteral("create table T_FIGURAS (ID integer)"));
    const QString sql = Dialeto().RenovarEstatisticas(QStringLiteral("T_FIGURAS"));
    // Firebird has no such statement, so the text is empty there and callers must test for that
    // before running it.
    EXPECT_EQ(sql.isEmpty(), !Postgres());
    if (!sql.isEmpty())
        Banco().Executar(sql);
    // The name is checked on both servers, even where no statement would result, and the error
    // comes while the text is built, before anything runs.
    EXPECT_THROW(Dialeto().RenovarEstatisticas(QStringLiteral("T_FIGURAS; drop table T_FIGURAS")), ENomeSQLInvalido);
}

// The connection's server and database as the suite's programs take them.
TEST_P(DialetoServidor, ServidorEBancoDaConexao)
{
    const QSqlDatabase conexao = Banco().Conexao();
    // With an empty port the server is the host name alone, even if the connection has a port of
    // its own.
    const TServidorEBanco semPorta = ServidorEBancoDaConexao(conexao, QString());
    EXPECT_EQ(semPorta.Banco, conexao.databaseName());
    EXPECT_EQ(semPorta.Servidor, conexao.hostName());
    const TServidorEBanco comPorta = ServidorEBancoDaConexao(conexao, QStringLiteral("5432"));
    if (Postgres()) {
        // The port passed in is a fallback. A connection open on port 5433 gives host:5433, and
        // 5432 is used when the connection states none.
        const QString porta = conexao.port() > 0 ? QString::number(conexao.port()) : QStringLiteral("5432");
        EXPECT_EQ(comPorta.Servidor, conexao.hostName() + QLatin1Char(':') + porta);
    } else {
        // On Firebird the port passed in leaves the server's name as it was.
        EXPECT_EQ(comPorta.Servidor, semPorta.Servidor);
    }
    EXPECT_EQ(comPorta.Banco, conexao.databaseName());
}

INSTANTIATE_TEST_SUITE_P(Servidores, DialetoServidor, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
