#pragma once

#include "Dialeto.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QStringList>

// The suite's base schema: the tables of the other modules and of the
// administration and system modules that this program reads, as a database
// stood before the program's first upgrade step. A brand-new database gets
// it; the upgrade steps then bring it to the program's version.
class TBaseSchema
{
public:
    using TServidor = TDialeto::TServidor;

    // The statements of the base schema for a server, in order.
    static QStringList Comandos(TServidor servidor);
    // A digest of the scripts, to tell one version of the schema from another.
    static QByteArray Impressao(TServidor servidor);
    // Creates the base schema on an empty database and fills its reference
    // lists (TListasReferencia). Where DDL runs inside a transaction
    // (PostgreSQL) all of it runs in one; Firebird applies DDL statement by
    // statement, so a failure there leaves a database that the caller
    // discards, and loads the lists in one transaction after the tables.
    static void Criar(const QSqlDatabase &conexao);
};
