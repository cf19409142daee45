#pragma once

#include <QSqlRecord>
#include <QString>

// The e-mail data sources (ROJ_ARQUIVO_EMAIL_SQL) and their output columns
// (ROJ_ARQUIVO_EMAIL_CAMPO): a source is a stored select whose rows are the
// recipients of a sending. Every column of its result can be merged into a
// layout; one carries the rows' key (CAMPO_CHAVE) and one their addresses
// (CAMPO_EMAIL).
//
// A source's text is the user's: it runs through TExecutorSQL in read-only
// mode, one statement, so that a text that writes, or holds a second
// statement, is refused before it changes anything.

// The two marks of a source's columns.
enum class TMarcaCampoEmail { Chave, Email };

// The type codes of the columns (vt_Tipo_Campo): informative only.
enum TTipoCampoEmail : int { tceTexto = 0, tceNumerico = 1, tceData = 2, tceDecimal = 3, tceMemo = 4 };

class TFontesEmail
{
public:
    // "select " + the select text, " Where " + the where text when there
    // is one, and the dialect's limit of no row.
    static QString SentencaTeste(const QString &sqlSelect, const QString &sqlWhere);

    // Whether the source's select opens (no row is fetched). With insere
    // the column rows of the source are rebuilt from its result
    // (MontaCampos). The server's error is not handed on: the clerk is told
    // only that the sentence is wrong. Run it outside a transaction: the
    // select runs in a read-only one of its own.
    static bool ValidaSQL(int idArquivo, const QString &sqlSelect, const QString &sqlWhere, bool insere);

    // The column rows of the source made to match the result's columns: a
    // missing column gets a row (new ID_CAMPO, its type, no marks, an empty
    // title); a row whose column the result no longer has is deleted; the
    // others keep their type, title and marks. Names compare exactly.
    static void MontaCampos(int idArquivo, const QSqlRecord &colunas);

    // When no column of the source carries the mark, marks the default
    // one: for the e-mail mark the first column whose name begins with
    // "EMAIL" (any case); otherwise, and when there is none, the column with
    // the smallest ID_CAMPO.
    static void ValidaChave(int idArquivo, TMarcaCampoEmail marca);

    // The type code of a result column.
    static int TipoCampo(const QMetaType &tipo);

    // The name of the column that carries the mark; empty when none does.
    static QString CampoMarcado(int idArquivo, TMarcaCampoEmail marca);
};
