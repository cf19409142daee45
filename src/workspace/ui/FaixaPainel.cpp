/*
 * Paints a narrow clickable strip with an arrow and an optional sideways label. It keeps no open
 * or closed state: it reports clicks, and its owner sets the matching arrow and tooltip through
 * DefinirSeta.
 */
#include "FaixaPainel.h"

#include <QMouseEvent>
#include <QPainter>

TFaixaPainel::TFaixaPainel(const QString &rotulo, QWidget *pai)
    : QWidget(pai)
    , FRotulo(rotulo)
{
    setFixedWidth(10);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
}

void TFaixaPainel::DefinirSeta(const QString &seta, const QString &dica)
{
    FSeta = seta;
    setToolTip(dica);
    update();
}

void TFaixaPainel::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    QFont fonte = font();
    fonte.setPixelSize(9);
    fonte.setBold(true);
    pintor.setFont(fonte);
    pintor.setPen(palette().color(QPalette::WindowText));
    pintor.drawText(QRect(0, 2, width(), 12), Qt::AlignCenter, FSeta);
    if (FRotulo.isEmpty())
        return;
    // After the turn, local x runs up and local y runs right. At width 10 the origin lies at x =
    // 9, so the label's edge at y = -8 falls at x = 1.
    pintor.translate(width() / 2 + 4, height() / 2);
    pintor.rotate(-90);
    fonte.setBold(false);
    pintor.setFont(fonte);
    pintor.drawText(QRect(-height() / 2, -8, height(), 12), Qt::AlignCenter, FRotulo);
}

void TFaixaPainel::mouseReleaseEvent(QMouseEvent *evento)
{
    // A release outside the strip does not count as a click.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit Clicado();
}

#include "moc_FaixaPainel.cpp"
