/*
 * Runs the SQL console against each server that ServidoresDeTeste() lists, plus one plain test of
 * its text handling that opens no database. The fixture makes TX_CONS with one row and sets an
 * administrator in Info, so a test learns whether a statement took effect by rereading NOME, and
 * whether it was recorded by counting ROJ_SQL. A script goes through AbrirTransacao, then
 * Executar, then Commit, Rollback or Encerrar. Info is global state shared by the tests, so its
 * earlier value is kept and put back around each one.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConsoleSQL.h"
#include "Dialeto.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "VariaveisSessao.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

TEST(ConsoleSQLTexto, VariaveisDaSessao)
{
    // The guard holds a copy of Info taken here, before the assignments below, and writes it back
    // however the test leaves this scope.
    const auto restaura = qScopeGuard([antigo = Info] { Info = antigo; });
    Info.Modulo = QStringLiteral("KOLT");
    Info.ModuloExtenso = QStringLiteral("Dívida D'Ativa");
    Info.Codigo_Usuario = 12;
    Info.Competencia = QStringLiteral("202403");
    Info.Competencia_Ant = QStringLiteral("202402");
    Info.Data = QDate(2024, 3, 5);

    // Markers match by exact case, so info.modulo stays as typed. A longer name must not be cut by
    // a shorter one: Info.ModuloExtenso may not turn into 'KOLT'Extenso, nor Info.Competencia_Ant
    // into '202403'_Ant. Texts are quoted with an inner quote doubled, the number 12 goes in bare,
    // and 5 March 2024 is written month first, '03/05/2024'.
    EXPECT_EQ(SubstituirVariaveis(QStringLiteral(
                  "select Info.Modulo, info.modulo, Info.ModuloExtenso, Info.Codigo_Usuario, "
                  "Info.Competencia_Ant, Info.Competencia, Info.Data")),
              QStringLiteral("select 'KOLT', info.modulo, 'Dívida D''Ativa', 12, '202402', '202403', '03/05/2024'"));

    struct Caso
    {
        const char *sql;
        bool script;
    };
    // The kind of statement comes from its leading word, not from a search in the text: DT_UPDATE
    // in the first case must not count as an update. The second case puts a line break, a comment
    // and a parenthesis before the select, and these have to be skipped.
    const Caso casos[] = {
        {"select DT_UPDATE from T", false},
        {"\n  -- comentário\n (select 1 from T)", false},
        {"with x as (select 1 from T) select * from x", false},
        {"insert into T select * from U", true},
        {"update T set A = 1", true},
        {"create table T (A integer)", true},
        {"execute block as begin end", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(TConsoleSQL::EhScript(QString::fromUtf8(c.sql)), c.script);
    }
}

// Gives each test a one-row table and an administrator's session; a test for a common user turns
// SysAdmin off itself.
class ConsoleSQL : public TesteBanco
{
protected:
    void SetUp() override
    {
        // The base goes first because the statements below already use Banco().
        TesteBanco::SetUp();
        FInfoAntes = Info;
        Info.Modulo = QStringLiteral("KOLT");
        Info.NomeComputador = QStringLiteral("ESTACAO01");
        Info.SysAdmin = true;
        Banco().Executar(QStringLiteral("create table TX_CONS (ID integer not null, NOME varchar(20))"));
        Banco().Executar(QStringLiteral("insert into TX_CONS (ID, NOME) values (1, 'um')"));
    }
    void TearDown() override
    {
        Info = FInfoAntes;
        TesteBanco::TearDown();
    }

    // Both readings go through Banco() and not through a console, so checking a result adds no
    // history row of its own.
    QString Nome() { return Banco().Valor(QStringLiteral("select NOME from TX_CONS where ID = 1")).toString(); }
    int LinhasHistorico() { return Banco().Valor(QStringLiteral("select count(*) from ROJ_SQL")).toInt(); }

    TInfo FInfoAntes;
};

// A script needs the transaction switch; only an administrator turns it on,
// and what runs inside it is kept only by "Commit".
TEST_P(ConsoleSQL, ScriptSoComTransacaoDoAdministrador)
{
    TDialogosTeste dialogos;
    TConsoleSQL console(QStringLiteral("Dívidas"));
    const QString update = QStringLiteral("update TX_CONS set NOME = 'dois' where ID = 1");

    // The session is an administrator's, so the closed transaction is the one reason left for this
    // refusal.
    const auto recusa = Lancado<ERecusa>([&] { console.Executar(update); });
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->Titulo(), QStringLiteral("Alerta"));
    EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Para executar scripts é necessário abrir transação com banco de dados!"));
    // The refusal reaches the caller as an exception; the console shows no message itself.
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(Nome(), QStringLiteral("um"));

    ASSERT_TRUE(console.AbrirTransacao());
    // A second opening answers false and leaves the first transaction running, as the next check
    // confirms.
    EXPECT_FALSE(console.AbrirTransacao());
    EXPECT_TRUE(TransacaoAberta(AliasPadrao));
    const TResultadoSQL r = console.Executar(update);
    EXPECT_FALSE(r.TemResultado);
    console.Rollback();
    EXPECT_EQ(Nome(), QStringLiteral("um"));

    // Opening again works only because Rollback ended the earlier transaction and did not merely
    // undo its changes.
    ASSERT_TRUE(console.AbrirTransacao());
    console.Executar(update);
    console.Commit();
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(Nome(), QStringLiteral("dois"));
}

// Without the data-change right every statement is read-only: no switch,
// no script, and a query cannot reach a write either.
TEST_P(ConsoleSQL, UsuarioComumSoConsulta)
{
    Info.SysAdmin = false;
    TDialogosTeste dialogos;
    TConsoleSQL console;
    EXPECT_FALSE(console.AbrirTransacao());
    EXPECT_THROW(console.Executar(QStringLiteral("update TX_CONS set NOME = 'x'")), ESQLNaoPermitido);
    EXPECT_THROW(console.Executar(QStringLiteral("delete from TX_CONS")), ESQLNaoPermitido);
    // Changing data inside a "with" is PostgreSQL syntax. The text starts like a query, so it
    // passes the console's check on scripts and the refusal arrives as a database error, unlike
    // the ESQLNaoPermitido above.
    if (Postgres()) {
        EXPECT_THROW(console.Executar(QStringLiteral("with x as (update TX_CONS set NOME = 'x' returning ID) "
                                                     "select * from x")),
                     EBancoDados);
    }
    // Row count is left unchecked because this fixture sets no Codigo_Usuario; what matters is
    // that the marker is replaced and a query still runs.
    const TResultadoSQL r = console.Executar(QStringLiteral("select NOME from TX_CONS where ID = Info.Codigo_Usuario + 1"));
    EXPECT_TRUE(r.TemResultado);
    EXPECT_EQ(Nome(), QStringLiteral("um"));
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
}

// Closing with the switch on commits or rolls back, as the window's
// question was answered: no
// transaction outlives the console, so other windows can open again. The
// history keeps what was typed inside the transaction either way, with the
// time it ran.
TEST_P(ConsoleSQL, FecharComTransacaoGravaOuDesfaz)
{
    // Both passes share one database, so the total runs on: 2 rows after the first pass, 4 after
    // the second.
    int historico = 0;
    // Rollback has to come first: after a Commit the name would already be 'fechou', and the
    // expected 'um' could not be found.
    for (const bool gravar : {false, true}) {
        SCOPED_TRACE(gravar ? "Commit" : "Rollback");
        TDialogosTeste dialogos;
        TConsoleSQL console;
        ASSERT_TRUE(console.AbrirTransacao());
        const QDateTime antes = ServerNow();
        console.Executar(QStringLiteral("update TX_CONS set NOME = 'fechou' where ID = 1"));
        console.Executar(QStringLiteral("select NOME from TX_CONS"));
        // The answer comes in as the argument, so Encerrar has nothing to ask, which the empty
        // list of questions shows.
        console.Encerrar(gravar);
        EXPECT_TRUE(dialogos.perguntas.isEmpty());
        EXPECT_FALSE(TransacaoAberta(AliasPadrao));
        EXPECT_EQ(Nome(), gravar ? QStringLiteral("fechou") : QStringLiteral("um"));
        historico += 2;
        ASSERT_EQ(LinhasHistorico(), historico);
        // The highest ID is the row of the select, the last statement of this pass.
        const QString ultimo = QStringLiteral("select max(ID) from ROJ_SQL");
        const QVariant data = Banco().Valor(QStringLiteral("select DATA from ROJ_SQL where ID = (%1)").arg(ultimo));
        EXPECT_TRUE(data.toDateTime().isValid());
        EXPECT_LE(qAbs(data.toDateTime().secsTo(antes)), 60);
    }
    // One update from each pass, the rolled back one included.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ROJ_SQL where SQL like 'update%'")).toInt(), 2);
}

// One history row per changed text, with its parameters and the server's
// time; the remembered parameter value is proposed the next time.
TEST_P(ConsoleSQL, HistoricoUmaLinhaPorTextoAlterado)
{
    TDialogosTeste dialogos;
    TConsoleSQL console(QStringLiteral("Cadastro de Dívidas"));
    const QString sql = QStringLiteral("select NOME from TX_CONS where ID = :codigo");
    // A single answer is queued for :codigo, so the second run finds none and falls back on the
    // remembered value.
    dialogos.textos.enqueue(QStringLiteral("1"));
    const TResultadoSQL r = console.Executar(sql);
    ASSERT_EQ(r.Linhas.size(), 1);
    EXPECT_EQ(r.Linhas.at(0).at(0).toString(), QStringLiteral("um"));

    console.Executar(sql);   // no answer: the last value is kept
    // The value is kept under the upper-case name although the text says :codigo.
    EXPECT_EQ(console.ValoresParametros().value(QStringLiteral("CODIGO")), QStringLiteral("1"));
    EXPECT_EQ(LinhasHistorico(), 1);

    // One trailing blank is enough to count as a changed text.
    console.Executar(sql + QLatin1Char(' '));
    EXPECT_EQ(LinhasHistorico(), 2);
    // This text also differs from the last one run, which ended in a blank.
    console.Executar(sql, 2);   // another editor
    EXPECT_EQ(LinhasHistorico(), 3);
    // A statement the server rejects leaves no history row, so the count stays at 3.
    EXPECT_THROW(console.Executar(QStringLiteral("select NADA from TX_CONS")), EBancoDados);
    EXPECT_EQ(LinhasHistorico(), 3);

    TConsulta c(AliasPadrao);
    c.Preparar(TConsoleSQL::SQLHistorico());
    c.Vincular(QStringLiteral("modulo"), QStringLiteral("KOLT"));
    c.Executar();
    ASSERT_TRUE(c.Proximo());
    // The first and third rows both hold this text, so the check does not depend on which end of
    // the history comes first.
    EXPECT_EQ(TextoDoCampo(c.Valor(QStringLiteral("SQL"))), sql);
    EXPECT_EQ(TextoDoCampo(c.Valor(QStringLiteral("PARAM"))), QStringLiteral("CODIGO = 1"));
    EXPECT_EQ(c.Valor(QStringLiteral("FRM_NAME")).toString(), QStringLiteral("Cadastro de Dívidas"));
    EXPECT_EQ(c.Valor(QStringLiteral("MAQUINA")).toString(), QStringLiteral("ESTACAO01"));
    // The aggregate turns the server's time expression into a single row; it needs a non-empty
    // ROJ_SQL, and three rows are there by now.
    const QDateTime agora = Banco().Valor(QStringLiteral("select max(%1) from ROJ_SQL").arg(TDialeto::DaConexao(AliasPadrao).Agora())).toDateTime();
    EXPECT_LE(qAbs(c.Valor(QStringLiteral("DATA")).toDateTime().secsTo(agora)), 60);
}

// A history table made by the console takes the time of each insert.
TEST_P(ConsoleSQL, TabelaHistoricoCriadaComHoraDoServidor)
{
    // The table already exists in the test database; it is dropped so that the console's own
    // definition is the one tested.
    Banco().Executar(QStringLiteral("drop table ROJ_SQL"));
    TConsoleSQL::CriarTabelaHistorico();
    TConsoleSQL::CriarTabelaHistorico();   // already there: nothing
    // The insert and the reading share this transaction. The exact equality expected on PostgreSQL
    // rests on that, because its current time stands still within a transaction.
    TTransacao transacao(AliasPadrao);
    TConsulta c(AliasPadrao);
    // DATA is left out so that the column's default has to fill it.
    c.ExecutarDireto(QStringLiteral("insert into ROJ_SQL (ID, MODULO) values (1, 'KOLT')"));
    c.ExecutarDireto(QStringLiteral("select DATA, %1 from ROJ_SQL").arg(TDialeto::DaConexao(AliasPadrao).Agora()));
    ASSERT_TRUE(c.Proximo());
    const QDateTime gravada = c.Valor(0).toDateTime();
    ASSERT_TRUE(gravada.isValid());
    if (Postgres())
        EXPECT_EQ(gravada, c.Valor(1).toDateTime());   // the transaction's time, not the table's creation
    else
        EXPECT_LE(qAbs(gravada.secsTo(c.Valor(1).toDateTime())), 60);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ConsoleSQL, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
