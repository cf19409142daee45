/*
 * Shows a report layout as graphics items and turns mouse, key and drop input into changes of that
 * layout. Handlers work out a new box or component and pass it to TEdicaoLayout::Alterar; the
 * Alterado signal then makes Reconstruir delete the items and build them again, so an item pointer
 * must not be used after a change. The selection also lives in the editing state and comes back
 * through MostrarSelecao. During a drag only the item on screen moves, and the release writes the
 * result.
 */
#include "CenaDesigner.h"

#include "EdicaoLayout.h"
#include "ItensDesigner.h"
#include "OperacoesDesigner.h"

#include <algorithm>

#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace {

// The merge id of a run of nudges (0) or of key resizes (1) of one
// component: a run on another component is a step of its own.
int cena_Fusao(int tipo, int banda, int componente)
{
    // Band 2, component 3 gives 400007 for a nudge and 400008 for a resize. The ids stay distinct
    // while a band has fewer than 100000 components, and the added 1 keeps the lowest id at 1.
    return 2 * (banda * 100000 + componente) + tipo + 1;
}

} // namespace

TCenaDesigner::TCenaDesigner(TEdicaoLayout &edicao, QObject *parent)
    : QGraphicsScene(parent), FEdicao(edicao)
{
    setBackgroundBrush(QColor(160, 160, 160));
    connect(&FEdicao, &TEdicaoLayout::Alterado, this, &TCenaDesigner::Reconstruir);
    connect(&FEdicao, &TEdicaoLayout::SelecaoAlterada, this, &TCenaDesigner::MostrarSelecao);
    // The signals report later changes only, so the first build is asked for here.
    Reconstruir();
}

void TCenaDesigner::Reconstruir()
{
    // clear() deletes the items, so the pointers to them are dropped along with it. A change that
    // arrives in the middle of a drag therefore ends the drag, and the next mouse move finds
    // nothing to move.
    FArrastado = nullptr;
    FAlca = -1;
    clear();
    FBandas.clear();
    FComponentes.clear();

    const TLayoutDocumento &layout = FEdicao.Layout();
    const double largura = layout.Pagina().paintRect(QPageLayout::Millimeter).width();
    for (int i = 0; i < layout.Bandas.size(); ++i) {
        const TBandaLayout &banda = layout.Bandas.at(i);
        auto *item = new TItemBanda(banda, i, largura, AlinharGrade ? PassoGrade : 0);
        item->setPos(0, OperacoesDesigner::TopoDaBanda(layout, i));
        addItem(item);
        FBandas.append(item);
        QList<TItemComponente *> componentes;
        for (int j = 0; j < banda.Componentes.size(); ++j) {
            // release() hands the item over to the band item, which as its parent deletes it; the
            // scene in turn deletes the band.
            TItemComponente *componente = TItemComponente::Novo(banda.Componentes.at(j), i, j).release();
            componente->setParentItem(item);
            componentes.append(componente);
        }
        FComponentes.append(componentes);
    }
    // Index -1 gives the height of the whole stack. With a margin of 10 on each side and a least
    // height of 50, a layout of height 0 still gets a scene 70 high, from -10 to 60.
    double altura = OperacoesDesigner::TopoDaBanda(layout, -1);
    setSceneRect(QRectF(-10, -10, largura + 20, std::max(altura, 50.0) + 20));
    MostrarSelecao();
}

TItemComponente *TCenaDesigner::ItemDoComponente(int banda, int componente) const
{
    // The band is checked before it is used to index FComponentes; the order of these tests
    // matters.
    if (banda < 0 || banda >= FComponentes.size() || componente < 0 || componente >= FComponentes.at(banda).size())
        return nullptr;
    return FComponentes.at(banda).at(componente);
}

TItemBanda *TCenaDesigner::ItemDaBanda(int banda) const
{
    return banda >= 0 && banda < FBandas.size() ? FBandas.at(banda) : nullptr;
}

void TCenaDesigner::MostrarSelecao()
{
    const int bandaSelecionada = FEdicao.BandaSelecionada();
    const int componenteSelecionado = FEdicao.ComponenteSelecionado();
    for (int i = 0; i < FBandas.size(); ++i) {
        // A band is marked only when it is selected by itself; with one of its components
        // selected, the mark goes to the component.
        FBandas.at(i)->DefinirSelecionada(i == bandaSelecionada && componenteSelecionado < 0);
        for (int j = 0; j < FComponentes.at(i).size(); ++j)
            FComponentes.at(i).at(j)->DefinirSelecionado(i == bandaSelecionada && j == componenteSelecionado);
    }
}

void TCenaDesigner::GravarCaixa(int banda, int componente, const QRectF &caixa, const QString &descricao)
{
    // No merge id is passed, unlike for the arrow keys: a finished drag is already one whole
    // change.
    FEdicao.Alterar(descricao, [&](TLayoutDocumento &layout) {
        layout.Bandas[banda].Componentes[componente].Caixa = caixa;
    });
}

void TCenaDesigner::Deslocar(double dx, double dy)
{
    const TComponenteLayout *c = FEdicao.Componente();
    if (!c)
        return;
    const int banda = FEdicao.BandaSelecionada();
    const int componente = FEdicao.ComponenteSelecionado();
    QRectF caixa = c->Caixa.translated(dx, dy);
    // Only the left and top edges are held: a box at x 0.4 nudged by -1 stops at 0 and keeps its
    // size. Nothing limits it on the right or at the bottom.
    caixa.moveTopLeft(QPointF(std::max(0.0, caixa.x()), std::max(0.0, caixa.y())));
    FEdicao.Alterar(
        QStringLiteral("Mover %1").arg(c->Nome),
        [&](TLayoutDocumento &layout) { layout.Bandas[banda].Componentes[componente].Caixa = caixa; },
        cena_Fusao(0, banda, componente));
}

void TCenaDesigner::Redimensionar(double dl, double da)
{
    const TComponenteLayout *c = FEdicao.Componente();
    if (!c)
        return;
    const int banda = FEdicao.BandaSelecionada();
    const int componente = FEdicao.ComponenteSelecionado();
    QRectF caixa = c->Caixa;
    // A side never goes below 1 mm: a width of 1.5 shrunk by 1 becomes 1, so the box cannot vanish
    // or turn inside out.
    caixa.setWidth(std::max(1.0, caixa.width() + dl));
    caixa.setHeight(std::max(1.0, caixa.height() + da));
    FEdicao.Alterar(
        QStringLiteral("Redimensionar %1").arg(c->Nome),
        [&](TLayoutDocumento &layout) { layout.Bandas[banda].Componentes[componente].Caixa = caixa; },
        cena_Fusao(1, banda, componente));
}

void TCenaDesigner::ExcluirSelecionado()
{
    const TComponenteLayout *c = FEdicao.Componente();
    if (!c)
        return;
    const int banda = FEdicao.BandaSelecionada();
    const int componente = FEdicao.ComponenteSelecionado();
    FEdicao.Alterar(QStringLiteral("Excluir %1").arg(c->Nome), [&](TLayoutDocumento &layout) {
        layout.Bandas[banda].Componentes.removeAt(componente);
    });
    // After the removal the old index would mean the next component, or none at all, so the
    // selection falls back to the band.
    FEdicao.Selecionar(banda);
}

bool TCenaDesigner::InserirComponente(TTipoComponente tipo)
{
    const TLayoutDocumento &layout = FEdicao.Layout();
    if (OperacoesDesigner::OrdemDasBandas(layout).isEmpty()) {
        CancelarInsercao();
        return false;
    }
    const int banda = FEdicao.BandaSelecionada();
    // The remembered click counts only while its band is still the selected one and no component
    // is. Without the test for banda >= 0, no selection and no click, both -1, would match.
    if (banda >= 0 && banda == FBandaClicada && FEdicao.ComponenteSelecionado() < 0) {
        CancelarInsercao();
        QPointF lugar = FPontoClicado;
        lugar.setY(std::max(0.0, lugar.y()));
        Inserir(banda, OperacoesDesigner::NovoComponente(layout, tipo, lugar));
        return true;
    }
    // Choosing another kind while one is waiting replaces it without a second signal, since the
    // waiting itself has not changed.
    const bool antes = FPendente.has_value();
    FPendente = tipo;
    if (!antes)
        emit InsercaoPendenteMudou(true);
    return true;
}

void TCenaDesigner::CancelarInsercao()
{
    if (!FPendente)
        return;
    // The kind is cleared before the signal, so a slot that asks InsercaoPendente() already finds
    // it empty.
    FPendente.reset();
    emit InsercaoPendenteMudou(false);
}

// The component in the band, on the grid, selected; a click point is used
// once.
void TCenaDesigner::Inserir(int banda, TComponenteLayout novo)
{
    FBandaClicada = -1;
    if (AlinharGrade)
        novo.Caixa = OperacoesDesigner::CaixaNaGrade(novo.Caixa, PassoGrade);
    // Read before the append, the count is the index the new component will get: with 3 components
    // there, it becomes index 3. It can be selected only after Alterar has added it.
    const int indice = FEdicao.Layout().Bandas.at(banda).Componentes.size();
    FEdicao.Alterar(QStringLiteral("Inserir %1").arg(novo.Nome),
                    [&](TLayoutDocumento &l) { l.Bandas[banda].Componentes.append(novo); });
    FEdicao.Selecionar(banda, indice);
}

bool TCenaDesigner::SoltarCampo(const QPointF &ponto, const QString &conjunto, const QString &campo)
{
    const TLayoutDocumento &layout = FEdicao.Layout();
    const int banda = OperacoesDesigner::BandaEm(layout, ponto);
    if (banda < 0)
        return false;
    // The field is placed as a palette component is: a point relative to the band, not above its
    // top, then Inserir snaps it and selects it.
    QPointF lugar = NaBanda(banda, ponto);
    lugar.setY(std::max(0.0, lugar.y()));
    TComponenteLayout novo = OperacoesDesigner::NovoComponente(layout, TTipoComponente::Campo, lugar);
    novo.Dados = conjunto;
    novo.Campo = campo;
    Inserir(banda, novo);
    return true;
}

QPointF TCenaDesigner::NaBanda(int banda, const QPointF &ponto) const
{
    // Components are placed from their band's top: with the band at 40, the page point (15, 52)
    // becomes (15, 12). The x stays, as bands start at 0.
    return ponto - QPointF(0, OperacoesDesigner::TopoDaBanda(FEdicao.Layout(), banda));
}

// ---- Mouse: select, then drag the component or one of its handles. The
// item moves on screen while the mouse moves; the layout changes once, when
// the button is released.

void TCenaDesigner::mousePressEvent(QGraphicsSceneMouseEvent *evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    FArrastado = nullptr;
    FAlca = -1;
    FBandaClicada = -1;
    // A component chosen in the palette goes where the clerk clicks, over
    // other components too; a click off the bands gives it up.
    if (FPendente) {
        // The kind is copied first because CancelarInsercao empties FPendente. When no band is
        // under the mouse, the press goes on below as an ordinary click.
        const TTipoComponente tipo = *FPendente;
        CancelarInsercao();
        const int banda = OperacoesDesigner::BandaEm(FEdicao.Layout(), evento->scenePos());
        if (banda >= 0) {
            QPointF lugar = NaBanda(banda, evento->scenePos());
            lugar.setY(std::max(0.0, lugar.y()));
            Inserir(banda, OperacoesDesigner::NovoComponente(FEdicao.Layout(), tipo, lugar));
            return;
        }
    }
    // Items come topmost first and the first known kind decides, so a handle wins over the
    // component below it, and a component over its band.
    for (QGraphicsItem *item : items(evento->scenePos())) {
        if (auto *alca = dynamic_cast<TAlcaDesigner *>(item)) {
            FArrastado = alca->Componente();
            FAlca = alca->Canto();
            break;
        }
        if (auto *componente = dynamic_cast<TItemComponente *>(item)) {
            FArrastado = componente;
            break;
        }
        if (auto *banda = dynamic_cast<TItemBanda *>(item)) {
            // The free click is kept in the band's coordinates, where InserirComponente may use it
            // later.
            FBandaClicada = banda->Indice();
            FPontoClicado = NaBanda(FBandaClicada, evento->scenePos());
            FEdicao.Selecionar(banda->Indice());
            return;
        }
    }
    if (!FArrastado) {
        FEdicao.Selecionar(-1);
        return;
    }
    FInicio = evento->scenePos();
    FCaixaInicial = FArrastado->Caixa();
    TItemComponente *arrastado = FArrastado;
    FEdicao.Selecionar(arrastado->Banda(), arrastado->Indice());
}

void TCenaDesigner::mouseMoveEvent(QGraphicsSceneMouseEvent *evento)
{
    if (!FArrastado || !(evento->buttons() & Qt::LeftButton))
        return;
    // Each move is worked out from the box and point at the press, not from the last move, so grid
    // rounding does not add up along the drag.
    const QPointF delta = evento->scenePos() - FInicio;
    const double passo = AlinharGrade ? PassoGrade : 0;
    if (FAlca < 0) {
        FArrastado->DefinirCaixa(OperacoesDesigner::CaixaNaGrade(FCaixaInicial.translated(delta), passo));
        return;
    }
    // This handle belongs to no component and only lends its corner geometry: where the corner
    // was, and the box once that corner has moved. A corner at (30, 20) dragged by (4.3, 0) aims
    // at (34.3, 20) before the grid is applied.
    TAlcaDesigner alca(static_cast<TAlcaDesigner::TCanto>(FAlca), nullptr);
    const QPointF canto = alca.PosicaoNa(FCaixaInicial) + delta;
    const QPointF cantoNaGrade(OperacoesDesigner::NaGrade(canto.x(), passo), OperacoesDesigner::NaGrade(canto.y(), passo));
    FArrastado->DefinirCaixa(alca.Redimensionada(FCaixaInicial, cantoNaGrade));
}

void TCenaDesigner::mouseReleaseEvent(QGraphicsSceneMouseEvent *)
{
    if (!FArrastado)
        return;
    // Everything needed is copied out of the item now, because GravarCaixa changes the layout and
    // the rebuild deletes the item.
    const QRectF caixa = FArrastado->Caixa();
    const int banda = FArrastado->Banda();
    const int componente = FArrastado->Indice();
    const bool redimensionou = FAlca >= 0;
    FArrastado = nullptr;
    FAlca = -1;
    // A plain click, or a drag back to the start, leaves no undo step.
    if (caixa == FCaixaInicial)
        return;
    const QString nome = FEdicao.Layout().Bandas.at(banda).Componentes.at(componente).Nome;
    GravarCaixa(banda, componente, caixa,
                (redimensionou ? QStringLiteral("Redimensionar %1") : QStringLiteral("Mover %1")).arg(nome));
}

// ---- Keys: arrows nudge by a grid step (Ctrl: a tenth of a millimetre),
// Shift+arrows resize, Delete removes.

void TCenaDesigner::keyPressEvent(QKeyEvent *evento)
{
    if (FPendente && evento->key() == Qt::Key_Escape) {
        CancelarInsercao();
        return;
    }
    // Without a selected component the keys scroll the view.
    if (!FEdicao.Componente()) {
        QGraphicsScene::keyPressEvent(evento);
        return;
    }
    // The lower limit of 0.1 keeps the arrows working even with a grid step of 0. The grid step is
    // used here whether or not AlinharGrade is on.
    const double passo = evento->modifiers() & Qt::ControlModifier ? 0.1 : std::max(PassoGrade, 0.1);
    double dx = 0;
    double dy = 0;
    switch (evento->key()) {
    case Qt::Key_Left: dx = -passo; break;
    case Qt::Key_Right: dx = passo; break;
    case Qt::Key_Up: dy = -passo; break;
    case Qt::Key_Down: dy = passo; break;
    case Qt::Key_Delete:
        ExcluirSelecionado();
        return;
    default:
        QGraphicsScene::keyPressEvent(evento);
        return;
    }
    // The same signs serve both: right and down grow the box, left and up shrink it. Ctrl+Shift
    // resizes by 0.1.
    if (evento->modifiers() & Qt::ShiftModifier)
        Redimensionar(dx, dy);
    else
        Deslocar(dx, dy);
}

// ---- Fields dropped from the field list.

void TCenaDesigner::dragEnterEvent(QGraphicsSceneDragDropEvent *evento)
{
    // Only the format is tested on entry, since the mouse may still reach a band; dragMoveEvent
    // tests each position.
    evento->setAccepted(evento->mimeData()->hasFormat(OperacoesDesigner::TipoMimeCampo()));
}

void TCenaDesigner::dragMoveEvent(QGraphicsSceneDragDropEvent *evento)
{
    evento->setAccepted(evento->mimeData()->hasFormat(OperacoesDesigner::TipoMimeCampo())
                        && OperacoesDesigner::BandaEm(FEdicao.Layout(), evento->scenePos()) >= 0);
}

void TCenaDesigner::dropEvent(QGraphicsSceneDragDropEvent *evento)
{
    QString conjunto;
    QString campo;
    if (!OperacoesDesigner::CampoArrastado(evento->mimeData()->data(OperacoesDesigner::TipoMimeCampo()), conjunto,
                                           campo)) {
        evento->ignore();
        return;
    }
    // The drop is accepted only if a component was really added; off the bands it is refused.
    evento->setAccepted(SoltarCampo(evento->scenePos(), conjunto, campo));
}
