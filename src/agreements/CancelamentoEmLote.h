#pragma once

#include "ExecucaoLote.h"
#include "ProcessoOcorrencia.h"

#include <QList>
#include <QString>

class IControleProgresso;

// The cancellation, in one run, of the agreements of the debts the clerk
// listed: each listed debt's current agreement carnê is cancelled in a unit
// of its own with its occurrence and the run's marking of the debt (D075
// the server's date, D076 the run's number). A debt whose agreement is
// gone by then (an earlier debt of the run cancelled it, or another clerk)
// is passed over without occurrence or marking.
class TCancelamentoEmLote
{
public:
    static inline const QString Titulo = QStringLiteral("Cancelamento de Acordos");
    static inline const QString TelaAuditoria = QStringLiteral("Lote");

    // The list's condition over the debt register: agreements of open
    // debts of the filing ("S" in execution, "N" otherwise), and, without
    // comPagamento, none with an instalment paid manually, automatically or
    // after inscription.
    static QString Condicao(bool emExecucao, bool comPagamento);

    // progresso may be null.
    explicit TCancelamentoEmLote(IControleProgresso *progresso = nullptr);

    // Cancels the agreements of the debts, in their order. The run's number
    // is drawn under the numbering lock with its first cancellation and
    // kept for the rest. A refused agreement is undone alone and logged;
    // a stop between debts ends the run there. The audit line says what
    // the run did; loteExecucao names the execution batch created for it
    // (empty: none).
    TResultadoLote Executar(const QList<int> &dividas, bool comPagamento, const TInfoOcorrencia &processo,
                            const QString &loteExecucao);

    // What the last run did.
    int Cancelados() const { return FCancelados; }
    int NumeroExecucao() const { return FNumero; }
    const QList<TRecusaLote> &Recusas() const { return FRecusas; }

private:
    IControleProgresso *FProgresso;
    int FCancelados = 0;
    int FNumero = 0;
    QList<TRecusaLote> FRecusas;
};
