/*
 * Checks how a call to the report generator is written by the program and read back on the
 * generator's side. A sample call is turned into process arguments plus a signed standard input,
 * rebuilt from the two, and then altered piece by piece to see each change refused. Further tests
 * cover splitting server from database, choosing the year and requiring the executable file. The
 * parameterised tests at the end run on database servers and write the globals Info and BancoSQL,
 * which must be filled before ChamadaGeradorPrograma reads them.
 */
#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "Dialeto.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "LinhaComandoGerador.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Sample values are picked to be telling: the database name holds quotes, the server holds a
// colon, the server name is in mixed case, and 4711 occurs in no other field, so finding it in the
// arguments could only mean the session id leaked.
TChamadaGerador lcgt_Chamada()
{
    TChamadaGerador chamada;
    chamada.HandleHost = 81264;
    chamada.Servidor = QStringLiteral("srv-db:5433");
    chamada.Banco = QStringLiteral("tributos \"novo\"");
    chamada.Modulo = QStringLiteral("KOLT");
    chamada.Versao = QStringLiteral("9.0.182");
    chamada.IdSessao = 4711;
    chamada.Gerencia = false;
    chamada.AnoCompetencia = QStringLiteral("2024");
    chamada.IdRelatorio = 0;
    chamada.NomeServidor = QStringLiteral("PostgreSQL");
    return chamada;
}

const QByteArray lcgt_Chave = QByteArray(32, '\x5a');

} // namespace

// Values 4 to 13 in the generator's order, quoted, with the session id in
// the signed text and nowhere on the command line.
TEST(LinhaComandoGerador, TextoEArgumentos)
{
    const TChamadaGerador chamada = lcgt_Chamada();
    // Inner quotes are doubled, so the database name ends in three: two for the quote after novo
    // and one that closes the value. Gerencia false becomes "0" and the server name is put in
    // upper case.
    EXPECT_EQ(TextoArgumentosGerador(chamada),
              QStringLiteral("\"srv-db:5433\" \"tributos \"\"novo\"\"\" \"KOLT\" \"9.0.182\" \"4711\" \"0\" \"2024\" \"3\" "
                             "\"0\" \"POSTGRESQL\""));
    // The list carries the raw values, without added or doubled quotes, because each one is
    // already a separate element. EMBARCADO and the window handle come first, ahead of the signed
    // values.
    const QStringList argumentos = ArgumentosProcessoGerador(chamada);
    EXPECT_EQ(argumentos, (QStringList{QStringLiteral("EMBARCADO"), QStringLiteral("81264"),
                                       QStringLiteral("srv-db:5433"), QStringLiteral("tributos \"novo\""),
                                       QStringLiteral("KOLT"), QStringLiteral("9.0.182"), QStringLiteral("0"),
                                       QStringLiteral("2024"), QStringLiteral("3"), QStringLiteral("0"),
                                       QStringLiteral("POSTGRESQL")}));
    EXPECT_FALSE(argumentos.contains(QStringLiteral("4711")));

    TChamadaGerador outra = chamada;
    outra.Gerencia = true;
    outra.IdRelatorio = 12;
    outra.NomeServidor = QStringLiteral("Firebird");
    EXPECT_TRUE(TextoArgumentosGerador(outra).endsWith(QStringLiteral("\"1\" \"2024\" \"3\" \"12\" \"FIREBIRD\"")));
    // A negative report id is written as "0", the same text that an id of zero gives.
    outra.IdRelatorio = -5;
    EXPECT_TRUE(TextoArgumentosGerador(outra).endsWith(QStringLiteral("\"3\" \"0\" \"FIREBIRD\"")));
}

// The check value is a standard HMAC-SHA256 (RFC 4231, case 2), so that the
// generator can compute it with any library.
TEST(LinhaComandoGerador, ValorConferenciaHmacSha256)
{
    EXPECT_EQ(ValorConferenciaGerador(QStringLiteral("what do ya want for nothing?"), QByteArrayLiteral("Jefe")),
              QByteArrayLiteral("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"));
}

// The generator's side accepts exactly the call that was made: any changed
// argument, another key, another session id or a missing line is refused.
TEST(LinhaComandoGerador, GeradorConfereAChamada)
{
    const TChamadaGerador chamada = lcgt_Chamada();
    const QStringList argumentos = ArgumentosProcessoGerador(chamada);
    // The input holds what the arguments leave out: the session id on the first line, then the
    // check value.
    const QByteArray entrada = EntradaPadraoGerador(chamada, lcgt_Chave);
    EXPECT_TRUE(entrada.startsWith("4711\n"));

    const TChamadaGerador lida = LerChamadaGerador(argumentos, entrada, lcgt_Chave);
    EXPECT_EQ(lida.HandleHost, 81264);
    EXPECT_EQ(lida.IdSessao, 4711);
    EXPECT_EQ(lida.Banco, chamada.Banco);
    // Comparing the signed texts covers the remaining fields in one step, and is not affected by
    // the server name travelling in upper case.
    EXPECT_EQ(TextoArgumentosGerador(lida), TextoArgumentosGerador(chamada));

    // The host window's handle (value 3) is outside the signed text, as the
    // generator numbers it; every other argument counts.
    for (int i = 2; i < argumentos.size(); ++i) {
        SCOPED_TRACE(i);
        QStringList alterados = argumentos;
        // Index 6 is the Gerencia flag, "0" in the sample, so it is switched to the other proper
        // value "1". Other arguments get a trailing zero, for example "2024" becomes "20240".
        alterados[i] = i == 6 ? QStringLiteral("1") : alterados[i] + QStringLiteral("0");
        EXPECT_THROW(LerChamadaGerador(alterados, entrada, lcgt_Chave), EChamadaGeradorInvalida);
    }
    struct TCaso {
        const char *nome;
        QStringList argumentos;
        QByteArray entrada;
        QByteArray chave;
    };
    // Each case spoils one thing and leaves the rest valid. "4712" replaces just the four digits
    // of the session id, keeping the newline and the original check value, and mid(0, 10) drops
    // the last of the eleven arguments.
    const TCaso casos[] = {
        {"outra chave", argumentos, entrada, QByteArray(32, '\x5b')},
        {"chave vazia", argumentos, entrada, QByteArray()},
        {"outra sessao", argumentos, "4712" + entrada.mid(4), lcgt_Chave},
        {"sem conferencia", argumentos, "4711\n", lcgt_Chave},
        {"sem entrada", argumentos, QByteArray(), lcgt_Chave},
        {"argumento a menos", argumentos.mid(0, 10), entrada, lcgt_Chave},
        {"sem EMBARCADO", QStringList{QStringLiteral("OUTRO")} + argumentos.mid(1), entrada, lcgt_Chave},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_THROW(LerChamadaGerador(caso.argumentos, caso.entrada, caso.chave), EChamadaGeradorInvalida);
    }
}

TEST(LinhaComandoGerador, ServidorEBanco)
{
    struct TCaso {
        const char *database;
        const char *servidor;
        const char *banco;
    };
    // The colon after the server name separates it from the file, and a "/3051" stays with the
    // server. A single letter before the colon is a drive, so "C:\dados\kolt.fdb" has no server,
    // while "srv-fb:C:\dados\kolt.fdb" is split at its first colon only.
    const TCaso casos[] = {
        {"srv-fb:/dados/kolt.fdb", "srv-fb", "/dados/kolt.fdb"},
        {"srv-fb/3051:/dados/kolt.fdb", "srv-fb/3051", "/dados/kolt.fdb"},
        {"srv-fb:C:\\dados\\kolt.fdb", "srv-fb", "C:\\dados\\kolt.fdb"},
        {"/var/lib/kolt/KOLT.FDB", "", "/var/lib/kolt/KOLT.FDB"},
        {"C:\\dados\\kolt.fdb", "", "C:\\dados\\kolt.fdb"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.database);
        // Starts with junk so that the cases without a server prove the function empties the
        // variable instead of leaving it untouched.
        QString servidor = QStringLiteral("lixo");
        QString banco;
        ServidorEBancoFirebird(QString::fromLatin1(caso.database), servidor, banco);
        EXPECT_EQ(servidor, QString::fromLatin1(caso.servidor));
        EXPECT_EQ(banco, QString::fromLatin1(caso.banco));
    }
    EXPECT_EQ(ServidorPostgres(QStringLiteral("srv-pg"), QStringLiteral("5433"), QStringLiteral("5433")),
              QStringLiteral("srv-pg:5433"));
    // With the third argument empty the host stands alone, even though the second one holds a
    // port.
    EXPECT_EQ(ServidorPostgres(QStringLiteral("srv-pg"), QStringLiteral("5432"), QString()), QStringLiteral("srv-pg"));
    // The year is the first four digits of the competence; the date counts only when that text is
    // empty. The years 2024 and 2031 differ so that the source of each result is clear.
    EXPECT_EQ(AnoCompetenciaGerador(QStringLiteral("202405"), QDate(2031, 1, 1)), QStringLiteral("2024"));
    EXPECT_EQ(AnoCompetenciaGerador(QString(), QDate(2031, 1, 1)), QStringLiteral("2031"));
}

TEST(LinhaComandoGerador, ExecutavelAusente)
{
    const auto pasta = PastaTemporariaTeste(QStringLiteral("gerador"));
    // The path is composed even though the folder holds no such file yet; requiring the file is a
    // separate step.
    const QString caminho = ExecutavelGerador(pasta->path());
    EXPECT_EQ(QFileInfo(caminho).absolutePath(), QDir(pasta->path()).absolutePath());
#ifdef Q_OS_WIN
    EXPECT_EQ(QFileInfo(caminho).fileName(), QStringLiteral("vorovar.exe"));
#else
    EXPECT_EQ(QFileInfo(caminho).fileName(), QStringLiteral("vorovar"));
#endif
    try {
        ExigirExecutavelGerador(caminho);
        ADD_FAILURE() << "sem executável";
    } catch (const EExecutavelGerador &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Executável de gerenciamento de relatórios não disponível."));
    }
    // An empty file is enough for the same path to be accepted, so the check does not depend on
    // the content.
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    EXPECT_NO_THROW(ExigirExecutavelGerador(caminho));
}

// Adds nothing to TesteBanco; its own name lets the instantiation at the end apply to these tests
// alone.
class LinhaComandoGeradorBanco : public TesteBanco
{
};

// The values the program sends come from its connection: on PostgreSQL the
// server and, when a port is configured, ":" and the port; on the embedded
// Firebird no server and the file. An empty competence gives the server's
// year.
TEST_P(LinhaComandoGeradorBanco, ValoresDaConexao)
{
    Info.Modulo = QStringLiteral("KOLT");
    Info.VersaoExe = QStringLiteral("9.0.182");
    Info.Competencia.clear();
    const QSqlDatabase conexao = Banco().Conexao();

    TChamadaGerador chamada = ChamadaGeradorPrograma(4242, false, 0);
    // Stops the test here, because an invalid date has year 0 and the next comparison could then
    // match "0" with "0".
    ASSERT_GT(ServerNow().date().year(), 2000);   // the server's clock, not the empty date
    EXPECT_EQ(chamada.AnoCompetencia, QString::number(ServerNow().date().year()));
    EXPECT_EQ(chamada.Modulo, QStringLiteral("KOLT"));
    EXPECT_EQ(chamada.Versao, QStringLiteral("9.0.182"));
    EXPECT_EQ(chamada.HandleHost, 4242);
    EXPECT_EQ(chamada.NomeServidor, Postgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("Firebird"));
    // These values begin at the server, without EMBARCADO or the handle: index 0 is the server,
    // index 1 the database.
    const QStringList valores = ValoresArgumentosGerador(chamada);
    EXPECT_EQ(valores.last(), Postgres() ? QStringLiteral("POSTGRESQL") : QStringLiteral("FIREBIRD"));
    if (Postgres()) {
        EXPECT_EQ(valores.at(0), conexao.hostName());
        EXPECT_EQ(valores.at(1), conexao.databaseName());
        // The port is taken from BancoSQL.Porta, not from the open connection, so the host stood
        // alone until now. The call is a snapshot and has to be built again to pick up the change.
        BancoSQL.Porta = QString::number(conexao.port());
        chamada = ChamadaGeradorPrograma(4242, false, 0);
        EXPECT_EQ(ValoresArgumentosGerador(chamada).at(0),
                  conexao.hostName() + QLatin1Char(':') + QString::number(conexao.port()));
    } else {
        EXPECT_TRUE(valores.at(0).isEmpty());
        EXPECT_EQ(valores.at(1), conexao.databaseName());
    }

    Info.Competencia = QStringLiteral("202312");
    EXPECT_EQ(ChamadaGeradorPrograma(4242, false, 0).AnoCompetencia, QStringLiteral("2023"));
}

// The administration module must be at 9.74 or later; no message here: the
// window words the refusal.
TEST_P(LinhaComandoGeradorBanco, VersaoDoModuloUVE)
{
    // Declared before the loop so that the final check on its messages covers all the cases.
    TDialogosTeste dialogos;
    struct TCaso {
        const char *versao;   // null: no row of UVEZ
        bool aceita;
    };
    // Version 9.74 is stored as "9.000074", so the second and third cases sit on either side of
    // the limit. "10.000001" guards against comparing as plain text, where "10" would sort before
    // "9".
    const TCaso casos[] = {{nullptr, false}, {"9.000073", false}, {"9.000074", true}, {"10.000001", true}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.versao ? caso.versao : "sem versão");
        // Clears the previous case's row, which also leaves the null case with no version at all.
        Banco().Executar(QStringLiteral("delete from UVE_VERSOES where MODULO = 'UVEZ'"));
        if (caso.versao)
            Banco().Executar(QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('UVEZ', '%1')")
                                 .arg(QString::fromLatin1(caso.versao)));
        if (caso.aceita) {
            EXPECT_NO_THROW(ExigirVersaoGerador());
            continue;
        }
        try {
            ExigirVersaoGerador();
            ADD_FAILURE() << "versão aceita";
        } catch (const EVersaoGerador &erro) {
            // A missing row and a version that is too old give the same message.
            EXPECT_EQ(erro.Mensagem(), QStringLiteral("Para utilizar essa funcionalidade é necessária a versão 9.74 "
                                                      "ou superior do módulo UVE."));
        }
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// Without this the TEST_P bodies would not run; it repeats both for each entry of
// ServidoresDeTeste.
INSTANTIATE_TEST_SUITE_P(Servidores, LinhaComandoGeradorBanco, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);
