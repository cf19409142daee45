#include "DepositoJudicial.h"

#include "Fabricas.h"

std::unique_ptr<IDepositoJudicial> DepositoJudicial()
{
    return TFabrica<IDepositoJudicial>::Criar();
}
