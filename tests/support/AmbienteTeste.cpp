/*
 * Gives a test its folders, its environment variables and the program's global connection state.
 * TConexoesRelatorioTeste copies the globals first, then builds a TAliasBancoTeste, which
 * overwrites them and registers the alias, and creates the data module last. Destruction runs the
 * other way. TAliasBancoTeste used alone puts back the environment variable but leaves BancoSQL,
 * AliasFisico and the alias list as it set them.
 */
#include "AmbienteTeste.h"

#include "BancoSQL.h"
#include "Configuracao.h"
#include "DM_Geral.h"

#include <QDir>
#include <QFile>

std::unique_ptr<QTemporaryDir> PastaTemporariaTeste(const QString &prefixo)
{
    QString base = qEnvironmentVariable("KOLT_TEST_TMP");
    if (base.isEmpty())
        base = QDir::tempPath();
    // QTemporaryDir creates just the last folder of its path, so the base must exist first.
    QDir().mkpath(base);
    return std::make_unique<QTemporaryDir>(base + QLatin1Char('/') + prefixo + QStringLiteral("-XXXXXX"));
}

QString PastaImagensTeste()
{
    const QString pasta = QStringLiteral(KOLT_PASTA_IMAGENS_TESTE);
    QDir().mkpath(pasta);
    return pasta;
}

// The pointer in nome is kept, not the text, so it must outlive the object. FExistia tells a
// variable that was unset from one that was empty.
TVariavelAmbiente::TVariavelAmbiente(const char *nome, const QString &valor)
    : FNome(nome)
    , FAnterior(qgetenv(nome))
    , FExistia(qEnvironmentVariableIsSet(nome))
{
    qputenv(nome, valor.toUtf8());
}

TVariavelAmbiente::~TVariavelAmbiente()
{
    if (FExistia)
        qputenv(FNome, FAnterior);
    else
        qunsetenv(FNome);
}

TAliasBancoTeste::TAliasBancoTeste(TBancoTeste &banco, const QString &pasta)
{
    const TParametrosConexao p = banco.Parametros();
    TAliasConexao alias;
    alias.Nome = Nome();
    if (banco.Servidor() == TServidorTeste::Postgres) {
        alias.Driver = DriverNamePostgres;
        alias.Parametros.insert(QStringLiteral("ODBC DSN"), QStringLiteral("teste"));
        alias.Parametros.insert(QStringLiteral("DATABASE NAME"), p.Banco);
        const QString odbc = QDir(pasta).filePath(QStringLiteral("odbc.ini"));
        QFile arquivo(odbc);
        if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            arquivo.write(QStringLiteral("[teste]\nServername=%1\nPort=%2\n").arg(p.Host).arg(p.Porta).toUtf8());
        FOdbc = std::make_unique<TVariavelAmbiente>("ODBCINI", odbc);
    } else {
        alias.Driver = DriverNameFirebird;
        alias.Parametros.insert(QStringLiteral("SERVER NAME"), p.Banco);
    }
    TAliasesBanco::Reiniciar();
    TAliasesBanco::Registrar(alias);
    // An empty user name becomes SYSDBA, whichever the server.
    BancoSQL.Usuario = p.Usuario.isEmpty() ? QStringLiteral("SYSDBA") : p.Usuario;
    BancoSQL.Senha = p.Senha;
    BancoSQL.Alias = alias.Nome;
    AliasFisico = alias.Nome;
}

TConexoesRelatorioTeste::TConexoesRelatorioTeste(TBancoTeste &banco, const QString &pasta)
    : FInfo(Info),
      FBancoSQL(BancoSQL),
      FAliasFisico(AliasFisico)
{
    FAlias = std::make_unique<TAliasBancoTeste>(banco, pasta);
    BancoSQL.Usuario_Rel = BancoSQL.Usuario;
    BancoSQL.Senha_Rel = BancoSQL.Senha;
    FDados = std::make_unique<TDM_Geral>();
}

TConexoesRelatorioTeste::~TConexoesRelatorioTeste()
{
    // The data module goes while the alias and credentials it was created under are still in
    // place.
    FDados.reset();
    FAlias.reset();
    TAliasesBanco::Reiniciar();
    Info = FInfo;
    BancoSQL = FBancoSQL;
    AliasFisico = FAliasFisico;
}
