#pragma once

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QString>

// The public reference lists a new database starts with, which the suite's
// administration module would otherwise have filled: the federative units
// and the municipalities with their IBGE codes, the street types and the
// marital statuses of the person register, the financial institutions with
// their clearing (COMPE) codes, the catalogue of the tables of the base
// offered by the table explorer, the kinds of documents lent, and the data
// dictionary of the debt register; and what this program needs to work on a
// new database: the occurrence types of the debt side's actions, one
// agreement type, and the default guide layouts (files of dados/layouts/ in
// the program's layout format).
//
// Each list is a data file of the folder dados/ beside the scripts, compiled
// in as a resource: UTF-8, one row per line, fields separated by ";", and a
// header naming the fields. scripts/listas-referencia rebuilds the units,
// municipalities and banks from their sources; the street types were
// converted once from the postal service's list, and the other lists are
// kept by hand.
class TListasReferencia
{
public:
    // The folder of the compiled-in data files.
    static QString Pasta();

    // Inserts every list, row by row through prepared statements, into the
    // transaction open on the connection (the caller commits or rolls back).
    // A missing file, a missing field or a row with the wrong number of
    // fields throws EKoltErro naming the file and the line; a row the
    // database refuses throws EBancoDados.
    static void Carregar(const QSqlDatabase &conexao, const QString &pasta = Pasta());

    // Adds the data files to a digest, so that a changed list tells one
    // version of the base from another.
    static void Resumir(QCryptographicHash &resumo, const QString &pasta = Pasta());
};
