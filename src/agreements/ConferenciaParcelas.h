#pragma once

#include "ProcessarDadosVencimentos.h"

#include <QDate>
#include <QList>

// The last check of an agreement's instalments before anything of the
// agreement is written, the same for every window and writer: each
// instalment has a finite value of at least a cent and within what a carnê
// may hold, a due date, no date before the agreement's (unless the clerk
// may date it back) and none before the previous one; and the instalments
// add up to the agreement's total, unless the clerk may change the total by
// editing values. The agreement's own total is above zero either way.

struct TRegrasParcelas
{
    QDate DataAcordo;        // no instalment falls due before it...
    bool Retroativo = false; // ...unless the clerk may date the agreement back
    double Total = 0;        // what the instalments must add up to
    bool TotalLivre = false; // the edited values make the total (the instalments' sum)
};

// Refuses (ERecusa, titled "Atenção") an agreement's total that is not a
// finite amount a carnê may hold or is not above zero (to cents): for a
// writer that splits the total itself, before it writes the agreement.
void ConferirTotalAcordo(double total);

// Refuses (ERecusa, titled "Atenção") the first fault found, naming its
// instalment ("Parcela 3: ..."); gives the sum of the instalments to cents,
// which is the agreement's total when it may change.
double ConferirParcelasAcordo(const QList<TParcelaVencimento> &parcelas, const TRegrasParcelas &regras);
