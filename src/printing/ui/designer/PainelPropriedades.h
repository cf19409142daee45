#pragma once

#include <QWidget>

class TEdicaoLayout;

// The designer's property panel: the selected component's (or band's) properties in a table, each change one undoable step.
class TPainelPropriedades : public QWidget
{
    Q_OBJECT

public:
    explicit TPainelPropriedades(TEdicaoLayout &edicao, QWidget *parent = nullptr);

private:
    TEdicaoLayout &FEdicao;
};
