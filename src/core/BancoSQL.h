#pragma once

#include <QString>

// Database credentials and the server of the main connection, as the
// connection set-up records them and the outside formula-functions library
// receives them. SQL never asks Postgres/Firebird here: it asks the dialect
// of the connection it runs on (TDialeto, Dialeto.h).
struct TBancoSQL
{
    QString Usuario;
    QString Senha;
    QString Usuario_Rel;
    QString Senha_Rel;
    QString Alias;
    bool Postgres = false;
    bool Firebird = false;
    QString PostgresDriverName;
    QString FirebirdDriverName;
    QString Postgres_ODBC_DSN;
    QString Postgres_Database_Name;
    QString Porta;
};

extern TBancoSQL BancoSQL;

// Database names (connection names) of the main and report connections and
// the physical alias they point at.
extern QString AliasPadrao;
extern QString AliasRel;
extern QString AliasFisico;
// Login-session number of the switch -L; not 0 means automatic logon.
extern int AutoLogonSession;
// File name of the credentials library.
extern QString QELMDLL;
// Driver layer state (dbSetDriver).
extern QString dbDriver;
extern int dbVerLevel;
extern QString SQLData;

inline const QString DriverNameFirebird = QStringLiteral("INTRBASE");
inline const QString DriverNamePostgres = QStringLiteral("PostgreSQL ANSI");

// Prepares BancoSQL for the alias about to be opened, given the driver name
// of that alias ("INTRBASE" or "PostgreSQL ANSI"): the server flags, the
// driver names and an empty port.
void ConfigurarVariaveisBancoSQL(const QString &driverDoAlias);

// Start values of the global names above.
void RedefinirGlobaisFramework();
