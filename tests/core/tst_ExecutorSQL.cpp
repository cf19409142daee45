#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "Dialeto.h"
#include "ExecutorSQL.h"
#include "LoteSQL.h"
#include "TextosHostis.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <limits>

// ---- The text of one statement

TEST(ExecutorSQLTexto, UmaSentencaPorVez)
{
    EXPECT_EQ(TExecutorSQL::UmaSentenca(QStringLiteral(" select 1 from t;  -- fim\n")), QStringLiteral("select 1 from t"));
    EXPECT_EQ(TExecutorSQL::UmaSentenca(QStringLiteral("select 1 from t;;")), QStringLiteral("select 1 from t"));
}

// Where a comment or a literal ends, read as Firebird reads it, as
// PostgreSQL does, and without knowing the server (strict: refused where
// the two differ). A text accepted is one statement.
TEST(ExecutorSQLTexto, LeituraDeCadaServidor)
{
    struct Caso
    {
        const char *nome;
        QString sql;
        bool estrita, firebird, postgres;   // accepted as one statement
    };
    const Caso casos[] = {
        {"final ;", QStringLiteral("select 1 from t;  "), true, true, true},
        {"two statements", QStringLiteral("select 1 from t; delete from t"), false, false, false},
        {"two without blank", QStringLiteral("select 1 from t;delete from t;"), false, false, false},
        {"; in a literal", QStringLiteral("select ';' from t"), true, true, true},
        {"; in a quoted name", QStringLiteral("select \"a;b\" from t"), true, true, true},
        {"; in a line comment", QStringLiteral("select 1 -- ; delete\nfrom t"), true, true, true},
        {"-- ended by CR", QStringLiteral("select 1 --\r; delete from t"), false, false, false},
        {"-- ended by CR LF", QStringLiteral("select 1 --\r\n; delete from t"), false, false, false},
        {"; in a block comment", QStringLiteral("select 1 /* ; */ from t"), true, true, true},
        {"nested comment hides ;", QStringLiteral("select 1 /* /* */ ; delete from t */"), false, false, true},
        {"nested comment unhides ;", QStringLiteral("select 1 /* /* */ ' */ ; delete from t --'"), false, true, false},
        {"*/* after a comment", QStringLiteral("select 2 /* a */* 3 from t"), true, true, true},
        {"; in a dollar quote", QStringLiteral("select $x$;$x$ from t"), false, false, true},
        {"dollar after a non-ASCII letter", QStringLiteral("select 1 as é$$; delete from t --$$"), false, false, false},
        {"dollar tag starting with a digit", QStringLiteral("select $1$; delete from t; $1$"), false, false, false},
        {"; in E'' after a backslash", QStringLiteral("select E'\\';' from t"), false, false, true},
        {"E'' quote escaped", QStringLiteral("select E'\\'';delete from t"), false, true, false},
        {"backslash in a plain literal", QStringLiteral("select 'a\\';delete from t"), false, false, false},
        {"q'{;'}'", QStringLiteral("select q'{;'}' from t"), false, true, true},
        {"q'{;'}' before a second statement", QStringLiteral("select q'{;'}' from t; delete from t --'"), false, false,
         true},
        {"q'!...!'", QStringLiteral("select q'!;'!' from t; delete from t --'"), false, false, true},
        {"q'' read alike", QStringLiteral("select q'{a}' from t"), true, true, true},
        {"; in a U& name", QStringLiteral("select U&\"a;b\" from t"), true, true, true},
        {"execute block", QStringLiteral("execute block as begin update t set a = 1; end"), false, true, false},
        {"NUL", QStringLiteral("select 1 ") + QChar(0) + QStringLiteral("; delete from t"), false, false, false},
        {"empty", QStringLiteral("   "), false, false, false},
        {"only ;", QStringLiteral(" ; "), false, false, false},
    };
    const TDialeto firebird(TDialeto::TServidor::Firebird);
    const TDialeto postgres(TDialeto::TServidor::Postgres);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto aceita = [&c](const auto &ler) {
            try {
                ler();
                return true;
            } catch (const ESQLNaoPermitido &) {
                return false;
            }
        };
        EXPECT_EQ(aceita([&] { TExecutorSQL::UmaSentenca(c.sql); }), c.estrita);
        EXPECT_EQ(aceita([&] { TExecutorSQL::UmaSentenca(c.sql, firebird); }), c.firebird);
        EXPECT_EQ(aceita([&] { TExecutorSQL::UmaSentenca(c.sql, postgres); }), c.postgres);
    }
}

TEST(ExecutorSQLTexto, IdentificadoresEParametros)
{
    EXPECT_EQ(TExecutorSQL::Identificadores(QStringLiteral(
                  "select a.dt_update, 'UVE_X' from uve_procedimentos a -- ROJ_Y\n where b = :UVE_Z and \"Rdb$Q\" = 1")),
              (QStringList{"SELECT", "A", "DT_UPDATE", "FROM", "UVE_PROCEDIMENTOS", "WHERE", "B", "AND", "RDB$Q"}));
    EXPECT_EQ(TExecutorSQL::Parametros(QStringLiteral("select * from t where a = :A and b = ':B' and c::int = :c")),
              (QStringList{"A", "c"}));
    EXPECT_TRUE(TExecutorSQL::Parametros(QStringLiteral("execute block as declare x int; begin x = :y; end")).isEmpty());

    // Names are read past a comment a carriage return ends; past a form the
    // servers read differently they cannot be read at all.
    EXPECT_TRUE(TExecutorSQL::Identificadores(QStringLiteral("select * from T --\r, UVE_USUARIOS")).contains(u"UVE_USUARIOS"));
    EXPECT_FALSE(TExecutorSQL::TemNomeComEscapes(QStringLiteral("select * from T --\r, UVE_USUARIOS")));
    EXPECT_TRUE(TExecutorSQL::TemNomeComEscapes(QStringLiteral("select q'{'}' as A, U.* from UVE_USUARIOS U")));
    EXPECT_TRUE(TExecutorSQL::TemNomeComEscapes(QStringLiteral("select * from T /* /* */ ' */ , UVE_USUARIOS --'")));
}

// ---- Running on both servers

class ExecutorSQL : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Banco().Executar(QStringLiteral("create table TX_EXEC (ID integer not null, NOME varchar(20), COD char(4))"));
        Banco().Executar(QStringLiteral("insert into TX_EXEC (ID, NOME, COD) values (1, 'um', 'A')"));
        Banco().Executar(QStringLiteral("insert into TX_EXEC (ID, NOME, COD) values (2, 'dois', 'B')"));
    }

    int Linhas() { return Banco().Valor(QStringLiteral("select count(*) from TX_EXEC")).toInt(); }

    // A routine that writes a row and can be called from a SELECT.
    void CriarRotinaQueGrava()
    {
        if (Postgres()) {
            Banco().Executar(QStringLiteral(
                "create function grava_tx() returns integer as $$ "
                "begin insert into TX_EXEC (ID, NOME) values (99, 'x'); return 1; end $$ language plpgsql"));
        } else {
            Banco().Executar(QStringLiteral(
                "create procedure GRAVA_TX returns (R integer) as begin "
                "insert into TX_EXEC (ID, NOME) values (99, 'x'); R = 1; suspend; end"));
        }
    }
};

TEST_P(ExecutorSQL, LeituraDevolveLinhasSemPreenchimento)
{
    TExecutorSQL executor(AliasPadrao, TModoSQL::SomenteLeitura);
    const TResultadoSQL r = executor.Executar(
        QStringLiteral("select ID, NOME, COD from TX_EXEC where ID >= :MINIMO order by ID;"),
        {{QStringLiteral("minimo"), 2}});
    ASSERT_TRUE(r.TemResultado);
    EXPECT_EQ(r.Colunas.size(), 3);
    ASSERT_EQ(r.Linhas.size(), 1);
    EXPECT_EQ(r.Linhas.at(0).at(1).toString(), QStringLiteral("dois"));
    EXPECT_EQ(r.Linhas.at(0).at(2).toString(), QStringLiteral("B"));

    if (Postgres()) {
        const TResultadoSQL conversao = executor.Executar(
            QStringLiteral("select ID::varchar(5) from TX_EXEC where ID = :MINIMO"), {{QStringLiteral("MINIMO"), 1}});
        ASSERT_EQ(conversao.Linhas.size(), 1);
        EXPECT_EQ(conversao.Linhas.at(0).at(0).toString(), QStringLiteral("1"));
    }

    executor.DefinirLimiteLinhas(1);
    const TResultadoSQL limitado = executor.Executar(QStringLiteral("select ID from TX_EXEC"));
    EXPECT_EQ(limitado.Linhas.size(), 1);
    EXPECT_TRUE(limitado.Truncado);
}

// A reader cannot change anything: statements that are not queries are
// refused before they run, and whatever a query reaches (a routine that
// writes) is undone or refused by the server.
TEST_P(ExecutorSQL, LeituraNaoAlteraNada)
{
    CriarRotinaQueGrava();
    TExecutorSQL executor(AliasPadrao, TModoSQL::SomenteLeitura);
    const char *recusadas[] = {
        "update TX_EXEC set NOME = 'x'",
        "delete from TX_EXEC",
        "insert into TX_EXEC (ID) values (3)",
        "update TX_EXEC set NOME = 'x' where ID = 1 returning ID",
        "create table TX_NOVA (A integer)",
        "drop table TX_EXEC",
        "execute block as begin delete from TX_EXEC; end",
        "select 1 from TX_EXEC; delete from TX_EXEC",
        "select gen_id(G_TX, 1) from TX_EXEC",
        "select next value for G_TX from TX_EXEC",
        "select ID from TX_EXEC with lock",
        "select ID from TX_EXEC where ID = 1 for update with lock",
        "select ID from TX_EXEC /* x */ WITH\n LOCK",
    };
    for (const char *sql : recusadas) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(executor.Executar(QString::fromUtf8(sql)), ESQLNaoPermitido);
    }
    // Past the first word, the server decides.
    const QString viaRotina = Postgres() ? QStringLiteral("select grava_tx()")
                                         : QStringLiteral("select R from GRAVA_TX");
    try {
        executor.Executar(viaRotina);
    } catch (const EBancoDados &) {
        // PostgreSQL refuses the write in the read-only transaction.
    }
    if (Postgres()) {
        EXPECT_THROW(executor.Executar(QStringLiteral("with x as (delete from TX_EXEC returning ID) select * from x")),
                     EBancoDados);
    } else {
        EXPECT_THROW(executor.Executar(QStringLiteral("select ID from TX_EXEC for update")), ESQLNaoPermitido);
    }
    EXPECT_EQ(Linhas(), 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from TX_EXEC where NOME = 'x'")).toInt(), 0);
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
}

// The runs of one task kept in one read-only transaction, its mark read
// once at the end of each step: what a routine wrote is undone with the
// transaction, and a transaction ended under the runs is refused at the
// step's end, the shared transaction ended too.
TEST_P(ExecutorSQL, LeiturasMantidasConferidasAoFimDoPasso)
{
    CriarRotinaQueGrava();
    TExecutorSQL executor(AliasPadrao, TModoSQL::SomenteLeitura);
    executor.ManterLeituras(true);
    executor.ConferirAoFimDoPasso(true);
    const QString viaRotina = Postgres() ? QStringLiteral("select ID from TX_EXEC where ID = :ID")
                                         : QStringLiteral("select R from GRAVA_TX");
    for (int passo = 1; passo <= 2; ++passo) {
        EXPECT_EQ(executor.Executar(QStringLiteral("select NOME from TX_EXEC where ID = :ID"), {{QStringLiteral("ID"), passo}})
                      .Linhas.size(),
                  1);
        executor.Executar(viaRotina, {{QStringLiteral("ID"), passo}});
        EXPECT_NO_THROW(executor.ConferirLeituras());
        EXPECT_TRUE(TransacaoAberta(AliasPadrao));
    }
    executor.EncerrarLeituras();
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(Linhas(), 2);

    executor.Executar(QStringLiteral("select NOME from TX_EXEC where ID = 1"));
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    ASSERT_TRUE(db.commit());
    ASSERT_TRUE(db.transaction());
    executor.Executar(QStringLiteral("select NOME from TX_EXEC where ID = 2"));
    EXPECT_THROW(executor.ConferirLeituras(), ESQLNaoPermitido);
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
}

TEST_P(ExecutorSQL, AlteracaoGravaEManteminTransacaoDoDono)
{
    TExecutorSQL executor(AliasPadrao, TModoSQL::Alteracao);
    // Alone: committed.
    const TResultadoSQL r = executor.Executar(QStringLiteral("update TX_EXEC set NOME = :NOME where ID = 1"),
                                              {{QStringLiteral("NOME"), QStringLiteral("ção ' ;--")}});
    EXPECT_FALSE(r.TemResultado);
    EXPECT_EQ(r.LinhasAfetadas, 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME from TX_EXEC where ID = 1")).toString(),
              QStringLiteral("ção ' ;--"));

    // Inside a transaction someone else holds: a failing statement is undone
    // alone, the earlier one survives until the owner decides.
    {
        TTransacao dono(AliasPadrao);
        executor.Executar(QStringLiteral("delete from TX_EXEC where ID = 2"));
        EXPECT_THROW(executor.Executar(QStringLiteral("insert into TX_EXEC (ID) values (null)")), EBancoDados);
        executor.Executar(QStringLiteral("insert into TX_EXEC (ID, NOME) values (3, 'tres')"));
        dono.Confirmar();
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from TX_EXEC where ID in (1, 3)")).toInt(), 2);
    EXPECT_EQ(Linhas(), 2);

    // A Firebird block runs as plain text: its ":name" words are its own.
    if (!Postgres()) {
        executor.Executar(QStringLiteral("execute block as declare variable n integer; "
                                         "begin n = 7; insert into TX_EXEC (ID, NOME) values (:n, 'bloco'); end"));
        EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME from TX_EXEC where ID = 7")).toString(), QStringLiteral("bloco"));
        Banco().Executar(QStringLiteral("delete from TX_EXEC where ID = 7"));
    }

    // A reader waits for the owner: never runs inside his transaction.
    TTransacao dono(AliasPadrao);
    EXPECT_THROW(TExecutorSQL(AliasPadrao, TModoSQL::SomenteLeitura).Executar(QStringLiteral("select ID from TX_EXEC")),
                 ESQLNaoPermitido);
}

// A backslash escapes a quote only inside PostgreSQL's E'...': the one
// statement check reads the text as the server does, so a second statement
// hidden after such a quote never runs, whatever the mode (on Firebird the
// first text is one statement with an open literal, which the server
// refuses).
TEST_P(ExecutorSQL, TextoComEscapesNaoEscondeOutraSentenca)
{
    TExecutorSQL escritor(AliasPadrao, TModoSQL::Alteracao);
    const char *textos[] = {
        "select E'\\'';delete from TX_EXEC",
        "select e'a\\\\';delete from TX_EXEC",
    };
    for (const char *sql : textos) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(escritor.Executar(QString::fromUtf8(sql)), EKoltErro);
    }
    EXPECT_EQ(Linhas(), 2);
    if (Postgres()) {
        const TResultadoSQL r = escritor.Executar(QStringLiteral("select E'\\';' || 'x'"));
        ASSERT_EQ(r.Linhas.size(), 1);
        EXPECT_EQ(r.Linhas.at(0).at(0).toString(), QStringLiteral("';x"));
    }
}

// A reader calls no server function that runs SQL given as text, reads the
// server's files or acts on other sessions: they are refused before they
// reach the server, written in any case or quoted.
TEST_P(ExecutorSQL, LeitorNaoChamaFuncoesPerigosas)
{
    TExecutorSQL leitor(AliasPadrao, TModoSQL::SomenteLeitura);
    const char *recusadas[] = {
        "select query_to_xml('select * from TX_EXEC', true, false, '')",
        "select pg_catalog.Table_To_Xml('tx_exec', true, false, '')",
        "select \"cursor_to_xml\"('c', 1, true, false, '')",
        "select * from dblink('dbname=x', 'delete from tx_exec') as t(a int)",
        "select pg_read_file('/etc/passwd')",
        "select lo_import('/etc/passwd')",
        "select pg_advisory_lock(1)",
        "select ts_stat('select 1')",
    };
    for (const char *sql : recusadas) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(leitor.Executar(QString::fromUtf8(sql)), ESQLNaoPermitido);
    }

    // Another clerk's session stays up when a reader names it.
    if (!Postgres())
        return;
    QSqlDatabase outra = AbrirConexao(QStringLiteral("OutraSessao"), Banco().Parametros());
    {
        QSqlQuery pid(outra);
        ASSERT_TRUE(pid.exec(QStringLiteral("select pg_backend_pid()")) && pid.next());
        const QString numero = pid.value(0).toString();
        for (const char *funcao : {"pg_terminate_backend", "pg_cancel_backend"}) {
            SCOPED_TRACE(funcao);
            EXPECT_THROW(leitor.Executar(QStringLiteral("select %1(%2)").arg(QLatin1String(funcao), numero)),
                         ESQLNaoPermitido);
        }
        QSqlQuery viva(outra);
        EXPECT_TRUE(viva.exec(QStringLiteral("select 1")) && viva.next());
    }
    outra.close();
    outra = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("OutraSessao"));
}

// A parameter left without a value is a null on both servers: it matches
// no row (not the row with 0) and a not-null column refuses it. A text that
// is not a number is refused for a number.
TEST_P(ExecutorSQL, ParametroSemValorEhNulo)
{
    Banco().Executar(QStringLiteral("insert into TX_EXEC (ID, NOME) values (0, 'zero')"));
    TExecutorSQL leitor(AliasPadrao, TModoSQL::SomenteLeitura);
    const TResultadoSQL r = leitor.Executar(QStringLiteral("select count(*) from TX_EXEC where ID = :ID or NOME = :ID2"));
    ASSERT_EQ(r.Linhas.size(), 1);
    EXPECT_EQ(r.Linhas.at(0).at(0).toInt(), 0);

    TExecutorSQL escritor(AliasPadrao, TModoSQL::Alteracao);
    EXPECT_THROW(escritor.Executar(QStringLiteral("insert into TX_EXEC (ID, NOME) values (:ID, :NOME)"),
                                   {{QStringLiteral("NOME"), QStringLiteral("sem chave")}}),
                 EBancoDados);
    EXPECT_EQ(escritor.Executar(QStringLiteral("update TX_EXEC set NOME = 'x' where ID = :ID")).LinhasAfetadas, 0);
    // A typed text that is not a number is refused, not taken for 0.
    EXPECT_THROW(escritor.Executar(QStringLiteral("update TX_EXEC set NOME = 'x' where ID = :ID"),
                                   {{QStringLiteral("ID"), QStringLiteral("abc")}}),
                 EBancoDados);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME from TX_EXEC where ID = 0")).toString(), QStringLiteral("zero"));
    EXPECT_EQ(Linhas(), 3);
}

TEST_P(ExecutorSQL, ResultadoNoConjuntoDeDados)
{
    TConjuntoDados dados;
    TExecutorSQL executor(AliasPadrao, TModoSQL::SomenteLeitura);
    executor.ExecutarEm(dados, QStringLiteral("select a.ID, b.ID, a.NOME from TX_EXEC a join TX_EXEC b on b.ID = a.ID "
                                              "order by a.ID"));
    ASSERT_TRUE(dados.Ativo());
    EXPECT_EQ(dados.Quantidade(), 2);
    EXPECT_EQ(dados.Campos().size(), 3);
    EXPECT_EQ(dados.Valor(2).toString(), QStringLiteral("um"));
}

// Texts that hide a second statement behind a comment or a literal the
// server ends elsewhere are refused by the read-only runner, and run by no
// data set (whose text the PostgreSQL driver would run whole): nothing is
// deleted, no user blocked.
TEST_P(ExecutorSQL, TextosHostisNaoAlteramNada)
{
    PrepararTabelaHostil(Banco().Conexao(), 912);
    const QStringList antes = EstadoHostil(Banco().Conexao());
    TExecutorSQL leitor(AliasPadrao, TModoSQL::SomenteLeitura);
    for (const TTextoHostil &texto : TextosHostis()) {
        if (!texto.Escrita)
            continue;
        SCOPED_TRACE(texto.Nome);
        EXPECT_THROW(leitor.Executar(texto.SQL), EKoltErro);
        // A data set is no reader's road (COMMIT alone is its owner's
        // business), but no second statement may run through it.
        TConjuntoDados dados;
        dados.DefinirSQL(texto.SQL);
        try {
            dados.Abrir();
        } catch (const EKoltErro &) {
        }
        EXPECT_FALSE(TransacaoAberta(AliasPadrao));
        EXPECT_EQ(EstadoHostil(Banco().Conexao()), antes);
    }
}

// PostgreSQL's driver writes a placeholder as "$1": after "$q" that would
// close a literal the checks saw open. Such a placeholder is refused.
TEST_P(ExecutorSQL, ParametroColadoAoCifraoRecusado)
{
    TExecutorSQL leitor(AliasPadrao, TModoSQL::SomenteLeitura);
    EXPECT_THROW(leitor.Executar(QStringLiteral("select $q$ $q:P as B from TX_EXEC, (select $q$ as C) Y"),
                                 {{QStringLiteral("P"), 1}}),
                 ESQLNaoPermitido);
    EXPECT_EQ(leitor.Executar(QStringLiteral("select ID from TX_EXEC where ID = :P"), {{QStringLiteral("P"), 1}}).Linhas.size(), 1);
}

// A row the server fails to compute in the middle of the result (a
// division by zero, a bad cast at the third of five rows) is an error, not
// a shorter result.
TEST_P(ExecutorSQL, FalhaNoMeioDasLinhasEhErro)
{
    Banco().Executar(QStringLiteral("create table TX_FALHA (ID integer, DIVISOR integer, TEXTO varchar(10))"));
    for (int id = 1; id <= 5; ++id)
        Banco().Executar(QStringLiteral("insert into TX_FALHA values (%1, %2, '%3')")
                             .arg(id)
                             .arg(id == 3 ? 0 : 1)
                             .arg(id == 3 ? QStringLiteral("x") : QString::number(id)));
    const char *consultas[] = {
        "select ID, 10 / DIVISOR from TX_FALHA order by ID",
        "select ID, cast(TEXTO as integer) from TX_FALHA order by ID",
    };
    for (const TModoSQL modo : {TModoSQL::SomenteLeitura, TModoSQL::Alteracao}) {
        TExecutorSQL executor(AliasPadrao, modo);
        for (const char *sql : consultas) {
            SCOPED_TRACE(sql);
            EXPECT_THROW(executor.Executar(QString::fromUtf8(sql)), EBancoDados);
            EXPECT_FALSE(TransacaoAberta(AliasPadrao));
        }
    }
}

// A number that is not finite never reaches a numeric column, whether it
// comes as a number or as the text a server reads as one, through every
// way a value is bound: a statement of the program, the SQL console and a
// batch of rows. A text that merely contains such a word is kept.
TEST_P(ExecutorSQL, NumeroNaoFinitoRecusadoEmTodoVinculo)
{
    Banco().Executar(QStringLiteral("create table TX_VALOR (ID integer not null, VALOR double precision, "
                                    "FIXO numeric(9,2))"));
    Banco().Executar(QStringLiteral("insert into TX_VALOR (ID, VALOR, FIXO) values (1, 10, 10)"));
    struct Caso {
        const char *Nome;
        QVariant Valor;
    };
    const Caso casos[] = {
        {"texto NaN", QStringLiteral("NaN")},
        {"texto nan com brancos", QStringLiteral(" nan ")},
        {"texto inf", QStringLiteral("inf")},
        {"texto -Infinity", QStringLiteral("-Infinity")},
        {"texto +INF", QStringLiteral("+INF")},
        {"numero NaN", std::numeric_limits<double>::quiet_NaN()},
        {"numero infinito", -std::numeric_limits<double>::infinity()},
    };
    const QString atualizar = QStringLiteral("update TX_VALOR set VALOR = :V, FIXO = :V where ID = 1");
    TExecutorSQL console(AliasPadrao, TModoSQL::Alteracao);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        EXPECT_THROW(ExecutarSQL(AliasPadrao, atualizar, {{QStringLiteral("V"), c.Valor}}), EErroConversao);
        EXPECT_THROW(console.Executar(atualizar, {{QStringLiteral("V"), c.Valor}}), EErroConversao);
        EXPECT_THROW(
            {
                TLoteSQL lote(AliasPadrao, QStringLiteral("insert into TX_VALOR (ID, VALOR) values (2, :V)"));
                lote.Vincular(QStringLiteral("V"), c.Valor);
                lote.AdicionarLinha();
                lote.Executar();
            },
            EErroConversao);
        EXPECT_THROW(TExecutorSQL(AliasPadrao, TModoSQL::SomenteLeitura)
                         .Executar(QStringLiteral("select count(*) from TX_VALOR where VALOR = :V"),
                                   {{QStringLiteral("V"), c.Valor}}),
                     EErroConversao);
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from TX_VALOR where ID = 1 and VALOR = 10 and FIXO = 10"))
                  .toInt(),
              1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from TX_VALOR")).toInt(), 1);
    // Words that only hold those letters are texts like any other.
    ExecutarSQL(AliasPadrao, QStringLiteral("update TX_EXEC set NOME = :N where ID = 1"),
                {{QStringLiteral("N"), QStringLiteral("Informática")}});
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME from TX_EXEC where ID = 1")).toString(), QStringLiteral("Informática"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, ExecutorSQL, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
