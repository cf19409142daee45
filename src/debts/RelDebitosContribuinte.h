#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QString>

#include <memory>

class TDebitosContribuinte;
class TRelatorioLayout;

// "Relatório de Débitos por Contribuinte": the taxpayer's properties (where
// he is the owner, or the promissory buyer) and his businesses, each with
// its inscription, owner and buyer, and under each the overdue debts of the
// list that belong to that inscription (module, instalment, value, due
// date, competence, situations); the total of the list at the end. A
// layout built in code on the portrait report base.
class TQ_Rel_02
{
public:
    TQ_Rel_02(int pessoa, bool compromissario, TDebitosContribuinte &debitos);
    ~TQ_Rel_02();

    TQ_Rel_02(const TQ_Rel_02 &) = delete;
    TQ_Rel_02 &operator=(const TQ_Rel_02 &) = delete;

    TRelatorioLayout &Relatorio() { return *FRelatorio; }
    const TConjuntoDados &Cadastros() const { return FCadastros; }

private:
    void Montar(double total);

    TQ_Padrao FBase;
    TConjuntoDados FCadastros;
    TConjuntoDados FDebitos;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
