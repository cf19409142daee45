#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class QMimeData;
class TGradeKolt;

// The group panel above a grid's column titles: one item per grouped column,
// in level order, each a step lower than the one before. A column title
// dropped on it groups by that column at the level where it falls; an item
// dragged along the panel changes its level, dragged back onto the titles it
// ungroups; a click on it turns its groups' order around. A right click
// offers the grid's grouping items.
class TPainelAgrupamento : public QWidget
{
    Q_OBJECT

public:
    explicit TPainelAgrupamento(TGradeKolt *grade);

    // Rebuilds the items from the grid's grouping.
    void Atualizar();
    // The titles of the items, in level order.
    QStringList Titulos() const;
    // The level a column dropped at that point takes.
    int NivelNoPonto(const QPoint &ponto) const;
    // What a drop of the column at that point does: group by it there, or
    // move it there when it is grouped already.
    void SoltarColuna(const QString &nome, const QPoint &ponto);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void dragEnterEvent(QDragEnterEvent *evento) override;
    void dragMoveEvent(QDragMoveEvent *evento) override;
    void dropEvent(QDropEvent *evento) override;
    void contextMenuEvent(QContextMenuEvent *evento) override;

private:
    struct TItemPainel
    {
        QString Campo;
        QString Titulo;
        QRect Retangulo;
    };
    int ItemNoPonto(const QPoint &ponto) const;

    TGradeKolt *FGrade;
    QList<TItemPainel> FItens;
    int FItemPressionado = -1;
    QPoint FPontoPressionado;
};

// The data a dragged column title or panel item carries: the column's name.
QMimeData *MimeColunaGrade(const QString &nome);
// The column's name in dragged data; empty when it carries none.
QString ColunaDoMime(const QMimeData *dados);
