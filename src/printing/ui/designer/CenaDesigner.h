#pragma once

#include "LayoutDocumento.h"

#include <QGraphicsScene>
#include <QList>
#include <QPointF>
#include <QRectF>

class TEdicaoLayout;
class TItemBanda;
class TItemComponente;

// The designer's page: the layout's bands stacked in print order with
// their components, in millimetres. The scene redraws itself from the
// editing state on every change; what the clerk does here (select, drag,
// resize by a handle, nudge with the arrow keys, drop a field, delete)
// becomes one TEdicaoLayout::Alterar step, so undo is exact.
class TCenaDesigner : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit TCenaDesigner(TEdicaoLayout &edicao, QObject *parent = nullptr);

    // The grid step in millimetres; with AlinharGrade, moved and resized
    // boxes snap to it.
    double PassoGrade = 1;
    bool AlinharGrade = true;

    // Redraws every band and component from the layout.
    void Reconstruir();
    // The item of a component; nullptr when there is none.
    TItemComponente *ItemDoComponente(int banda, int componente) const;
    TItemBanda *ItemDaBanda(int banda) const;

    // The changes of the page view, each one undoable step.
    // Moves the selected component by (dx, dy) millimetres; a run of
    // nudges is one step.
    void Deslocar(double dx, double dy);
    // Grows the selected component by (dl, da); a run is one step.
    void Redimensionar(double dl, double da);
    void ExcluirSelecionado();
    // A new component of the kind in the selected band (else the first band
    // in print order), selected; false when the layout has no band. It goes
    // where the clerk last clicked that band, else to its top left corner.
    bool InserirComponente(TTipoComponente tipo);
    // A field component for the field at the point of the page; false when
    // no band is there.
    bool SoltarCampo(const QPointF &ponto, const QString &conjunto, const QString &campo);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *evento) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *evento) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *evento) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *evento) override;
    void dropEvent(QGraphicsSceneDragDropEvent *evento) override;

private:
    void MostrarSelecao();
    void GravarCaixa(int banda, int componente, const QRectF &caixa, const QString &descricao);
    QPointF NaBanda(int banda, const QPointF &ponto) const;

    TEdicaoLayout &FEdicao;
    QList<TItemBanda *> FBandas;
    QList<QList<TItemComponente *>> FComponentes;

    // The drag under way: the component, the handle (-1: a move), where
    // the mouse went down and the box then.
    TItemComponente *FArrastado = nullptr;
    int FAlca = -1;
    QPointF FInicio;
    QRectF FCaixaInicial;
    // The last click on a band's free area: the band and the point in it.
    int FBandaClicada = -1;
    QPointF FPontoClicado;
};
