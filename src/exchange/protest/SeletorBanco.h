#pragma once

#include "Fabricas.h"

class QWidget;

// The financial institutions picker, which the program registers from the
// office tools: the REFERENCIAL of the institution chosen, 0 when the clerk
// closed it without choosing.
class ISeletorBanco : public IChamada<int(QWidget *pai)>
{
};
