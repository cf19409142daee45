#pragma once

#include <QList>

// The start of an agreement simulation that brings back the debts of the
// agreements in force: each agreement carnê is cancelled inside the
// simulation's transaction (which the caller holds and undoes when the
// simulation ends), one after another on the batch unit, each in a unit of
// its own. The first refused cancellation ends the start: ERecusa ("Simular
// Acordo") naming the carnê and why, the cancellations before it undone
// with the caller's transaction. A lost connection ends it with its own
// error.
void CancelarAcordosDaSimulacao(const QList<int> &carnes);
