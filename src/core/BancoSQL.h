#pragma once

#include <QString>

// Database credentials, the server in use and the SQL fragments that differ
// between Firebird and PostgreSQL. Each fragment carries its own blanks so
// it can be pasted between other SQL words. Only the dialect layer and the
// connection set-up branch on Postgres/Firebird.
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
    QString Rows_Limit;
    QString List_String_Agg;
    QString Row_Number_Over;
    QString Current_Timestamp;
    QString Like;
    QString dtChar;
    QString dtVarChar;
    QString dtDate;
    QString dtBlob_0;
    QString dtBlob_1;
    QString dtImage;
    QString dtInteger;
    QString dtDouble;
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

void DefinirFragmentosFirebird(TBancoSQL &banco);
void DefinirFragmentosPostgres(TBancoSQL &banco);

// Prepares BancoSQL for the alias about to be opened, given the driver name
// of that alias ("INTRBASE" or "PostgreSQL ANSI"): the server flags, an empty
// port, and the whole fragment column of the server in use.
void ConfigurarVariaveisBancoSQL(const QString &driverDoAlias);

// Start values of the global names above.
void RedefinirGlobaisFramework();
