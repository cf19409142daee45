#include "ListaCamposLayout.h"

#include "EdicaoLayout.h"

TListaCamposLayout::TListaCamposLayout(TEdicaoLayout &edicao, QWidget *parent)
    : QWidget(parent), FEdicao(edicao)
{
}
