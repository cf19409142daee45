#pragma once

#include "Fabricas.h"

#include <QString>

#include <functional>

class TConjuntoDados;

// Printing over a data set with a designed layout the clerk chooses among
// the layouts of a kind. The chooser is a window of the layouts library,
// which stands above the windows that print this way (the formula run
// screen, for one); the program registers it.

// Shows the chooser for the kind (the message in its panel when not blank)
// and previews the chosen layout over the data; the layout's id, or -1
// when the clerk closed the chooser without printing.
class IImprimirComEscolha : public IChamada<int(int tipo, TConjuntoDados &dados, const QString &mensagem)>
{
};

// The registered chooser; -1 at once while none is registered.
int ImprimirComEscolha(int tipo, TConjuntoDados &dados, const QString &mensagem);
