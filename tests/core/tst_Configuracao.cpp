/*
 * Checks how the start-up settings are read and how the data module connects with what they say.
 * The tests write a configuration file into a temporary folder, call LerConfiguracao to fill the
 * process-wide globals (Info, AliasFisico, BancoSQL, QELMDLL and the alias table), and then let
 * TDM_Geral::Connect open AliasPadrao from them. Environment variables and the files have to be in
 * place before LerConfiguracao, and LerConfiguracao has to run before Connect. Start-up failures
 * are seen through Encerrou, which runs the call, and TDialogosTeste, which collects the messages
 * and questions shown. Because the globals outlive a test, the fixtures reset them in TearDown.
 */
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BaseSchema.h"
#include "Configuracao.h"
#include "CopiaAtualizacao.h"
#include "DM_Geral.h"
#include "Excecoes.h"
#include "Info.h"
#include "Parametros.h"
#include "SentencasPreparadas.h"
#include "Sessoes.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Truncates, so a second write to the same path replaces the earlier content; several tests swap
// configurations this way. The bytes are Latin-1, one per character, and anything outside that set
// would be written as a question mark. A failed ASSERT leaves only this function, not the calling
// test.
void EscreverArquivo(const QString &arquivo, const QString &texto)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toLatin1());
}


} // namespace

class Configuracao : public testing::Test
{
protected:
    void TearDown() override
    {
        // LerConfiguracao leaves its results in globals, so they are reset here for the next test.
        // The module name is set after the reset, so that KOLT stands whatever the reset leaves
        // there.
        InicializarFramework();
        Info.Modulo = QStringLiteral("KOLT");
    }

    void Ler(const QString &conteudo, const QStringList &argumentos = {})
    {
        // A null string means "write nothing": a file from an earlier Ler in the same test stays
        // and is read again. An empty but non-null string would overwrite it with an empty file.
        if (!conteudo.isNull())
            EscreverArquivo(pasta.filePath(QLatin1String(NomeArquivoConfiguracao)), conteudo);
        LerConfiguracao(pasta.path(), argumentos);
    }

    QTemporaryDir pasta;
};

TEST_F(Configuracao, SemArquivoValemOsValoresDoPrograma)
{
    Ler(QString(), {});
    EXPECT_EQ(Info.Driver, QStringLiteral("INTRBASE"));
    EXPECT_EQ(dbDriver, QStringLiteral("INTRBASE"));
    EXPECT_EQ(AliasFisico, QStringLiteral("QELM2000"));
    EXPECT_EQ(BancoSQL.Alias, QStringLiteral("QELM2000"));
    EXPECT_EQ(QELMDLL, QStringLiteral("QELM_SYS.DLL"));
    EXPECT_EQ(AutoLogonSession, 0);
    // Asked for in lower case although AliasFisico is in upper case. An unknown name throws, so
    // getting an alias back shows that the case of the name does not matter.
    const TAliasConexao embutido = TAliasesBanco::Alias(QStringLiteral("qelm2000"));
    EXPECT_TRUE(embutido.Embutido);
    EXPECT_EQ(embutido.Parametros.value(QStringLiteral("SERVER NAME")), ArquivoBancoEmbutido());
}

TEST_F(Configuracao, SwitchVenceArquivoQueVencePadrao)
{
    // DEFAULT in the file is a keyword for the program's own value, not an alias or library called
    // DEFAULT.
    Ler(QStringLiteral("[QELM2000]\r\nDatabaseAlias=DEFAULT\r\nDatabaseDLL=DEFAULT\r\n"));
    EXPECT_EQ(AliasFisico, QStringLiteral("QELM2000"));
    EXPECT_EQ(QELMDLL, QStringLiteral("QELM_SYS.DLL"));

    Ler(QStringLiteral("[QELM2000]\r\nDatabaseAlias=QELM2000_SEDE\r\nDatabaseDriver=PostgreSQL ANSI\r\n"
                       "DatabaseDLL=/opt/cred.so\r\n"));
    EXPECT_EQ(AliasFisico, QStringLiteral("QELM2000_SEDE"));
    EXPECT_EQ(BancoSQL.Alias, QStringLiteral("QELM2000_SEDE"));
    EXPECT_EQ(Info.Driver, QStringLiteral("PostgreSQL ANSI"));
    EXPECT_EQ(QELMDLL, QStringLiteral("/opt/cred.so"));

    // The null content keeps the file of the previous call, so the switches compete with
    // QELM2000_SEDE and /opt/cred.so and win. Each value is glued to its switch letter, in either
    // case; FDDEBUG has no dash and disturbs none of the values checked.
    Ler(QString(), {QStringLiteral("-aQELM2000_OUTRO"), QStringLiteral("-Doutra.so"), QStringLiteral("-TINTRBASE"),
                    QStringLiteral("FDDEBUG")});
    EXPECT_EQ(AliasFisico, QStringLiteral("QELM2000_OUTRO"));
    EXPECT_EQ(BancoSQL.Alias, QStringLiteral("QELM2000_OUTRO"));
    EXPECT_EQ(QELMDLL, QStringLiteral("outra.so"));
    EXPECT_EQ(dbDriver, QStringLiteral("INTRBASE"));
    EXPECT_EQ(Info.Driver, QStringLiteral("PostgreSQL ANSI")) << "-T não muda o driver de Info";
}

TEST_F(Configuracao, SessaoAutomaticaEmHexadecimal)
{
    Ler(QString(), {QStringLiteral("-l0000002A")});
    // The digits are hexadecimal and masked: the stored number is 0x2A (42) XOR the mask, not 42
    // itself. The cast compares the bits as unsigned, as the right-hand side is.
    EXPECT_EQ(static_cast<quint32>(AutoLogonSession), 0x2Au ^ MascaraSessaoAutomatica);
    // Text that is not hexadecimal gives a plain 0, without the mask applied, which is the same
    // value as with no switch at all. The number left by the previous call does not survive
    // either.
    Ler(QString(), {QStringLiteral("-Lzz")});
    EXPECT_EQ(AutoLogonSession, 0);
}

TEST_F(Configuracao, LogDoPeticionamentoSoComOSwitchInteiro)
{
    Ler(QString(), {QStringLiteral("-petlog")});
    EXPECT_TRUE(Info.LogPeticionamento);
    EXPECT_EQ(AliasFisico, QStringLiteral("QELM2000"));
    // One extra letter makes it a different switch. The flag was true after the first call, so
    // this also shows that each reading starts again from false.
    Ler(QString(), {QStringLiteral("-PETLOGX")});
    EXPECT_FALSE(Info.LogPeticionamento);
}

TEST_F(Configuracao, AliasesDoArquivo)
{
    const QString nome25 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    // Names under [IB_Aliases] receive the prefix QELM2000_, so SEDE there becomes QELM2000_SEDE
    // and meets the alias that the first section has already defined.
    Ler(QStringLiteral("[Alias QELM2000_SEDE]\r\nDriver=PostgreSQL ANSI\r\nODBC DSN=sede\r\nDATABASE NAME=tributos\r\n"
                       "[IB_Aliases]\r\n%1=/dados/longo.fdb\r\nSEDE=/dados/outro.fdb\r\nREMOTO=servidor/3051:/dados/r.fdb\r\n")
            .arg(nome25));

    // Alias names are cut at 31 characters. The prefix takes 9, which leaves 22 of the 25 letters:
    // the name ends in V, and W, X and Y are lost.
    const QString longo = QStringLiteral("QELM2000_") + nome25.left(22);
    ASSERT_EQ(longo.size(), 31);
    ASSERT_TRUE(TAliasesBanco::Existe(longo));
    EXPECT_EQ(TAliasesBanco::Alias(longo).Parametros.value(QStringLiteral("SERVER NAME")),
              QStringLiteral("/dados/longo.fdb"));
    // A name already defined keeps its definition.
    EXPECT_TRUE(TAliasesBanco::Alias(QStringLiteral("QELM2000_SEDE")).Postgres());

    // The server text servidor/3051:/dados/r.fdb is split at the slash and at the colon that
    // follows it: host, then port, then the path with its own leading slash.
    const TParametrosConexao remoto = ParametrosDoAlias(TAliasesBanco::Alias(QStringLiteral("QELM2000_REMOTO")),
                                                        QStringLiteral("u"), QStringLiteral("s"));
    EXPECT_EQ(remoto.Host, QStringLiteral("servidor"));
    EXPECT_EQ(remoto.Porta, 3051);
    EXPECT_EQ(remoto.Banco, QStringLiteral("/dados/r.fdb"));
    EXPECT_THROW(TAliasesBanco::Alias(QStringLiteral("QELM2000_NADA")), EKoltErro);
}

TEST_F(Configuracao, FonteOdbcDaServidorEPorta)
{
    const QString odbc = pasta.filePath(QStringLiteral("odbc.ini"));
    // The spaces around the first equals sign must not end up in the host name. The second source
    // has no Port line on purpose, for the last check of the test.
    EscreverArquivo(odbc, QStringLiteral("[sede]\nServername = banco.prefeitura\nPort=5433\n[semporta]\nServername=x\n"));
    TVariavelAmbiente ambiente("ODBCINI", odbc);
    EXPECT_EQ(RetornaChaveRegistroODBC(QStringLiteral("sede"), QStringLiteral("Port")), QStringLiteral("5433"));
    // A source that is not in the file yields an empty string, not an error.
    EXPECT_EQ(RetornaChaveRegistroODBC(QStringLiteral("nenhuma"), QStringLiteral("Port")), QString());

    Ler(QStringLiteral("[Alias QELM2000_SEDE]\r\nDriver=PostgreSQL ANSI\r\nODBC DSN=sede\r\nDATABASE NAME=tributos\r\n"
                       "[Alias QELM2000_SEMPORTA]\r\nDriver=PostgreSQL ANSI\r\nODBC DSN=semporta\r\nDATABASE NAME=t\r\n"));
    const TParametrosConexao sede = ParametrosDoAlias(TAliasesBanco::Alias(QStringLiteral("QELM2000_SEDE")),
                                                      QStringLiteral("kolt"), QStringLiteral("s"));
    EXPECT_EQ(sede.Servidor, TParametrosConexao::TServidor::Postgres);
    EXPECT_EQ(sede.Host, QStringLiteral("banco.prefeitura"));
    EXPECT_EQ(sede.Porta, 5433);
    EXPECT_EQ(sede.Banco, QStringLiteral("tributos"));
    // Without a Port line the port stays 0, meaning none was given; PostgreSQL's usual 5432 is not
    // filled in at this level.
    EXPECT_EQ(ParametrosDoAlias(TAliasesBanco::Alias(QStringLiteral("QELM2000_SEMPORTA")), {}, {}).Porta, 0);
}

// The data module over a database reached through the configuration, as
// the program does at start-up.
class DataModule : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so without this
        // check the set-up would go on with no database.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(pasta.isValid());
        // QTemporaryDir::path() has no final slash, and Info.Caminho is given one here.
        Info.Caminho = pasta.path() + QLatin1Char('/');
    }

    void TearDown() override
    {
        // The data module goes first, while the test database it is connected to still exists; the
        // base class cleans up after it, and the globals are reset last.
        dm.reset();
        TesteBanco::TearDown();
        InicializarFramework();
        Info.Modulo = QStringLiteral("KOLT");
    }

    // A configuration whose alias QELM2000_TESTE is the test's database,
    // and credentials from the environment.
    void Configurar(const QString &senha)
    {
        const TParametrosConexao p = Banco().Parametros();
        QString config = QStringLiteral("[QELM2000]\r\nDatabaseAlias=QELM2000_TESTE\r\nDatabaseDLL=%1\r\n")
                             .arg(QStringLiteral(KOLT_BIBLIOTECA_CREDENCIAIS));
        // On PostgreSQL the address takes two steps: the alias names the ODBC source and the
        // database, and odbc.ini gives the host and port. On Firebird the single TESTE entry holds
        // the whole location and becomes QELM2000_TESTE through the prefix.
        if (Postgres()) {
            config += QStringLiteral("DatabaseDriver=PostgreSQL ANSI\r\n[Alias QELM2000_TESTE]\r\nDriver=PostgreSQL ANSI\r\n"
                                     "ODBC DSN=teste\r\nDATABASE NAME=%1\r\n")
                          .arg(p.Banco);
            EscreverArquivo(pasta.filePath(QStringLiteral("odbc.ini")),
                            QStringLiteral("[teste]\nServername=%1\nPort=%2\n").arg(p.Host).arg(p.Porta));
        } else {
            // A Firebird server alias: the credentials are checked.
            config += QStringLiteral("[IB_Aliases]\r\nTESTE=%1\r\n").arg(p.Banco);
        }
        EscreverArquivo(pasta.filePath(QLatin1String(NomeArquivoConfiguracao)), config);
        // Set for Firebird too, where odbc.ini is not written: the variable then points to a file
        // that does not exist, which keeps the machine's own ODBC sources out of the test.
        odbc = std::make_unique<TVariavelAmbiente>("ODBCINI", pasta.filePath(QStringLiteral("odbc.ini")));
        usuario = std::make_unique<TVariavelAmbiente>("KOLT_DB_USUARIO", p.Usuario.isEmpty() ? QStringLiteral("SYSDBA") : p.Usuario);
        // The parameter hides the member of the same name, hence this->. The member holds the
        // environment variable's guard, not the password text.
        this->senha = std::make_unique<TVariavelAmbiente>("KOLT_DB_SENHA", senha);
        // Nothing writes nenhum.ini, so no credentials file found on the machine can take the
        // place of the two variables above.
        arquivoCredenciais = std::make_unique<TVariavelAmbiente>("KOLT_CREDENCIAIS", pasta.filePath(QStringLiteral("nenhum.ini")));
        // A test may still replace the files afterwards and call LerConfiguracao again with the
        // same dm, provided it does so before Connect.
        LerConfiguracao(pasta.path(), {});
        dm = std::make_unique<TDM_Geral>();
    }

    // Gives a non-empty word even when the test database has no password. The check that an error
    // message does not contain the password depends on this, since every string contains the empty
    // one.
    QString SenhaDoBanco()
    {
        const QString senha = Banco().Parametros().Senha;
        return senha.isEmpty() ? QStringLiteral("qualquer") : senha;
    }

    QTemporaryDir pasta;
    // These guards are members, not locals of Configurar, because the variables must still be set
    // when the test calls Connect later on. Declared before dm, they are also destroyed after it.
    std::unique_ptr<TVariavelAmbiente> odbc, usuario, senha, arquivoCredenciais;
    std::unique_ptr<TDM_Geral> dm;
};

TEST_P(DataModule, ConectaInicializaEVerificaAVersao)
{
    Banco().Executar(QStringLiteral("insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF) "
                                    "values (1, 'Vila Serena', 'SP')"));
    // The client row holds only the municipality's code. The name Vila Serena and the state SP
    // expected below can come only from row 1 of UVE_MUNICIPIOS, through that code.
    Banco().Executar(QStringLiteral("insert into UVE_CLIENTES (NOME, CODIGO_MUNICIPIO, CGC, TIPO, "
                                    "CODIGO_MUNICIPIO_IBGE) values ('Prefeitura de Vila Serena', 1, "
                                    "'00.000.000/0001-00', 1, 3550000)"));
    Configurar(SenhaDoBanco());
    dm->Connect();
    // The second argument, false, stops Qt from opening the connection by itself during the
    // lookup, which would hide that Connect had not done so. The other checks of this kind pass it
    // for the same reason.
    ASSERT_TRUE(QSqlDatabase::database(AliasPadrao, false).isOpen());
    EXPECT_EQ(BancoSQL.Postgres, Postgres());
    dm->Inicializa(false);
    EXPECT_EQ(Info.Cliente.ClienteExtenso, QStringLiteral("Prefeitura de Vila Serena"));
    EXPECT_EQ(Info.Cliente.Municipio, QStringLiteral("Vila Serena"));
    EXPECT_EQ(Info.Cliente.Estado, QStringLiteral("SP"));
    EXPECT_EQ(Info.Cliente.Codigo_IBGE, 3550000);
    EXPECT_EQ(Info.ModuloExtenso, QStringLiteral("Dívida Ativa"));
    EXPECT_TRUE(Info.Data.isValid());
    ASSERT_NE(dm->Auditor(), nullptr);
    EXPECT_NO_THROW(dm->AtualizarDB());
}

// A server alias keeps its settings in the data folder too, never beside the
// program, where every database would share them.
TEST_P(DataModule, ConfiguracoesNaPastaDeDados)
{
    QTemporaryDir dados;
    ASSERT_TRUE(dados.isValid());
    // Set before Configurar and Connect, so that both the reading of the configuration and the
    // connection see the folder.
    const TVariavelAmbiente pastaDados("KOLT_DATA", dados.path());
    Configurar(SenhaDoBanco());
    dm->Connect();
    EXPECT_EQ(QDir(Info.CaminhoDATA).absolutePath(), QDir(dados.path()).absolutePath());
    // The module's settings go into a subfolder named after Info.Modulo, here KOLT. Comparing
    // absolute paths keeps a final slash from making equal folders look different.
    EXPECT_EQ(QDir(PastaConfiguracoesModulo()).absolutePath(), QDir(dados.path()).absoluteFilePath(QStringLiteral("KOLT")));
}

TEST_P(DataModule, ClienteSemColunaIbge)
{
    // A client table without the IBGE column must not stop the start: the code is reported as -1,
    // which no real municipality has. The client row also leaves out the municipality.
    Banco().Executar(QStringLiteral("alter table UVE_CLIENTES drop CODIGO_MUNICIPIO_IBGE"));
    Banco().Executar(QStringLiteral("insert into UVE_CLIENTES (NOME) values ('Prefeitura')"));
    Configurar(SenhaDoBanco());
    dm->Connect();
    dm->Inicializa(false);
    EXPECT_EQ(Info.Cliente.Codigo_IBGE, -1);
}

TEST_P(DataModule, ModuloForaDoControleDeVersoes)
{
    Banco().Executar(QStringLiteral("delete from UVE_VERSOES"));
    Configurar(SenhaDoBanco());
    dm->Connect();
    // Created after Connect, so the single message counted below belongs to AtualizarDB. With
    // UVE_VERSOES empty, the module has no version to compare, and the program ends instead of
    // upgrading.
    TDialogosTeste dialogos;
    EXPECT_TRUE(Encerrou(dialogos, [&] { dm->AtualizarDB(); }));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção!!"));
    EXPECT_EQ(dialogos.mensagens[0].texto,
              QStringLiteral("Não foi possível localizar o módulo KOLT no Controle de Versões!!\r"
                             "Por favor, entre em contato com o Suporte Técnico."));
}

TEST_P(DataModule, SemSenhaNaoTentaConectar)
{
    // A single dot as the password counts as no password. Connect must stop with the credentials
    // message before it tries the server, so the connection is never open.
    Configurar(QStringLiteral("."));
    TDialogosTeste dialogos;
    EXPECT_TRUE(Encerrou(dialogos, [&] { dm->Connect(); }));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Nome ou Senha do Banco de Dados inválido."));
    EXPECT_FALSE(QSqlDatabase::database(AliasPadrao, false).isOpen());
}

TEST_P(DataModule, ServidorInalcancavelEncerraSemGravarNada)
{
    // Configurar is called for the environment variables and dm; its files are then overwritten
    // and read again. The new alias points to port 1 of the local machine, where no database
    // server is expected to listen.
    Configurar(SenhaDoBanco());
    const QString config = Postgres()
        ? QStringLiteral("[QELM2000]\r\nDatabaseAlias=QELM2000_LONGE\r\nDatabaseDriver=PostgreSQL ANSI\r\nDatabaseDLL=%1\r\n"
                         "[Alias QELM2000_LONGE]\r\nDriver=PostgreSQL ANSI\r\nODBC DSN=longe\r\nDATABASE NAME=x\r\n")
        : QStringLiteral("[QELM2000]\r\nDatabaseAlias=QELM2000_LONGE\r\nDatabaseDLL=%1\r\n"
                         "[IB_Aliases]\r\nLONGE=127.0.0.1/1:/nao/existe.fdb\r\n");
    EscreverArquivo(pasta.filePath(QLatin1String(NomeArquivoConfiguracao)),
                    config.arg(QStringLiteral(KOLT_BIBLIOTECA_CREDENCIAIS)));
    EscreverArquivo(pasta.filePath(QStringLiteral("odbc.ini")), QStringLiteral("[longe]\nServername=127.0.0.1\nPort=1\n"));
    LerConfiguracao(pasta.path(), {});

    TDialogosTeste dialogos;
    EXPECT_TRUE(Encerrou(dialogos, [&] { dm->Connect(); }));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(QStringLiteral("NÃO FOI POSSÍVEL SE CONECTAR AO BANCO DE DADOS\n")));
    EXPECT_FALSE(dialogos.mensagens[0].texto.contains(SenhaDoBanco()));
    EXPECT_FALSE(QSqlDatabase::database(AliasPadrao, false).isOpen());
    // The path after the host belongs to the server. If it were taken for a local file, the failed
    // connection might create a database there.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/nao/existe.fdb")));
}

// Each failure to open the main database is told apart, under the one
// heading, with the database it concerns.
TEST_P(DataModule, FalhaDeConexaoDizACausaEOBanco)
{
    Configurar(SenhaDoBanco());
    const QString danificado = pasta.filePath(QStringLiteral("danificado.fdb"));
    // The text has 29 characters, so 29 × 800 gives 23,200 bytes in Latin-1. The file is neither
    // missing nor empty, only not a database.
    EscreverArquivo(danificado, QString(QStringLiteral("isto não é um banco de dados ")).repeated(800));
    // A copy of a real database held by another program's exclusive lock.
    const QString trancado = pasta.filePath(QStringLiteral("trancado.fdb"));
    CriarBancoFirebird(trancado, QStringLiteral("SYSDBA"), QString());
    // A flock lock belongs to this opening of the file, so it also conflicts with another opening
    // made by the same process; the test can therefore play the other program itself.
    const int trava = ::open(QFile::encodeName(trancado).constData(), O_RDWR);
    ASSERT_GE(trava, 0);
    // LOCK_NB makes the call fail at once if the lock cannot be had, so the test stops here
    // instead of waiting.
    ASSERT_EQ(::flock(trava, LOCK_EX | LOCK_NB), 0);

    const QString ib = QStringLiteral("[QELM2000]\r\nDatabaseAlias=%1\r\nDatabaseDLL=%2\r\n[IB_Aliases]\r\n"
                                      "DANIFICADO=%3\r\nTRANCADO=%4\r\n");
    // SUMIDO uses the source teste, whose odbc.ini Configurar wrote with the real host and port.
    // The server therefore answers, and only the database name is wrong.
    const QString pg = QStringLiteral("[QELM2000]\r\nDatabaseAlias=%1\r\nDatabaseDriver=PostgreSQL ANSI\r\n"
                                      "DatabaseDLL=%2\r\n[Alias QELM2000_SUMIDO]\r\nDriver=PostgreSQL ANSI\r\n"
                                      "ODBC DSN=teste\r\nDATABASE NAME=kolt_banco_que_nao_existe\r\n");
    struct Caso
    {
        const char *alias;
        bool postgres;   // the case's server; both for the unknown alias
        bool ambos;
        QString causa;
        QString banco;
    };
    const Caso casos[] = {
        {"QELM2000_NENHUM", false, true, QStringLiteral("O alias não está cadastrado na configuração do programa."),
         QStringLiteral("Alias: QELM2000_NENHUM")},
        {"QELM2000_DANIFICADO", false, false, QStringLiteral("O arquivo está danificado ou não é um banco de dados."),
         QStringLiteral("Arquivo: ") + danificado},
        {"QELM2000_TRANCADO", false, false, QStringLiteral("O arquivo está em uso por outro programa."),
         QStringLiteral("Arquivo: ") + trancado},
        {"QELM2000_SUMIDO", true, false, QStringLiteral("O banco de dados não existe no servidor."),
         QStringLiteral("Alias: QELM2000_SUMIDO (banco kolt_banco_que_nao_existe no servidor %1)")
             .arg(Banco().Parametros().Host)},
    };
    for (const Caso &c : casos) {
        // On PostgreSQL this runs NENHUM and SUMIDO; on Firebird it runs NENHUM, DANIFICADO and
        // TRANCADO.
        if (!c.ambos && c.postgres != Postgres())
            continue;
        SCOPED_TRACE(c.alias);
        // The four-argument arg() replaces all the markers in one pass, so a percent sign in a
        // path is not taken for another marker. The same dm serves each case, so a failed Connect
        // must leave it fit to be called again.
        EscreverArquivo(pasta.filePath(QLatin1String(NomeArquivoConfiguracao)),
                        Postgres() ? pg.arg(QString::fromLatin1(c.alias), QStringLiteral(KOLT_BIBLIOTECA_CREDENCIAIS))
                                   : ib.arg(QString::fromLatin1(c.alias), QStringLiteral(KOLT_BIBLIOTECA_CREDENCIAIS),
                                            danificado, trancado));
        LerConfiguracao(pasta.path(), {});
        TDialogosTeste dialogos;
        EXPECT_TRUE(Encerrou(dialogos, [&] { dm->Connect(); }));
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens[0].texto,
                  QStringLiteral("NÃO FOI POSSÍVEL SE CONECTAR AO BANCO DE DADOS\n\n") + c.causa + QLatin1Char('\n')
                      + c.banco);
        EXPECT_FALSE(QSqlDatabase::database(AliasPadrao, false).isOpen());
    }
    ::close(trava);
}

TEST_P(DataModule, BibliotecaDeCredenciaisAusente)
{
    Configurar(SenhaDoBanco());
    // Assigned after Configurar, because LerConfiguracao sets QELMDLL from the file. The message
    // expected below still gives the fixed name QELM_SYS.DLL, not this path.
    QELMDLL = pasta.filePath(QStringLiteral("NAO_EXISTE.DLL"));
    TDialogosTeste dialogos;
    EXPECT_TRUE(Encerrou(dialogos, [&] { dm->Connect(); }));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("QELM2000"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Modulo \"QELM_SYS.DLL\" não encontrado"));
}

// A row another session holds: a clerk's save on the main connection (where
// the start-up upgrade runs too) waits for it no longer than the lock
// timeout, then says so, on both servers.
TEST_P(DataModule, GravacaoEmLinhaTravadaDesisteComAviso)
{
    Banco().Executar(QStringLiteral("insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF) "
                                    "values (1, 'Vila Serena', 'SP')"));
    Configurar(SenhaDoBanco());
    dm->Connect();
    const QString nomeOutra = QStringLiteral("kolt_teste_outra_sessao");
    {
        // The update is left uncommitted, so this session keeps the row locked until the rollback
        // further down. The surrounding block ends the life of both QSqlDatabase copies before
        // RemoverConexao, as Qt requires when a connection is removed.
        QSqlDatabase outra = AbrirConexao(nomeOutra, Banco().Parametros());
        ASSERT_TRUE(outra.transaction());
        ExecutarTexto(outra, QStringLiteral("update UVE_MUNICIPIOS set UF = 'RJ' where CODIGO_MUNICIPIO = 1"));

        const QSqlDatabase principal = QSqlDatabase::database(AliasPadrao, false);
        // Watchdog: a wait with no end fails the test instead of hanging it.
        if (Postgres())
            ExecutarTexto(principal, QStringLiteral("set statement_timeout = '120s'"));
        try {
            // Declared inside the try block, so it is destroyed before the catch block runs its
            // checks.
            TTransacao gravacao(AliasPadrao);
            ExecutarTexto(principal, QStringLiteral("update UVE_MUNICIPIOS set UF = 'MG' where CODIGO_MUNICIPIO = 1"));
            ADD_FAILURE() << "a gravação não esperou pela linha travada";
        } catch (const EBancoDados &erro) {
            EXPECT_EQ(erro.Tipo(), EBancoDados::TTipo::Bloqueio) << erro.what();
            EXPECT_EQ(erro.Mensagem(), QStringLiteral("O registro está em uso por outro usuário. Tente novamente."));
        }
        // Released only after the checks: the lock is held for the whole wait, so the second
        // update can end only through its own timeout.
        outra.rollback();
    }
    RemoverConexao(nomeOutra);
}

TEST_P(DataModule, ConexaoDeRelatoriosContada)
{
    Configurar(SenhaDoBanco());
    dm->Connect();
    // The uses are counted: two openings give 2, the first close leaves 1 and the connection open,
    // the second reaches 0 and removes it. A third close still returns true and the count stays at
    // 0.
    ASSERT_TRUE(dm->DB_Rel_Abrir());
    ASSERT_TRUE(dm->DB_Rel_Abrir());
    EXPECT_TRUE(dm->DB_Rel_Fechar());
    EXPECT_TRUE(QSqlDatabase::database(AliasRel, false).isOpen()) << "um uso ainda aberto";
    EXPECT_TRUE(dm->DB_Rel_Fechar());
    EXPECT_FALSE(QSqlDatabase::contains(AliasRel));
    EXPECT_TRUE(dm->DB_Rel_Fechar());
    EXPECT_EQ(dm->DB_Rel_Apertos(), 0);
}

TEST_P(DataModule, BibliotecaDeFuncoesAusenteNaoContaAbaixoDeZero)
{
    Configurar(SenhaDoBanco());
    dm->Connect();
    TDialogosTeste dialogos;
    // A missing library is reported by the return value alone, with no dialog; the text is a
    // constant that a caller can show. Unlike DB_Rel_Fechar, closing with nothing open returns
    // false, and the count does not go to -1.
    EXPECT_FALSE(dm->FuncDLL_Abrir());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(TDM_Geral::MensagemFuncDLLAusente, QStringLiteral("O arquivo [ QELM_Funcoes.DLL ] não foi encontrado."));
    EXPECT_FALSE(dm->FuncDLL_Fechar());
    EXPECT_FALSE(dm->FuncDLL_Fechar());
    EXPECT_EQ(dm->FuncDLL_Apertos(), 0);
}

TEST_P(DataModule, UltimoFiltroECep)
{
    Configurar(SenhaDoBanco());
    dm->Connect();
    QString filtro, pesquisa;
    dm->GetUltimoFiltro(filtro, pesquisa);
    EXPECT_TRUE(filtro.isEmpty() && pesquisa.isEmpty());
    // The blanks at both ends are dropped, while the inner ones, the quotes and the accent must
    // come back unchanged.
    dm->SetUltimoFiltro(QStringLiteral("  D029 = 0 and D001='IPTU' "), QStringLiteral(" João "));
    dm->GetUltimoFiltro(filtro, pesquisa);
    EXPECT_EQ(filtro, QStringLiteral("D029 = 0 and D001='IPTU'"));
    EXPECT_EQ(pesquisa, QStringLiteral("João"));

    // No CAMINCEP parameter has been stored here, so there is no postal code database to open. The
    // refusal must not leave a registered but closed connection behind.
    EXPECT_FALSE(dm->conectarBancoCEP());
    EXPECT_FALSE(QSqlDatabase::contains(AliasCEP));
}

TEST_P(DataModule, DesconectarFechaASessaoAberta)
{
    Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, INTRUSO) values (7, 'MARIA', 'N')"));
    Configurar(SenhaDoBanco());
    dm->Connect();
    // The session is opened for this user, so the code has to be set before open().
    Info.Codigo_Usuario = 7;
    Sessoes().open();
    // Kept in a local variable because Desconectar sets the id back to -1, and the row still has
    // to be found afterwards.
    const int sessao = Sessoes().IdSessao();
    ASSERT_NE(sessao, -1);
    dm->Desconectar();
    EXPECT_EQ(Sessoes().IdSessao(), -1);
    EXPECT_FALSE(QSqlDatabase::contains(AliasPadrao));

    // Another connection reads the closed row.
    int status = -1;
    {
        // The block destroys the query, and the connection it holds, before removeDatabase. The
        // main connection is already gone, so the row is read through a new one; status remains -1
        // if no row is found, which differs from both an open and a closed session.
        TConsulta consulta(AbrirConexao(QStringLiteral("kolt_teste_leitura"), Banco().Parametros()));
        consulta.Preparar(QStringLiteral("select STATUS from UVE_SESSOES where ID_SESSAO = :ID"));
        consulta.Vincular(QStringLiteral("ID"), sessao);
        consulta.Executar();
        if (consulta.Proximo())
            status = consulta.Valor(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kolt_teste_leitura"));
    EXPECT_EQ(status, 1);
}

TEST_P(DataModule, BancoDeCepDoParametro)
{
    if (Postgres())
        GTEST_SKIP() << "o banco de CEP é um arquivo Firebird";
    Configurar(SenhaDoBanco());
    dm->Connect();
    // Any Firebird database serves: the test's own file.
    ASSERT_TRUE(NovoParametro(QStringLiteral("UVEZ"), QStringLiteral("CAMINCEP"), QStringLiteral("CEP"),
                              QStringLiteral("C"), 200, 0, Banco().Parametros().Banco, QStringLiteral("S"),
                              QString(), QString(), QString(), QString()));
    // The parameter UVEZ/CAMINCEP supplies the path. It names the file already open on
    // AliasPadrao, so the two connections must be able to share it.
    EXPECT_TRUE(dm->conectarBancoCEP());
    EXPECT_TRUE(QSqlDatabase::database(AliasCEP, false).isOpen());
}

TEST_P(DataModule, AplicacaoNomeadaNoServidor)
{
    if (!Postgres())
        GTEST_SKIP() << "só o PostgreSQL nomeia as conexões";
    Configurar(SenhaDoBanco());
    // The apostrophe would end an SQL text literal early, so the name has to be escaped when it is
    // sent to the server. It is set before Connect and Inicializa, so that either can use it.
    Info.NomeUsuario = QStringLiteral("Maria d'Avila");
    dm->Connect();
    dm->Inicializa(false);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select current_setting('application_name')"));
    consulta.Executar();
    ASSERT_TRUE(consulta.Proximo());
    // PostgreSQL keeps at most 63 bytes of an application name. The fixed part and the user take
    // 26 here, which leaves 37 for the computer name.
    EXPECT_EQ(consulta.Valor(0).toString(),
              QStringLiteral("KOLT  Maria d'Avila %1 - BDE").arg(Info.NomeComputador));
}

// Each TEST_P above runs once for every server listed by ServidoresDeTeste, and Postgres() tells
// the body which one it has.
INSTANTIATE_TEST_SUITE_P(Servidores, DataModule, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// The embedded database missing at start-up: created without a word only
// where the program never ran (a new or empty data folder); where other
// files show it did, the clerk is asked first, and a "no" ends the start.
class BancoEmbutidoAusente : public testing::Test
{
protected:
    void TearDown() override
    {
        InicializarFramework();
        Info.Modulo = QStringLiteral("KOLT");
    }

    QTemporaryDir pasta;
};

TEST_F(BancoEmbutidoAusente, SoCriaSemPerguntarEmPastaNovaOuVazia)
{
    ASSERT_TRUE(pasta.isValid());
    // No DatabaseAlias is given, so the built-in alias QELM2000 applies, and with it the embedded
    // database file.
    EscreverArquivo(pasta.filePath(QLatin1String(NomeArquivoConfiguracao)),
                    QStringLiteral("[QELM2000]\r\nDatabaseDLL=%1\r\n").arg(QStringLiteral(KOLT_BIBLIOTECA_CREDENCIAIS)));
    const TVariavelAmbiente credenciais("KOLT_CREDENCIAIS", pasta.filePath(QStringLiteral("nenhum.ini")));
    struct Caso
    {
        const char *nome;
        const char *arquivoNaPasta;   // nullptr: the folder does not exist; "": it is empty
        // The clerk's answer, queued in every case. Where pergunta is false it must stay unused,
        // and cria tells whether the creation function is expected to be called.
        bool resposta;
        bool pergunta;
        bool cria;
    };
    const Caso casos[] = {
        {"pasta nova", nullptr, false, false, true},
        {"pasta vazia", "", false, false, true},
        {"pasta usada, clerk cria", "KOLT.ini", true, true, true},
        {"pasta usada, clerk recusa", "ultimo_login.txt", false, true, false},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case has its own folder, dados1 to dados4, so a file left by one cannot make the
        // next look used.
        const QString dados = pasta.filePath(QStringLiteral("dados%1").arg(++n));
        if (c.arquivoNaPasta) {
            ASSERT_TRUE(QDir().mkpath(dados));
            // Tests the first character: an empty name makes the folder but puts no file in it,
            // while the null pointer skipped the whole block above.
            if (*c.arquivoNaPasta)
                EscreverArquivo(QDir(dados).filePath(QString::fromLatin1(c.arquivoNaPasta)), QStringLiteral("x"));
        }
        const TVariavelAmbiente pastaDados("KOLT_DATA", dados);
        LerConfiguracao(pasta.path(), {});
        QStringList criados;
        // The creation is only recorded: what follows it is not this test's concern.
        TDM_Geral dm([&](const QString &arquivo) {
            criados.append(arquivo);
            // Throwing ends the start even where creation is allowed, so all four cases finish
            // through Encerrou with one message. The text thrown here must appear in it as the
            // cause.
            throw EKoltErro(QStringLiteral("criação registrada"));
        });
        TDialogosTeste dialogos;
        dialogos.respostas.enqueue(c.resposta);
        EXPECT_TRUE(Encerrou(dialogos, [&] { dm.Connect(); }));
        const QString arquivo = QDir(dados).filePath(QStringLiteral("KOLT.FDB"));
        EXPECT_EQ(dialogos.perguntas,
                  c.pergunta ? QStringList({QStringLiteral("Banco de dados não encontrado em %1.\nCriar um banco novo?")
                                                .arg(arquivo)})
                             : QStringList());
        EXPECT_EQ(criados, c.cria ? QStringList({arquivo}) : QStringList());
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens[0].texto,
                  QStringLiteral("NÃO FOI POSSÍVEL SE CONECTAR AO BANCO DE DADOS\n\n%1\nArquivo: %2")
                      .arg(c.cria ? QStringLiteral("criação registrada")
                                  : QStringLiteral("O banco de dados não foi encontrado e não foi criado."),
                           arquivo));
    }
}

// An upgrade run cut short on the embedded database left its copy: the next
// start puts the copy back before it opens the file, keeps it, and tells
// the clerk where it is.
TEST_F(BancoEmbutidoAusente, CopiaDeAtualizacaoCortadaVoltaAntesDeAbrir)
{
    ASSERT_TRUE(pasta.isValid());
    EscreverArquivo(pasta.filePath(QLatin1String(NomeArquivoConfiguracao)),
                    QStringLiteral("[QELM2000]\r\nDatabaseDLL=%1\r\n").arg(QStringLiteral(KOLT_BIBLIOTECA_CREDENCIAIS)));
    const TVariavelAmbiente credenciais("KOLT_CREDENCIAIS", pasta.filePath(QStringLiteral("nenhum.ini")));
    const QString dados = pasta.filePath(QStringLiteral("dados"));
    ASSERT_TRUE(QDir().mkpath(dados));
    const TVariavelAmbiente pastaDados("KOLT_DATA", dados);
    const QString arquivo = QDir(dados).filePath(QStringLiteral("KOLT.FDB"));
    const QString conexao = QStringLiteral("kolt_teste_atualizacao_cortada");
    // Looks the connection up by name on each call, so it works on the one reopened after the
    // restore. It returns -1 when the query fails, which cannot be confused with a count.
    const auto contar = [&] {
        QSqlQuery consulta(QSqlDatabase::database(conexao, false));
        return consulta.exec(QStringLiteral("select count(*) from T_COPIA")) && consulta.next() ? consulta.value(0).toInt()
                                                                                                 : -1;
    };
    TParametrosConexao parametros;
    parametros.Banco = arquivo;
    parametros.Usuario = QStringLiteral("SYSDBA");
    CriarBancoFirebird(arquivo, parametros.Usuario, QString());
    {
        const QSqlDatabase db = AbrirConexao(conexao, parametros);
        ExecutarTexto(db, QStringLiteral("create table T_COPIA (I integer)"));
        ExecutarTexto(db, QStringLiteral("insert into T_COPIA (I) values (1)"));
        // Taken between the two inserts: the copy holds one row and the live file ends with two.
        // The final count of 1 therefore shows that the copy was put back.
        const TCopiaAtualizacao copia(conexao);
        ExecutarTexto(db, QStringLiteral("insert into T_COPIA (I) values (2)"));
        // The program is killed here: the copy stays.
    }
    // The test's connection must be gone before Connect, which replaces the database file and then
    // opens it.
    RemoverConexao(conexao);

    LerConfiguracao(pasta.path(), {});
    TDialogosTeste dialogos;
    QString aviso;
    {
        TDM_Geral dm;
        // The bare file lacks the suite's tables the start reads next; the
        // notice of the restore waits for the caller all the same.
        EXPECT_THROW(dm.Connect(), EKoltErro);
        // Taking the notice also clears it, so a second call returns an empty text and the clerk
        // is not told twice.
        aviso = dm.TomarAvisoRestauracao();
        EXPECT_TRUE(dm.TomarAvisoRestauracao().isEmpty());
    }
    const QString guardada = TCopiaAtualizacao::ArquivoGuardado(arquivo);
    EXPECT_EQ(aviso,
              QStringLiteral("A última atualização do banco de dados não chegou ao fim.\r"
                             "O banco de dados foi restaurado como estava antes da atualização, que será feita de novo.\r"
                             "Uma cópia do banco de dados anterior à atualização foi guardada em:\r")
                  + QDir::toNativeSeparators(guardada));
    EXPECT_TRUE(QFile::exists(guardada));
    // The copy survives only under its kept name. An in-progress copy is the mark of an upgrade
    // cut short, so none may remain after the restore.
    EXPECT_FALSE(QFile::exists(TCopiaAtualizacao::ArquivoEmCurso(arquivo)));
    AbrirConexao(conexao, parametros);
    EXPECT_EQ(contar(), 1);
    RemoverConexao(conexao);
}
