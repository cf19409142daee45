#pragma once

#include <QList>
#include <QString>

// Reads the text of a statement a user typed or stored into its pieces:
// words, quoted names, literals, placeholders and ";". Comments and blanks
// are left out. Every check made on such a text before it reaches the
// server (one statement only, queries only, the tables it names) reads it
// through here, so that they all agree on where a literal or a comment
// ends.
//
// Literals: '...' with '' inside; E'...' (PostgreSQL) also takes a
// backslash as the escape of the next character; $$...$$ and $tag$...$tag$.
// Quoted names: "..." with "" inside; U&"..." (PostgreSQL's name with
// escapes) is a piece of its own, as its real name cannot be read here.
struct TPecaSQL
{
    enum TTipo { Palavra, NomeAspas, NomeUnicode, Literal, Parametro, PontoVirgula, Outro };
    TTipo Tipo;
    QString Texto;   // words in upper case; quoted names as written between the quotes; empty for the rest
    int Inicio = 0;  // position of the piece in the text
    int Fim = 0;     // position after it
};

QList<TPecaSQL> PecasSQL(const QString &sql);

// The text with every literal, quoted name and comment replaced by a blank:
// what is left are the statement's own words and signs.
QString CodigoSemLiterais(const QString &sql);
