/*
 * Draws band captions above a grid by reading the grid's column order, widths and scroll position
 * afresh at each paint. Trechos merges neighbouring columns of one band into spans, and paintEvent
 * frames and titles them; no span is stored between calls.
 */
#include "CabecalhoBandas.h"

#include "GradeKolt.h"

#include <QHeaderView>
#include <QPainter>

TCabecalhoBandas::TCabecalhoBandas(TGradeKolt *grade)
    : QWidget(grade)
    , FGrade(grade)
{
    setObjectName(QStringLiteral("CabecalhoBandas"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    grade->SeguirColunas(this);
}

QSize TCabecalhoBandas::sizeHint() const
{
    return QSize(100, fontMetrics().height() + 8);
}

QList<TCabecalhoBandas::TTrecho> TCabecalhoBandas::Trechos() const
{
    QList<TTrecho> trechos;
    const QHeaderView *titulos = FGrade->horizontalHeader();
    int bandaAnterior = -1;
    for (int v = 0; v < titulos->count(); ++v) {
        const int coluna = titulos->logicalIndex(v);
        // Skipped before bandaAnterior changes, so a hidden column between two of the same band
        // does not split the caption.
        if (FGrade->isColumnHidden(coluna))
            continue;
        const int banda = FGrade->BandaDaColuna(coluna);
        const QRect celula(FGrade->columnViewportPosition(coluna), 0, FGrade->columnWidth(coluna), height());
        // Visible columns in bands 0, 0, 1, 0 give three spans. Columns without a band (-1) are
        // not merged: each gets an untitled span.
        if (banda >= 0 && banda == bandaAnterior && !trechos.isEmpty())
            trechos.last().Retangulo = trechos.last().Retangulo.united(celula);
        else
            trechos.append({banda >= 0 ? FGrade->Bandas().at(banda).Titulo : QString(), celula});
        bandaAnterior = banda;
    }
    return trechos;
}

void TCabecalhoBandas::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    for (const TTrecho &trecho : Trechos()) {
        pintor.setPen(palette().color(QPalette::Mid));
        pintor.drawRect(trecho.Retangulo.adjusted(0, 0, -1, -1));
        pintor.setPen(palette().color(QPalette::ButtonText));
        // A band wider than the grid shows its title over the part in view.
        pintor.drawText(trecho.Retangulo.intersected(rect()), Qt::AlignCenter, trecho.Titulo);
    }
}

#include "moc_CabecalhoBandas.cpp"
