#include "AbasDadosVinculadosPessoa.h"

#include <QTabWidget>

TAbasDadosVinculadosPessoa::TAbasDadosVinculadosPessoa(QTabWidget *abas, std::function<QVariant()> codigoPessoa,
                                                       std::function<QString()> nomePessoa, QObject *dono)
    : QObject(dono), FAbas(abas), FCodigoPessoa(std::move(codigoPessoa)), FNomePessoa(std::move(nomePessoa))
{
}

void TAbasDadosVinculadosPessoa::PaginaMudou()
{
}
