#pragma once

#include <QList>

class QWidget;

// Switches the Enabled state of the controls of a group (a group box, a
// panel) whose dynamic property "Tag" is one of the tags given: every
// widget below the group at any depth, labels left alone (they only
// describe the control beside them). A control without "Tag" counts as 0.
void LigaDesliga(QWidget *AGrupo, bool AAtivar, const QList<int> &ATags);
