#pragma once

#include "Fabricas.h"

#include <QList>
#include <QString>

// The attorney's office staff member linked to the logged-in user: the
// electronic filing registers its own answer; until it does, the least
// form below answers (RegistrarProcuradorLogado).
class IProcuradorLogado : public IChamada<int()>
{
};

// ID_PROCURADOR of the first active staff member (ATIVO 'S') whose
// ID_USUARIO is the logged-in user; 0 when none.
int ProcuradorAtivoDoUsuario();
// The registered answer (EFabricaAusente when none is registered).
int IDProcuradorLogado();
// Registers ProcuradorAtivoDoUsuario as the answer.
void RegistrarProcuradorLogado();

// A party of a process as the parties page lists it.
struct TParteProcesso
{
    int Parte = 0;      // ID_PARTE, its order within the process
    int Pessoa = 0;
    int Tipo = 0;       // TP_PESSOA
    QString Nome;
};

// The parties of an execution process and their movements: the clerk's
// registry corrections, never a legal substitution. Each change is one unit
// of work with the process row locked, so two clerks changing the parties of
// one process wait for each other and number them apart.
class TPartesExecucao
{
public:
    // 0 "Principal", 1 "Parte", 2 "Adicionada".
    static QString TextoTipo(int tipo);
    // 1 "Incluiu", 2 "Removeu", other "Indefinido".
    static QString TextoAcao(int acao);

    // The parties (:EXECUCAO) by their order, with the person's name and
    // formatted document; their movements, newest first, with the user's
    // name.
    static const QString SQLPartes;
    static const QString SQLMovimentos;
    static QList<TParteProcesso> Partes(int execucao);

    // The questions the clerk answers before a change.
    static const QString PerguntaAdicionar;
    static const QString PerguntaRemover;
    // The seconds the question's Yes stays disabled (TEMPPERG).
    static int TempoConfirmacao();

    // "Adicionar" and "Remover": the user manages processes
    // (KOLT_GERE_PROEX) and is linked to an active attorney.
    static bool PodeManter();

    // Adds the person as the process's next party (TP_PESSOA 2, the
    // person's main address), with a movement "Incluiu" and an audit line.
    // Returns the party's number. A person on the block list for lawsuits,
    // already a party, or a user who may not change parties is refused
    // (ERecusa) before anything is written.
    static int Adicionar(int execucao, int pessoa);
    // Removes the person's party, moves the later parties one place up and
    // records a movement "Removeu" and an audit line.
    static void Remover(int execucao, int pessoa);
};
