#pragma once

#include <QString>
#include <QtGlobal>

class QFont;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

// The template editor's rules for its format and file menus, on the text
// the clerk edits (the body, a header or a footer).

// "Identação": the paragraph presets, in twips.
//   Sem     left 0,   first line 0,    right 0,   not bold
//   Estilo1 left 360, first line -360, right 720, bold
//   Estilo2 left 360, first line 0,    right 720, not bold
enum class TIdentacao { Sem, Estilo1, Estilo2 };
// The cursor's paragraph takes the preset; its characters, and what is
// typed there next, take its weight.
void AplicarIdentacao(QTextCursor &cursor, TIdentacao identacao);

// A bookmark is a name kept on the first character it marks (written as
// the RTF's bookmark at that point). A name marks one place only.

// The bookmark at the cursor (on the character after it, or else the one
// before); empty when there is none.
QString MarcadorNoCursor(const QTextCursor &cursor);
// The selection's first character (without a selection, the one after the
// cursor) takes the name, which leaves any other place it marked. False,
// with nothing changed, for a blank name or nothing to mark.
bool MarcarMarcador(QTextCursor &cursor, const QString &nome);
// The selected characters are protected.
void MarcarProtegido(QTextCursor &cursor);

// "&Inserir arquivo...": an RTF or plain-text file the clerk picks, read
// whole as any outside file, of at most this size.
constexpr qint64 LimiteArquivoInserido = 32 * 1024 * 1024;
// The file's text at the cursor: an RTF's body with its formats and
// pictures, or a plain text (UTF-8, or else Windows-1252). Throws
// EArquivoRecusado for a file the outside reader refuses,
// ETextoRicoInvalido for a broken RTF and EKoltErro for a file that is
// neither RTF nor text; nothing is inserted then.
void InserirArquivoNoTexto(QTextCursor &cursor, const QString &arquivo);

// The bottom panel's label for a character: "Font " and the font's name in
// double quotes, " Charset=" and the RTF character set it is written in (2
// for a symbol font, 0 for the rest, which the text writes as
// Windows-1252).
QString RotuloFonte(const QTextCharFormat &formato, const QFont &padrao);
// The format of the character at posicao (the one after that cursor
// position); an invalid format past the end.
QTextCharFormat FormatoDoCaractere(const QTextDocument &documento, int posicao);
