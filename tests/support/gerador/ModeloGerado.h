#pragma once

#include "Banco.h"
#include "GeradorDividas.h"

#include <QString>

// Generated data sets kept as templates, so that a benchmark run does not
// pay the generation again: one per (options, digest of the schema's and the
// generator's sources). A template holds the base schema, the performance
// indexes and the generated rows. Built on first asking, under a lock, and
// kept for later runs; a run works on a copy (a file copy, or CREATE
// DATABASE ... TEMPLATE).

// Takes the index statistics of the database on the connection again, as a
// database restored or indexed after its rows were loaded has them: the
// generator creates the indexes on empty tables, where Firebird keeps a
// selectivity of 0 for every index and the optimizer then walks a whole
// index for a range that it cannot tell from a key lookup. Firebird
// recomputes each user index; PostgreSQL analyses the database.
void RecalcularEstatisticas(const QString &conexao);

// The template's name: "dividas_<digest>_<debts>_<seed>", with "_inscrever"
// when the carnês to inscribe are asked for, "_execucao" with the
// execution data, "_multas<n>" with fines, "_certidao" with the
// certificate's person, "_relatorios" with the debt surveys' inscriptions
// and "_kits<n>" with the lot waiting for kits.
QString NomeModeloGerado(const TOpcoesGerador &opcoes);

// The embedded Firebird file of the template, in pasta (created when
// missing). Throws EKoltErro when it cannot be built.
QString ModeloGeradoFirebird(const QString &pasta, const TOpcoesGerador &opcoes);

// The PostgreSQL database of the template on the server that administracao
// reaches (any database of it: the maintenance one will do).
QString ModeloGeradoPostgres(const TParametrosConexao &administracao, const TOpcoesGerador &opcoes);
