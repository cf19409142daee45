#pragma once

#include "Fabricas.h"

#include <QList>

class QWidget;
class TDicionario_Dados;

// Windows of the debt register's action menu that stand elsewhere: the
// program registers their factories at start once they exist; until then
// the entries say the window is not available yet.

// The notice batch over the register: the dictionary gives the filter and
// the current debt; unica limits it to the current debt.
class INotificarDividasLote : public IChamada<void(QWidget *dono, TDicionario_Dados &dic, bool unica)>
{
};

// The filing dialog and the execution batch window, given the debts (D000)
// that may be filed.
class IAjuizarDividas : public IChamada<void(QWidget *dono, const QList<int> &dividas)>
{
};
