/*
 * Exercises the notice feature from its text checks up to its windows. The plain tests feed
 * ConferirSQLSomenteLeitura, TratarSQL and LinhaDoAviso with fixed input and compare exact
 * results. The AvisosBanco tests run against a real database: they store notices, run them through
 * ExecutarAviso, TThreadDataSet or TPainelAvisos, and then count rows on the main connection to
 * see that nothing was written. Info and the default locale are process-wide state, so whatever
 * changes them has to put them back. Results of a worker reach the test through the event loop, so
 * a test must let events run before it looks at them.
 */
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"

#include "Avisos.h"
#include "Banco.h"
#include "ConexaoThread.h"
#include "BancoSQL.h"
#include "Info.h"
#include "PainelAvisos.h"
#include "TextosHostis.h"
#include "TrabalhoAvisos.h"
#include "ValoresTeste.h"
#include "frmConfigAviso.h"

#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFrame>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QTableWidget>

namespace {

// Waits until the panel has taken its worker's end, at most a minute (a
// loaded machine is slow, a stuck worker must not hang the run). False when
// the worker has not ended by then.
bool EsperarAvisos(TPainelAvisos &painel)
{
    // A panel with no worker will not emit Concluido, so without this return the loop would sit
    // out the whole minute.
    if (!painel.Trabalhando())
        return true;
    QEventLoop espera;
    // The local loop is the receiver of both the signal and the timer, so neither can fire into it
    // after this function has returned.
    QObject::connect(&painel, &TPainelAvisos::Concluido, &espera, &QEventLoop::quit);
    QTimer::singleShot(60000, &espera, &QEventLoop::quit);
    espera.exec();
    // The signal and the timer quit the loop in the same way, so the state is asked again to tell
    // a finished worker from an expired wait.
    return !painel.Trabalhando();
}

// The check has to tell SQL words from the same words inside text. Accepted samples carry "delete"
// in a literal, "update" in a quoted name, "into" and a semicolon in a comment. Refused samples
// put the write after a semicolon, inside a "with", behind a leading comment, or in a select that
// locks, creates a table or moves a generator.
TEST(Avisos, SoUmaConsultaQueApenasLe)
{
    struct TCaso {
        const char *sql;
        bool aceito;
    };
    // The escaped quote in E'\'' and the $a$ literal are the traps: a reader that misjudges where
    // they end takes the delete behind them for text. One closing semicolon is accepted, a second
    // statement is not, and blank text counts as no query.
    const TCaso casos[] = {
        {"select * from uve_usuarios", true},
        {"  SELECT nome FROM uve_usuarios;  ", true},
        {"with u as (select nome from uve_usuarios) select * from u", true},
        {"select 'delete; drop' from rdb$database", true},
        {"select nome \"update\" from uve_usuarios -- into ; \n", true},
        {"select * from uve_usuarios; delete from uve_usuarios", false},
        {"delete from uve_usuarios", false},
        {"update uve_usuarios set nome = 'x'", false},
        {"execute block as begin end", false},
        {"select * from uve_usuarios for update", false},
        {"select * into copia from uve_usuarios", false},
        {"with x as (delete from uve_usuarios returning *) select * from x", false},
        {"select gen_id(gen_x, 1) from rdb$database", false},
        {"select next value for gen_x from rdb$database", false},
        {"select E'\\''; delete from uve_usuarios; --'", false},
        {"select $a$ ; $a$; delete from uve_usuarios", false},
        {"/* select */ delete from uve_usuarios", false},
        {"   ", false},
    };
    for (const TCaso &caso : casos) {
        // The statement is attached to a failure message, since the expectations below are shared
        // by the whole table.
        SCOPED_TRACE(caso.sql);
        if (caso.aceito)
            EXPECT_NO_THROW(ConferirSQLSomenteLeitura(QString::fromUtf8(caso.sql)));
        else
            EXPECT_THROW(ConferirSQLSomenteLeitura(QString::fromUtf8(caso.sql)), EAvisoRecusado);
    }
}

// Longer names must be replaced before the names they begin with. Were Info.Modulo handled first,
// Info.ModuloExtenso would turn into 'KOLT'Extenso, and Info.Competencia_Status into
// '202412'_Status. Texts come out quoted with inner apostrophes doubled, numbers come out bare,
// the date is written month first, and the lower-case info.modulo is left as it stands.
TEST(Avisos, MacrosLongasPrimeiroETextosEntreAspas)
{
    // Info is shared by the whole process. The check below is an EXPECT, which carries on after a
    // failure, so the copy is put back either way.
    const TInfo anterior = Info;
    Info.Modulo = QStringLiteral("KOLT");
    Info.ModuloExtenso = QStringLiteral("Dívida d'Ativa");
    Info.Codigo_Usuario = 7;
    Info.Competencia = QStringLiteral("202412");
    Info.Competencia_Status = 2;
    Info.Data = QDate(2024, 12, 31);
    EXPECT_EQ(TratarSQL(QStringLiteral("Info.ModuloExtenso Info.Modulo Info.Codigo_Usuario Info.Competencia_Status "
                                       "Info.Competencia Info.Data info.modulo")),
              QStringLiteral("'Dívida d''Ativa' 'KOLT' 7 2 '202412' '12/31/2024' info.modulo"));
    Info = anterior;
}

// One value of each kind goes into a line joined by ": ". 1234.56 gets the Brazilian separators,
// the date loses its 10:30, the text loses its outer blanks, 42 gets no decimals, and the null
// value leaves an empty field, which is why the expected line ends in "42: ".
TEST(Avisos, LinhaComValorEData)
{
    // A default-constructed QLocale holds the default in force at this moment, so it can be handed
    // back at the end.
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(LinhaDoAviso({1234.56, QDateTime(QDate(2024, 12, 31), QTime(10, 30)), QStringLiteral(" João "), 42, QVariant()}),
              QStringLiteral("1.234,56: 31/12/2024: João: 42: "));
    QLocale::setDefault(anterior);
}

// A notice shows its amounts as every window does: rounded by RoundDec.
TEST(Avisos, ValoresArredondados)
{
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (const TValorExibido &c : ValoresExibidos()) {
        SCOPED_TRACE(c.Nome);
        // A single value gives a line with no separator, so the whole line can be compared with
        // the expected amount.
        EXPECT_EQ(LinhaDoAviso({c.Valor}), QString::fromUtf8(c.DuasCasas));
    }
    QLocale::setDefault(anterior);
}

// Fixture for the tests that need a server. It sets the Brazilian locale that the expected texts
// rely on and user 1 as the one logged in, and offers helpers that write notices straight into the
// tables.
class AvisosBanco : public TesteBanco
{
protected:
    void SetUp() override
    {
        // An ASSERT that fails in the base SetUp only leaves that function, so the failure has to
        // be asked for here before going on.
        TesteBanco::SetUp();
        if (HasFatalFailure())
            return;
        FLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        Info.Codigo_Usuario = 1;
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a failed SetUp. FLocale is then still the default
        // it took at construction, so restoring it does no harm.
        QLocale::setDefault(FLocale);
        Info.Codigo_Usuario = 0;
        // The panel test turns this flag on; left on, it would make later tests run as an
        // administrator.
        Info.SysAdmin = false;
        TesteBanco::TearDown();
    }

    // Inserts the row directly and not through GravarAviso, so the text is stored without the
    // check made on saving. The values are bound, so quotes in the query need no escaping.
    void Aviso(int id, const QString &titulo, const QString &sql, int ativo = 1)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_AVISOS (MODULO, ID_AVISO, TITULO, SQL, ST_ATIVO) "
                                  "values ('KOLT', :I, :T, :S, :A)"));
        c.Vincular(QStringLiteral("I"), id);
        c.Vincular(QStringLiteral("T"), titulo);
        c.Vincular(QStringLiteral("S"), sql);
        c.Vincular(QStringLiteral("A"), ativo);
        c.Executar();
    }
    // Restricts a notice to a user. A notice without links goes to everybody; the first link takes
    // it away from those who have none.
    void Link(int id, int usuario)
    {
        Banco().Executar(QStringLiteral("insert into UVE_AVISOS_USUARIO (MODULO, ID_AVISO, ID_USUARIO) values ('KOLT', %1, %2)")
                             .arg(id)
                             .arg(usuario));
    }
    // Keeps the order of the list, so comparing the result checks the order of the notices as well
    // as which ones came.
    static QList<int> Ids(const QList<TAviso> &avisos)
    {
        QList<int> ids;
        for (const TAviso &a : avisos)
            ids.append(a.Id);
        return ids;
    }

    // Runs the worker over the notices and collects its blocks.
    QList<QPair<QString, QStringList>> Trabalhar(QList<TAviso> avisos)
    {
        QList<QPair<QString, QStringList>> blocos;
        // The thread object is created in the test's thread and belongs to it; only its run
        // executes elsewhere.
        TThreadDataSet trabalho(std::move(avisos));
        // With the thread object as context, blocks emitted by the worker are queued to the test's
        // thread. The lambda therefore appends there and blocos needs no lock.
        QObject::connect(&trabalho, &TThreadDataSet::AddPanel, &trabalho,
                         [&](const QString &t, const QStringList &l) { blocos.append({t, l}); });
        trabalho.start();
        QDeadlineTimer prazo(60000);
        // Waiting in slices of 10 ms lets the queued blocks be delivered while the worker is still
        // running.
        while (!trabalho.wait(10)) {
            QCoreApplication::processEvents();
            if (prazo.hasExpired()) {
                ADD_FAILURE() << "the worker did not end within a minute";
                // Destroying a QThread that still runs aborts the program, so after the failure is
                // noted the worker is asked to stop and waited for without a limit. The outer wait
                // then succeeds and ends the loop.
                trabalho.requestInterruption();
                trabalho.wait();
            }
        }
        // Blocks emitted after the last round are still queued here and would be lost when the
        // thread object is destroyed.
        QCoreApplication::processEvents();
        return blocos;
    }

    QLocale FLocale;
};

TEST_P(AvisosBanco, AvisosDeCadaUsuario)
{
    // An older database without the tables gets them at the panel's start.
    Banco().Executar(QStringLiteral("drop table UVE_AVISOS_USUARIO"));
    Banco().Executar(QStringLiteral("drop table UVE_AVISOS"));
    CriarTabelasAvisos();
    // The second call finds the tables already there and has to pass without an error, since the
    // panel may start many times on one database.
    CriarTabelasAvisos();
    Aviso(1, QStringLiteral("Para todos"), QStringLiteral("select 1 from uve_modulos"));
    Aviso(2, QStringLiteral("Para A e B"), QStringLiteral("select 2 from uve_modulos"));
    Link(2, 10);
    Link(2, 11);
    Aviso(3, QStringLiteral("Inativo"), QStringLiteral("select 3 from uve_modulos"), 0);
    Aviso(4, QStringLiteral("Vazio"), QString(""));
    Aviso(5, QStringLiteral("Nulo"), QString());
    // Notice 1 has no links and reaches everyone, while notice 2 reaches just its linked users 10
    // and 11. Notice 3 is inactive and notice 5 has a null query, so neither is listed.
    EXPECT_EQ(Ids(AvisosDoUsuario(QStringLiteral("KOLT"), 10)), (QList<int>{1, 2}));
    EXPECT_EQ(Ids(AvisosDoUsuario(QStringLiteral("KOLT"), 11)), (QList<int>{1, 2}));
    EXPECT_EQ(Ids(AvisosDoUsuario(QStringLiteral("KOLT"), 12)), (QList<int>{1}));
    // The module is part of the filter: even the notice without links stays out of another module.
    EXPECT_TRUE(AvisosDoUsuario(QStringLiteral("XXXX"), 10).isEmpty());
}

// Each notice runs on the worker's own connection, in a read-only
// transaction; one that fails leaves the others running.
TEST_P(AvisosBanco, TrabalhoNaConexaoPropriaSomenteLeitura)
{
    Banco().Executar(QStringLiteral("create table AVS_VALORES (VALOR double precision, DATA timestamp, "
                                    "DINHEIRO numeric(9,2))"));
    Banco().Executar(QStringLiteral("insert into AVS_VALORES values (1234.56, '2024-12-31 10:00:00', -1234.5)"));
    // Asks the server itself which connection runs the query. PostgreSQL also reports whether the
    // transaction is read-only, so its line has two fields, such as "4321: on", against one on
    // Firebird.
    const QString qualConexao = Postgres()
        ? QStringLiteral("select pg_backend_pid(), current_setting('transaction_read_only') from uve_modulos where modulo = 'KOLT'")
        : QStringLiteral("select current_connection from rdb$database");
    const QString principal = Banco().Valor(Postgres() ? QStringLiteral("select pg_backend_pid()")
                                                       : QStringLiteral("select current_connection from rdb$database"))
                                  .toString();
    // Only the first and the last notice may give a block: the second names a missing table, the
    // third is a delete, and the fourth finds no row. With the failures in the middle, the last
    // block shows that the worker went on after them.
    const QList<QPair<QString, QStringList>> blocos = Trabalhar({
        {1, QStringLiteral("Valores"), QStringLiteral("select VALOR, DATA, DINHEIRO from AVS_VALORES"), true},
        {2, QStringLiteral("Falha"), QStringLiteral("select * from TABELA_QUE_NAO_EXISTE"), true},
        {3, QStringLiteral("Apaga"), QStringLiteral("delete from AVS_VALORES"), true},
        {4, QStringLiteral("Nenhuma linha"), QStringLiteral("select VALOR from AVS_VALORES where VALOR < 0"), true},
        {5, QStringLiteral("Conexão"), qualConexao, true},
    });
    ASSERT_EQ(blocos.size(), 2);
    EXPECT_EQ(blocos[0].first, QStringLiteral("Valores"));
    // Both number columns, double and numeric, come out with two decimals: -1234.5 becomes
    // -1.234,50.
    EXPECT_EQ(blocos[0].second, QStringList{QStringLiteral("1.234,56: 31/12/2024: -1.234,50")});
    EXPECT_EQ(blocos[1].first, QStringLiteral("Conexão"));
    ASSERT_EQ(blocos[1].second.size(), 1);
    // The separator is part of the comparison so that an id is not mistaken for a longer one it
    // begins: 123 against "1234: on". The plain equality covers Firebird, where the id is the
    // whole line.
    EXPECT_FALSE(blocos[1].second[0].startsWith(principal + QStringLiteral(":")) || blocos[1].second[0] == principal);
    if (Postgres()) {
        EXPECT_TRUE(blocos[1].second[0].endsWith(QStringLiteral(": on")));
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from AVS_VALORES")).toInt(), 1);
    // The worker must have removed its named connection from Qt's list by the time it ended.
    EXPECT_FALSE(QSqlDatabase::contains(TThreadDataSet::NomeConexao()));
}

// A query the text check lets through that writes anyway (a procedure or
// function) changes nothing: PostgreSQL refuses it, Firebird's write is
// rolled back.
TEST_P(AvisosBanco, EscritaEscondidaNaoFica)
{
    if (Postgres())
        Banco().Executar(QStringLiteral("create function AVS_GRAVA() returns integer as $$ begin "
                                        "insert into UVE_AVISOS_USUARIO values ('KOLT', 99, 99); return 1; end $$ "
                                        "language plpgsql"));
    else
        Banco().Executar(QStringLiteral("create procedure AVS_GRAVA returns (R integer) as begin "
                                        "insert into UVE_AVISOS_USUARIO values ('KOLT', 99, 99); R = 1; suspend; end"));
    // Neither text holds a word that writes, so the text check has no ground to refuse it and the
    // protection has to come from the transaction.
    const QString sql = Postgres() ? QStringLiteral("select AVS_GRAVA()") : QStringLiteral("select R from AVS_GRAVA");
    {
        // The inner block ends the connection before the main one counts the rows.
        TConexaoThread conexao(QStringLiteral("TesteAvisosDB"));
        // EBancoDados is the server's refusal, unlike the EAvisoRecusado of the text check. On
        // Firebird the query does return its row, so the insert ran, and the count below shows
        // that it did not last.
        if (Postgres())
            EXPECT_THROW(ExecutarAviso(conexao.Conexao(), sql), EBancoDados);
        else
            EXPECT_EQ(ExecutarAviso(conexao.Conexao(), sql), QStringList{QStringLiteral("1")});
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AVISOS_USUARIO")).toInt(), 0);
}

// The read-only check sees the text the server runs, after the dialect
// layer rewrote its macros: a generator moved inside a macro is refused
// before it runs (no rollback would undo it), and harmless macros still
// work.
TEST_P(AvisosBanco, MacrosConferidasDepoisDeReescritas)
{
    Banco().Executar(QStringLiteral("create sequence AVS_GERADOR"));
    // A step of 0 reads the generator without moving it. The macro form lets one text serve both
    // servers.
    const auto valorGerador = [] {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select $$gen_id(AVS_GERADOR, 0)$$ from UVE_MODULOS where MODULO = 'KOLT'"));
        return c.ValorUnico().toLongLong();
    };
    const qlonglong antes = valorGerador();
    const struct {
        const char *nome;
        const char *sql;
        const char *linha;   // nullptr: refused
    } casos[] = {
        {"generator in a macro", "select $$gen_id(AVS_GERADOR, 1000)$$ from UVE_MODULOS where MODULO = 'KOLT'", nullptr},
        {"generator in a macro, upper case", "SELECT $$GEN_ID(AVS_GERADOR,1)$$ FROM UVE_MODULOS", nullptr},
        {"list macro", "select $$list(MODULO)$$ from UVE_MODULOS where MODULO = 'KOLT'", "KOLT"},
        {"rows macro", "select MODULO from UVE_MODULOS where MODULO = 'KOLT' $$rows(1)$$", "KOLT"},
    };
    TConexaoThread conexao(QStringLiteral("TesteAvisosDB"));
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString sql = QString::fromUtf8(caso.sql);
        if (caso.linha)
            EXPECT_EQ(ExecutarAviso(conexao.Conexao(), sql), QStringList{QString::fromUtf8(caso.linha)});
        else
            EXPECT_THROW(ExecutarAviso(conexao.Conexao(), sql), EAvisoRecusado);
        // Generators do not follow the transaction, so an advance would still be visible here
        // after a rollback.
        EXPECT_EQ(valorGerador(), antes);
    }
}

// A notice's text that hides a second statement behind a comment or a
// literal the server ends elsewhere is refused when saved and when run
// (a notice stored by anyone runs for everyone): nothing deleted, no user
// blocked.
TEST_P(AvisosBanco, TextosHostisRecusados)
{
    PrepararTabelaHostil(Banco().Conexao(), 912);
    // Snapshot taken before the first text; each later state is compared with it, so the first
    // text that changes something is the one named in the failure.
    const QStringList antes = EstadoHostil(Banco().Conexao());
    TConexaoThread conexao(QStringLiteral("TesteAvisosDB"));
    for (const TTextoHostil &texto : TextosHostis()) {
        // Samples that are not marked as writing are passed over, since this test demands a
        // refusal.
        if (!texto.Escrita)
            continue;
        SCOPED_TRACE(texto.Nome);
        // The text takes the path of a stored notice: TratarSQL fills in the Info macros before it
        // is run. Saving is then tried with the raw text, as typed.
        EXPECT_THROW(ExecutarAviso(conexao.Conexao(), TratarSQL(texto.SQL)), EKoltErro);
        TAviso aviso;
        aviso.Titulo = QStringLiteral("Hostil");
        aviso.SQL = texto.SQL;
        aviso.Ativo = true;
        EXPECT_THROW(GravarAviso(QStringLiteral("KOLT"), aviso), EKoltErro);
        EXPECT_EQ(EstadoHostil(Banco().Conexao()), antes);
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AVISOS")).toInt(), 0);
}

TEST_P(AvisosBanco, PainelMostraBlocosOuRecolheParaAdministrador)
{
    // Declared before the panel so that it is destroyed after it and can still take messages while
    // the panel is being closed.
    TDialogosTeste dialogos;
    Aviso(1, QStringLiteral("Módulos"), QStringLiteral("select modulo from uve_modulos where modulo = Info.Modulo"));
    Aviso(2, QStringLiteral("Nada"), QStringLiteral("select modulo from uve_modulos where 1 = 0"));
    TPainelAvisos painel;
    painel.FrameOn();
    // The panel counts as working until its event loop takes the worker's end, so this holds even
    // if the thread has already finished.
    EXPECT_TRUE(painel.Trabalhando());
    // "Atualizar" while the worker runs does nothing.
    painel.btnAtualizarClick();
    ASSERT_TRUE(EsperarAvisos(painel));
    // The second notice returns no row and so gets no block.
    ASSERT_EQ(painel.Blocos().size(), 1);
    QFrame *bloco = painel.Blocos()[0];
    // A block takes 13 pixels for each line of the list plus 30 fixed, so one line gives 43.
    EXPECT_EQ(bloco->height(), 1 * 13 + 30);
    EXPECT_EQ(bloco->findChild<QLabel *>()->text(), QStringLiteral("Módulos"));
    EXPECT_EQ(bloco->findChild<QListWidget *>()->item(0)->text(), QStringLiteral("KOLT"));
    EXPECT_FALSE(painel.isHidden());
    // Visibility is asked relative to the panel, so the answer does not depend on the panel itself
    // being on screen.
    EXPECT_FALSE(painel.pgbProgresso->isVisibleTo(&painel));

    // No notice for this user: hidden, or collapsed for an administrator.
    Link(1, 50);
    // Linking both notices to user 50 takes them away from user 1, who is still the one logged in.
    Link(2, 50);
    painel.FrameOn();
    // No wait is needed: without a notice to run, the panel settles inside FrameOn.
    EXPECT_TRUE(painel.Blocos().isEmpty());
    EXPECT_TRUE(painel.isHidden());
    Info.SysAdmin = true;
    painel.FrameOn();
    EXPECT_FALSE(painel.isHidden());
    EXPECT_EQ(painel.width(), 10);
    EXPECT_EQ(painel.Estado(), 1);
    // The collapsed panel is 10 pixels wide with state 1; a click on the separator opens it to 200
    // with state 0.
    painel.pnlSeparadorAvisosClick();
    EXPECT_EQ(painel.width(), 200);
    EXPECT_EQ(painel.Estado(), 0);
}

// A new login while the previous user's worker has sent its block and the
// panel has not taken it yet: only the new user's block shows.
TEST_P(AvisosBanco, NovoLoginNaoHerdaBlocosDoAnterior)
{
    TDialogosTeste dialogos;
    Aviso(1, QStringLiteral("De A"), QStringLiteral("select 'a' from uve_modulos where modulo = Info.Modulo"));
    Link(1, 1);
    Aviso(2, QStringLiteral("De B"), QStringLiteral("select 'b' from uve_modulos where modulo = Info.Modulo"));
    Link(2, 2);
    TPainelAvisos painel;
    painel.FrameOn();
    // The worker is a child of the panel, which lets the test reach the thread without an
    // accessor.
    auto *anterior = painel.findChild<TThreadDataSet *>();
    ASSERT_NE(anterior, nullptr);
    // Waiting on the thread runs no event loop, so the worker's block and its end stay queued for
    // the panel. That is the moment the new login has to interrupt.
    ASSERT_TRUE(anterior->wait(60000));
    EXPECT_TRUE(painel.Trabalhando());   // its end has not reached the panel

    Info.Codigo_Usuario = 2;
    painel.FrameOn();
    ASSERT_TRUE(EsperarAvisos(painel));
    // Gives anything still queued from the first worker a chance to arrive before the blocks are
    // counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(painel.Blocos().size(), 1);
    EXPECT_EQ(painel.Blocos()[0]->findChild<QLabel *>()->text(), QStringLiteral("De B"));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// The worker's own connection fails: the clerk is told, no block shows.
TEST_P(AvisosBanco, FalhaDaConexaoDoTrabalhoAparece)
{
    TDialogosTeste dialogos;
    Aviso(1, QStringLiteral("Módulos"), QStringLiteral("select modulo from uve_modulos"));
    // The worker copies the main connection's settings; this name opens
    // nothing (the open main connection is not affected).
    QSqlDatabase principal = QSqlDatabase::database(AliasPadrao, false);
    const QString nome = principal.databaseName();
    // QSqlDatabase objects of the same name share one connection entry, so this changes the
    // settings that the worker will copy.
    principal.setDatabaseName(nome + QStringLiteral("_nao_existe"));
    TPainelAvisos painel;
    painel.FrameOn();
    const bool terminou = EsperarAvisos(painel);
    // The name is put back before the ASSERT, which would leave the function and hand the wrong
    // name on to later tests.
    principal.setDatabaseName(nome);
    ASSERT_TRUE(terminou);
    EXPECT_TRUE(painel.Blocos().isEmpty());
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Erro"));
    EXPECT_FALSE(painel.pgbProgresso->isVisibleTo(&painel));
}

TEST_P(AvisosBanco, ConfiguracaoRecusaEscritaEGravaMarcas)
{
    TDialogosTeste dialogos;
    Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) values (10, 'ANA', 'Ana', 'N')"));
    TfrmConfigAviso janela;
    // The window is driven through its own handlers, as the buttons would do it, and the table is
    // read after each step to see what was really written.
    janela.BT_NovoClick();
    janela.edTitulo->setText(QStringLiteral("Apaga"));
    janela.mmSQL->setPlainText(QStringLiteral("delete from uve_usuarios"));
    // The picture is for people to look at; the result of save is not tested, so a failed write
    // does not fail the test.
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("frmConfigAviso_edicao_pg.png")
                                                                      : QStringLiteral("frmConfigAviso_edicao_fb.png")));
    janela.BT_GravarClick();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(QStringLiteral("Erro na sentença SQL.\r")));
    // A refused save leaves the window in edit mode with nothing inserted, so the clerk can
    // correct the text.
    EXPECT_TRUE(janela.Editando());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AVISOS")).toInt(), 0);

    janela.mmSQL->setPlainText(QString());
    janela.BT_GravarClick();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("SQL não pode ser nula."));

    // Closing with the notice typed asks first; Cancelar keeps it typed.
    janela.show();
    // The answer is queued beforehand because close() asks and returns within one call.
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    janela.close();
    EXPECT_TRUE(janela.isVisible());
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_TRUE(dialogos.mensagensBotoes[0].texto.startsWith(QStringLiteral("Existem alterações não salvas em ")));
    EXPECT_TRUE(janela.Editando());
    EXPECT_EQ(janela.edTitulo->text(), QStringLiteral("Apaga"));

    janela.mmSQL->setPlainText(QStringLiteral("select nome from uve_usuarios where codigo_usuario = Info.Codigo_Usuario"));
    janela.BT_GravarClick();
    EXPECT_FALSE(janela.Editando());
    // ASSERT rather than EXPECT, as the next line follows the pointer. The id is read back because
    // the test did not choose it.
    ASSERT_NE(janela.Atual(), nullptr);
    const int id = janela.Atual()->Id;
    EXPECT_EQ(Banco().Valor(QStringLiteral("select TITULO from UVE_AVISOS")).toString(), QStringLiteral("Apaga"));
    janela.grab().save(QDir(PastaImagensTeste()).filePath(Postgres() ? QStringLiteral("frmConfigAviso_pg.png")
                                                                      : QStringLiteral("frmConfigAviso_fb.png")));

    // A tick is written as it changes.
    int linhaAna = -1;
    // The row is found by the user's code in column 0, so the test does not depend on the grid's
    // order. Column 2 holds the tick.
    for (int i = 0; i < janela.gradeUsuarios->rowCount(); ++i) {
        if (janela.gradeUsuarios->item(i, 0)->text() == QStringLiteral("10"))
            linhaAna = i;
    }
    // With -1, item() would return null and the next line would crash.
    ASSERT_GE(linhaAna, 0);
    janela.gradeUsuarios->item(linhaAna, 2)->setCheckState(Qt::Checked);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ID_USUARIO from UVE_AVISOS_USUARIO where ID_AVISO = %1").arg(id)).toInt(), 10);
    janela.gradeUsuarios->item(linhaAna, 2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AVISOS_USUARIO")).toInt(), 0);

    // The linked users come first, on every server.
    Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) values (5, 'BIA', 'Bia', 'N')"));
    // The grid was not reloaded after BIA was inserted, so linhaAna still points at user 10.
    janela.gradeUsuarios->item(linhaAna, 2)->setCheckState(Qt::Checked);
    {
        // A new window reads the users afresh. User 5 has the lower code but no link, so finding
        // 10 in row 0 shows that the link outranks the code.
        TfrmConfigAviso outra;
        ASSERT_GE(outra.gradeUsuarios->rowCount(), 2);
        EXPECT_EQ(outra.gradeUsuarios->item(0, 0)->text(), QStringLiteral("10"));
        EXPECT_EQ(outra.gradeUsuarios->item(0, 2)->checkState(), Qt::Checked);
    }

    // A notice another table still uses is kept, links and all, and the
    // clerk is told which table.
    Banco().Executar(QStringLiteral("create table AVS_USO (MODULO varchar(4) not null, ID_AVISO integer not null, "
                                    "constraint FK_AVS_USO foreign key (MODULO, ID_AVISO) references UVE_AVISOS (MODULO, ID_AVISO))"));
    Banco().Executar(QStringLiteral("insert into AVS_USO values ('KOLT', %1)").arg(id));
    const qsizetype antes = dialogos.mensagens.size();
    // Answers yes to the confirmation that the deletion asks for.
    dialogos.respostas.enqueue(true);
    janela.BT_ExcluirClick();
    ASSERT_EQ(dialogos.mensagens.size(), antes + 1);
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Erro"));
    // PostgreSQL folds unquoted table names to lower case and Firebird to upper case, hence the
    // comparison without regard to case.
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(
        QStringLiteral("Não é possível excluir este registro, pois o mesmo está sendo utilizado pela tabela AVS_USO\r\r"),
        Qt::CaseInsensitive))
        << dialogos.mensagens.last().texto.toStdString();
    // The refused deletion must not have taken the link away on its own; notice and links go
    // together or stay together.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AVISOS_USUARIO")).toInt(), 1);

    Banco().Executar(QStringLiteral("delete from AVS_USO"));
    dialogos.respostas.enqueue(true);
    // With the reference gone the same deletion goes through and takes the remaining link with it.
    janela.BT_ExcluirClick();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AVISOS")).toInt(), 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AVISOS_USUARIO")).toInt(), 0);
}

// Runs each AvisosBanco test once for every server that ServidoresDeTeste returns, with the
// server's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, AvisosBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
