#pragma once

#include <QList>
#include <QString>

class TConjuntoDados;

// The streets chosen for the register's address filter: the condition, one
// "(CAMPO = reference)" per street joined by " or ", over the column
// placeholder the caller gave (the register puts each module's street
// column in its place), and the street names joined by ", " for headings.
struct TFiltroLogra
{
    QString LograFiltro;
    QString LograApresentacao;
};

// A street of the register: its reference and name.
struct TLogradouroEscolhido
{
    int Referencial = 0;
    QString Nome;
};

// Appends the streets to the filter, over the column placeholder.
void AcrescentarLogradouros(TFiltroLogra &filtro, const QString &campoFiltro,
                            const QList<TLogradouroEscolhido> &logradouros);

// The width of a street's name (L004).
inline constexpr int TamanhoNomeLogradouro = 100;

// Reads the active streets (L000 > 0, L009 'S') into the data set (closed
// first), distinct, ordered by name: REFERENCIAL, CODIGO (L000) and
// LOGRADOURO (L004). A search text keeps those whose code or name holds it
// (upper case, taken literally).
void AbrirLogradourosAtivos(TConjuntoDados &dados, const QString &conexao, const QString &pesquisa);
