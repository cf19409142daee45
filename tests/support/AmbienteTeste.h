#pragma once

#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Info.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A new empty folder in the tests' work folder (KOLT_TEST_TMP, else the
// system's temporary folder), removed with the object.
std::unique_ptr<QTemporaryDir> PastaTemporariaTeste(const QString &prefixo);

// The folder under the build tree where window tests leave pictures of
// what they drew, for a person to look at; made when missing. Never the
// source tree.
QString PastaImagensTeste();

// Sets an environment variable for the life of the object and restores it.
class TVariavelAmbiente
{
public:
    TVariavelAmbiente(const char *nome, const QString &valor);
    ~TVariavelAmbiente();

    TVariavelAmbiente(const TVariavelAmbiente &) = delete;
    TVariavelAmbiente &operator=(const TVariavelAmbiente &) = delete;

private:
    const char *FNome;
    QByteArray FAnterior;
    bool FExistia;
};

// The test's database as the program reaches it through its configuration:
// the alias QELM2000_TESTE (a Firebird file, or a PostgreSQL data source
// whose server and port are in an odbc.ini written in pasta), registered as
// the program's alias with the database's credentials in BancoSQL.
class TAliasBancoTeste
{
public:
    TAliasBancoTeste(TBancoTeste &banco, const QString &pasta);

    static QString Nome() { return QStringLiteral("QELM2000_TESTE"); }

private:
    std::unique_ptr<TVariavelAmbiente> FOdbc;
};

class TDM_Geral;

// The test database as the program's main and report connections: the
// alias of TAliasBancoTeste, the report connection logging in with the
// main credentials, and the program's data module (DM_Geral). The
// session (Info), BancoSQL and AliasFisico as they were before are put
// back, and the aliases forgotten, when it goes.
class TConexoesRelatorioTeste
{
public:
    TConexoesRelatorioTeste(TBancoTeste &banco, const QString &pasta);
    ~TConexoesRelatorioTeste();

    TConexoesRelatorioTeste(const TConexoesRelatorioTeste &) = delete;
    TConexoesRelatorioTeste &operator=(const TConexoesRelatorioTeste &) = delete;

private:
    TInfo FInfo;
    TBancoSQL FBancoSQL;
    QString FAliasFisico;
    std::unique_ptr<TAliasBancoTeste> FAlias;
    std::unique_ptr<TDM_Geral> FDados;
};
