#pragma once

#include "Dialeto.h"

#include <QList>
#include <QString>

// Reads the text of a statement a user typed or stored into its pieces:
// words, quoted names, literals, placeholders and ";". Comments and blanks
// are left out. Every check made on such a text before it reaches the
// server (one statement only, queries only, the tables it names) reads it
// through here, so that they all agree with the server on where a literal
// or a comment ends.
//
// Both servers: '...' with '' inside; "..." with "" inside; "--" up to the
// end of the line, which a "\n" or a "\r" ends; "/* ... */". Where the
// servers differ, the forms of the one that will run the text
// (TDialeto::FormasTexto):
//  - PostgreSQL: block comments nest; E'...' also takes a backslash as the
//    escape of the next character; $$...$$ and $tag$...$tag$ are literals;
//    U&"..." is a name with escapes, a piece of its own, as its real name
//    cannot be read here.
//  - Firebird: q'{...}' (and [], (), <>, or any other character twice) is a
//    literal that ends at the closing character followed by a quote.
// A text read without knowing its server is read the strict way: where the
// two servers would read it differently (a "/*" inside a comment, a q''
// or E'' literal that ends elsewhere for the other server, a dollar quote),
// the rest of the text is one Duvidosa piece, which a check refuses. So is
// the rest from a NUL character, where the server would stop reading.
struct TPecaSQL
{
    enum TTipo { Palavra, NomeAspas, NomeUnicode, Literal, Parametro, PontoVirgula, Outro, Duvidosa };
    TTipo Tipo;
    QString Texto;   // words in upper case; quoted names as written between the quotes; empty for the rest
    int Inicio = 0;  // position of the piece in the text
    int Fim = 0;     // position after it
};

// The text as a server with these forms reads it.
QList<TPecaSQL> PecasSQL(const QString &sql, const TFormasTextoSQL &formas);
// The text read the strict way (for a check made without a connection).
QList<TPecaSQL> PecasSQL(const QString &sql);

// Whether the pieces end in a Duvidosa one.
bool LeituraDuvidosa(const QList<TPecaSQL> &pecas);

// Whether the pieces hold more than one statement: a ";" with more after
// it, or a Duvidosa piece, past which the reading cannot say.
bool VariasSentencas(const QList<TPecaSQL> &pecas);

// The text (read the strict way) with every literal, quoted name and
// comment replaced by a blank: what is left are the statement's own words
// and signs. A Duvidosa rest stays as written.
QString CodigoSemLiterais(const QString &sql);
