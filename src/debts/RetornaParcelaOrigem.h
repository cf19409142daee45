#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Returning origin instalments of a debt to their module: each origin
// carnê of the selected instalments gets a new carnê (a copy, printed, with
// a new notice number and the carnê's movements) where the selected
// instalments are reopened, the others standing there as annulled copies;
// in the origin carnê annulled copies take the place of the returned ones
// and the debt's details point at them, marked returned (status 2).

// An active detail of the debt, as the window lists it.
struct TDetalheRetorno
{
    int Divida = 0;
    int RefParcela = 0;
    int Parcela = 0;
    QDate Vencimento;
    double Imposto = 0;
    double Taxa = 0;
};

class TRetornaParcelaOrigem
{
public:
    // Refuses (ERecusa, "Atenção") a module that is not installed or is this
    // one, and a debt that is not open.
    static void ConferirAbertura(int divida, const QString &modulo);
    static QList<TDetalheRetorno> Detalhes(int divida);
    // The return, in one unit of work. Refuses an empty selection and one
    // of every active detail (a debt keeps at least one). Recomputes D009
    // from the debt's active details. Returns the new carnês.
    static QList<int> Retornar(int divida, const QString &modulo, const QList<int> &parcelas);
};
