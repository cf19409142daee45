#pragma once

#include "Fabricas.h"

#include <QList>
#include <QString>

class QWidget;

// The windows of electronic court filing that the process window opens.
// The electronic filing subsystem registers them (TFabrica); until one is
// registered, its item says the window is not in this version.

// The court's online consultation of a process: the client's state ("SP"
// or "RJ") and the national number as digits only.
class IConsultaProcessoOnline : public IChamada<void(QWidget *pai, const QString &uf, const QString &processoCnj)>
{
};
// The intermediate petition of the processes.
class IPeticionamentoIntermediario : public IChamada<void(QWidget *pai, const QList<int> &processos)>
{
};
// A single petition added to the process.
class IPeticaoAvulsa : public IChamada<void(QWidget *pai, int idExecucao)>
{
};
// A reminder chosen and added to the processes.
class ILembreteProcessos : public IChamada<void(QWidget *pai, const QList<int> &processos)>
{
};
// The processes added to a petition event; true when the events were made.
class IEventoProcessos : public IChamada<bool(QWidget *pai, const QList<int> &processos)>
{
};
// The batch printing of the processes' documents.
class IDocumentosLote : public IChamada<void(QWidget *pai, const QList<int> &processos)>
{
};

// The list of the intermediate petitions of one process.
class IPeticionamentosProcesso : public IChamada<void(QWidget *pai, int idExecucao)>
{
};
