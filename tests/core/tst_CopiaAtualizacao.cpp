// The copy of an embedded database taken before an upgrade run, put back
// when the run fails or at the next start when the run was cut short.

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CopiaAtualizacao.h"
#include "SentencasPreparadas.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class CopiaAtualizacao : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Banco().Executar(QStringLiteral("create table T_COPIA (I integer)"));
        Banco().Executar(QStringLiteral("insert into T_COPIA (I) values (1)"));
        FArquivo = Banco().Parametros().Banco;
    }
    void TearDown() override
    {
        if (!Postgres()) {
            QFile::remove(TCopiaAtualizacao::ArquivoEmCurso(FArquivo));
            QFile::remove(TCopiaAtualizacao::ArquivoGuardado(FArquivo));
        }
        TesteBanco::TearDown();
    }
    int Linhas() { return Banco().Valor(QStringLiteral("select count(*) from T_COPIA")).toInt(); }
    void Reabrir() { AbrirConexao(AliasPadrao, Banco().Parametros()); }

    QString FArquivo;
};

// A run killed after its copy: the next start puts the copy back before it
// opens the file, and keeps it. A server database gets no copy.
TEST_P(CopiaAtualizacao, CopiaDeUmaExecucaoCortadaVoltaNaPartida)
{
    {
        const TCopiaAtualizacao copia(AliasPadrao);
        EXPECT_EQ(copia.Existe(), !Postgres());
        Banco().Executar(QStringLiteral("insert into T_COPIA (I) values (2)"));
    }
    if (Postgres()) {
        EXPECT_EQ(Linhas(), 2);
        return;
    }
    EXPECT_TRUE(QFile::exists(TCopiaAtualizacao::ArquivoEmCurso(FArquivo)));
    RemoverConexao(AliasPadrao);

    const TParametrosConexao parametros = Banco().Parametros();
    EXPECT_EQ(TCopiaAtualizacao::RestaurarInterrompida(FArquivo, parametros.Usuario, parametros.Senha),
              TCopiaAtualizacao::ArquivoGuardado(FArquivo));
    EXPECT_FALSE(QFile::exists(TCopiaAtualizacao::ArquivoEmCurso(FArquivo)));
    EXPECT_TRUE(QFile::exists(TCopiaAtualizacao::ArquivoGuardado(FArquivo)));
    // Nothing more to put back; a copy cut short while it was written is
    // thrown away, the database untouched.
    QFile meia(FArquivo + QStringLiteral(".copiando"));
    ASSERT_TRUE(meia.open(QIODevice::WriteOnly));
    meia.write("meia copia");
    meia.close();
    EXPECT_EQ(TCopiaAtualizacao::RestaurarInterrompida(FArquivo, parametros.Usuario, parametros.Senha), QString());
    EXPECT_FALSE(QFile::exists(FArquivo + QStringLiteral(".copiando")));

    Reabrir();
    EXPECT_EQ(Linhas(), 1);
}

// A run that ended well leaves no copy; one that failed gets its database
// back as it was, with the connections to the file closed.
TEST_P(CopiaAtualizacao, DescartadaOuPostaDeVolta)
{
    {
        TCopiaAtualizacao copia(AliasPadrao);
        Banco().Executar(QStringLiteral("insert into T_COPIA (I) values (2)"));
        copia.Descartar();
    }
    EXPECT_EQ(Linhas(), 2);
    if (Postgres())
        return;
    EXPECT_FALSE(QFile::exists(TCopiaAtualizacao::ArquivoEmCurso(FArquivo)));

    TCopiaAtualizacao copia(AliasPadrao);
    Banco().Executar(QStringLiteral("insert into T_COPIA (I) values (3)"));
    EXPECT_EQ(copia.Restaurar(), TCopiaAtualizacao::ArquivoGuardado(FArquivo));
    EXPECT_FALSE(QSqlDatabase::contains(AliasPadrao));
    Reabrir();
    EXPECT_EQ(Linhas(), 2);
}

// A copy cut short leaves the engine's backup mode on, with the changes
// going to a delta file: the next copy ends that mode first, and nothing
// written meanwhile is lost.
TEST_P(CopiaAtualizacao, CopiaCortadaNaoImpedeAProxima)
{
    if (Postgres())
        return;
    Banco().Executar(QStringLiteral("alter database begin backup"));
    Banco().Executar(QStringLiteral("insert into T_COPIA (I) values (2)"));
    {
        TCopiaAtualizacao copia(AliasPadrao);
        EXPECT_TRUE(copia.Existe());
        copia.Descartar();
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select MON$BACKUP_STATE from MON$DATABASE")).toInt(), 0);
    EXPECT_FALSE(QFile::exists(FArquivo + QStringLiteral(".delta")));
    RemoverConexao(AliasPadrao);
    Reabrir();
    EXPECT_EQ(Linhas(), 2);
}

// The copies hold what the database holds: whatever the database file's
// rights, the copy under way, the copy kept and the database put back have
// them, never the engine's wider ones.
TEST_P(CopiaAtualizacao, CopiasTemOModoDoBanco)
{
    if (Postgres())
        return;
    const QFileDevice::Permissions dono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions grupo = dono | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    struct Caso {
        const char *Nome;
        QFileDevice::Permissions Modo;
    };
    for (const Caso &c : {Caso{"0600", dono}, Caso{"0660", grupo}}) {
        SCOPED_TRACE(c.Nome);
        ASSERT_TRUE(QFile::setPermissions(FArquivo, c.Modo));
        const QFileDevice::Permissions modo = QFile::permissions(FArquivo);
        TCopiaAtualizacao copia(AliasPadrao);
        EXPECT_EQ(QFile::permissions(TCopiaAtualizacao::ArquivoEmCurso(FArquivo)), modo);
        const QString guardada = copia.Restaurar();
        EXPECT_EQ(QFile::permissions(guardada), modo);
        EXPECT_EQ(QFile::permissions(FArquivo), modo);
        Reabrir();
        EXPECT_EQ(Linhas(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, CopiaAtualizacao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
