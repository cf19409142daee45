/*
 * Paints a strip of summary cells under a grid. No column state is kept here: each repaint asks
 * the grid again for positions, widths and texts, which keeps the cells in line with its columns.
 */
#include "RodapeGrade.h"

#include "GradeKolt.h"

#include <QHeaderView>
#include <QPainter>

namespace {

constexpr int rodapeg_Folga = 4;

} // namespace

TRodapeGrade::TRodapeGrade(TGradeKolt *grade)
    : QWidget(grade)
    , FGrade(grade)
{
    setObjectName(QStringLiteral("RodapeGrade"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    grade->SeguirColunas(this);
}

QSize TRodapeGrade::sizeHint() const
{
    // The last 2 is the free pixel above and below the cells: a 16 pixel font gives 16 + 8 + 2 =
    // 26.
    return QSize(100, fontMetrics().height() + 2 * rodapeg_Folga + 2);
}

void TRodapeGrade::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    const QAbstractItemModel *modelo = FGrade->model();
    if (!modelo)
        return;
    QFont fonte = font();
    fonte.setBold(true);
    pintor.setFont(fonte);
    for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
        if (FGrade->isColumnHidden(coluna))
            continue;
        const QRect celula(FGrade->columnViewportPosition(coluna), 1, FGrade->columnWidth(coluna), height() - 2);
        // Positions count from the visible left edge: at -30, an 80 wide column ends at 49 and is
        // drawn; at -90 it ends at -11 and is skipped.
        if (celula.right() < 0 || celula.left() > width())
            continue;
        const QString texto = FGrade->ModeloAgrupado()->TextoRodape(coluna);
        if (texto.isEmpty())
            continue;
        pintor.setPen(palette().color(QPalette::Mid));
        pintor.drawRect(celula.adjusted(1, 0, -2, -1));
        pintor.setPen(palette().color(QPalette::ButtonText));
        pintor.drawText(celula.adjusted(rodapeg_Folga, 0, -rodapeg_Folga, 0), Qt::AlignRight | Qt::AlignVCenter,
                        texto);
    }
}

#include "moc_RodapeGrade.cpp"
