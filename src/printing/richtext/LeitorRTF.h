#pragma once

#include "DocumentoRico.h"

#include <QByteArray>

// Reads an RTF text into a rich document: the code page of Windows-1252
// (\ansicpg1252, \'hh) and Unicode (\uN with \ucN); the font and colour
// tables; paragraph and character formats, tab stops, tables; pictures
// (PNG, JPEG, device-independent bitmaps; metafiles show their alternative
// or a grey placeholder); page set-up, header and footer, page fields,
// hyperlinks, bookmarks and protected text. Objects are never run: only
// their \result is shown. Groups marked {\*...} that are not understood are
// skipped.
//
// Outside files come through here, so the reading is bounded: nesting
// deeper than LimiteGrupos, more than LimiteParagrafos paragraphs (table
// cells count) in one of its texts, a table of more than LimiteLinhasTabela
// rows, or a picture bigger than LimiteImagem bytes raises
// ETextoRicoInvalido, as does a text that is not RTF or whose
// braces do not pair. Numbers of control words are bounded to the range
// each one makes sense in.
class TLeitorRTF
{
public:
    static constexpr int LimiteGrupos = 500;
    static constexpr int LimiteParagrafos = 250000;
    static constexpr int LimiteLinhasTabela = 4000;
    static constexpr qsizetype LimiteImagem = 32 * 1024 * 1024;

    static TDocumentoRico Ler(const QByteArray &rtf);
    // Whether the bytes begin as RTF ("{\rtf").
    static bool EhRTF(const QByteArray &bytes);
    static bool EhRTF(const QString &texto);
};

// Puts the body of an RTF text into a document of another owner (its text,
// formats and pictures), in place of what it held; the page, header and
// footer are left out. Raises ETextoRicoInvalido as TLeitorRTF::Ler.
void LerCorpoRTF(const QByteArray &rtf, QTextDocument &destino);

// A stored document as a rich document: RTF is read, anything else is
// taken as plain text (paragraphs on lines).
TDocumentoRico LerTextoOuRTF(const QString &texto);
