#include "PainelBandas.h"

#include "EdicaoLayout.h"

TPainelBandas::TPainelBandas(TEdicaoLayout &edicao, QWidget *parent)
    : QWidget(parent), FEdicao(edicao)
{
}
