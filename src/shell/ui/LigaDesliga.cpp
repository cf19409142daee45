/*
 * Walks the group's descendants and enables or disables the tagged ones; the group itself is not
 * touched, and a null group does nothing.
 */
#include "LigaDesliga.h"

#include <QLabel>
#include <QWidget>

void LigaDesliga(QWidget *AGrupo, bool AAtivar, const QList<int> &ATags)
{
    if (AGrupo == nullptr)
        return;
    const QList<QWidget *> controles = AGrupo->findChildren<QWidget *>();
    for (QWidget *controle : controles) {
        if (qobject_cast<QLabel *>(controle) != nullptr)
            continue;
        if (ATags.contains(controle->property("Tag").toInt()))
            controle->setEnabled(AAtivar);
    }
}
