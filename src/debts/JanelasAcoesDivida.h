#pragma once

#include "Fabricas.h"

#include <QList>
#include <QString>

class QWidget;
class TDicionario_Dados;

// Windows of the debt register's menus that stand elsewhere: the program
// registers their factories at start and checks them there.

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

// The reports of one inscription that the register's print menu opens.
enum class TRelatorioInscricao { LevantamentoDebitos, HistoricoLancamentos };

// Opens the report's window as its menu entry does (rights, audit, one
// window at a time), with the inscription and the origin module filled in.
class IRelatorioInscricao
    : public IChamada<void(TRelatorioInscricao relatorio, const QString &inscricao, const QString &modulo)>
{
};
