// The program as a clerk's desktop starts it: on an empty data folder it
// creates its embedded database, shows its window and ends cleanly when the
// system asks it to.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

TEST(Programa, CriaOBancoEmbutidoEEncerraComSigterm)
{
    QTemporaryDir dados;
    ASSERT_TRUE(dados.isValid());
    // The engine's lock files in a folder of the test's own: a child killed
    // while it holds the embedded engine's lock must not stall the other
    // programs of the machine, whose engines share the usual folder.
    QTemporaryDir travas;
    ASSERT_TRUE(travas.isValid());
    QProcess kolt;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("KOLT_DATA"), dados.path());
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), travas.path());
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    kolt.setProcessEnvironment(ambiente);
    kolt.start(QStringLiteral(KOLT_PROGRAMA), {});
    ASSERT_TRUE(kolt.waitForStarted(10000));

    const QString arquivo = QDir(dados.path()).filePath(QStringLiteral("KOLT.FDB"));
    // A new database is the base schema brought up by every upgrade step of
    // both modules: on a busy machine that takes a good part of a minute.
    for (int i = 0; i < 1200 && !QFile::exists(arquivo) && kolt.state() == QProcess::Running; ++i)
        QThread::msleep(100);
    ASSERT_TRUE(QFile::exists(arquivo)) << kolt.readAllStandardError().toStdString();
    QThread::msleep(1500);   // the engine is attached and its signal handlers are in place
    ASSERT_EQ(kolt.state(), QProcess::Running) << kolt.readAllStandardError().toStdString();

    kolt.terminate();
    const bool terminou = kolt.waitForFinished(15000);
    if (!terminou)
        kolt.kill();
    EXPECT_TRUE(terminou) << "kolt ignorou SIGTERM";
    EXPECT_EQ(kolt.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kolt.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(arquivo + QStringLiteral(".novo")));
}

} // namespace
