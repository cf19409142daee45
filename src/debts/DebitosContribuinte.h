#pragma once

#include "ConjuntoDados.h"

#include <QDateTime>
#include <QString>

// Every overdue unpaid instalment a taxpayer owes across the tax modules
// and the debt register: his properties' (IPTU), his businesses' (ISS),
// his guide registrations' (ZOC), his agreements' instalments, and his
// debts without agreement, open or in execution, at their current value.
//
// Overdue unpaid: due by the given moment, numbered above 0, at status 0,
// 1, 2, 3, 6 or 10, worth more than 0 (an annulled instalment of an open
// carnê counts as owed).
class TDebitosContribuinte
{
public:
    TDebitosContribuinte();

    // INSCRICAO_ORIGEM, MODULO, TRIBUTO, REFCARNE, STATUSCARNE, V_STATUSCARNE,
    // COMPETENCIA, PARCELA, STATUS, V_STATUS, VALOR, VENCIMENTO.
    TConjuntoDados &Debitos() { return FDebitos; }
    const TConjuntoDados &Debitos() const { return FDebitos; }
    void Carregar(int pessoa, const QDateTime &agora);
    // The sum of VALOR over the list.
    double Total() const;
    // "Débitos por Contribuinte\rContribuinte <nome>\rTotal Débitos = R$ <total>"
    QString TituloConsulta(const QString &nome) const;

    // The overdue rule on the instalments p, :AGORA the moment, as
    // " and ..." to follow a condition.
    static QString RegraVencidas();
    // The texts of an instalment's and of a carnê's status.
    static QString TextoStatusParcela(int status);
    static QString TextoStatusCarne(int status);

private:
    void CarregarParcelas(const QString &sql, const QString &modulo, int pessoa, const QDateTime &agora);
    void CarregarDividasSemAcordo(int pessoa);

    TConjuntoDados FDebitos;
};
