#pragma once

#include "Banco.h"

#include <QString>
#include <QUrl>

// The PostgreSQL server a benchmark measures, from KOLT_TEST_PG
// (postgres://user:password@host:port/database), as the tests name it.
// banco, when given, names another database on that server.
inline TParametrosConexao ParametrosPostgresBench(const QString &endereco, const QString &banco = QString())
{
    const QUrl url(endereco);
    TParametrosConexao p;
    p.Servidor = TParametrosConexao::TServidor::Postgres;
    p.Host = url.host();
    p.Porta = url.port(5432);
    p.Usuario = url.userName();
    p.Senha = url.password();
    p.Banco = banco.isEmpty() ? url.path().mid(1) : banco;
    if (p.Banco.isEmpty())
        p.Banco = QStringLiteral("postgres");
    return p;
}
