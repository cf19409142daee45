#pragma once

#include <QImage>
#include <QPageLayout>
#include <QRect>
#include <QSize>
#include <QString>

class TPaginaRelatorio;

// The watermark of a layout: a picture stored with it (the first ".BMP"
// document of the layout among the scanned documents) drawn on every page,
// in the middle of the page or where the layout's placement says.
//
// Placements are in printer units of 600 dots per inch on the paper, as the
// layouts of the suite record them.
class TMarcaDAgua
{
public:
    static constexpr int PontosPorPolegada = 600;

    // The picture of the layout; a null image when it has none (or the
    // stored bytes are no picture).
    static QImage Ler(int idRelatorio);

    // Where the picture goes on paper of that size: the middle half of the
    // width and the middle third of the height (X = width / 4,
    // Y = height / 6, from (X, 2Y) to (3X, 4Y)), or, for a placement
    // "M;left;top;right;bottom", those edges, each that is not an integer
    // keeping its default.
    static QRect Retangulo(const QSize &papel, const QString &propriedades);
    // The paper of the page in printer units.
    static QSize Papel(const QPageLayout &pagina);

    TMarcaDAgua(const QImage &imagem, const QRect &retangulo);
    bool Vazia() const { return FImagem.isNull(); }
    // Draws the picture on a page before anything else is on it. The suite
    // combined picture and page by AND, so that white leaves the page as it
    // is; the PDF engine has no raster operations, so the picture's white is
    // made transparent and the page is drawn over it: the same look.
    void Desenhar(TPaginaRelatorio &pagina, const QPageLayout &layout) const;

private:
    QImage FImagem;
    QRect FRetangulo;
};
