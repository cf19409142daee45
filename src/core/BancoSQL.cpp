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

static void DefinirFragmentosComuns(TBancoSQL &banco)
{
    banco.PostgresDriverName = DriverNamePostgres;
    banco.FirebirdDriverName = DriverNameFirebird;
    banco.dtChar = QStringLiteral(" char ");
    banco.dtVarChar = QStringLiteral(" varchar ");
    banco.dtDate = QStringLiteral(" timestamp ");
    banco.dtInteger = QStringLiteral(" integer ");
    banco.dtDouble = QStringLiteral(" double precision ");
}

void DefinirFragmentosFirebird(TBancoSQL &banco)
{
    DefinirFragmentosComuns(banco);
    banco.Rows_Limit = QStringLiteral(" rows 1 ");
    banco.List_String_Agg = QStringLiteral(" list ");
    banco.Row_Number_Over = QStringLiteral(" ");
    banco.Current_Timestamp = QStringLiteral("current_timestamp");
    banco.Like = QStringLiteral(" like ");
    banco.dtBlob_0 = QStringLiteral(" BLOB SUB_TYPE 0 SEGMENT SIZE 80 ");
    banco.dtBlob_1 = QStringLiteral(" BLOB SUB_TYPE 1 SEGMENT SIZE 80 ");
    banco.dtImage = QStringLiteral(" BLOB SUB_TYPE 0 SEGMENT SIZE 80 ");
}

void DefinirFragmentosPostgres(TBancoSQL &banco)
{
    DefinirFragmentosComuns(banco);
    banco.Rows_Limit = QStringLiteral(" limit 1 ");
    banco.List_String_Agg = QStringLiteral(" string_agg ");
    banco.Row_Number_Over = QStringLiteral(" row_number() over () ");
    banco.Current_Timestamp = QStringLiteral(" localtimestamp ");
    banco.Like = QStringLiteral(" ilike ");
    banco.dtBlob_0 = QStringLiteral(" bytea ");
    banco.dtBlob_1 = QStringLiteral(" text ");
    banco.dtImage = QStringLiteral(" image ");
}

void ConfigurarVariaveisBancoSQL(const QString &driverDoAlias)
{
    BancoSQL.Postgres = driverDoAlias == BancoSQL.PostgresDriverName;
    BancoSQL.Firebird = driverDoAlias == BancoSQL.FirebirdDriverName;
    BancoSQL.Porta.clear();
    if (BancoSQL.Postgres)
        DefinirFragmentosPostgres(BancoSQL);
    else
        DefinirFragmentosFirebird(BancoSQL);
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
