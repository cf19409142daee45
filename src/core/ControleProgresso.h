#pragma once

#include <QString>

// A progress bar counting the items of a loop. A window implements it over
// its own progress bar (counter text, elapsed and remaining times); logic
// only drives it.
class IControleProgresso
{
public:
    virtual ~IControleProgresso() = default;

    // Starts a counted run of maximo items: the bar at 0 with the text, and
    // the elapsed and remaining times when mostrarTempos.
    virtual void InitProgress(int maximo, const QString &texto, bool mostrarTempos) = 0;
    // One item done; the complementary text follows the counter.
    virtual void UpdateProgress(const QString &textoComplementar = QString()) = 0;
    // Hides the bar.
    virtual void EndProgress() = 0;
};
