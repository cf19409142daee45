/*
 * Holds the one session record, Info, and gives it its start values. InicializarFramework replaces
 * the whole record before filling it, so a later call drops the user and client data set since.
 */
#include "Info.h"

#include "BancoSQL.h"
#include "FuncoesDatas.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <QSysInfo>

TInfo Info;

// All three flags are rewritten together, so call this again after Estado or TipoOrgao changes.
void TCliente::DefinirTribunaisContas()
{
    const bool reporta = TipoOrgao != 6;
    Audesp = reporta && Estado == QLatin1String("SP");
    Sicom = reporta && Estado == QLatin1String("MG");
    Sigfis = reporta && Estado == QLatin1String("RJ");
}

TSistemaOperacional DetectarSistemaOperacional()
{
    const QStringList nomes = QProcessEnvironment::systemEnvironment().keys();
    for (const QString &nome : nomes) {
        if (nome.compare(QLatin1String("DISPLAY"), Qt::CaseInsensitive) == 0)
            return TSistemaOperacional::soLinux;
    }
    return TSistemaOperacional::soWindows;
}

static QString PastaDoPrograma()
{
    // Qt knows the program folder only while an application object exists; otherwise the current
    // folder serves.
    QString pasta = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                 : QDir::currentPath();
    pasta = QDir::toNativeSeparators(pasta);
    if (!pasta.endsWith(QDir::separator()))
        pasta += QDir::separator();
    return pasta;
}

void InicializarFramework()
{
    Info = TInfo();
    FixarFusoHorarioLocal();
    Info.NomeComputador = QSysInfo::machineHostName();
    Info.Caminho = PastaDoPrograma();
    Info.CaminhoModulo.clear();

    // The embedded Firebird file is the default until an alias is opened.
    BancoSQL = TBancoSQL();
    ConfigurarVariaveisBancoSQL(DriverNameFirebird);

    RedefinirGlobaisFramework();
}
