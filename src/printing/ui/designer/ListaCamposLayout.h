#pragma once

#include <QWidget>

class TEdicaoLayout;

// The designer's field list: the caller's data sets and the layout's own queries with their fields; a field dragged onto a band becomes a field component.
class TListaCamposLayout : public QWidget
{
    Q_OBJECT

public:
    explicit TListaCamposLayout(TEdicaoLayout &edicao, QWidget *parent = nullptr);

private:
    TEdicaoLayout &FEdicao;
};
