/*
 * Keeps the connection settings that the rest of the program shares and fills them in two
 * routines. The alias names stay empty until RedefinirGlobaisFramework runs, so it has to come
 * before code that opens a connection by them.
 */
#include "BancoSQL.h"

TBancoSQL BancoSQL;

QString AliasPadrao;
QString AliasRel;
QString AliasFisico;
int AutoLogonSession = 0;
QString QELMDLL;
QString dbDriver;
int dbVerLevel = 1;
QString SQLData;

void ConfigurarVariaveisBancoSQL(const QString &driverDoAlias)
{
    BancoSQL.PostgresDriverName = DriverNamePostgres;
    BancoSQL.FirebirdDriverName = DriverNameFirebird;
    // A driver name that matches neither leaves both flags false.
    BancoSQL.Postgres = driverDoAlias == DriverNamePostgres;
    BancoSQL.Firebird = driverDoAlias == DriverNameFirebird;
    BancoSQL.Porta.clear();
}

void RedefinirGlobaisFramework()
{
    AliasPadrao = QStringLiteral("QELM2000_Int");
    AliasRel = QStringLiteral("QELM2000_Rel");
    AliasFisico = QStringLiteral("QELM2000");
    AutoLogonSession = 0;
    QELMDLL = QStringLiteral("QELM_SYS.DLL");
    dbDriver = QStringLiteral("INTRBASE");
    dbVerLevel = 1;
    SQLData = QStringLiteral("Cast('now' as timestamp)");
}
