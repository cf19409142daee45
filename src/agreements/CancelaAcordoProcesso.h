#pragma once

#include "DepositoJudicial.h"
#include "ProcessoOcorrencia.h"

#include <QString>

// What every cancellation of agreements shares (the wizard, the batch
// cancellation, the cancellation by overdue instalments): the process the
// clerk gives for it, the cancellation recorded as an occurrence of the
// carnê, and the module's cancellation formula after the commit.

// The subject of the process of an agreement carnê.
inline constexpr int AssuntoCarneAcordo = 110;

// Asks for the process as the module parameter PROC_ACO says (0 always and
// mandatory, 1 never, 2 optional). A mandatory dialog left without a process
// is refused (ERecusa under the title, with the message); an optional one,
// or none, gives an empty record.
TInfoOcorrencia PedirProcessoCancelamento(const QString &titulo, const QString &mensagem);

// Cancels the agreement carnê (CancelaAcordo, with the audit screen text,
// the with-payments permission and the cancellation batch, -1 for none) and
// records the process as an occurrence of the carnê, as one unit of work
// (a savepoint inside the caller's). Once the transaction around it is
// committed, the module's cancellation formula runs for the carnê when
// FormulaCancelamentoAcordo. A refusal comes back as an error.
void CancelarAcordoComProcesso(int carne, const QString &tela, bool comPagamento, int lote,
                               const TInfoOcorrencia &processo);

// What a run of many cancellations reads once, before its first: the
// process with its occurrence type resolved, and whether the cancellation
// formula follows each commit.
struct TCancelamentoComProcesso
{
    TInfoOcorrencia Processo;
    bool Formula = false;
    // The run gives each agreement a unit of its own (TExecucaoLote), so
    // the cancellation and its occurrence need no savepoint of their own.
    bool UnidadeDoLote = false;

    static TCancelamentoComProcesso Preparar(const TInfoOcorrencia &processo);
};

// The same for one agreement of such a run; colunas, the run's columns of
// one debt, are written with the change that unlinks it from the agreement.
void CancelarAcordoComProcesso(int carne, const QString &tela, bool comPagamento, int lote,
                               const TCancelamentoComProcesso &execucao, const TColunasDivida &colunas = {});
