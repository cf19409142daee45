#pragma once

#include "LayoutDocumento.h"

#include <QGraphicsScene>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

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
    // A new component of the kind from the palette, where the clerk clicks:
    // right after a click on a free point of the selected band it goes
    // there at once; otherwise it waits for the clerk's next click on a
    // band and goes to that point (on the grid). Either way it is selected.
    // False when the layout has no band.
    bool InserirComponente(TTipoComponente tipo);
    // The kind waiting for the clerk's click; given up by a click off the
    // bands, by Esc or by CancelarInsercao.
    std::optional<TTipoComponente> InsercaoPendente() const { return FPendente; }
    void CancelarInsercao();
    // A field component for the field at the point of the page; false when
    // no band is there.
    bool SoltarCampo(const QPointF &ponto, const QString &conjunto, const QString &campo);

signals:
    // A component began or stopped waiting for the clerk's click.
    void InsercaoPendenteMudou(bool pendente);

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
    void Inserir(int banda, TComponenteLayout novo);

    TEdicaoLayout &FEdicao;
    QList<TItemBanda *> FBandas;
    QList<QList<TItemComponente *>> FComponentes;

    // The drag under way: the component, the handle (-1: a move), where
    // the mouse went down and the box then.
    TItemComponente *FArrastado = nullptr;
    int FAlca = -1;
    QPointF FInicio;
    QRectF FCaixaInicial;
    // The last click, when it fell on a band's free area: the band and the
    // point in it (-1: the last click was elsewhere, or was used).
    int FBandaClicada = -1;
    QPointF FPontoClicado;
    std::optional<TTipoComponente> FPendente;
};
