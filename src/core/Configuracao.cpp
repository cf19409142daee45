/*
 * Builds the program's start-up settings and its alias list, then turns an alias into connection
 * parameters. LerConfiguracao resets the globals and the list, lets the configuration file change
 * them, and applies the switches last. The list is one process-wide static, and a name already in
 * it is not replaced, so the order of registration decides which definition stays. The alias
 * functions at the end work from an alias's parameters, going to the ODBC files for a PostgreSQL
 * server's host and port.
 */
#include "Configuracao.h"

#include "ArquivoIni.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "Info.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

const QString ValorPadraoConfiguracao = QStringLiteral("DEFAULT");
const QString PrefixoSecaoAlias = QStringLiteral("Alias ");
constexpr int TamanhoMaximoAlias = 31;
constexpr int TamanhoMaximoSwitch = 255;

QList<TAliasConexao> &AliasesRegistrados()
{
    static QList<TAliasConexao> aliases;
    return aliases;
}

TAliasConexao AliasEmbutido()
{
    TAliasConexao alias;
    alias.Nome = QStringLiteral("QELM2000");
    alias.Driver = DriverNameFirebird;
    alias.Parametros.insert(QStringLiteral("SERVER NAME"), ArquivoBancoEmbutido());
    alias.Embutido = true;
    return alias;
}

// A key of the file, or the built-in value when missing or "DEFAULT".
bool LerChaveConfigurada(const TArquivoIni &ini, const QString &chave, QString &valor)
{
    const QString lido = ini.Ler(QStringLiteral("QELM2000"), chave, ValorPadraoConfiguracao);
    // The comparison is case-sensitive: DEFAULT keeps the built-in value, while default would be
    // taken as a setting. On false, valor is left untouched.
    if (lido == ValorPadraoConfiguracao)
        return false;
    valor = lido;
    return true;
}

void DefinirAlias(const QString &alias)
{
    // Both globals name the current alias and are set together here, so that the file and the
    // switch -A cannot leave them different.
    AliasFisico = alias;
    BancoSQL.Alias = alias;
}

void LerSecaoPrincipal(const TArquivoIni &ini)
{
    QString valor;
    if (LerChaveConfigurada(ini, QStringLiteral("DatabaseDriver"), valor)) {
        dbSetDriver(valor, 1);
        Info.Driver = valor;
    }
    if (LerChaveConfigurada(ini, QStringLiteral("DatabaseAlias"), valor))
        DefinirAlias(valor);
    if (LerChaveConfigurada(ini, QStringLiteral("DatabaseDLL"), valor))
        QELMDLL = valor;
}

// Sections "[Alias NAME]": aliases of any server.
void LerSecoesAlias(const TArquivoIni &ini)
{
    for (const QString &secao : ini.Secoes()) {
        if (!secao.startsWith(PrefixoSecaoAlias, Qt::CaseInsensitive))
            continue;
        TAliasConexao alias;
        alias.Nome = secao.mid(PrefixoSecaoAlias.size()).trimmed();
        if (alias.Nome.isEmpty())
            continue;
        alias.Driver = ini.Ler(secao, QStringLiteral("Driver"), DriverNameFirebird);
        for (const QString &chave : ini.Chaves(secao)) {
            // Keys are stored in upper case because QMap distinguishes case and the lookups below
            // ask for exact names such as SERVER NAME.
            if (chave.compare(QLatin1String("Driver"), Qt::CaseInsensitive) != 0)
                alias.Parametros.insert(chave.toUpper(), ini.Ler(secao, chave, QString()));
        }
        TAliasesBanco::Registrar(alias);
    }
}

// Entries NAME=path of "[IB_Aliases]": Firebird aliases.
void LerAliasesFirebird(const TArquivoIni &ini)
{
    const QString secao = QStringLiteral("IB_Aliases");
    for (const QString &nome : ini.Chaves(secao)) {
        TAliasConexao alias;
        // The prefix takes 9 of the 31 characters, leaving 22 for the entry's name; entries alike
        // in those 22 give the same alias, and the first one stays.
        alias.Nome = (QStringLiteral("QELM2000_") + nome).left(TamanhoMaximoAlias);
        alias.Driver = DriverNameFirebird;
        alias.Parametros.insert(QStringLiteral("SERVER NAME"), ini.Ler(secao, nome, QString()));
        TAliasesBanco::Registrar(alias);
    }
}

void AplicarSwitch(const QString &argumento)
{
    // Must come before the split below, which would read this switch as -P with the value ETLOG.
    if (argumento.toUpper() == QLatin1String("-PETLOG")) {
        Info.LogPeticionamento = true;
        return;
    }
    // The value follows the letter without a space: -AVENDAS gives the key -A and the value
    // VENDAS. An argument with another key is ignored.
    const QString chave = argumento.left(2).toUpper();
    const QString valor = argumento.mid(2, TamanhoMaximoSwitch);
    if (chave == QLatin1String("-L")) {
        bool ok = false;
        // The hexadecimal number is combined with the mask by exclusive or: -L4B4F4C55 gives
        // session 1. The mask's own value gives 0, the same as no automatic logon.
        const quint32 numero = valor.toUInt(&ok, 16);
        // A value that is not hexadecimal asks for no automatic logon.
        AutoLogonSession = ok ? static_cast<int>(numero ^ MascaraSessaoAutomatica) : 0;
    } else if (chave == QLatin1String("-D")) {
        QELMDLL = valor;
    } else if (chave == QLatin1String("-T")) {
        dbSetDriver(valor, 1);
    } else if (chave == QLatin1String("-A")) {
        DefinirAlias(valor);
    }
}

QStringList ArquivosOdbc()
{
    QStringList arquivos;
    const QString configurado = qEnvironmentVariable("ODBCINI");
    // A file named by the environment goes first because the reader stops at the first file that
    // has the data source.
    if (!configurado.isEmpty())
        arquivos << configurado;
    arquivos << QDir::home().filePath(QStringLiteral(".odbc.ini"));
    arquivos << QStringLiteral("/etc/odbc.ini");
    return arquivos;
}

} // namespace

// ---- Aliases

void TAliasesBanco::Reiniciar()
{
    AliasesRegistrados().clear();
    AliasesRegistrados().append(AliasEmbutido());
}

bool TAliasesBanco::Registrar(const TAliasConexao &alias)
{
    if (Existe(alias.Nome))
        return false;
    AliasesRegistrados().append(alias);
    return true;
}

bool TAliasesBanco::Existe(const QString &nome)
{
    for (const TAliasConexao &alias : AliasesRegistrados()) {
        if (alias.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

TAliasConexao TAliasesBanco::Alias(const QString &nome)
{
    for (const TAliasConexao &alias : AliasesRegistrados()) {
        if (alias.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return alias;
    }
    throw EKoltErro(QStringLiteral("O banco de dados \"%1\" não está configurado.").arg(nome));
}

QList<TAliasConexao> TAliasesBanco::Todos()
{
    return AliasesRegistrados();
}

// ---- Folders

QString PastaDadosPrograma()
{
    const QString configurada = qEnvironmentVariable("KOLT_DATA");
    if (!configurada.isEmpty())
        return configurada;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString ArquivoBancoEmbutido()
{
    return QDir(PastaDadosPrograma()).filePath(QStringLiteral("KOLT.FDB"));
}

QString PastaConfiguracoesModulo()
{
    const QString dados = Info.CaminhoDATA.isEmpty() ? QDir(Info.Caminho).filePath(QStringLiteral("DATA"))
                                                     : Info.CaminhoDATA;
    return QDir(dados).filePath(NomeArquivoSeguro(Info.Modulo));
}

// ---- Configuration file and switches

void LerConfiguracao(const QString &pasta, const QStringList &argumentos)
{
    // Every setting goes back to its built-in value before anything is read, so a second call
    // keeps nothing from the first when a key or switch is now absent.
    Info.Driver = DriverNameFirebird;
    dbSetDriver(DriverNameFirebird, 1);
    DefinirAlias(QStringLiteral("QELM2000"));
    QELMDLL = QStringLiteral("QELM_SYS.DLL");
    AutoLogonSession = 0;
    Info.LogPeticionamento = false;
    TAliasesBanco::Reiniciar();

    const QString arquivo = QDir(pasta).filePath(QLatin1String(NomeArquivoConfiguracao));
    if (QFile::exists(arquivo)) {
        const TArquivoIni ini(arquivo);
        LerSecaoPrincipal(ini);
        LerSecoesAlias(ini);
        LerAliasesFirebird(ini);
    }

    // Applied after the file, so a switch overrides the file's setting; when a switch is repeated,
    // the later one wins.
    for (const QString &argumento : argumentos)
        AplicarSwitch(argumento);
}

QString RetornaChaveRegistroODBC(const QString &AFonte, const QString &AChave)
{
    for (const QString &arquivo : ArquivosOdbc()) {
        if (!QFile::exists(arquivo))
            continue;
        const TArquivoIni ini(arquivo);
        // The first file with the section decides alone: a key missing there gives an empty text,
        // even if a later file has it.
        if (ini.ExisteSecao(AFonte))
            return ini.Ler(AFonte, AChave, QString());
    }
    return QString();
}

void HostEBancoDoAlias(const TAliasConexao &alias, QString &host, QString &banco)
{
    if (alias.Postgres()) {
        host = RetornaChaveRegistroODBC(alias.Parametros.value(QStringLiteral("ODBC DSN")), QStringLiteral("Servername"))
                   .trimmed();
        banco = alias.Parametros.value(QStringLiteral("DATABASE NAME"));
        return;
    }
    const QString servidor = alias.Parametros.value(QStringLiteral("SERVER NAME")).trimmed();
    const qsizetype doisPontos = servidor.indexOf(u':');
    host = doisPontos < 0 ? QString() : servidor.left(doisPontos);
    // Without a colon doisPontos is -1, so mid(0) takes the whole text as the database. With
    // srv:/d/a.fdb the host is srv and the database /d/a.fdb.
    banco = servidor.mid(doisPontos + 1);
}

TParametrosConexao ParametrosDoAlias(const TAliasConexao &alias, const QString &usuario,
                                     const QString &senha)
{
    TParametrosConexao parametros;
    parametros.Usuario = usuario;
    parametros.Senha = senha;

    if (alias.Postgres()) {
        const QString fonte = alias.Parametros.value(QStringLiteral("ODBC DSN"));
        parametros.Servidor = TParametrosConexao::TServidor::Postgres;
        parametros.Host = RetornaChaveRegistroODBC(fonte, QStringLiteral("Servername")).trimmed();
        // A port that is missing or not a number becomes 0 and is accepted; only the host and the
        // database name are required below.
        parametros.Porta = RetornaChaveRegistroODBC(fonte, QStringLiteral("Port")).trimmed().toInt();
        parametros.Banco = alias.Parametros.value(QStringLiteral("DATABASE NAME"));
        if (parametros.Host.isEmpty() || parametros.Banco.isEmpty())
            throw EKoltErro(QStringLiteral("O banco de dados \"%1\" não tem servidor ou nome de banco "
                                           "configurado.")
                                .arg(alias.Nome));
        return parametros;
    }

    // Firebird: "file", "host:file" or "host/port:file". A single letter
    // before ":" is a drive, not a host.
    parametros.Servidor = TParametrosConexao::TServidor::Firebird;
    const QString servidor = alias.Parametros.value(QStringLiteral("SERVER NAME")).trimmed();
    const int doisPontos = servidor.indexOf(u':');
    // Greater than 1 leaves out both no colon (-1) and a drive letter (1): C:/d/a.fdb stays whole
    // as the file. In srv/3051:/d/a.fdb the colon is at 8, the slash at 3, giving host srv, port
    // 3051 and file /d/a.fdb.
    if (doisPontos > 1) {
        QString host = servidor.left(doisPontos);
        const int barra = host.indexOf(u'/');
        if (barra >= 0) {
            parametros.Porta = host.mid(barra + 1).toInt();
            host = host.left(barra);
        }
        parametros.Host = host;
        parametros.Banco = servidor.mid(doisPontos + 1);
    } else {
        parametros.Banco = servidor;
    }
    // Checked after the split, so a server name with a host but nothing after the colon, such as
    // srv:, is refused as well as an empty one.
    if (parametros.Banco.isEmpty())
        throw EKoltErro(QStringLiteral("O banco de dados \"%1\" não tem arquivo configurado.")
                            .arg(alias.Nome));
    return parametros;
}
