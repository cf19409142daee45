#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The payment guide over a seizure lot: one judicial deposit per process of
// the lot, waiting for the guide, the guide's value spread over the
// processes in process order, and the guide itself on the account of the
// parameter CNTGQPNH.

// A process of the lot with the sum of its open debts (D029 below 3).
struct TProcessoGuiaPenhora
{
    int IdExecucao = 0;
    double Valor = 0;
};

// The lot's processes with their open values, by process id.
QList<TProcessoGuiaPenhora> ProcessosGuiaPenhora(int idPenhora);

// The lot's processes with the sum of all their debts, whatever their
// status, by process id (the deposits the lot's guides made are theirs).
QList<TProcessoGuiaPenhora> ProcessosDoLotePenhora(int idPenhora);

// The deposit of each process for a guide of that value: the remainder
// while it fits the process's value, else the process's value; processes
// left without remainder get none.
QList<TProcessoGuiaPenhora> RateioGuiaPenhora(const QList<TProcessoGuiaPenhora> &processos, double valor);

// The account of CNTGQPNH. ERecusa ("Gerar Guia") when the lot is not open
// or the parameter is not set: nothing may be asked of the clerk then.
int ConferirGuiaPenhora(int idPenhora);

// Writes the deposits and the guide (module KOLT, due at vencimento) in one
// unit, the deposits referring to the lot, the first one the master of the
// others. Refuses, as ConferirGuiaPenhora does, and a clerk without the lot
// right. Returns the guide's key.
int GerarGuiaPenhora(int idPenhora, const QDate &vencimento, double valor);
