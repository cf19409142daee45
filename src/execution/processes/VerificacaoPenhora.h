#pragma once

#include "PenhoraProtesto.h"

#include <QList>
#include <QString>

// The seizure and protest checks over the lot and protest tables, a list
// of debts read in groups of bound keys, one statement a group. The program
// registers them at start (RegistrarVerificacaoPenhora) for every caller
// of Penhora() and Protesto().
//
// A process without debts is neither in seizure nor under protest.

class TPenhora final : public IPenhora
{
public:
    TRetornoPenhora EmPenhora(int idDivida) override;
    QList<TRetornoPenhora> EmPenhora(const QList<int> &dividas) override;
    // The list as the callers write it, keys joined with ","; ERecusa when
    // an item is not an integer.
    QList<TRetornoPenhora> EmPenhora(const QString &dividas);
    QList<TRetornoPenhora> DividasEmPenhoraExecucao(int idExecucao) override;
};

class TProtesto final : public IProtesto
{
public:
    bool EmProtesto(int idDivida) override;
    bool EmProtesto(const QList<int> &dividas) override;
    // As above; ERecusa when an item is not an integer.
    bool EmProtesto(const QString &dividas);
    QList<int> Protestadas(const QList<int> &dividas) override;
    bool EmProtestoExecucao(int idExecucao) override;
};

// The debt keys of a comma list; ERecusa naming the item that is not an
// integer.
QList<int> ListaDividasPenhora(const QString &dividas);
// The debts (D000) of a process, in key order.
QList<int> DividasDaExecucao(int idExecucao);

void RegistrarVerificacaoPenhora();
