/*
 * Draws text, rules, shapes, pictures and interleaved 2 of 5 barcodes on one report page, through
 * a painter that belongs to the caller. Positions come in as millimetres and are multiplied by
 * FPixelsPorMm just before painting; measuring methods divide by the same factor on the way back.
 * The text methods also append what they drew to FTextos, which so follows the drawing order. Rich
 * text goes through a cache of one document, so that measuring a text and then drawing it lays it
 * out once. The barcode's length, fitted narrow bar and drawing all derive from the one list of
 * widths made by LargurasITF.
 */
#include "PaginaRelatorio.h"

#include "LeitorRTF.h"
#include "Win1252.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QTextDocument>
#include <QTextOption>
#include <QAbstractTextDocumentLayout>

#include <algorithm>
#include <cmath>

#include <algorithm>

// The painter is held by reference and must outlive the page.
TPaginaRelatorio::TPaginaRelatorio(QPainter &pintor, const QSizeF &areaMm, double pixelsPorMm, int numero)
    : FPintor(pintor), FArea(QPointF(0, 0), areaMm), FPixelsPorMm(pixelsPorMm), FNumero(numero)
{
}

// Defined here, where QTextDocument is a complete type: the header only declares it, and the
// unique_ptr of the cached text could not be destroyed there.
TPaginaRelatorio::~TPaginaRelatorio() = default;

// One factor for both axes. At 10 pixels per millimetre the box (5, 2, 40, 6) becomes (50, 20,
// 400, 60). No margin is added, since the painter's origin already stands on the printable area.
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
    // TextSingleLine treats a line break as a space, so the text never takes a second line.
    FPintor.drawText(EmPixels(caixa), static_cast<int>(alinhamento) | Qt::TextSingleLine, texto);
    FTextos.append(texto);
}

double TPaginaRelatorio::LarguraTexto(const QString &texto, const QFont &fonte) const
{
    // The metrics are bound to the painter's device: a point size takes a different number of
    // pixels at each resolution, and dividing by FPixelsPorMm only gives millimetres when both
    // belong to the same device.
    const QFontMetricsF medidas(fonte, FPintor.device());
    return medidas.horizontalAdvance(texto) / FPixelsPorMm;
}

void TPaginaRelatorio::Linha(double y, double x1, double x2, double espessura)
{
    QPen caneta(Qt::black);
    caneta.setWidthF(espessura * FPixelsPorMm);
    // A flat cap ends the rule exactly at x1 and x2; the default square cap would lengthen it by
    // half its thickness at each end.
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
    // The limiting side fills the box and the other is centred: a 400 x 200 picture in an area of
    // 300 x 300 pixels becomes 300 x 150, with 75 pixels free above and below.
    tamanho.scale(area.size(), Qt::KeepAspectRatio);
    const QRectF destino(area.x() + (area.width() - tamanho.width()) / 2,
                         area.y() + (area.height() - tamanho.height()) / 2, tamanho.width(), tamanho.height());
    FPintor.save();
    FPintor.setRenderHint(QPainter::SmoothPixmapTransform);
    FPintor.drawImage(destino, imagem);
    FPintor.restore();
}

void TPaginaRelatorio::TextoFormatado(const QRectF &caixa, const QString &texto, const QFont &fonte,
                                      const QColor &cor, Qt::Alignment alinhamento, bool quebrarLinhas,
                                      const QColor &fundo)
{
    const QRectF area = EmPixels(caixa);
    // The background comes before the test for an empty text, so an empty field still paints its
    // box.
    if (fundo.isValid())
        FPintor.fillRect(area, fundo);
    if (texto.isEmpty())
        return;
    // drawText keeps the text inside the box by itself; no clip region is
    // set, since a recorded page replays clip regions at the recording's
    // scale.
    FPintor.setFont(fonte);
    FPintor.setPen(cor);
    const int quebra = quebrarLinhas ? Qt::TextWordWrap : Qt::TextSingleLine;
    FPintor.drawText(area, static_cast<int>(alinhamento) | quebra, texto);
    FTextos.append(texto);
}

void TPaginaRelatorio::TextoCelula(const QRectF &caixa, const QString &texto, const QFont &fonte, const QColor &cor,
                                   Qt::Alignment alinhamento, bool quebrarLinhas)
{
    if (texto.isEmpty())
        return;
    const QRectF area = EmPixels(caixa);
    // Only the horizontal part of the alignment is taken. The vertical part is replaced by the
    // top, and a value without a horizontal part means left.
    const Qt::Alignment horizontal = alinhamento & Qt::AlignHorizontal_Mask;
    const Qt::Alignment lugar = (horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignTop;
    FPintor.setFont(fonte);
    FPintor.setPen(cor);
    if (quebrarLinhas) {
        QTextOption opcao(lugar);
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        FPintor.drawText(area, texto, opcao);
        FTextos.append(texto);
        return;
    }
    const QFontMetricsF medidas(fonte, FPintor.device());
    // Without wrapping only the text before the first line break is kept, then shortened to the
    // box: "Rua A\nCentro" gives "Rua A". FTextos receives this shortened line, not the whole
    // text.
    const QString linha = medidas.elidedText(texto.section(u'\n', 0, 0), Qt::ElideRight, area.width());
    FPintor.drawText(area, static_cast<int>(lugar) | Qt::TextSingleLine, linha);
    FTextos.append(linha);
}

double TPaginaRelatorio::AlturaTexto(const QString &texto, const QFont &fonte, double largura) const
{
    const QFontMetricsF medidas(fonte, FPintor.device());
    // The height of the limit is only a very large number, so that the width alone decides where
    // the lines break.
    const QRectF limite(0, 0, largura * FPixelsPorMm, 1e6);
    return medidas.boundingRect(limite, Qt::TextWordWrap, texto).height() / FPixelsPorMm;
}

namespace {

// The document of a rich text in a width of pixels; the font keeps its
// point size on the painter's device.
void pagina_PrepararDocumento(QTextDocument &documento, const QString &texto, const QFont &fonte, bool rico,
                              QPaintDevice *dispositivo, double largura)
{
    // The device is set before the content is laid out, so that point sizes are turned into pixels
    // at its resolution. The margin is zeroed because Qt's default one would move the text off the
    // box's corner and narrow its lines.
    documento.documentLayout()->setPaintDevice(dispositivo);
    documento.setDefaultFont(fonte);
    documento.setDocumentMargin(0);
    if (rico && TLeitorRTF::EhRTF(texto)) {
        // RTF (a field of the database, or the component's text) is read
        // by the rich-text layer; what does not read prints as it stands.
        try {
            LerCorpoRTF(ParaWin1252(texto), documento);
        } catch (const ETextoRicoInvalido &) {
            // setPlainText replaces the whole content, so nothing read before the failure stays in
            // the document.
            documento.setPlainText(texto);
        }
    } else if (rico) {
        documento.setHtml(texto);
    } else {
        documento.setPlainText(texto);
    }
    // The width makes the lines wrap; the document's height that AlturaTextoRico returns depends
    // on it.
    documento.setTextWidth(largura);
}

} // namespace

// Returns the cached document, rebuilt when the text, font, kind or width differs from the last
// call. The reference holds only until a call with another text, which destroys the document, so
// callers use it at once. The cache is mutable because measuring is const.
QTextDocument &TPaginaRelatorio::DocumentoDoTexto(const QString &texto, const QFont &fonte, bool rico,
                                                  double larguraPixels) const
{
    TTextoPreparado &ultimo = FUltimoTexto;
    // Widths within a hundredth of a pixel count as equal, since measuring and drawing may reach
    // the same width through different roundings.
    const bool mesmo = ultimo.Documento && ultimo.Rico == rico && std::abs(ultimo.LarguraPixels - larguraPixels) < 0.01
                       && ultimo.Texto == texto && ultimo.Fonte == fonte;
    if (!mesmo) {
        ultimo.Documento = std::make_unique<QTextDocument>();
        pagina_PrepararDocumento(*ultimo.Documento, texto, fonte, rico, FPintor.device(), larguraPixels);
        ultimo.Texto = texto;
        ultimo.Fonte = fonte;
        ultimo.Rico = rico;
        ultimo.LarguraPixels = larguraPixels;
    }
    return *ultimo.Documento;
}

void TPaginaRelatorio::TextoRico(const QRectF &caixa, const QString &texto, const QFont &fonte, bool rico,
                                 const QColor &cor)
{
    if (texto.isEmpty())
        return;
    const QRectF area = EmPixels(caixa);
    QTextDocument &documento = DocumentoDoTexto(texto, fonte, rico, area.width());
    // Lines below the box are left out by the layout's own clip, not by a
    // clip region of the painter (see TextoFormatado).
    QAbstractTextDocumentLayout::PaintContext contexto;
    // The clip is in the document's own coordinates, which start at (0, 0) because the painter is
    // moved to the box's corner before drawing.
    contexto.clip = QRectF(0, 0, area.width(), area.height());
    // The palette colours only the text that has no colour of its own; colours set inside the HTML
    // or RTF stay.
    contexto.palette.setColor(QPalette::Text, cor);
    FPintor.save();
    FPintor.translate(area.topLeft());
    documento.documentLayout()->draw(&FPintor, contexto);
    FPintor.restore();
    FTextos.append(documento.toPlainText());
}

// Uses the same cached document as TextoRico, so measuring with the width of the box to be drawn
// spares a second layout. An empty text takes no height, in keeping with TextoRico, which draws
// nothing for it.
double TPaginaRelatorio::AlturaTextoRico(const QString &texto, const QFont &fonte, bool rico, double largura) const
{
    if (texto.isEmpty())
        return 0;
    return DocumentoDoTexto(texto, fonte, rico, largura * FPixelsPorMm).size().height() / FPixelsPorMm;
}

void TPaginaRelatorio::Forma(TForma forma, const QRectF &caixa, double espessura, const QColor &cor,
                             const QColor &preenchimento)
{
    const QRectF area = EmPixels(caixa);
    QPen caneta(cor);
    caneta.setWidthF(espessura * FPixelsPorMm);
    FPintor.save();
    // A thickness of zero needs NoPen: Qt draws a pen of width 0 as a line one pixel wide. The
    // brush is also set in both cases, so that one left on the painter does not fill the shape.
    FPintor.setPen(espessura > 0 ? caneta : QPen(Qt::NoPen));
    FPintor.setBrush(preenchimento.isValid() ? QBrush(preenchimento) : QBrush(Qt::NoBrush));
    switch (forma) {
    case TForma::Linha:
        // A box without height gives a horizontal line and one without width a vertical one;
        // negative sizes count as flat too. Otherwise the line falls from the top left to the
        // bottom right.
        if (caixa.height() <= 0)
            FPintor.drawLine(area.topLeft(), area.topRight());
        else if (caixa.width() <= 0)
            FPintor.drawLine(area.topLeft(), area.bottomLeft());
        else
            FPintor.drawLine(area.topLeft(), area.bottomRight());
        break;
    case TForma::Retangulo:
        FPintor.drawRect(area);
        break;
    case TForma::Elipse:
        FPintor.drawEllipse(area);
        break;
    }
    FPintor.restore();
}

// Proporcional goes to the other overload. Esticar keeps the initial values, the whole picture
// over the whole box, which may distort it; Centralizar replaces both rectangles.
void TPaginaRelatorio::Imagem(const QRectF &caixa, const QImage &imagem, TAjuste ajuste)
{
    if (imagem.isNull() || caixa.isEmpty())
        return;
    if (ajuste == TAjuste::Proporcional) {
        Imagem(caixa, imagem);
        return;
    }
    const QRectF area = EmPixels(caixa);
    QRectF destino = area;
    QRectF origem = imagem.rect();
    if (ajuste == TAjuste::Centralizar) {
        // The picture at its own size (its dots per metre), centred; what
        // passes the box is cut off the source, not clipped (see
        // TextoFormatado).
        const double pontosPorMmX = imagem.dotsPerMeterX() > 0 ? imagem.dotsPerMeterX() / 1000.0 : 96 / 25.4;
        const double pontosPorMmY = imagem.dotsPerMeterY() > 0 ? imagem.dotsPerMeterY() / 1000.0 : 96 / 25.4;
        // The part of the picture, in its own dots, that fits the box. A 1000 x 500 picture at 10
        // dots per millimetre in a box of 60 x 80 mm keeps 600 x 500 dots, taken from x = 200, and
        // is drawn 60 x 50 mm with 15 mm free above and below.
        const QSizeF cabe(std::min(double(imagem.width()), caixa.width() * pontosPorMmX),
                          std::min(double(imagem.height()), caixa.height() * pontosPorMmY));
        origem = QRectF((imagem.width() - cabe.width()) / 2, (imagem.height() - cabe.height()) / 2, cabe.width(),
                        cabe.height());
        const QSizeF tamanho(cabe.width() / pontosPorMmX * FPixelsPorMm, cabe.height() / pontosPorMmY * FPixelsPorMm);
        destino = QRectF(area.center().x() - tamanho.width() / 2, area.center().y() - tamanho.height() / 2,
                         tamanho.width(), tamanho.height());
    }
    FPintor.save();
    FPintor.setRenderHint(QPainter::SmoothPixmapTransform);
    FPintor.drawImage(destino, imagem, origem);
    FPintor.restore();
}

// Characters that are not digits are dropped first, then an odd count gets its leading zero. In
// each pair the first digit gives the bars and the second the spaces between them. With razao 3,
// "7" becomes "07" and its pair gives 1, 1, 1, 1, 3, 1, 3, 3, 1, 3.
QList<double> LargurasITF(const QString &digitos, double razao)
{
    // Narrow (n) and wide (w) elements of each digit.
    static const char *const padroes[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                            "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    QString codigo;
    for (const QChar c : digitos) {
        if (c.isDigit())
            codigo.append(c);
    }
    if (codigo.size() % 2 != 0)
        codigo.prepend(u'0');
    const auto largura = [&](char elemento) { return elemento == 'w' ? razao : 1.0; };

    // The start pattern: bar, space, bar, space, all narrow. Its even count, and the ten widths of
    // each pair, keep bars on the even positions of the list, which BarrasITF relies on.
    QList<double> larguras{1, 1, 1, 1};
    for (qsizetype i = 0; i + 1 < codigo.size(); i += 2) {
        const char *barras = padroes[codigo.at(i).digitValue()];
        const char *espacos = padroes[codigo.at(i + 1).digitValue()];
        for (int k = 0; k < 5; ++k) {
            larguras.append(largura(barras[k]));
            larguras.append(largura(espacos[k]));
        }
    }
    // The stop pattern: a wide bar, a narrow space and a narrow bar, so the code ends on a bar.
    larguras.append({razao, 1, 1});
    return larguras;
}

// Sums the widths and multiplies by the narrow bar. With razao 3, 44 digits make 22 pairs of 18
// units plus 9 for start and stop: 405 units, or 101.25 mm at 0.25 mm.
double ComprimentoITF(const QString &digitos, double larguraFina, double razao)
{
    double modulos = 0;
    for (const double largura : LargurasITF(digitos, razao))
        modulos += largura;
    return modulos * larguraFina;
}

double LarguraFinaITF(const QString &digitos, double larguraCaixa, double larguraFina, double razao)
{
    // Measured with a narrow bar of 1, the length is the number of narrow units in the code.
    const double comprimento = ComprimentoITF(digitos, 1, razao);
    if (comprimento <= 0 || comprimento * larguraFina <= larguraCaixa)
        return larguraFina;
    // For 405 units and a wanted bar of 0.4 mm, a box of 120 mm gives 120 / 405, about 0.296 mm;
    // one of 90 mm would give 0.222, so the minimum of 0.25 holds. The inner min keeps a wanted
    // bar already under the minimum from being widened.
    return std::max(larguraCaixa / comprimento, std::min(larguraFina, LarguraFinaMinimaITF));
}

void TPaginaRelatorio::BarrasITF(const QRectF &caixa, const QString &digitos, double larguraFina, double razao)
{
    const QList<double> larguras = LargurasITF(digitos, razao);
    const double fina = LarguraFinaITF(digitos, caixa.width(), larguraFina, razao);
    FPintor.save();
    FPintor.setClipRect(EmPixels(caixa), Qt::IntersectClip);
    double x = caixa.left();
    for (qsizetype i = 0; i < larguras.size(); ++i) {
        const double largura = larguras.at(i) * fina;
        // Even positions are bars and are filled; odd ones are spaces and only move x on.
        if (i % 2 == 0)
            FPintor.fillRect(EmPixels(QRectF(x, caixa.top(), largura, caixa.height())), Qt::black);
        x += largura;
    }
    FPintor.restore();
}

void TPaginaRelatorio::CaixaMarcar(const QRectF &caixa, bool marcada)
{
    // The tick box is a square with the box's shorter side, at the left and centred in height. A
    // box of 10 x 4 mm gives a 4 mm square whose cross runs from 0.8 to 3.2 mm.
    const double lado = std::min(caixa.width(), caixa.height());
    const QRectF quadro(caixa.left(), caixa.top() + (caixa.height() - lado) / 2, lado, lado);
    Forma(TForma::Retangulo, quadro, 0.2, Qt::black);
    if (marcada) {
        Forma(TForma::Linha, quadro.adjusted(lado * 0.2, lado * 0.2, -lado * 0.2, -lado * 0.2), 0.3, Qt::black);
        const QRectF outra = quadro.adjusted(lado * 0.2, lado * 0.2, -lado * 0.2, -lado * 0.2);
        const QRectF area = EmPixels(outra);
        // The rising stroke is drawn directly, because Forma only draws the falling diagonal; pen
        // width and inset match the first stroke.
        QPen caneta(Qt::black);
        caneta.setWidthF(0.3 * FPixelsPorMm);
        FPintor.save();
        FPintor.setPen(caneta);
        FPintor.drawLine(area.bottomLeft(), area.topRight());
        FPintor.restore();
    }
}

namespace {

void pagina_SubstituirFontes()
{
    // The substitution table belongs to the whole application, so it is filled once: the static's
    // initialiser runs on the first call only.
    static const bool feito = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        return true;
    }();
    (void)feito;
}

} // namespace

QFont FonteRelatorio(double pontos, bool negrito, bool italico)
{
    return FonteRelatorio(QStringLiteral("Arial"), pontos, negrito, italico);
}

QFont FonteRelatorio(const QString &familia, double pontos, bool negrito, bool italico)
{
    pagina_SubstituirFontes();
    QFont fonte(familia);
    // The hint guides Qt's choice when the family is not installed. It goes by a part of the name,
    // in any case; a family with neither "Courier" nor "Times" in it counts as sans serif.
    fonte.setStyleHint(familia.contains(QLatin1String("Courier"), Qt::CaseInsensitive) ? QFont::Monospace
                       : familia.contains(QLatin1String("Times"), Qt::CaseInsensitive) ? QFont::Serif
                                                                                        : QFont::SansSerif);
    // Qt accepts only point sizes above zero.
    fonte.setPointSizeF(pontos);
    fonte.setBold(negrito);
    fonte.setItalic(italico);
    return fonte;
}
