#pragma once

#include <QList>
#include <QString>

#include <memory>

// The judicial deposits of the execution processes, through which every
// agreement cancellation and every deposit paid by a guide changes the paid
// fractions of debts. The execution processes stand above the payment core:
// the program registers the implementation (TFabrica<IDepositoJudicial>) and
// the payment core and the debt register reach it through DepositoJudicial().
// Each call joins the caller's unit of work; errors go on to the caller.
class IDepositoJudicial
{
public:
    virtual ~IDepositoJudicial() = default;

    // The deposit paid by its guide: status 1 (active) and its paid
    // fractions applied to the execution's debts. True when applied.
    virtual bool QuitarGuiaDepositoJudicial(int idDeposito) = 0;
    // The payment of the deposit's guide reversed: status 2 (waiting for
    // its guide), its fractions deleted and the debts' paid fractions
    // recalculated.
    virtual void ReverterGuiaDepositoJudicial(int idDeposito) = 0;
    // Cancels the agreement and its complementary carnês (status 6, with
    // the cancellation batch), writes the agreement history of its debts and
    // unlinks them. A refusal is raised with its text.
    virtual void CancelarAcordo(int carneAcordo, bool cancelarComPagamento, int loteCancelamento,
                                const QString &tela) = 0;
    // The fractions of the executions of a reactivated agreement's debts.
    virtual void ReativarAcordo(int carneAcordo, const QString &tela) = 0;
    // The paid fractions (D038) of the debts recomputed; D010 too for the
    // action kinds 2 and 3.
    virtual void RecalcularFracao(const QList<int> &dividas, int tipoAcao, bool cancelamentoPrincipal) = 0;
    // Runs the module's agreement-cancellation formula (FORMCANA) for the
    // cancelled agreement carnê, with I_RefCarne = the carnê; what it writes
    // is the formula's. The cancellation windows call it after the commit.
    virtual void CalculoFracaoFormula(int carneAcordo) = 0;
};

// A new object of the registered implementation.
std::unique_ptr<IDepositoJudicial> DepositoJudicial();
