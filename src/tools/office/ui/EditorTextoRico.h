#pragma once

#include "Fabricas.h"

#include <QString>

#include <functional>

class QWidget;

// The editor in which the norms and procedures window edits a procedure's
// document: the documents subsystem's rich-text editor, registered by the
// program and checked at start.
//
// The editor gets its owner window, the kind of document (1: a procedure),
// the file name shown in its caption and the document's text; it answers
// true when the clerk saved, and then texto holds the new document.
class IEditorTextoRico
    : public IChamada<bool(QWidget *dono, int tipo, const QString &nomeArquivo, QString &texto)>
{
};

// Runs the registered editor (EFabricaAusente when none is registered).
bool EditarTextoRico(QWidget *dono, int tipo, const QString &nomeArquivo, QString &texto);
