#pragma once

#include "DocumentoRico.h"

#include <QByteArray>
#include <QString>

// Writes a rich document as RTF (Windows-1252, \ansicpg1252): the page,
// header and footer, fonts and colours, paragraphs, tables, pictures (as
// PNG), hyperlinks, bookmarks, page fields and protected text.
//
// The text of a run of uniform formatting is written in one piece, with no
// line break and no control word inside it, so that a tag typed in one
// style ("[[NOME]]", "<<PARAM>>") stands together in the source where the
// merges look for it.
class TEscritorRTF
{
public:
    static QByteArray Gravar(const TDocumentoRico &documento);
};

// A value's text made safe to stand inside RTF: "\", "{" and "}" escaped,
// tabs and line breaks as control words, other characters beyond ASCII as
// \'hh (Windows-1252) or \uN?.
QString EscaparRTF(const QString &texto);
