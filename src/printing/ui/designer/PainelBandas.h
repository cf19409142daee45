#pragma once

#include <QWidget>

class TEdicaoLayout;

// The designer's band list: add, remove, reorder, and each band's kind, data set, group and print-when expressions.
class TPainelBandas : public QWidget
{
    Q_OBJECT

public:
    explicit TPainelBandas(TEdicaoLayout &edicao, QWidget *parent = nullptr);

private:
    TEdicaoLayout &FEdicao;
};
