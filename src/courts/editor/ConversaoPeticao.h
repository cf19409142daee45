#pragma once

#include <QByteArray>
#include <QString>

class TConjuntoDados;

// A petition's RTF with its merge marks replaced (MesclagemPeticao.h) from
// the merge data set (none: the field marks stay) and the server's date of
// the session; the parameters are not asked.
QByteArray MesclarRTF(const QByteArray &rtf, const TConjuntoDados *dados);

// The stream's RTF merged, its parameters asked, laid out on its pages and
// written as a PDF in its place. The document type chooses nothing here and
// is kept for the callers that pass it. Throws ETextoRicoInvalido for a text
// that cannot be read.
bool ConverterRTFparaPDF(int tipoDocumento, QByteArray &stream, const TConjuntoDados *dados);

// True when the stream's size is at most tamanhoMaximo and its size divided
// by the page count of its merged text (at least 1) is below
// tamanhoPorPagina. The stream is not changed.
bool ValidarTamanhoArquivo(int tipoDocumento, qint64 tamanhoMaximo, qint64 tamanhoPorPagina,
                           const QByteArray &stream, const TConjuntoDados *dados);

// The per-user settings of the editor: "editor.ini" in the user's module
// folder, section "MODELOS", key "EXIBIRMENU" ("TRUE", the default, lists
// the models in the "Modelos" menu; "FALSE" in a window of their own).
QString ArquivoConfiguracaoEditor();
bool ExibirModelosEmMenu();
void GravarExibirModelosEmMenu(bool emMenu);
