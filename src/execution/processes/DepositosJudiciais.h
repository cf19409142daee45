#pragma once

#include "DepositoJudicial.h"
#include "Excecoes.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

class TGeraLote;

// The guide generators of the payment core are missing: the guide of a
// deposit cannot be saved.
class EGenNaoExiste : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// The fees, GARE and GRU paid of one debt through its agreements.
struct TRetornoHonoGare
{
    double Hono = 0;
    double Gare = 0;
    double Gru = 0;
};

// The judicial deposits of the execution processes and the paid fractions
// they, the cancelled agreements and the deductions give the debts (D038)
// and the processes (fees, GARE, GRU and court costs).
//
// Every operation joins the unit of work of its caller (a savepoint inside
// it) and lets its failures reach the caller, who rolls back. Refusals of
// what the caller gave are ERecusa with "Os seguintes problemas foram
// encontrados:" and the problems, before anything is written. The object
// keeps no working state between calls: each operation holds what it needs
// in its own locals, so an operation may call another.
//
// Action codes recorded in the change memory of a process: 0 recording,
// 1 inactivation, 2 cancellation of an agreement, 3 reactivation, 4 guide
// paid, 5 guide payment reversed, 6 batch recalculation; any other code
// records the text of 6.
class TDepositoJudicial : public IDepositoJudicial
{
public:
    // Records the deposit (status 2 with PossuiGuia, else 1 with its paid
    // fractions launched at once) with its movements; with GeraGuia builds
    // its guide through lancamento.Guia. Returns its key.
    int LancarDepositoJudicial(const TLancamentoDeposito &lancamento) override;
    // The guide of a recorded deposit, on the caller's guide builder (the
    // detail of the deposit is saved on it; the caller adds the account
    // lines and saves the guide). Refuses a paid guide and an unpaid one
    // not yet due; older unpaid guides are cancelled.
    void GerarGuiaDepositoJudicial(int idDeposito, TGeraLote *guia);
    // The deposit's fractions launched over the debts of its process.
    void LancarFracaoDepositoJudicial(int idDeposito);

    bool QuitarGuiaDepositoJudicial(int idDeposito) override;
    void ReverterGuiaDepositoJudicial(int idDeposito) override;
    void InativarDepositoJudicial(int idDeposito) override;
    // "Existem Execuções em Acordo" when a deposit of the key's group
    // belongs to a process in agreement; empty otherwise.
    QString CheckInativarDeposito(int idDeposito);

    // A debt whose row the caller changed in its unit, so holds its lock,
    // as the row stands now: its process (0: none), its status and, when
    // known, whether its paid fraction is 0.
    struct TDividaTravada
    {
        int Execucao = 0;
        int Status = 0;
        bool FracaoZero = false;
    };
    using TDividasTravadas = QHash<int, TDividaTravada>;

    // Replays every agreement, deposit and deduction of the debts, and of
    // the debts linked to them through those entries, in date order.
    // Returns the debts replayed (the closure of the list). travadas, for a
    // caller that changed some of the debts' rows in its unit: those rows
    // are not locked again, nor asked what travadas tells.
    QList<int> RecalcularFracaoDividas(const QList<int> &dividas, int tipoAcao, bool cancelamentoPrincipal,
                                       const TDividasTravadas &travadas = {});
    void RecalcularFracao(const QList<int> &dividas, int tipoAcao, bool cancelamentoPrincipal) override;
    // The statuses of the processes of the debts derived from their debts;
    // travadas as above.
    void UpdateStatusExecucao(const QList<int> &dividas, int tipoAcao, bool cancelamentoPrincipal,
                              const TDividasTravadas &travadas = {});

    // The paid fraction of a carnê: PROC_FRACAOPAGA's answer when the
    // database has it, else its instalments paid over all its instalments.
    double getFracaoCarne(int carne);

    void CancelarAcordo(int carneAcordo, bool cancelarComPagamento, int loteCancelamento, const QString &tela) override;
    void CancelarAcordoComColunas(int carneAcordo, bool cancelarComPagamento, int loteCancelamento, const QString &tela,
                                  const TColunasDivida &colunas) override;
    void ReativarAcordo(int carneAcordo, const QString &tela) override;
    TRetornoHonoGare RetornarStatusHonoGare(int divida);
    void CalculoFracaoFormula(int carneAcordo) override;

    bool ExisteDepositoPendente(int idExecucao) override;
    bool ExisteDepositoPendente(const QList<int> &dividas);
    bool ValidaDepositoFuturo(const QList<int> &dividas, const QDateTime &momento) override;
    // A listed debt filed ('S') whose process has any deposit.
    bool ExisteDeposito(const QList<int> &dividas);
};

// The action text of the change memory for an action code.
QString TextoAcaoDeposito(int tipoAcao);

// Registers TDepositoJudicial as the program's judicial deposits.
void RegistrarDepositoJudicial();
