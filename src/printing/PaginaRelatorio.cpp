#include "PaginaRelatorio.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

TPaginaRelatorio::TPaginaRelatorio(QPainter &pintor, const QSizeF &areaMm, double pixelsPorMm, int numero)
    : FPintor(pintor), FArea(QPointF(0, 0), areaMm), FPixelsPorMm(pixelsPorMm), FNumero(numero)
{
}

QRectF TPaginaRelatorio::EmPixels(const QRectF &caixaMm) const
{
    return QRectF(caixaMm.x() * FPixelsPorMm, caixaMm.y() * FPixelsPorMm, caixaMm.width() * FPixelsPorMm,
                  caixaMm.height() * FPixelsPorMm);
}

void TPaginaRelatorio::Texto(const QRectF &caixa, const QString &texto, const QFont &fonte,
                             Qt::Alignment alinhamento)
{
    if (texto.isEmpty())
        return;
    FPintor.setFont(fonte);
    FPintor.setPen(Qt::black);
    FPintor.drawText(EmPixels(caixa), static_cast<int>(alinhamento) | Qt::TextSingleLine, texto);
    FTextos.append(texto);
}

double TPaginaRelatorio::LarguraTexto(const QString &texto, const QFont &fonte) const
{
    const QFontMetricsF medidas(fonte, FPintor.device());
    return medidas.horizontalAdvance(texto) / FPixelsPorMm;
}

void TPaginaRelatorio::Linha(double y, double x1, double x2, double espessura)
{
    QPen caneta(Qt::black);
    caneta.setWidthF(espessura * FPixelsPorMm);
    caneta.setCapStyle(Qt::FlatCap);
    FPintor.setPen(caneta);
    FPintor.drawLine(QPointF(x1 * FPixelsPorMm, y * FPixelsPorMm), QPointF(x2 * FPixelsPorMm, y * FPixelsPorMm));
}

void TPaginaRelatorio::Imagem(const QRectF &caixa, const QImage &imagem)
{
    if (imagem.isNull() || caixa.isEmpty())
        return;
    const QRectF area = EmPixels(caixa);
    QSizeF tamanho = imagem.size();
    tamanho.scale(area.size(), Qt::KeepAspectRatio);
    const QRectF destino(area.x() + (area.width() - tamanho.width()) / 2,
                         area.y() + (area.height() - tamanho.height()) / 2, tamanho.width(), tamanho.height());
    FPintor.save();
    FPintor.setRenderHint(QPainter::SmoothPixmapTransform);
    FPintor.drawImage(destino, imagem);
    FPintor.restore();
}

QFont FonteRelatorio(double pontos, bool negrito, bool italico)
{
    QFont fonte(QStringLiteral("Arial"));
    fonte.setStyleHint(QFont::SansSerif);
    fonte.setPointSizeF(pontos);
    fonte.setBold(negrito);
    fonte.setItalic(italico);
    return fonte;
}
