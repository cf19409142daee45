#pragma once

#include "Banco.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A list of keys (debts, processes, instalments...) bound to a statement as
// "coluna in (:CHAVE0, :CHAVE1, ...)", slice by slice: the one way a list
// of ids, or of codes and names, meets the database.

// The most values one "in (...)" list may hold: Firebird refuses a longer
// one ("too many values in member list"). A slice is never longer.
inline constexpr int ChavesPorLista = 1500;
// The usual slice: one statement, prepared once, for every slice of a
// batch's list.
inline constexpr int ChavesPorFatia = 100;

// "coluna in (:CHAVE0, ..., :CHAVEn-1)" for a slice of that many keys.
QString CondicaoFatia(const QString &coluna, int quantidade);

// The name (without the colon) of the i-th placeholder of CondicaoFatia,
// for a caller that hands the values on by name.
QString NomeChaveFatia(int i);

// Binds the keys of a slice to the placeholders of CondicaoFatia; a slice
// shorter than quantidade repeats its last key, so that one statement
// serves every slice (a key listed twice finds no row twice).
void VincularFatia(TConsulta &consulta, const QList<int> &fatia, int quantidade);
// The same for texts (codes, names), each bound as it is.
void VincularFatia(TConsulta &consulta, const QStringList &fatia, int quantidade);

// The keys in slices of at most porFatia (up to ChavesPorLista).
QList<QList<int>> FatiasDeChaves(const QList<int> &chaves, int porFatia = ChavesPorFatia);

// Runs the statement, whose place marker ("%1", or the lowest one left)
// stands where the condition on the column goes, over the keys slice by
// slice, through one statement prepared once, with the other values bound;
// each row goes to ler. Nothing runs for an empty list.
void LerPorFatias(const QString &conexao, const QString &sql, const QString &coluna, const QList<int> &chaves,
                  const std::function<void(const TConsulta &)> &ler, const TValoresSQL &valores = {},
                  int porFatia = ChavesPorFatia);
// The same for a statement that changes rows (an update or a delete).
void ExecutarPorFatias(const QString &conexao, const QString &sql, const QString &coluna, const QList<int> &chaves,
                       const TValoresSQL &valores = {}, int porFatia = ChavesPorFatia);
