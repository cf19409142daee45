#include "ProcessamentoDivida.h"

#include "ConjuntoDados.h"

TProcessamentoDivida::TProcessamentoDivida(TFormulaRec &formula, IAcompanhamentoProcesso &acompanhamento,
                                           const QString &legendaChave)
    : FFormula(formula)
    , FAcompanhamento(acompanhamento)
    , FLegendaChave(legendaChave)
{
}

TProcessamentoDivida::~TProcessamentoDivida() = default;

int TProcessamentoDivida::Processar(TConjuntoDados &, bool, QStringList &)
{
    return 0;
}
