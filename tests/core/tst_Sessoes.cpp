// Login-session registry and failed-login log, on each server.

#include "Sessoes.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "Info.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QThread>

namespace {

// A server connection number no live connection has (above any pid and
// any attachment number a test database reaches).
constexpr qint64 sessoesTeste_ConexaoMorta = 2000000000;

// A second connection to the test database: another program of the suite.
class TOutraConexaoSessoes
{
public:
    // Clones the settings of the given connection under a name of its own. cloneDatabase copies
    // the settings but not the open state, so open() must follow. The local handle goes away at
    // the end of the constructor; the connection stays registered in Qt under FNome, and the other
    // methods find it by that name.
    explicit TOutraConexaoSessoes(const QSqlDatabase &base)
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(base, FNome);
        if (!db.open())
            throw EKoltErro(QStringLiteral("Segunda conexão não abriu."));
    }
    ~TOutraConexaoSessoes() { Fechar(); }

    // Asks the server, over this second connection, for the number it gave that connection. It is
    // the same kind of number the registry keeps in ID_BANCO, so a row inserted with it looks like
    // the row of another living program.
    qint64 Numero(bool postgres) const
    {
        TConsulta consulta(FNome);
        consulta.ExecutarDireto(postgres ? QStringLiteral("select pg_backend_pid()")
                                         : QStringLiteral("select current_connection from rdb$database"));
        consulta.Proximo();
        return consulta.Valor(0).toLongLong();
    }

    // Can be called more than once: a test closes early to play a program going away, and the
    // destructor then finds the name gone and returns.
    void Fechar()
    {
        if (!QSqlDatabase::contains(FNome))
            return;
        {
            // The inner scope destroys this handle before removeDatabase runs; Qt warns that the
            // connection is still in use when a handle is alive at that point. The false argument
            // keeps the lookup from reopening a closed connection.
            QSqlDatabase db = QSqlDatabase::database(FNome, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(FNome);
    }

private:
    // The name is fixed, so only one object of this class may live at a time: cloning again under
    // the same name would replace the first connection.
    const QString FNome = QStringLiteral("sessoes_outra_conexao");
};

} // namespace

// On the bare base: these tests count and reshape what the base holds
// before the upgrade steps add their own.
class RegistroSessoes : public TesteBancoBase
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // An ASSERT that fails inside the base SetUp returns only from that function, so the
        // failure has to be checked here before the database is touched.
        if (HasFatalFailure())
            return;
        // Info and BancoSQL.Alias are globals that the tests rewrite; TearDown puts these copies
        // back so that one test does not leak its user or alias into the next.
        FInfo = Info;
        FAlias = BancoSQL.Alias;
        if (Banco().Valor(QStringLiteral("select count(*) from UVE_MODULOS where MODULO = 'KOLT'")).toInt() == 0)
            Banco().Executar(QStringLiteral("insert into UVE_MODULOS (MODULO, NOME_MODULO) values ('KOLT', 'Divida Ativa')"));
        // Users 7 and 8 are the known ones: 7 is logged in by default, 8 owns the rows of
        // InserirSessao and is flagged 'S' in INTRUSO. Code 999 is left out of the table and
        // serves as the user that does not exist.
        Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, INTRUSO) values (7, 'FULANO', 'N')"));
        Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, INTRUSO) values (8, 'BELTRANO', 'S')"));
        Info.Codigo_Usuario = 7;
        Info.NomeComputador = QStringLiteral("ESTACAO-DA-PROCURADORIA-01");   // 26 characters
        Info.VersaoExe = QStringLiteral("9.182.750.991");
        // Longer than its column, like the computer name above: these 40 characters are expected
        // back as the first 30, and the 26 of the computer name as the first 20.
        BancoSQL.Alias = QStringLiteral("QELM2000_PROCURADORIA_GERAL_DO_MUNICIPIO");
    }

    void TearDown() override
    {
        Info = FInfo;
        BancoSQL.Alias = FAlias;
        TesteBanco::TearDown();
    }

    // Reads one column of one row. The three-argument arg() fills %1 to %3 in a single pass and
    // the last one puts the id in %4, so ("UVE_SESSOES", "ID_SESSAO", 7, "STATUS") gives "select
    // STATUS from UVE_SESSOES where ID_SESSAO = 7". The names go into the SQL as plain text, so
    // pass only fixed identifiers.
    QVariant Campo(const QString &tabela, const QString &chave, int id, const QString &campo)
    {
        return Banco().Valor(QStringLiteral("select %1 from %2 where %3 = %4").arg(campo, tabela, chave).arg(id));
    }
    QVariant Sessao(int id, const QString &campo)
    {
        return Campo(QStringLiteral("UVE_SESSOES"), QStringLiteral("ID_SESSAO"), id, campo);
    }
    // The values the tests rely on: -1 prepared for a later logon, 0 open, 1 logged out, 2 marked
    // as dropped by one of the two cleanup rules. A null also reads as 0 through toInt.
    int Status(int id) { return Sessao(id, QStringLiteral("STATUS")).toInt(); }

    // Times are compared with the server's clock, not this machine's, so a difference between the
    // two clocks cannot upset the tests.
    QDateTime AgoraNoServidor()
    {
        return Banco().Valor(Postgres() ? QStringLiteral("select localtimestamp")
                                        : QStringLiteral("select current_timestamp from rdb$database"))
            .toDateTime();
    }
    // The number of the default connection, which is what the registry is expected to write in
    // ID_BANCO for its own session.
    qint64 MinhaConexao()
    {
        return Banco().Valor(Postgres() ? QStringLiteral("select pg_backend_pid()")
                                        : QStringLiteral("select current_connection from rdb$database"))
            .toLongLong();
    }
    // The moment is within a minute of the server's clock.
    void EsperarAgora(const QVariant &momento, const char *nome)
    {
        // The trace puts the column's name in the failure message, since the line reported is the
        // one in this helper. The ASSERT below leaves only the helper; the calling test goes on.
        SCOPED_TRACE(nome);
        ASSERT_FALSE(momento.isNull());
        EXPECT_LT(qAbs(momento.toDateTime().secsTo(AgoraNoServidor())), 60);
    }

    // A row as another program writes it, its times some hours back.
    void InserirSessao(int id, qint64 idBanco, int status, int horasAtras)
    {
        TConsulta consulta(AliasPadrao);
        // DT_LOGIN and DT_LASTSEEN get the same expression, the server's present moment less
        // horasAtras hours: arg() replaces both places of %1, then both of %2. DT_LOGOUT is not
        // listed, and a test that needs one sets it afterwards.
        consulta.Preparar(QStringLiteral(
            "insert into UVE_SESSOES (ID_SESSAO, ID_BANCO, ID_USUARIO, MODULO, IP_COMPUTADOR, DT_LOGIN, DT_LASTSEEN, STATUS)"
            " values (:ID, :BANCO, 8, 'KOLT', '10.0.0.9', $$dateadd(hour, -%1, %2)$$, $$dateadd(hour, -%1, %2)$$, :STATUS)")
                              .arg(horasAtras)
                              .arg(TDialeto::DaConexao(AliasPadrao).Agora()));
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Vincular(QStringLiteral("BANCO"), idBanco);
        consulta.Vincular(QStringLiteral("STATUS"), status);
        consulta.Executar();
    }
    // Moves DT_LASTSEEN back from its stored value, not from the present, so two calls with 5 make
    // it 10 hours older. DT_LOGIN stays as it was.
    void Envelhecer(int id, int horas)
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("update UVE_SESSOES set DT_LASTSEEN = $$dateadd(hour, -%1, DT_LASTSEEN)$$"
                                         " where ID_SESSAO = :ID").arg(horas));
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Executar();
    }

private:
    TInfo FInfo;
    QString FAlias;
};

TEST_P(RegistroSessoes, PrimeiroUsoCriaTabelaIndicesESequencia)
{
    // The parameter history trigger reads the table; Firebird keeps that
    // dependency.
    if (!Postgres())
        Banco().Executar(QStringLiteral("drop trigger UVE_PARAMETROS_TG02"));
    Banco().Executar(QStringLiteral("drop table UVE_SESSOES"));
    // Dropped as well so that numbering starts afresh; the check for session number 1 below
    // depends on it.
    Banco().Executar(QStringLiteral("drop sequence UVE_SESSOES_G01"));
    // Without this proof that the table is gone, open() could find the old one and the checks
    // below would pass without anything having been created.
    ASSERT_FALSE(ExisteTabela(AliasPadrao, QStringLiteral("UVE_SESSOES")));

    TSessoes sessoes;
    sessoes.open();

    EXPECT_TRUE(ExisteTabela(AliasPadrao, QStringLiteral("UVE_SESSOES")));
    EXPECT_TRUE(ExisteIndice(AliasPadrao, QStringLiteral("UVE_SESSOES_IX01")));
    EXPECT_TRUE(ExisteIndice(AliasPadrao, QStringLiteral("UVE_SESSOES_IX02")));
    EXPECT_TRUE(ExisteGenerator(AliasPadrao, QStringLiteral("UVE_SESSOES_G01")));
    EXPECT_TRUE(ExisteConstraints(AliasPadrao, QStringLiteral("UVE_SESSOES_FK02"), QStringLiteral("FOREIGN KEY")));
    EXPECT_TRUE(ExisteCampo(AliasPadrao, QStringLiteral("UVE_SESSOES"), QStringLiteral("VERSAO_EXE")));
    EXPECT_EQ(sessoes.IdSessao(), 1);
    EXPECT_EQ(Status(1), 0);
    EXPECT_EQ(Sessao(1, QStringLiteral("VERSAO_EXE")).toString(), QStringLiteral("9.182.750.991"));

    // A second registry finds everything in place.
    TSessoes outra;
    outra.open();
    // Number 2 shows that the sequence was kept: one created anew would have given 1 again.
    EXPECT_EQ(outra.IdSessao(), 2);
}

TEST_P(RegistroSessoes, AbrirEFecharGravamALinha)
{
    TSessoes sessoes;
    EXPECT_EQ(sessoes.IdSessao(), -1);
    sessoes.open();
    // The number is copied because close() sets IdSessao back to -1, while the row must still be
    // read afterwards.
    const int id = sessoes.IdSessao();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(sessoes.MantendoLastSeen());

    EXPECT_EQ(Sessao(id, QStringLiteral("ID_BANCO")).toLongLong(), MinhaConexao());
    EXPECT_EQ(Sessao(id, QStringLiteral("ID_USUARIO")).toInt(), 7);
    EXPECT_EQ(Sessao(id, QStringLiteral("MODULO")).toString(), QStringLiteral("KOLT"));
    EXPECT_EQ(Sessao(id, QStringLiteral("NOME_COMPUTADOR")).toString(), QStringLiteral("ESTACAO-DA-PROCURADO"));
    EXPECT_EQ(Sessao(id, QStringLiteral("ALIAS")).toString(), QStringLiteral("QELM2000_PROCURADORIA_GERAL_DO"));
    EXPECT_EQ(Sessao(id, QStringLiteral("VERSAO_EXE")).toString(), QStringLiteral("9.182.750.991"));
    EXPECT_EQ(Status(id), 0);
    EsperarAgora(Sessao(id, QStringLiteral("DT_LOGIN")), "DT_LOGIN");
    // Exact equality, not just nearness: on opening, both columns must hold one and the same
    // moment.
    EXPECT_EQ(Sessao(id, QStringLiteral("DT_LASTSEEN")), Sessao(id, QStringLiteral("DT_LOGIN")));
    EXPECT_TRUE(Sessao(id, QStringLiteral("DT_LOGOUT")).isNull());
    // The address as the server sees this connection: the embedded
    // Firebird has none; the PostgreSQL server is reached over TCP.
    const QVariant ip = Sessao(id, QStringLiteral("IP_COMPUTADOR"));
    if (Postgres())
        EXPECT_EQ(ip.toString(), Banco().Valor(QStringLiteral("select host(inet_client_addr())")).toString());
    else
        EXPECT_TRUE(ip.isNull());

    // A change of user closes the old row and opens a new one.
    sessoes.close();
    EXPECT_EQ(sessoes.IdSessao(), -1);
    EXPECT_FALSE(sessoes.MantendoLastSeen());
    EXPECT_EQ(Status(id), 1);
    EsperarAgora(Sessao(id, QStringLiteral("DT_LOGOUT")), "DT_LOGOUT");
    // Equality is accepted because login and logout may fall within the same tick of the server's
    // clock.
    EXPECT_GE(Sessao(id, QStringLiteral("DT_LOGOUT")).toDateTime(), Sessao(id, QStringLiteral("DT_LOGIN")).toDateTime());

    // The user is read from the global when open() runs, so the change has to come between close()
    // and open().
    Info.Codigo_Usuario = 8;
    sessoes.open();
    EXPECT_NE(sessoes.IdSessao(), id);
    EXPECT_EQ(Sessao(sessoes.IdSessao(), QStringLiteral("ID_USUARIO")).toInt(), 8);
    EXPECT_EQ(Status(id), 1);

    // A user that does not exist is refused and leaves no session.
    sessoes.close();
    Info.Codigo_Usuario = 999;
    EXPECT_THROW(sessoes.open(), EBancoDados);
    EXPECT_EQ(sessoes.IdSessao(), -1);
    EXPECT_FALSE(sessoes.MantendoLastSeen());
}

TEST_P(RegistroSessoes, TimerMantemOLastSeenEnquantoAberta)
{
    TSessoes sessoes(20);
    sessoes.open();
    const int id = sessoes.IdSessao();
    InserirSessao(100, sessoesTeste_ConexaoMorta, 0, 5);
    // Five hours back makes a renewal visible; a row just opened would already look fresh and the
    // wait below would prove nothing.
    Envelhecer(id, 5);

    // Not inside the clerk's own transaction.
    {
        TTransacao transacao(AliasPadrao);
        QElapsedTimer espera;
        espera.start();
        // No event loop runs in a test, so the timer can fire only while processEvents is called.
        // These 300 ms give it the chance to fire with the transaction open.
        while (espera.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The row was aged 5 hours, or 18000 seconds, and must still be more than 14400 behind.
        // The hour of slack absorbs the time the test itself takes.
        EXPECT_GT(Sessao(id, QStringLiteral("DT_LASTSEEN")).toDateTime().secsTo(AgoraNoServidor()), 4 * 3600);
        transacao.Confirmar();
    }

    QElapsedTimer relogio;
    relogio.start();
    // Ends as soon as the renewal shows, or after 5 seconds without one; in that case the check
    // after the loop is the one that fails.
    while (Sessao(id, QStringLiteral("DT_LASTSEEN")).toDateTime().secsTo(AgoraNoServidor()) > 60
           && relogio.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    EsperarAgora(Sessao(id, QStringLiteral("DT_LASTSEEN")), "DT_LASTSEEN renovado");
    // The row of another program, also 5 hours old, must keep its age: the timer renews its own
    // session only.
    EXPECT_GT(Sessao(100, QStringLiteral("DT_LASTSEEN")).toDateTime().secsTo(AgoraNoServidor()), 4 * 3600);

    // Closed, the row is left as it is.
    sessoes.close();
    EXPECT_FALSE(sessoes.MantendoLastSeen());
    // Aged again after closing, so that any later write to DT_LASTSEEN would show. The direct call
    // and the pending events below must both leave the value untouched.
    Envelhecer(id, 5);
    const QVariant fechada = Sessao(id, QStringLiteral("DT_LASTSEEN"));
    sessoes.AtualizarLastSeen();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(Sessao(id, QStringLiteral("DT_LASTSEEN")), fechada);
}

TEST_P(RegistroSessoes, LimpezaSoMarcaSessoesCujaConexaoAcabou)
{
    TSessoes sessoes;
    sessoes.open();
    const int minha = sessoes.IdSessao();
    // This row and 101 are hours old yet must survive, while 100 is brand new and must fall:
    // cleanup() goes by whether the connection lives, not by age.
    Envelhecer(minha, 5);
    TOutraConexaoSessoes outra(Banco().Conexao());
    const qint64 numeroOutra = outra.Numero(Postgres());

    InserirSessao(100, sessoesTeste_ConexaoMorta, 0, 0);     // program killed
    InserirSessao(101, numeroOutra, 0, 5);                   // alive, long silent
    InserirSessao(102, sessoesTeste_ConexaoMorta, -1, 5);    // prepared for automatic logon
    InserirSessao(103, sessoesTeste_ConexaoMorta, 1, 5);     // logged out
    // Gives the closed row a logout time of its own, so the check below can tell that cleanup()
    // did not overwrite it.
    Banco().Executar(QStringLiteral("update UVE_SESSOES set DT_LOGOUT = DT_LOGIN where ID_SESSAO = 103"));

    sessoes.cleanup();
    EXPECT_EQ(sessoes.FB21Disponivel(), !Postgres());
    EXPECT_EQ(Status(100), 2);
    EsperarAgora(Sessao(100, QStringLiteral("DT_LOGOUT")), "DT_LOGOUT da queda");
    EXPECT_EQ(Status(minha), 0);
    EXPECT_EQ(Status(101), 0);
    EXPECT_EQ(Status(102), -1);
    EXPECT_TRUE(Sessao(102, QStringLiteral("DT_LOGOUT")).isNull());
    EXPECT_EQ(Status(103), 1);
    EXPECT_EQ(Sessao(103, QStringLiteral("DT_LOGOUT")), Sessao(103, QStringLiteral("DT_LOGIN")));

    // Once the other program goes away, its row is dropped.
    outra.Fechar();
    QElapsedTimer relogio;
    relogio.start();
    sessoes.cleanup();
    // The server may take a moment to notice that a connection has ended, so cleanup() is repeated
    // for up to 10 seconds until row 101 changes.
    while (Status(101) == 0 && relogio.elapsed() < 10000) {
        QThread::msleep(100);
        sessoes.cleanup();
    }
    EXPECT_EQ(Status(101), 2);
    EXPECT_EQ(Status(minha), 0);
}

TEST_P(RegistroSessoes, RegraDaIdadePoupaAsSessoesRecentesEAPropria)
{
    TSessoes sessoes;
    sessoes.open();
    const int minha = sessoes.IdSessao();
    Envelhecer(minha, 4);
    InserirSessao(100, sessoesTeste_ConexaoMorta, 0, 2);
    InserirSessao(101, sessoesTeste_ConexaoMorta, 0, 4);
    InserirSessao(102, sessoesTeste_ConexaoMorta, -1, 4);
    InserirSessao(103, MinhaConexao(), 0, 4);   // an earlier login on this same connection

    // This rule goes by the time since DT_LASTSEEN. Row 100, 2 hours old, stays open although its
    // connection is dead, and row 101, 4 hours old, is marked 2; the limit therefore lies between
    // the two. Row 103 and the registry's own are as old as 101 but carry this connection's
    // number, and are spared.
    sessoes.MarcarQuedasPorIdade();
    EXPECT_EQ(Status(100), 0);
    EXPECT_EQ(Status(101), 2);
    EsperarAgora(Sessao(101, QStringLiteral("DT_LOGOUT")), "DT_LOGOUT pela idade");
    EXPECT_EQ(Status(102), -1);
    EXPECT_EQ(Status(103), 0);
    EXPECT_EQ(Status(minha), 0);
}

TEST_P(RegistroSessoes, OpenIDAdotaSoUmaLinhaPreparada)
{
    // Status -1 with ID_BANCO 0 is a prepared row: it has a user, module and address, but no
    // connection has taken it yet.
    InserirSessao(500, 0, -1, 1);
    TSessoes sessoes;

    // With no session open, close and cleanup leave the prepared row alone.
    sessoes.close();
    sessoes.cleanup();
    EXPECT_EQ(Status(500), -1);
    EXPECT_EQ(Sessao(500, QStringLiteral("ID_BANCO")).toLongLong(), 0);

    InserirSessao(501, sessoesTeste_ConexaoMorta, 0, 0);
    InserirSessao(502, sessoesTeste_ConexaoMorta, 1, 0);

    struct TCaso {
        const char *nome;
        int id;
        int status;
    };
    // Only a row in status -1 may be adopted. Each refusal must leave the registry without a
    // session and the row's status as it was.
    const TCaso recusas[] = {
        {"inexistente", 999, 0},
        {"aberta por outro programa", 501, 0},
        {"encerrada", 502, 1},
    };
    for (const TCaso &caso : recusas) {
        SCOPED_TRACE(caso.nome);
        EXPECT_THROW(sessoes.openID(caso.id), EKoltErro);
        EXPECT_EQ(sessoes.IdSessao(), -1);
        // Number 999 has no row, so there is no status to compare.
        if (caso.id != 999) {
            EXPECT_EQ(Status(caso.id), caso.status);
        }
    }

    sessoes.openID(500);
    EXPECT_EQ(sessoes.IdSessao(), 500);
    EXPECT_TRUE(sessoes.MantendoLastSeen());
    EXPECT_EQ(Status(500), 0);
    EXPECT_EQ(Sessao(500, QStringLiteral("ID_BANCO")).toLongLong(), MinhaConexao());
    EsperarAgora(Sessao(500, QStringLiteral("DT_LOGIN")), "DT_LOGIN adotado");
    EXPECT_EQ(Sessao(500, QStringLiteral("DT_LASTSEEN")), Sessao(500, QStringLiteral("DT_LOGIN")));
    EXPECT_EQ(Sessao(500, QStringLiteral("ID_USUARIO")).toInt(), 8);
    EXPECT_EQ(Sessao(500, QStringLiteral("IP_COMPUTADOR")).toString(), QStringLiteral("10.0.0.9"));

    // Adopted once: a second program with the same number is refused.
    TSessoes segunda;
    // The first registry still has the row open in status 0, no longer -1, which is what refuses
    // the second.
    EXPECT_THROW(segunda.openID(500), EKoltErro);

    sessoes.close();
    EXPECT_EQ(Status(500), 1);
}

TEST(EnderecoSessoes, IpSemPortaGuardaSoOEndereco)
{
    struct TCaso {
        const char *endereco;
        const char *ip;   // nullptr: null
    };
    // The port after the slash goes, and what is left is cut to 15 characters, the width of
    // IP_COMPUTADOR. "fe80::1c2d:3e4f:5a6b" has 20 and comes back as "fe80::1c2d:3e4f". With
    // nothing before the slash the result is null.
    const TCaso casos[] = {
        {"192.168.10.200/50123", "192.168.10.200"},
        {"10.0.0.1", "10.0.0.1"},
        {"::1/3050", "::1"},
        {"fe80::1c2d:3e4f:5a6b/3050", "fe80::1c2d:3e4f"},
        {"", nullptr},
        {"/3050", nullptr},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.endereco);
        const QString ip = IpSemPorta(QString::fromLatin1(caso.endereco));
        if (caso.ip)
            EXPECT_EQ(ip, QString::fromLatin1(caso.ip));
        else
            EXPECT_TRUE(ip.isNull());
    }
    EXPECT_TRUE(IpSemPorta(QString()).isNull());
}

// Inherits the users, the long names and the helpers, but is a suite of its own and so needs its
// own INSTANTIATE line at the end.
class ErroLogin : public RegistroSessoes
{
};

TEST_P(ErroLogin, CadaRecusaViraUmaLinha)
{
    // The table must be missing at the start: the first GravaErroLogin has to create it, with a
    // sequence that begins at 1 and so matches the id counted below.
    ASSERT_FALSE(ExisteTabela(AliasPadrao, QStringLiteral("UVE_ERRO_LOGIN")));
    // Of this text the column keeps 250 characters: the 240 x's and "ção €'; dr". The accents and
    // the euro sign show that the cut counts characters, not bytes, and the quote shows that the
    // login is stored as data and not run as SQL.
    const QString longo = QStringLiteral("x").repeated(240) + QStringLiteral("ção €'; drop table UVE_USUARIOS --");
    struct TCaso {
        const char *nome;
        QString login;
        QString intruso;
        QString tipo;
        QVariant usuario;   // null: no such user
    };
    const TCaso casos[] = {
        {"usuário bloqueado", QStringLiteral("BELTRANO"), QStringLiteral("S"), QStringLiteral("BLOQUEADO/INATIVO"), 8},
        {"senha errada", QStringLiteral("FULANO"), QStringLiteral("N"), QStringLiteral("USUARIO/SENHA"), 7},
        {"login desconhecido", QStringLiteral("CICLANO"), QString(), QStringLiteral("USUARIO/SENHA"), QVariant()},
        {"login mais longo que a coluna", longo, QString(), QStringLiteral("USUARIO/SENHA"), QVariant()},
    };
    int id = 0;
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        GravaErroLogin(caso.login, caso.intruso, caso.tipo);
        // Counts along with the sequence, so each call must have used exactly one number. The
        // lambda captures id by reference and reads the row just written.
        ++id;
        const auto campo = [&](const char *nome) {
            return Campo(QStringLiteral("UVE_ERRO_LOGIN"), QStringLiteral("ID_ERRO"), id, QString::fromLatin1(nome));
        };
        EXPECT_EQ(campo("LOGIN_NAME").toString(), caso.login.left(250));
        // Nullness is compared first, because toInt would turn a null user into 0 and hide the
        // difference.
        EXPECT_EQ(campo("ID_USUARIO").isNull(), caso.usuario.isNull());
        if (!caso.usuario.isNull()) {
            EXPECT_EQ(campo("ID_USUARIO").toInt(), caso.usuario.toInt());
        }
        // Qt treats a null string and an empty one as equal, so for the unknown logins this
        // accepts either in the column.
        EXPECT_EQ(campo("INTRUSO").toString(), caso.intruso);
        EXPECT_EQ(campo("TP_ERRO").toString(), caso.tipo);
        EXPECT_EQ(campo("ID_BANCO").toLongLong(), MinhaConexao());
        EXPECT_EQ(campo("MODULO").toString(), QStringLiteral("KOLT"));
        EXPECT_EQ(campo("NOME_COMPUTADOR").toString(), QStringLiteral("ESTACAO-DA-PROCURADO"));
        EXPECT_EQ(campo("ALIAS").toString(), QStringLiteral("QELM2000_PROCURADORIA_GERAL_DO"));
        EXPECT_EQ(campo("IP_COMPUTADOR").toString(), IpDoCliente());
        // The time of day is kept, not only the date.
        EsperarAgora(campo("DT_ERRO"), "DT_ERRO");
    }
    // Users 7 and 8 from SetUp are still there, so the "drop table" inside the long login was not
    // executed. User 1 is left out of the count.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_USUARIOS where CODIGO_USUARIO <> 1")).toInt(), 2);
    QString tipoBase;
    EXPECT_EQ(getFieldType(AliasPadrao, QStringLiteral("UVE_ERRO_LOGIN"), QStringLiteral("DT_ERRO"), tipoBase),
              QStringLiteral("TIMESTAMP"));
    EXPECT_TRUE(ExisteGenerator(AliasPadrao, QStringLiteral("UVE_ERRO_LOGIN_G01")));
}

TEST_P(ErroLogin, TabelaAntigaComLoginCurtoEAlargada)
{
    // A table with LOGIN_NAME of only 30 characters. GravaErroLogin must widen the column to 250
    // before inserting, or the login of 100 characters would not fit.
    Banco().Executar(QStringLiteral(
        "create table UVE_ERRO_LOGIN (ID_ERRO integer not null primary key, ID_BANCO integer, ID_USUARIO integer,"
        " LOGIN_NAME char(30) not null, INTRUSO char(1), MODULO char(4) not null, NOME_COMPUTADOR char(20),"
        " IP_COMPUTADOR char(15), ALIAS char(30), DT_ERRO timestamp not null, TP_ERRO char(20) not null)"));
    // Created by hand to complete the earlier state of the base; its first number is 1, the
    // ID_ERRO read back below.
    Banco().Executar(QStringLiteral("create sequence UVE_ERRO_LOGIN_G01"));

    const QString login = QStringLiteral("L").repeated(100);
    GravaErroLogin(login, QStringLiteral("N"), QStringLiteral("CRC"));
    EXPECT_EQ(TamanhoCampoBD(AliasPadrao, QStringLiteral("UVE_ERRO_LOGIN"), QStringLiteral("LOGIN_NAME")), 250);
    EXPECT_EQ(Campo(QStringLiteral("UVE_ERRO_LOGIN"), QStringLiteral("ID_ERRO"), 1, QStringLiteral("LOGIN_NAME")).toString(),
              login);
}

// Runs every test of the suite once for each server that ServidoresDeTeste returns, with
// NomeServidorTeste supplying the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, RegistroSessoes, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, ErroLogin, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
