#pragma once

#include <QList>
#include <QPair>

#include <memory>

class TConsulta;

// The discount of an origin instalment of a debt: its discount rows not
// reversed, in the order they were written, each a value plus a percentage
// of what the earlier rows left of the instalment's stored amounts (the
// eight value columns of KOLT_DETALHE, nulls as 0). Every row's share is
// kept to 1/10000. The debt updater, the discount window and the details tab
// all read the discount here, so they never disagree.
class TCalculoDesconto
{
public:
    TCalculoDesconto();
    ~TCalculoDesconto();

    TCalculoDesconto(const TCalculoDesconto &) = delete;
    TCalculoDesconto &operator=(const TCalculoDesconto &) = delete;

    // The discount, not rounded to cents; 0 for an instalment without
    // rows (or without a detail). The statement is prepared once per object.
    double Total(int refDivida, int refParcela);

    // The same rule over rows already read: the instalment's stored amounts
    // and its rows (value, percentage) in order.
    static double Acumular(double base, const QList<QPair<double, double>> &linhas);

private:
    std::unique_ptr<TConsulta> FConsulta;
};

// The discount of one instalment in cents.
double CalculaDesconto(int refDivida, int refParcela);
