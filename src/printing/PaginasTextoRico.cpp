/*
 * Turns paginated rich text into prepared pages; the document overload paginates first and hands
 * its pages to the other, so both give the same layout, title and scale.
 */
#include "PaginasTextoRico.h"

#include <QPageLayout>
#include <QPageSize>

TPaginasPreparadas PaginasPreparadasDoTextoRico(const TPaginasRicas &paginas, const QString &titulo)
{
    TPaginasPreparadas preparadas;
    const QSizeF tamanhoMm(paginas.Pagina.Largura * 25.4 / 1440, paginas.Pagina.Altura * 25.4 / 1440);
    const auto orientacao = tamanhoMm.width() > tamanhoMm.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    // QPageSize takes the sheet upright and the orientation turns it: 16838 by 11906 units give
    // 297 by 210 mm, passed as 210 by 297 with Landscape.
    const QSizeF retrato = orientacao == QPageLayout::Landscape ? tamanhoMm.transposed() : tamanhoMm;
    preparadas.Pagina = QPageLayout(QPageSize(retrato, QPageSize::Millimeter), orientacao, QMarginsF(0, 0, 0, 0),
                                    QPageLayout::Millimeter);
    preparadas.Titulo = titulo;
    preparadas.PixelsPorMm = paginas.PixelsPorMm;
    for (int i = 0; i < paginas.Quantidade(); ++i)
        preparadas.Adicionar(paginas.Figuras.at(i), paginas.Textos.at(i));
    return preparadas;
}

TPaginasPreparadas PaginasPreparadasDoTextoRico(const TDocumentoRico &documento, const QString &titulo)
{
    return PaginasPreparadasDoTextoRico(TPaginadorRico::Paginar(documento), titulo);
}
