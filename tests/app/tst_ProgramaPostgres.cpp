// The program started on a configuration that names a PostgreSQL server:
// it connects there, not to its embedded file.

#include "BancoTeste.h"

#include "Banco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Returns void because a fatal gtest assertion leaves the function with a plain return. The file
// is closed when f goes out of scope, so the text is on disk before the program starts.
void GravarTexto(const QString &arquivo, const QString &texto)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
}

// Connections of the program that the server lists under its name.
int ConexoesDoPrograma(TBancoTeste &banco)
{
    // Counts only sessions on the database this connection is using, so a program connected to
    // another database of the same server does not add to the result.
    return banco.Valor(QStringLiteral("select count(*) from pg_stat_activity "
                                      "where application_name like 'KOLT %' and datname = current_database()"))
        .toInt();
}

} // namespace

TEST(ProgramaPostgres, AbreOServidorDaConfiguracao)
{
    if (qEnvironmentVariable("KOLT_TEST_PG").isEmpty())
        GTEST_SKIP() << "KOLT_TEST_PG não definido";
    TBancoTeste banco(TServidorTeste::Postgres, QStringLiteral("kolt_teste_programa"));
    const TParametrosConexao p = banco.Parametros();

    // The program and its credentials library in a folder of their own,
    // beside the configuration file.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString programa = pasta.filePath(QStringLiteral("kolt"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOLT_PROGRAMA), programa));
    // The library keeps its own file name in the copy; only the program is given a fixed one.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOLT_BIBLIOTECA_CREDENCIAIS),
                            pasta.filePath(QFileInfo(QStringLiteral(KOLT_BIBLIOTECA_CREDENCIAIS)).fileName())));
    // The settings form a chain: the database alias selects its section, that section names the
    // data source sede and the database, and odbc.ini below gives sede its host and port.
    GravarTexto(pasta.filePath(QStringLiteral("QELM2000.DAT")),
                QStringLiteral("[QELM2000]\r\nDatabaseDriver=PostgreSQL ANSI\r\nDatabaseAlias=QELM2000_SEDE\r\n"
                               "[Alias QELM2000_SEDE]\r\nDriver=PostgreSQL ANSI\r\nODBC DSN=sede\r\n"
                               "DATABASE NAME=%1\r\n")
                    .arg(p.Banco));
    GravarTexto(pasta.filePath(QStringLiteral("odbc.ini")),
                QStringLiteral("[sede]\nServername=%1\nPort=%2\n").arg(p.Host).arg(p.Porta));

    QTemporaryDir dados;
    // Declared after the folders and the database, so it is destroyed first: when an assertion
    // returns early, QProcess kills a child still running before they go away.
    QProcess kolt;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("KOLT_DATA"), dados.path());
    ambiente.insert(QStringLiteral("ODBCINI"), pasta.filePath(QStringLiteral("odbc.ini")));
    ambiente.insert(QStringLiteral("KOLT_DB_USUARIO"), p.Usuario);
    ambiente.insert(QStringLiteral("KOLT_DB_SENHA"), p.Senha);
    kolt.setProcessEnvironment(ambiente);
    kolt.start(programa, {});
    ASSERT_TRUE(kolt.waitForStarted(10000));

    // At most 300 pauses of 100 ms, about 30 seconds plus the queries; a connection or the
    // program's exit ends the wait sooner.
    for (int i = 0; i < 300 && ConexoesDoPrograma(banco) == 0 && kolt.state() == QProcess::Running; ++i)
        QThread::msleep(100);
    // Not fatal, so a failure here still reaches the orderly shutdown below.
    EXPECT_GE(ConexoesDoPrograma(banco), 1) << kolt.readAllStandardError().toStdString();
    EXPECT_EQ(kolt.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(QDir(dados.path()).filePath(QStringLiteral("KOLT.FDB"))))
        << "o arquivo embutido não deve ser criado";

    kolt.terminate();
    if (!kolt.waitForFinished(15000))
        kolt.kill();
    EXPECT_EQ(kolt.exitCode(), 0);
}
