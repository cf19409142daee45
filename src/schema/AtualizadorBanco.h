#pragma once

#include "AlteracoesDB.h"
#include "FuncoesDB.h"

#include <functional>

// The run at start-up (AlteraDB): compares the version recorded for the
// running module in UVE_VERSOES with the program's and
//   - older: asks, then runs the module's upgrade procedure and records
//     the version reached;
//   - equal: does nothing;
//   - newer: refuses, unless a system administrator allowed by
//     "Desenvolvimento.ini" chooses to go on.
// Every refusal and failure raises EEncerrarPrograma with the message for
// the program to show: nothing after it runs.
//
// After the steps, at each gate (the start-up and the new-database road),
// whatever the versions, it creates what every database needs and lacks
// (CompletarEstrutura). At start-up that is part of the upgrade run, or a
// run of its own when no upgrade was due: an embedded database keeps the
// copy taken before the run until all of it has committed, so a run killed
// at any point is undone at the next start (CopiaAtualizacao.h).
//
// Two workstations may start a new program at the same moment: the upgrade
// holds a lock for its whole run, on a connection of its own, and reads the
// version again once it has it, so the second one waits and then finds
// nothing left to do.
class TAtualizadorBanco
{
public:
    explicit TAtualizadorBanco(const TVersaoModulo &programa,
                               const TRegistroAlteracoes &registro = RegistroAlteracoes());

    void Executar() const;

    // The new-database road: the run that follows the gate's question, on a
    // database nobody else can reach yet, so without the lock. Every step's
    // question is answered Yes and nothing is shown; a failure reaches the
    // caller.
    void ConstruirBancoNovo() const;

private:
    void AtualizarROJ() const;
    void Comparar(const TAlteracaoFuncao &funcao) const;
    void Atualizar(const TAlteracaoFuncao &funcao) const;
    // Runs work that changes the database under the embedded file's copy:
    // put back when the work fails, discarded once it all committed.
    void Protegido(const std::function<void()> &trabalho) const;
    void ExecutarPassos(const TAlteracaoFuncao &funcao) const;
    void RecusarProgramaAntigo(const TVersaoModulo &banco) const;
    // What every database needs whatever its version, checked after the
    // steps at each gate: the table of the named locks and the performance
    // indexes (IndicesDesempenho.h). Creates only what is missing.
    void CompletarEstrutura() const;
    // Whether CompletarEstrutura has anything to create.
    bool FaltaEstrutura() const;

    TVersaoModulo FPrograma;
    const TRegistroAlteracoes &FRegistro;
};
