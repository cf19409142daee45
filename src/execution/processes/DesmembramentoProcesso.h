#pragma once

#include "DesmembraDespesa.h"

#include <QList>
#include <QString>

#include <functional>

struct TInfoOcorrencia;

// What a split left: the new processes in the order of the debts they took
// (ascending D000) and the sub-execution the last one was given.
struct TResultadoDesmembramento
{
    bool Feito = false;        // false: the clerk left the process dialog
    QList<int> Processos;
    int UltimaSubExecucao = -1;
};

// Splitting an execution process into one process per debt. The old
// process ends split (6) without debts; each debt lives on in a process of
// its own, a further sub-execution of the same court process, in a status
// derived from the debt's, with its court-cost entries as the expense split
// handed them.
class TDesmembramentoProcesso
{
public:
    // The process dialog (subject, preset history); the window answers it.
    using TInformarProcesso = std::function<TInfoOcorrencia(int assunto, const QString &historico)>;

    explicit TDesmembramentoProcesso(int idExecucao) : FIdExecucao(idExecucao) {}

    // The checks made before the clerk is asked: the status (0 or 2), an
    // electronic process, fewer than two debts. ERecusa with its caption.
    void Validar() const;
    // The check made after the question: a process with its number and
    // year but no court.
    void ValidarVara() const;

    // Runs the checks again and splits in one unit of work: new process
    // and court-cost keys drawn under the tables' locks, the first
    // sub-execution read under the court process's lock. Unless PROCDESM
    // is 1 the process is asked once (subject 141) and recorded on the old
    // process and on every new one; a dialog left undoes everything and
    // gives Feito false. Any failure undoes everything and reaches the
    // caller.
    TResultadoDesmembramento Desmembrar(const QList<TLinhaDesmembrada> &despesas,
                                        const TInformarProcesso &informarProcesso);

private:
    int FIdExecucao;
};
