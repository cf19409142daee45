#include "ValoresExecucao.h"

#include "Fabricas.h"

std::unique_ptr<IValoresExecucao> ValoresExecucao(QChar delimitador, const QString &execucoes)
{
    std::unique_ptr<IValoresExecucao> valores = TFabrica<IValoresExecucao>::Criar();
    valores->Carregar(delimitador, execucoes);
    return valores;
}
