#pragma once

#include <QString>

// The one progress interface of a batch: a bar counting the items of a
// loop, and the clerk's stop request. A window implements it over its own
// progress bar (counter text, elapsed and remaining times) and its stop or
// cancel button; logic only drives it (TExecucaoLote does, item by item)
// and reads the stop request.
class IControleProgresso
{
public:
    virtual ~IControleProgresso() = default;

    // Starts a counted run of maximo items: the bar at 0 with the text, and
    // the elapsed and remaining times when mostrarTempos. A stop asked
    // during an earlier run is forgotten.
    virtual void InitProgress(int maximo, const QString &texto, bool mostrarTempos) = 0;
    // One item done; the complementary text follows the counter.
    virtual void UpdateProgress(const QString &textoComplementar = QString()) = 0;
    // Hides the bar.
    virtual void EndProgress() = 0;

    // The clerk asked to stop the run. A loop reads it between items: the
    // item under way is finished or undone as usual, and no further item
    // starts. A bar without a stop button never asks.
    virtual bool ParadaSolicitada() const { return false; }
};
