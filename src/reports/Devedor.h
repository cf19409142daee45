#pragma once

#include "ConjuntoDados.h"

#include <QString>

class TConsulta;

// The person debt collector: for one person, the overdue and unpaid items
// of the suite's tax modules (services tax "PONF", property tax "IPTU",
// contributions "BLQ", public prices "ZOC") and of this module's debt
// register ("KOLT"), gathered into one in-memory table with one row per
// unpaid instalment (or per debt outside an agreement), each marked with
// its module and the person's Simples Nacional flag. Rows are only ever
// appended: two searches on one collector list both results.
class TDevedor
{
public:
    TDevedor();
    ~TDevedor();

    TDevedor(const TDevedor &) = delete;
    TDevedor &operator=(const TDevedor &) = delete;

    // The person's items of the modules: an empty code reads all five; a
    // tax module's code reads that module and the debt register. With
    // soAdeptoSimples only a person whose business opted for the Simples
    // Nacional has rows.
    TConjuntoDados &getDividas(int idDevedor, const QString &moduloOrigem, bool soAdeptoSimples);
    // The person of an inscription of the module, then the first form with
    // the module (soModuloOrigem) or all modules, but the debt register
    // alone with soDivAtiva. Nothing is read when no person is found.
    TConjuntoDados &getDividas(const QString &inscricao, const QString &moduloOrigem, bool soDivAtiva,
                               bool soAdeptoSimples, bool soModuloOrigem);

    // The person of an inscription in the module's latest competence:
    // services tax through its yearly data, property tax and contributions
    // through the property-tax yearly data; 0 for another module or none.
    int getIDDevedor(const QString &inscricao, const QString &modulo) const;
    // The module's latest competence; empty when it has none.
    static QString getCompetencia(const QString &modulo);

    TConjuntoDados &Dividas() { return FTBMDividas; }

private:
    void Acrescentar(const QString &sql, int idDevedor);
    QString SqlModulo(const QString &modulo, bool soAdeptoSimples) const;
    QString SqlKOLT(bool soAdeptoSimples) const;

    TConjuntoDados FTBMDividas;
};
