#pragma once

#include "DepositoJudicial.h"
#include "Excecoes.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Helpers of the agreements of the debt register: cancelling and
// reactivating an agreement carnê, the first instalment's due date of a
// new agreement, and the chain of businesses that replaced one another.
// They stand beside the debt status helpers, which cancel agreements.
// Each joins the caller's unit of work (a savepoint inside it).

// An agreement that cannot be reactivated because one of its debts is now
// in another agreement.
class EKOLTOutroAcordo : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// An agreement that cannot be reactivated because a later agreement of its
// debts has a payment.
class EKOLTAcordoPosterior : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// Cancels the agreement carnê RefCarne and its complementary carnês
// through the judicial deposits (DepositoJudicial.h): CancelaComPagto
// cancels also when instalments are paid, idLote is the cancellation batch
// (-1: none). A refusal comes back as an error with its text. AColunas,
// the caller's columns of one debt, are written with the change that
// unlinks it from the agreement.
void CancelaAcordo(int RefCarne, const QString &ATelaAuditoria, bool CancelaComPagto, int idLote,
                   const TColunasDivida &AColunas = {});

// Reactivates the cancelled agreement xAcordo: its debts come back to it
// (their paid fractions less what the agreement had paid), the agreement
// carnê gets 3 or, with anything paid, 4, its complementary carnês the
// status their instalments give, and the history rows go. With a list in
// Erro each refusal adds its text there and the result is false; without
// one a refusal is raised: EKoltErro when the agreement has no history,
// EKOLTOutroAcordo and EKOLTAcordoPosterior as their names say. Setting
// the carnê active and the debts' statuses afterwards is the caller's.
bool ReativaAcordo(int xAcordo, const QString &ATelaAuditoria, QStringList *Erro = nullptr);

// The module KOLT's parameters of the first instalment's due date.
struct TParametrosVencimentoAcordo
{
    // DTFIXAAC, default null: fixed due days. Item 0 "S" turns them on;
    // item d, for today's day d, holds the day in its digits (none: d) and
    // one "+" for each month to add.
    QStringList DiasFixos;
    // DIAVNPAC, default "0": the due day of the month; below 1, none.
    int DiaVencimento = 0;
    // TOL_VENC and DIAS1PAR, default "0": days of tolerance after the due
    // day and days after it for the first instalment; the smaller whole
    // number of them is added.
    double Tolerancia = 0;
    double DiasPrimeira = 0;
    // PRVMMSSE, default "N": "S" lets the date fall in the next month.
    bool ProximoMes = false;
    // DTPRIPAR, default "N": "S" makes the first instalment fall due today.
    bool VenceHoje = false;

    static TParametrosVencimentoAcordo Ler();
};

// The due date of a new agreement's first instalment on the day hoje: a
// fixed day when DiasFixos is on (a day the month lacks falls on the
// month's last day), else the due day plus the days of the first
// instalment, kept in the current month unless ProximoMes; today with
// VenceHoje.
QDate CalculaVencimento1Parcela(const QDate &hoje, const TParametrosVencimentoAcordo &p);
// The same from the module's parameters on the server's date.
QDate CalculaVencimento1Parcela();

// The inscriptions of the businesses before (Seleciona "A") or after ("S")
// the business of inscription ProcuraInsc, or both (anything else: the
// predecessors first), each chain from the nearest outwards. The given
// inscription is not in the list, and a chain that loops back ends at the
// first inscription already listed. Callers bind the texts; they are never
// spliced into SQL.
QStringList ProcuraInscAnteSuc(const QString &ProcuraInsc, const QString &Seleciona);
