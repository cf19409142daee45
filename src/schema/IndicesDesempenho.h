#pragma once

#include <QString>
#include <QVector>

class TDialeto;

// The indexes the program's lookups need to run at the engine's speed.
// Customer databases reach the program by the upgrade road, and an index
// an upgrade step never made would be missing there: so the list is not
// tied to a version. Each gate (the start-up upgrade and the new-database
// road) runs CriarIndicesDesempenho after the upgrade steps, and it creates
// what is missing: a database that has them all is left as it is.

struct TIndiceDesempenho
{
    QString Nome;
    QString Tabela;
    // The statement that creates it on each server: the same text where it
    // can be written once, two where an index on an expression is written
    // differently; empty for a server that does not need it.
    QString SQLFirebird;
    QString SQLPostgres;
    // True for the columns of a foreign key: a server that indexes a
    // foreign key by itself already has the index, under the key's name,
    // and gets no second one.
    bool ColunasDeChaveEstrangeira = false;
};

// Whether the index is made on the connection's server.
bool IndiceNecessario(const TIndiceDesempenho &indice, const TDialeto &dialeto);

// The list, in the order the indexes are created.
const QVector<TIndiceDesempenho> &IndicesDesempenho();

// The indexes of the list missing on the connection, of the tables this
// database has.
QVector<TIndiceDesempenho> IndicesDesempenhoFaltando(const QString &conexao);

// Creates, on the connection (outside a transaction), every index of the
// list that is missing, skipping those whose table this database does not
// have (a module that is not installed). Two workstations may run it at the
// same moment: an index the other one made in between is not an error.
// Throws EBancoDados when an index cannot be created.
void CriarIndicesDesempenho(const QString &conexao);
