#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// One page of a report while it is drawn. Positions and sizes are in
// millimetres from the top-left corner of the printable area (inside the
// margins); the page turns them into the device's pixels, so one drawing
// goes to a printer, a PDF file or a picture alike. Fonts keep their point
// sizes on every device.
class TPaginaRelatorio
{
public:
    // pintor stands with (0, 0) on the top-left corner of the printable
    // area; pixelsPorMm converts millimetres into its units.
    TPaginaRelatorio(QPainter &pintor, const QSizeF &areaMm, double pixelsPorMm, int numero);

    int Numero() const { return FNumero; }
    double Largura() const { return FArea.width(); }
    double Altura() const { return FArea.height(); }
    QPainter &Pintor() { return FPintor; }
    double PixelsPorMm() const { return FPixelsPorMm; }
    QRectF EmPixels(const QRectF &caixaMm) const;

    // A line of text in the box, with the box's alignment; nothing for an
    // empty text. The text is remembered as a text of the page.
    void Texto(const QRectF &caixa, const QString &texto, const QFont &fonte,
               Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    // The width, in millimetres, that the text takes in that font.
    double LarguraTexto(const QString &texto, const QFont &fonte) const;
    // A horizontal rule of the given thickness (millimetres) centred on y.
    void Linha(double y, double x1, double x2, double espessura);
    // The picture scaled to fit the box, proportions kept, centred.
    void Imagem(const QRectF &caixa, const QImage &imagem);

    // The texts drawn on this page, in drawing order.
    const QStringList &Textos() const { return FTextos; }

private:
    QPainter &FPintor;
    QRectF FArea;
    double FPixelsPorMm;
    int FNumero;
    QStringList FTextos;
};

// Fonts of the printed pages.
QFont FonteRelatorio(double pontos, bool negrito = false, bool italico = false);
