#pragma once

#include "Fabricas.h"

#include <QString>

#include <functional>

class QWidget;

// The editor in which the norms and procedures window edits a procedure's
// document. The program registers the documents subsystem's rich-text
// editor; until one is registered a plain-text editor serves.
//
// The editor gets its owner window, the kind of document (1: a procedure),
// the file name shown in its caption and the document's text; it answers
// true when the clerk saved, and then texto holds the new document.
class IEditorTextoRico
    : public IChamada<bool(QWidget *dono, int tipo, const QString &nomeArquivo, QString &texto)>
{
};

// Runs the registered editor (the plain-text one when none is registered).
bool EditarTextoRico(QWidget *dono, int tipo, const QString &nomeArquivo, QString &texto);

// The plain-text editor: a modal dialog captioned "Editando Documento " and
// the name, with "&Salvar" and "&Fechar".
bool EditorTextoSimples(QWidget *dono, int tipo, const QString &nomeArquivo, QString &texto);
