#pragma once

#include "Banco.h"
#include "BancoSQL.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Start-up configuration: the configuration file "QELM2000.DAT" beside the
// program, the command-line switches and the database aliases they name.
//
// An alias is a name the clerk chooses at login and the configuration
// points at a database: an embedded Firebird file, a Firebird server or a
// PostgreSQL server. Aliases come from three places, the first one to
// define a name wins:
//   1. the built-in alias "QELM2000": the embedded file KOLT.FDB in the data
//      folder, created with the base schema on first start;
//   2. sections "[Alias NAME]" of the configuration file, with the keys
//      "Driver" ("INTRBASE" or "PostgreSQL ANSI") and the connection
//      parameters: "SERVER NAME" for Firebird (a file, "host:file" or
//      "host/port:file"); "ODBC DSN" and "DATABASE NAME" for PostgreSQL,
//      whose server and port are the "Servername" and "Port" keys of that
//      data source in the ODBC configuration (odbc.ini);
//   3. the entries NAME=path of section "[IB_Aliases]": Firebird aliases
//      "QELM2000_" + NAME, cut to 31 characters.

inline constexpr const char *NomeArquivoConfiguracao = "QELM2000.DAT";
// Mask combined with the session number of the switch -L.
inline constexpr quint32 MascaraSessaoAutomatica = 0x4B4F4C54u;

struct TAliasConexao
{
    QString Nome;
    QString Driver;                       // DriverNameFirebird or DriverNamePostgres
    QMap<QString, QString> Parametros;    // upper-case names: "SERVER NAME", "ODBC DSN"...
    bool Embutido = false;                // the built-in embedded file

    bool Postgres() const { return Driver == DriverNamePostgres; }
};

// The aliases known to this run of the program.
class TAliasesBanco
{
public:
    // Forgets every alias and registers the built-in one.
    static void Reiniciar();
    // Adds the alias unless one of that name (any case) exists; false then.
    static bool Registrar(const TAliasConexao &alias);
    static bool Existe(const QString &nome);
    // Throws EKoltErro when the alias is unknown.
    static TAliasConexao Alias(const QString &nome);
    static QList<TAliasConexao> Todos();
};

// The program's data folder: $KOLT_DATA, else the user's local data folder.
QString PastaDadosPrograma();
// The embedded database file of the built-in alias.
QString ArquivoBancoEmbutido();
// The running module's settings inside the data folder (grid layouts, a
// clerk's choices, a window's last folder): <data folder>/<module>. The data
// folder is Info.CaminhoDATA, which the connection sets for every alias;
// before any connection, the DATA folder beside the program.
QString PastaConfiguracoesModulo();

// Reads the configuration file in pasta (when it exists) and then the
// switches -L, -D, -T, -A and -PETLOG of argumentos (the program's arguments
// without its own name), into Info.Driver, the driver layer, AliasFisico,
// BancoSQL.Alias, QELMDLL, AutoLogonSession and Info.LogPeticionamento. Starts from the built-in
// values, so it can run again.
void LerConfiguracao(const QString &pasta, const QStringList &argumentos);

// A key of an ODBC data source, from the files of the ODBC configuration
// ($ODBCINI, ~/.odbc.ini, /etc/odbc.ini, the first that has the data
// source); empty when missing.
QString RetornaChaveRegistroODBC(const QString &AFonte, const QString &AChave);

// The host and database an alias names, as the authentication service
// registers them: a PostgreSQL alias's data source server and database
// name; a Firebird alias's parts before and after ":" of its server name
// (no host when there is no ":").
void HostEBancoDoAlias(const TAliasConexao &alias, QString &host, QString &banco);

// How to reach the database of an alias, with the given credentials.
// Throws EKoltErro when the alias lacks what its server needs.
TParametrosConexao ParametrosDoAlias(const TAliasConexao &alias, const QString &usuario,
                                     const QString &senha);
