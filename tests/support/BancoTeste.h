#pragma once

#include "ImpressaoQt.h"

#include <gtest/gtest.h>

#include "Banco.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>

// Fresh databases for tests. Firebird always; PostgreSQL too when
// KOLT_TEST_PG names a server (postgres://user:password@host:port/database),
// and then an unreachable server fails the test, never skips it.
//
// The base schema is built once per version of its scripts (a Firebird file
// and a PostgreSQL template database in the test work folder) and copied
// for each test, so a fresh database costs a file copy or a CREATE DATABASE.

enum class TServidorTeste { Firebird, Postgres };

std::vector<TServidorTeste> ServidoresDeTeste();
inline void PrintTo(TServidorTeste servidor, std::ostream *os)
{
    *os << (servidor == TServidorTeste::Postgres ? "Postgres" : "Firebird");
}
std::string NomeServidorTeste(const testing::TestParamInfo<TServidorTeste> &info);

class TBancoTeste
{
public:
    // Creates the database and opens it under the connection name, and sets
    // BancoSQL for its server. Throws EKoltErro on failure.
    TBancoTeste(TServidorTeste servidor, const QString &nomeConexao);
    ~TBancoTeste();

    TBancoTeste(const TBancoTeste &) = delete;
    TBancoTeste &operator=(const TBancoTeste &) = delete;

    TServidorTeste Servidor() const { return FServidor; }
    QSqlDatabase Conexao() const;
    // How to reach this database (for opening it again under another name).
    TParametrosConexao Parametros() const;
    // Runs a statement as it stands (no macros, no binding).
    void Executar(const QString &sql) const;
    // First column of the first row of a query (fixed-width text without
    // its padding), or an invalid QVariant.
    QVariant Valor(const QString &sql) const;

private:
    TServidorTeste FServidor;
    QString FNomeConexao;
    QString FArquivo;   // Firebird
    QString FBanco;     // PostgreSQL
};

// Base of database tests: every TEST_P runs once per server on a fresh
// database opened as AliasPadrao. Instantiate with
//   INSTANTIATE_TEST_SUITE_P(Servidores, Suite,
//       testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
class TesteBanco : public testing::TestWithParam<TServidorTeste>
{
protected:
    void SetUp() override;
    void TearDown() override;

    TBancoTeste &Banco() { return *FBanco; }
    bool Postgres() const { return GetParam() == TServidorTeste::Postgres; }

private:
    std::unique_ptr<TBancoTeste> FBanco;
};
