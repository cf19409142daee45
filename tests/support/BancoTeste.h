#pragma once

#include "ImpressaoQt.h"

#include <gtest/gtest.h>

#include "Banco.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Fresh databases for tests. Firebird always; PostgreSQL too when
// KOLT_TEST_PG names a server (postgres://user:password@host:port/database),
// and then an unreachable server fails the test, never skips it.
//
// A test database is the database the program builds for a new install: the
// base schema, then the upgrade steps (the new-database road); or, asked
// for, the bare base schema alone, as it stands before the first step. Each
// is built once per version of the schema's sources (a Firebird file and a
// PostgreSQL template database in the test work folder) and copied for each
// test, so a fresh database costs a file copy or a CREATE DATABASE.

enum class TServidorTeste { Firebird, Postgres };

std::vector<TServidorTeste> ServidoresDeTeste();
inline void PrintTo(TServidorTeste servidor, std::ostream *os)
{
    *os << (servidor == TServidorTeste::Postgres ? "Postgres" : "Firebird");
}
std::string NomeServidorTeste(const testing::TestParamInfo<TServidorTeste> &info);

// What a new test database holds: what the program builds, the bare base,
// nothing at all (for building it in the test), or what the program builds
// with the canonical set of debts and agreements (ConjuntoCanonico.h).
enum class TModeloBanco { Programa, Base, Dividas, Vazio };

class TBancoTeste
{
public:
    // Creates the database and opens it under the connection name, and sets
    // BancoSQL for its server. Throws EKoltErro on failure.
    TBancoTeste(TServidorTeste servidor, const QString &nomeConexao,
                TModeloBanco modelo = TModeloBanco::Programa);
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
    // PostgreSQL only: from here on inserting a row into the table fails
    // as a dropped connection does (SQLSTATE 08006). Firebird's triggers
    // cannot raise that class of error.
    void QuedaAoInserir(const QString &tabela) const;
    // Ends this connection from the server's side, as a server that drops
    // it does: PostgreSQL terminates its backend and waits until it is
    // gone, Firebird deletes its attachment from MON$ATTACHMENTS (both from
    // a second connection). The
    // connection stays open in name; its next statement fails as a lost
    // connection. ReabrirConexao opens it again under its name.
    void DerrubarConexao() const;
    void ReabrirConexao() const;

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
    virtual TModeloBanco Modelo() const { return TModeloBanco::Programa; }

private:
    std::unique_ptr<TBancoTeste> FBanco;
};

// The same on the bare base schema at 9.099, before any upgrade step: for
// the upgrade tests and the tests that need a database as it stood then.
class TesteBancoBase : public TesteBanco
{
protected:
    TModeloBanco Modelo() const override { return TModeloBanco::Base; }
};

// The same on the program's database holding the canonical set of debts,
// agreements and what they stand on (ConjuntoCanonico.h), built once per
// version of the schema's and the set's sources.
class TesteBancoDividas : public TesteBanco
{
protected:
    TModeloBanco Modelo() const override { return TModeloBanco::Dividas; }
};

// Whether a statement run on a second connection to the same database, from
// another thread, waits for the caller's open unit of work: fim() ends that
// unit (a commit or a rollback). True when the statement had not finished
// half a second after it was sent, and finished once fim() had run.
bool OutraConexaoEspera(const TParametrosConexao &parametros, const QString &sql, const std::function<void()> &fim);

// Runs the statements, as they stand, on a second connection to the same
// database, from another thread, and commits them: what another clerk's
// station writes while the caller holds its own connection (and maybe an
// open unit of work, which must not hold the rows they change). Throws
// EKoltErro with the server's message when one fails, after rolling them
// all back.
void ExecutarEmOutraConexao(const TParametrosConexao &parametros, const QStringList &sqls);
