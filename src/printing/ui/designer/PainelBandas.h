#pragma once

#include "RelatorioBandas.h"

#include <QWidget>

class QComboBox;
class QListWidget;
class QPushButton;
class QTableView;
class TEdicaoLayout;
class TModeloPropriedades;

// The designer's band list: add, remove, reorder, and each band's kind, data set, group and print-when expressions.
// The list follows the layout's order; the selected band's properties are
// edited in the table below it (the same property model as the property
// panel, always on the band). Every change is one undoable step.
class TPainelBandas : public QWidget
{
    Q_OBJECT

public:
    explicit TPainelBandas(TEdicaoLayout &edicao, QWidget *parent = nullptr);

    // A new band of that kind after the selected one (at the end when none
    // is selected), with a name no other band has; it becomes selected.
    void Adicionar(TTipoBanda tipo);
    // The selected band with its components.
    void Remover();
    // The selected band one place up (-1) or down (+1).
    void Mover(int deslocamento);

    QListWidget *Lista() const { return FLista; }
    TModeloPropriedades *Modelo() const { return FModelo; }

private:
    void Recarregar();
    void Habilitar();

    TEdicaoLayout &FEdicao;
    QListWidget *FLista = nullptr;
    QComboBox *FTipoNova = nullptr;
    QPushButton *FAdicionar = nullptr;
    QPushButton *FRemover = nullptr;
    QPushButton *FSubir = nullptr;
    QPushButton *FDescer = nullptr;
    TModeloPropriedades *FModelo = nullptr;
    QTableView *FTabela = nullptr;
    bool FRecarregando = false;
};
