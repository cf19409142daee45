#pragma once

#include "Fabricas.h"

#include <QStringList>

class QWidget;

// How the debt register opens the new-agreement wizard, whose window
// stands in the agreements above the register: the program registers the
// wizard's factory (TFabrica<IAbrirAcordoNovo>) at start.

enum class TModoAcordoNovo {
    Novo,       // a new agreement
    Refazer,    // a redo inside the transaction the caller holds open
    Simulacao,  // a simulation: nothing is written
};

// Shows the wizard modally over the register's current debt (D000) with
// the update mode atuaRefaz (3 for a new agreement and a simulation).
// True only when an agreement was saved; dividas then holds the debts it
// took (D000), in the clerk's order.
class IAbrirAcordoNovo
    : public IChamada<bool(QWidget *dono, int divida, TModoAcordoNovo modo, int atuaRefaz, QStringList *dividas)>
{
};
