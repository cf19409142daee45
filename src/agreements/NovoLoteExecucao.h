#pragma once

#include "Fabricas.h"

class QWidget;

// The "Novo Lote" dialog of the execution batches, which the program
// registers from the execution subsystem: it creates a new execution batch
// and gives its number, 0 when the clerk gave up.
class INovoLoteExecucao : public IChamada<int(QWidget *pai)>
{
};
