#pragma once

#include "Banco.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <memory>

// The judicial deposits of the execution processes, through which every
// agreement cancellation and every deposit paid by a guide changes the paid
// fractions of debts. The execution processes stand above the payment core:
// the program registers the implementation (TFabrica<IDepositoJudicial>) and
// the payment core and the debt register reach it through DepositoJudicial().
// Each call joins the caller's unit of work; errors go on to the caller.
class TGeraLote;

// One account line of a deposit's composition: TpLancamento 0 debt, 1 fees,
// 2 court costs, 3 yield.
struct TMovimentoDeposito
{
    int IDConta = 0;
    double VlConta = 0;
    int TpLancamento = 0;
};

// A deposit to book: of an execution (0: none), of a kind (1: a deduction
// by use of credit), over the debts, at a date. Valor is the total; the
// fee and court-cost parts give the fractions of the process's fees and
// court costs the deposit pays. With PossuiGuia the deposit waits for its
// guide (built now with GeraGuia, through the caller's Guia). Mestre is the
// first deposit of an entry spread over several processes (0: this one is
// the first); Ocorrencia and Penhora 0 when none.
struct TLancamentoDeposito
{
    int Execucao = 0;
    int Tipo = 0;
    QList<int> Dividas;
    QDate Data;
    QTime Hora;
    QString Obs;
    double Valor = 0;
    double ValorDivida = 0;
    double ValorHonorarios = 0;
    double ValorDespesas = 0;
    bool PossuiGuia = false;
    bool GeraGuia = false;
    TGeraLote *Guia = nullptr;
    int Mestre = 0;
    int Ocorrencia = 0;
    int Penhora = 0;
    QList<TMovimentoDeposito> Movimentos;
};

// Columns of one debt (Divida, 0: none) that the caller of an agreement's
// cancellation writes with it (a run's marking, say), names of the
// program's own, never typed by a user.
struct TColunasDivida
{
    int Divida = 0;
    TValoresSQL Colunas;
};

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
    // The same, with the columns of one debt written in the change of its
    // row that unlinks it from the agreement (a debt not of the agreement
    // gets them by a change of its own). This one writes them after the
    // cancellation.
    virtual void CancelarAcordoComColunas(int carneAcordo, bool cancelarComPagamento, int loteCancelamento,
                                          const QString &tela, const TColunasDivida &colunas);
    // The fractions of the executions of a reactivated agreement's debts.
    virtual void ReativarAcordo(int carneAcordo, const QString &tela) = 0;
    // The paid fractions (D038) of the debts recomputed; D010 too for the
    // action kinds 2 and 3.
    virtual void RecalcularFracao(const QList<int> &dividas, int tipoAcao, bool cancelamentoPrincipal) = 0;
    // Books an active deposit over the debts, its value shared in proportion
    // to their current values (D010), and recomputes their paid fractions.
    // Refuses (ERecusa, "Erro ao Lançar " + the kind) a missing date, a value
    // of 0 or less, and a debt with an agreement made after the date.
    // Returns the deposit's key.
    virtual int LancarDepositoJudicial(const TLancamentoDeposito &lancamento) = 0;
    // Inactivates the deposit (status 0) and recomputes the paid fractions
    // of its debts.
    virtual void InativarDepositoJudicial(int idDeposito) = 0;
    // Runs the module's agreement-cancellation formula (FORMCANA) for the
    // cancelled agreement carnê, with I_RefCarne = the carnê; what it writes
    // is the formula's. The cancellation windows call it after the commit.
    virtual void CalculoFracaoFormula(int carneAcordo) = 0;
    // Whether a deposit of the process waits for its guide (status 2). A
    // process without open debts cannot be checked and answers true.
    virtual bool ExisteDepositoPendente(int idExecucao) = 0;
    // Whether a deposit not inactivated, dated at or after momento, paid a
    // fraction of one of the debts; false for no debts.
    virtual bool ValidaDepositoFuturo(const QList<int> &dividas, const QDateTime &momento) = 0;
};

// The columns written on their debt by an update of their own.
void GravarColunasDivida(const TColunasDivida &colunas);

// What the release of a debt from its cancelled agreement writes on the
// debt's row besides D012: the status, and the caller's other columns of
// that debt, in the same update. A status among the caller's columns (D029,
// a debt cancelled with its agreement) takes the place of the reopened one,
// so that the row changes once and its status gets one memory row.
struct TLiberacaoDivida
{
    int Status = 0;
    TValoresSQL Outras;
};
TLiberacaoDivida LiberacaoDivida(const TColunasDivida &colunas, int divida, int reaberto);
// The caller's columns without a status: what a debt that is no longer in
// the agreement may still be given.
TColunasDivida SemStatus(const TColunasDivida &colunas);

// A new object of the registered implementation.
std::unique_ptr<IDepositoJudicial> DepositoJudicial();
