/*
 * Paints an item view cell in two passes: the style draws the cell with its text removed, which
 * gives background and selection, then the characters are drawn over it one by one in the colour
 * of their class. classes is indexed in step with texto, so it must be at least as long as the
 * part that is drawn.
 */
#include "DesenhoExpressao.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QWidget>

void DesenharExpressao(QPainter *pintor, QStyleOptionViewItem o, const QString &texto, const QString &classes)
{
    const QWidget *widget = o.widget;
    const bool selecionada = o.state & QStyle::State_Selected;
    o.text.clear();
    widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, pintor, widget);
    const QRect area = o.rect.adjusted(2, 2, 0, -2);
    const QFontMetrics metrica(o.font);
    const QColor normal = o.palette.color(selecionada ? QPalette::HighlightedText : QPalette::Text);
    pintor->save();
    pintor->setFont(o.font);
    pintor->setClipRect(o.rect);
    int x = area.left();
    // Stops at the right edge, since the clip would hide what lies beyond.
    for (int i = 0; i < texto.size() && x < area.right(); ++i) {
        const QString letra(texto[i]);
        // The advance is measured per character, so the highlight boxes of neighbouring hit
        // characters join without a gap.
        const int largura = metrica.horizontalAdvance(letra);
        const QRect caixa(x, area.top(), largura, area.height());
        QColor cor = normal;
        switch (classes[i].unicode()) {
        case u'1': cor = QColor(0, 128, 128); break;
        case u'2': cor = QColor(Qt::red); break;
        case u'4': cor = QColor(255, 0, 255); break;
        case u'3':
            // On the selected row the highlight is the row's own colour,
            // so there the hit takes the plain cell's colours instead.
            pintor->fillRect(caixa, o.palette.brush(selecionada ? QPalette::Base : QPalette::Highlight));
            cor = o.palette.color(selecionada ? QPalette::Text : QPalette::HighlightedText);
            break;
        default: break;
        }
        pintor->setPen(cor);
        pintor->drawText(caixa, Qt::AlignVCenter | Qt::AlignLeft, letra);
        x += largura;
    }
    pintor->restore();
}
