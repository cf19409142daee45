#pragma once

#include <QFrame>

class QTreeWidget;
class QTreeWidgetItem;
class TGradeKolt;

// The grid's column chooser: a small popup listing the columns the clerk
// may show or hide (TGradeKolt::ColunasEscolhiveis), each under its band
// with a tick, in the grid's order; columns of no band stand alone after
// the bands. Ticking or unticking a column shows or hides it at once; a
// band's tick does so for all of its columns.
class TSeletorColunas : public QFrame
{
    Q_OBJECT

public:
    explicit TSeletorColunas(TGradeKolt *grade, QWidget *pai = nullptr);

    QTreeWidget *Arvore() const { return FArvore; }
    // The item of a column of the grid; null when it is not offered.
    QTreeWidgetItem *ItemDaColuna(int coluna) const;

private:
    void Montar();
    void ItemMudou(QTreeWidgetItem *item);

    TGradeKolt *FGrade;
    QTreeWidget *FArvore;
};
