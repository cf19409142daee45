#pragma once

#include "ExecucaoLote.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class IControleProgresso;
class TConstrutorDeFiltro;
struct TInfoOcorrencia;

// What a run over the listed execution processes did.
struct TResultadoCancelaExecucao
{
    int Concluidos = 0;
    int Erros = 0;
    bool Interrompido = false;
};

// The cancellation in batch of execution processes that are open or being
// filed, in two forms:
// - Debitos ("Cancelar Débitos em Lote"): the debts of each process are
//   cancelled in place (those in agreement or paid keep their status but
//   leave the filing stage) and the process is cancelled;
// - Processos ("Cancelar Processo de Execução em Lote"): the process is
//   cancelled and its debts leave it, a history row each.
// Each process is one unit of work: one that fails is undone whole and
// counted, and the run goes on with the next.
class TCancelaExecucaoLote
{
public:
    enum class TForma { Debitos, Processos };

    explicit TCancelaExecucaoLote(TForma forma) : FForma(forma) {}

    // The occurrence's subject and the audit key of each form.
    int Motivo() const { return FForma == TForma::Debitos ? 132 : 130; }
    QString ChaveAuditoria() const;
    // The question asked when the clerk stops the run.
    QString PerguntaParada() const;

    // The fields of the execution filter (the composer in SQL mode).
    void PrepararFiltro(TConstrutorDeFiltro &construtor) const;
    // The check box's condition: processes with a debt no longer open.
    static QString CondicaoIndevidos();

    // The listing: processes at status 0 or 2 that meet the execution
    // filter and the check box's condition (alias "E") and have a debt
    // meeting the debt filter (alias "a"); each condition "0=0" when none.
    // One row per process with its numbers, values and the debtor of one
    // of its debts.
    static QString SqlListagem(const QString &filtroExecucao, const QString &filtroDivida,
                               const QString &filtroIndevidos);
    // The debts of a process, for the list under the processes.
    static QString SqlDividasProcesso();   // :ID_EXECUCAO

    // Asks for the process (mandatory when the module parameter PROC_DAT is
    // 0; the dialog left gives ERecusa) and cancels the listed processes.
    // A stop asked through progresso ends the run after the process in
    // hand, without counting an error.
    TResultadoCancelaExecucao Processar(const QList<int> &execucoes, IControleProgresso *progresso);
    const QList<TRecusaLote> &Recusas() const;

    // One process, with the process already asked (the unit of work of
    // Processar).
    void CancelarExecucao(int execucao, const TInfoOcorrencia &processo);

private:
    void CancelarDebitos(int execucao, const QDateTime &momento);
    // Releases the process's debts; the process's audit line.
    QString CancelarProcesso(int execucao, const QDateTime &momento);

    TForma FForma;
    std::unique_ptr<TExecucaoLote> FExecucao;   // the last run
    // While a run goes: its moment and the occurrence's type (looked up
    // once, even when there is none).
    QDateTime FMomento;
    int FTipoOcorrencia = 0;
    bool FTipoLido = false;
};
