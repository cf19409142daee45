#pragma once

#include <QString>

#include <functional>

class QWidget;

// The editor in which the norms and procedures window edits a procedure's
// document. The documents subsystem installs its rich-text editor here;
// until then a plain-text editor serves.
//
// The editor gets its owner window, the kind of document (1: a procedure),
// the file name shown in its caption and the document's text; it answers
// true when the clerk saved, and then texto holds the new document.
using TEditorTextoRico =
    std::function<bool(QWidget *dono, int tipo, const QString &nomeArquivo, QString &texto)>;

void InstalarEditorTextoRico(TEditorTextoRico editor);
// Runs the installed editor (the plain-text one when none is installed).
bool EditarTextoRico(QWidget *dono, int tipo, const QString &nomeArquivo, QString &texto);

// The plain-text editor: a modal dialog captioned "Editando Documento " and
// the name, with "&Salvar" and "&Fechar".
bool EditorTextoSimples(QWidget *dono, int tipo, const QString &nomeArquivo, QString &texto);
