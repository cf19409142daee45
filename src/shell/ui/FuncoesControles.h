#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class TConjuntoDados;

// Helpers over the controls of an edit page whose access code is kept in
// the dynamic property "Tag" (an int; 0 when not set):
//   0 always editable;  1 required on insert;  2 required on edit;
//   3 required on both; 5 required on insert and then locked;
//   4, 6 never editable; 7 editable on insert only, never checked.

// The access code of a control.
int TagControle(const QWidget *controle);

// The required-field check of a container (usually an edit page's scroll
// box) against the state of its data set: codes 1, 3 and 5 while inserting,
// 2 and 3 while editing. A control is empty when its text is blank (line
// edits, memos, lists), a number box holds 0, a check box is grayed or a
// date box shows no date. Empty controls are named, each once, after
// "Preenchimento Obrigatório para: " in an error box captioned "Erro" (a
// check box by its own text, another control by the label "Label_" + its
// name without "_LookUp"); the page holding the container is brought to
// front and the first empty control takes the focus. A control of another
// kind with a checked code is named in a warning captioned "Validação".
// False when something is missing.
bool qual_Tag(QWidget *container, const TConjuntoDados &dados);

// For every child control of the container that is not a label and whose
// access code is in tags: enables it or not (habilitar true) or shows it or
// not (habilitar false).
void LigaDesliga(QWidget *container, bool ligar, const QList<int> &tags, bool habilitar = true);

// The control of that name: on a page control, looked for in the box
// "SCROLL_" + characters 7 to 9 of each page's name ("Secao_001" has
// "SCROLL_001"); otherwise, or when not found there, among the component's
// own children. nullptr when there is none.
QWidget *Ache_Campo(const QString &nome, QWidget *componente);

// Enter (either key) in the control runs the action and goes no further:
// neither the control nor the dialog's default button sees it.
void AoTeclarEnter(QWidget *controle, std::function<void()> acao);
