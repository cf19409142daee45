#pragma once

#include "Banco.h"
#include "RelayAtrasoBench.h"

#include <QDir>
#include <QString>
#include <QUrl>

#include <functional>

// The PostgreSQL server a benchmark measures, from KOLT_TEST_PG
// (postgres://user:password@host:port/database), as the tests name it.
// banco, when given, names another database on that server. With
// KOLT_BENCH_ATRASO_MS (say 0.5) every connection goes through a relay on
// 127.0.0.1 that holds the bytes that long each way (RelayAtrasoBench.h).
inline TParametrosConexao ParametrosPostgresBench(const QString &endereco, const QString &banco = QString())
{
    const QUrl url(endereco);
    TParametrosConexao p;
    p.Servidor = TParametrosConexao::TServidor::Postgres;
    p.Host = url.host();
    p.Porta = url.port(5432);
    const double atrasoMs = qEnvironmentVariable("KOLT_BENCH_ATRASO_MS").toDouble();
    if (atrasoMs > 0) {
        static TRelayAtraso relay(p.Host, p.Porta, std::chrono::microseconds(qRound64(atrasoMs * 1000)));
        p.Host = QStringLiteral("127.0.0.1");
        p.Porta = relay.Porta();
    }
    p.Usuario = url.userName();
    p.Senha = url.password();
    p.Banco = banco.isEmpty() ? url.path().mid(1) : banco;
    if (p.Banco.isEmpty())
        p.Banco = QStringLiteral("postgres");
    return p;
}

// Opens the connections a benchmark measures on: a new empty embedded
// Firebird file in the folder (connection "BENCH_FIREBIRD"), and the
// PostgreSQL server of KOLT_TEST_PG when it names one ("BENCH_POSTGRES").
// preparar gets each with the server's name and whether the tables it makes
// there must be temporary (the PostgreSQL database is shared and must stay
// as it was).
using TPrepararServidorBench = std::function<void(const char *servidor, const QString &conexao, bool temporaria)>;
inline void AbrirServidoresBench(const QString &pasta, const TPrepararServidorBench &preparar)
{
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("BENCH.FDB"));
    CriarBancoFirebird(arquivo, QStringLiteral("SYSDBA"), QString());
    TParametrosConexao firebird;
    firebird.Banco = arquivo;
    firebird.Usuario = QStringLiteral("SYSDBA");
    const QString conexaoFirebird = QStringLiteral("BENCH_FIREBIRD");
    AbrirConexao(conexaoFirebird, firebird);
    preparar("Firebird", conexaoFirebird, false);

    const QString enderecoPostgres = qEnvironmentVariable("KOLT_TEST_PG");
    if (!enderecoPostgres.isEmpty()) {
        const QString conexaoPostgres = QStringLiteral("BENCH_POSTGRES");
        AbrirConexao(conexaoPostgres, ParametrosPostgresBench(enderecoPostgres));
        preparar("Postgres", conexaoPostgres, true);
    }
}
