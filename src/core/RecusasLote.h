#pragma once

#include <QList>
#include <QString>

struct TRecusaLote;

// The refused items of a batch in the alert window under the title and the
// list's own notice (an empty notice: the count of refused items, as
// IDialogos::MostrarRecusas words it); nothing when there are none. Shown
// by the window that ran the batch, after the batch's unit was confirmed.
void MostrarRecusasComAviso(const QList<TRecusaLote> &recusas, const QString &titulo, const QString &aviso);
