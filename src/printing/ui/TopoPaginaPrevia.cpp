/*
 * Scrolls a Qt print preview so that the current page shows from its top, and does so again after
 * the view is shown or resized. ManterTopoDaPagina installs an event filter on the preview's inner
 * graphics view; the filter queues a call to MostrarTopoDaPagina, which finds the page's rectangle
 * in the scene. The filter is a child of the preview and is deleted with it.
 */
#include "TopoPaginaPrevia.h"

#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QTimer>

#include <algorithm>

namespace {
namespace topoprevia {

// Watches the preview's view; the fitting that a resize starts is done when
// the queued call runs.
class TVigiaTopo : public QObject
{
public:
    explicit TVigiaTopo(QPrintPreviewWidget &previa) : QObject(&previa), FPrevia(&previa) {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Resize || evento->type() == QEvent::Show) {
            QPointer<QPrintPreviewWidget> previa = FPrevia;
            QTimer::singleShot(0, this, [previa] {
                if (previa)
                    MostrarTopoDaPagina(*previa);
            });
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QPointer<QPrintPreviewWidget> FPrevia;
};

} // namespace topoprevia
} // namespace

void MostrarTopoDaPagina(QPrintPreviewWidget &previa)
{
    auto *vista = previa.findChild<QGraphicsView *>();
    if (!vista || !vista->scene())
        return;
    // The pages are the scene's top-level items, one under the other.
    QList<QRectF> paginas;
    for (const QGraphicsItem *item : vista->scene()->items()) {
        if (!item->parentItem())
            paginas.append(item->sceneBoundingRect());
    }
    // Scene items come in stacking order, so only this sort makes index 0 the first page.
    std::sort(paginas.begin(), paginas.end(), [](const QRectF &a, const QRectF &b) { return a.top() < b.top(); });
    const int indice = previa.currentPage() - 1;
    if (indice < 0 || indice >= paginas.size())
        return;
    const QRectF visivel = vista->mapToScene(vista->viewport()->rect()).boundingRect();
    // centerOn takes the middle of the view, so half its height is added: with 200 units visible
    // and a page top at 1000, the centre goes to 1098, leaving a gap of 2.
    const double folga = visivel.height() / 100;
    vista->centerOn(visivel.center().x(), paginas.at(indice).top() - folga + visivel.height() / 2);
}

void ManterTopoDaPagina(QPrintPreviewWidget &previa)
{
    auto *vista = previa.findChild<QGraphicsView *>();
    if (!vista)
        return;
    vista->installEventFilter(new topoprevia::TVigiaTopo(previa));
}
