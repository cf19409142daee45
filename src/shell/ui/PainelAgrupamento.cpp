/*
 * Draws the grouped columns of a grid as a row of items and turns mouse actions on them into calls
 * on the grid. Atualizar rebuilds the item list; painting, hit tests and the size hint read that
 * list, so it has to run after the grouping changes. A press remembers the item and the point:
 * moving far enough from there starts a drag, and a release on the same item without one is a
 * click. A dragged column travels as its name under a MIME type of its own, which a drop hands to
 * SoltarColuna.
 */
#include "PainelAgrupamento.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "MenuGrade.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

namespace {

const QString painelg_Tipo = QStringLiteral("application/x-kolt-coluna-grade");
constexpr int painelg_Margem = 6;
constexpr int painelg_Degrau = 6;       // each level a step lower
constexpr int painelg_Espaco = 10;      // between items

} // namespace

// The caller owns the result until it passes it to a QDrag, which takes it over.
QMimeData *MimeColunaGrade(const QString &nome)
{
    auto *dados = new QMimeData;
    dados->setData(painelg_Tipo, nome.toUtf8());
    return dados;
}

// The empty answer also serves as the test for foreign data: the drag and drop events below ignore
// whatever gives it.
QString ColunaDoMime(const QMimeData *dados)
{
    if (!dados || !dados->hasFormat(painelg_Tipo))
        return QString();
    return QString::fromUtf8(dados->data(painelg_Tipo));
}

TPainelAgrupamento::TPainelAgrupamento(TGradeKolt *grade)
    : QWidget(grade)
    , FGrade(grade)
{
    setObjectName(QStringLiteral("PainelAgrupamento"));
    setAcceptDrops(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
}

void TPainelAgrupamento::Atualizar()
{
    FItens.clear();
    const QFontMetrics medidas(font());
    int x = painelg_Margem;
    int nivel = 0;
    for (const TColunaOrdenada &coluna : FGrade->ColunasAgrupadas()) {
        const int indice = FGrade->IndiceColuna(coluna.Campo);
        const QString titulo = FGrade->model()->headerData(indice, Qt::Horizontal).toString();
        const int largura = medidas.horizontalAdvance(titulo) + 2 * painelg_Margem;
        // With a first title 50 pixels wide, its item starts at x 6 and is 62 wide; the second
        // starts at 6 + 62 + 10 = 78 and 6 pixels lower.
        const QRect retangulo(x, painelg_Margem + nivel * painelg_Degrau, largura, medidas.height() + 6);
        FItens.append({coluna.Campo, titulo, retangulo});
        x += largura + painelg_Espaco;
        ++nivel;
    }
    // The height hinted depends on the number of levels, so the layout has to ask for it again; a
    // repaint alone would leave the panel at its old height.
    updateGeometry();
    update();
}

QStringList TPainelAgrupamento::Titulos() const
{
    QStringList titulos;
    for (const TItemPainel &item : FItens)
        titulos.append(item.Titulo);
    return titulos;
}

QSize TPainelAgrupamento::sizeHint() const
{
    // An empty panel counts as one level, which keeps room for the hint text. Three levels with a
    // font 14 high give 12 + 14 + 6 + 12 = 44.
    const int niveis = std::max<int>(1, int(FItens.size()));
    return QSize(200, 2 * painelg_Margem + fontMetrics().height() + 6 + (niveis - 1) * painelg_Degrau);
}

int TPainelAgrupamento::ItemNoPonto(const QPoint &ponto) const
{
    for (int i = 0; i < FItens.size(); ++i)
        if (FItens.at(i).Retangulo.contains(ponto))
            return i;
    return -1;
}

int TPainelAgrupamento::NivelNoPonto(const QPoint &ponto) const
{
    // Only x counts. With item centres at 40 and 110, a drop at 30 gives level 0, at 60 level 1
    // and at 200 level 2, after the last.
    for (int i = 0; i < FItens.size(); ++i)
        if (ponto.x() < FItens.at(i).Retangulo.center().x())
            return i;
    return int(FItens.size());
}

void TPainelAgrupamento::SoltarColuna(const QString &nome, const QPoint &ponto)
{
    // Grouping reads the rows a data set has not read yet, which may fail.
    ExecutarAcao(nullptr, [&] {
        FGrade->AgruparPorColuna(nome, NivelNoPonto(ponto));
    }, QStringLiteral("Atenção"));
}

void TPainelAgrupamento::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    pintor.setPen(palette().color(QPalette::Light));
    if (FItens.isEmpty()) {
        pintor.drawText(rect().adjusted(painelg_Margem, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        QStringLiteral("Arraste o título de uma coluna para cá para agrupar por ela"));
        return;
    }
    for (int i = 0; i < FItens.size(); ++i) {
        const TItemPainel &item = FItens.at(i);
        pintor.fillRect(item.Retangulo, palette().brush(QPalette::Button));
        pintor.setPen(palette().color(QPalette::Shadow));
        // drawRect with a thin pen covers one pixel more than the rectangle's width and height;
        // the adjustment keeps the frame inside the item.
        pintor.drawRect(item.Retangulo.adjusted(0, 0, -1, -1));
        pintor.setPen(palette().color(QPalette::ButtonText));
        pintor.drawText(item.Retangulo, Qt::AlignCenter, item.Titulo);
        if (i > 0) {
            // The line that joins a level to the one above it.
            const QRect &anterior = FItens.at(i - 1).Retangulo;
            pintor.setPen(palette().color(QPalette::Shadow));
            pintor.drawLine(anterior.right(), anterior.center().y(), item.Retangulo.left(), anterior.center().y());
        }
    }
}

void TPainelAgrupamento::mousePressEvent(QMouseEvent *evento)
{
    // Another button, or a press beside the items, gives -1, which rules out both the drag and the
    // click.
    FItemPressionado = evento->button() == Qt::LeftButton ? ItemNoPonto(evento->position().toPoint()) : -1;
    FPontoPressionado = evento->position().toPoint();
    QWidget::mousePressEvent(evento);
}

void TPainelAgrupamento::mouseMoveEvent(QMouseEvent *evento)
{
    if (FItemPressionado < 0 || !(evento->buttons() & Qt::LeftButton)
        || (evento->position().toPoint() - FPontoPressionado).manhattanLength() < QApplication::startDragDistance())
        return;
    const QString nome = FItens.at(FItemPressionado).Campo;
    // Forgotten before exec(), which runs until the drop: further moves start no second drag and a
    // release is no click. The name was copied first because the drop may regroup the grid and
    // rebuild the items.
    FItemPressionado = -1;
    auto *arrasto = new QDrag(this);
    arrasto->setMimeData(MimeColunaGrade(nome));
    arrasto->exec(Qt::MoveAction);
}

void TPainelAgrupamento::mouseReleaseEvent(QMouseEvent *evento)
{
    // Pressed and released on an item without dragging it: a click.
    if (FItemPressionado >= 0 && evento->button() == Qt::LeftButton
        && ItemNoPonto(evento->position().toPoint()) == FItemPressionado) {
        const QString campo = FItens.at(FItemPressionado).Campo;   // the items are made again
        FItemPressionado = -1;
        FGrade->InverterGrupo(campo);
    }
    FItemPressionado = -1;
    QWidget::mouseReleaseEvent(evento);
}

void TPainelAgrupamento::dragEnterEvent(QDragEnterEvent *evento)
{
    if (!ColunaDoMime(evento->mimeData()).isEmpty())
        evento->acceptProposedAction();
}

void TPainelAgrupamento::dragMoveEvent(QDragMoveEvent *evento)
{
    // The same test as on entering, so the answer stays the same while the drag moves over the
    // panel.
    if (!ColunaDoMime(evento->mimeData()).isEmpty())
        evento->acceptProposedAction();
}

void TPainelAgrupamento::dropEvent(QDropEvent *evento)
{
    const QString nome = ColunaDoMime(evento->mimeData());
    if (nome.isEmpty())
        return;
    SoltarColuna(nome, evento->position().toPoint());
    evento->acceptProposedAction();
}

void TPainelAgrupamento::contextMenuEvent(QContextMenuEvent *evento)
{
    QMenu menu(this);
    AcrescentarItensAgrupamento(menu, *FGrade);
    menu.exec(evento->globalPos());
}

#include "moc_PainelAgrupamento.cpp"
