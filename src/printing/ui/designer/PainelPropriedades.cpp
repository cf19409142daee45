#include "PainelPropriedades.h"

#include "EdicaoLayout.h"

TPainelPropriedades::TPainelPropriedades(TEdicaoLayout &edicao, QWidget *parent)
    : QWidget(parent), FEdicao(edicao)
{
}
