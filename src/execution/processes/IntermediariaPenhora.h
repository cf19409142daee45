#pragma once

#include "Fabricas.h"
#include "LotesPenhora.h"

#include <QList>
#include <QString>

// The intermediate petitions a saved lot offers for its electronic
// processes. The petitions themselves belong to the electronic filing,
// which registers IPeticaoIntermediaria; until it does, nothing is made.

// What makes one intermediate petition: the profile, the process, its
// attorney and its CNJ number as the process number, and the subpoena it
// answers (-1: none; otherwise it is marked as its answer and linked to
// it). The petition is stored, not sent.
class IPeticaoIntermediaria
    : public IChamada<void(int perfil, int idExecucao, int idProcurador, const QString &cnj, int idIntimacao)>
{
};

// A petition profile of kind 1 answering the seizure of a process.
struct TPerfilIntermediaria
{
    int Id = 0;
    QString Descricao;
};

// PERPTPEN ("HABILITA|PERFIL", default "N|-1").
struct TParametroIntermediaria
{
    bool Habilitada = false;
    QString Perfil;
};
TParametroIntermediaria ParametroIntermediaria();

// The profiles of kind 1 linked to the event type 11, by id.
QList<TPerfilIntermediaria> PerfisIntermediaria();

// The profile PERPTPEN names among the profiles: 0 when it names none
// (empty: nothing is generated), the profile when it is one of them, -1
// when the clerk is to choose.
int PerfilPadraoIntermediaria(const QString &perfil, const QList<TPerfilIntermediaria> &perfis);

// One petition per electronic process (ELETRONICO 1) of the list through
// the registered petitions, counted on progresso when given; the number
// made (0 without a profile or without the electronic filing).
int GerarIntermediaria(const QList<TProcessoPenhora> &processos, int perfil, int idIntimacao,
                       IControleProgresso *progresso = nullptr);
