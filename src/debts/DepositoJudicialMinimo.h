#pragma once

#include "DepositoJudicial.h"

// The judicial deposits as far as the payment core and the debt register
// need them until the execution processes bring their own: an agreement's
// cancellation and reactivation, a deposit paid or reversed by its guide,
// and the debts' paid fractions. Every call joins the caller's unit of work
// (a savepoint inside it) and lets its errors go on to the caller.
//
// Left to the execution processes: the fee, state-guide, federal-guide and
// court-cost fractions of the executions (and of the history rows), the
// cancellation formula, D010, and the replay of agreements, deposits and
// deductions in date order (here a debt's paid fraction is the sum of what
// its cancelled agreements and active deposits paid, at most 1).
class TDepositoJudicialMinimo : public IDepositoJudicial
{
public:
    bool QuitarGuiaDepositoJudicial(int idDeposito) override;
    void ReverterGuiaDepositoJudicial(int idDeposito) override;
    // Refuses (EKoltErro, the texts joined by line breaks) an agreement
    // carnê that cannot be read, one with payment without
    // cancelarComPagamento, and one of status 6 to 12. Otherwise the
    // agreement and its complementary carnês not yet cancelled nor settled
    // get status 6 (ID_LOTE_CANCELAMENTO the batch, when above 0), each with
    // one history row per debt of the agreement (the fraction that carnê
    // paid) and one audit line; the debts lose the agreement (status 1
    // back to 0, with change memory). Then the paid fractions are recomputed,
    // unless the module's cancellation formula (FORMCANA) is set and the
    // database has no procedure PROC_FRACAOPAGA, and the statuses of the
    // debts' executions follow.
    void CancelarAcordo(int carneAcordo, bool cancelarComPagamento, int loteCancelamento, const QString &tela) override;
    // The same with the caller's columns of one debt in its unlinking update.
    void CancelarAcordoComColunas(int carneAcordo, bool cancelarComPagamento, int loteCancelamento, const QString &tela,
                                  const TColunasDivida &colunas) override;
    // Audits the reactivation with the executions and debts of the agreement.
    void ReativarAcordo(int carneAcordo, const QString &tela) override;
    // D038 of each debt recomputed (with change memory), then the statuses
    // of their executions.
    void RecalcularFracao(const QList<int> &dividas, int tipoAcao, bool cancelamentoPrincipal) override;
    // The deposit row and one fraction row per debt (the share of the value
    // over the debt's D010, at most the whole debt).
    int LancarDepositoJudicial(const TLancamentoDeposito &lancamento) override;
    void InativarDepositoJudicial(int idDeposito) override;
    // The formula FORMCANA run once for the carnê; nothing without one.
    void CalculoFracaoFormula(int carneAcordo) override;
    bool ExisteDepositoPendente(int idExecucao) override;
    bool ValidaDepositoFuturo(const QList<int> &dividas, const QDateTime &momento) override;
};

// Registers TDepositoJudicialMinimo as the program's judicial deposits.
void RegistrarDepositoJudicialMinimo();
