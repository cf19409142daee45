#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class IControleProgresso;
struct TProcessoAcao;

// The batch actions over the listed processes that are not status
// actions: one procedural occurrence on every process, the debts handed to
// the discount dialog, the processes handed to manual filing.

// What the occurrence dialog gave for the whole list.
struct TTramitacaoLote
{
    int Motivo = 0;
    QDateTime Data;
    double Valor = 0;
    QString Complemento;
    QString Obs;
    bool PorParte = false;     // one row per party of an electronic process
};

// Writes the occurrence on every process in one unit of work: with
// DUPLTRAM "N" a process that already has the motive is passed over; an
// electronic process with PorParte gets one row per party (none without
// parties). Keys are drawn under the table's lock. A failure on any
// process undoes all and reaches the caller; a stop asked through
// progresso undoes all and throws EAbortado. Audits under
// KOLT_GERE_PROEX naming the current process. Returns the rows written.
int TramitarProcessos(const QList<TProcessoAcao> &processos, const TTramitacaoLote &tramitacao, int processoAtual,
                      IControleProgresso *progresso = nullptr);

// The debts of every process, in the processes' order and by key within
// one, for the discount dialog. An empty list is refused (ERecusa
// "Desconto").
QList<int> DividasParaDesconto(const QList<int> &processos);

// The processes manual filing takes from the list: those in status 2 and
// those in status 0 without a court number. None is refused (ERecusa
// "Aviso!").
QList<int> ProcessosParaAjuizar(const QList<TProcessoAcao> &processos);
