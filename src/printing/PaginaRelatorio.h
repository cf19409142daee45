#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

class QTextDocument;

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
    ~TPaginaRelatorio();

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

    // What the components of a layout draw. Boxes are millimetres.
    // Text of any colour and alignment, wrapped on words or one line, cut at
    // the box; a valid fundo fills the box first (else it is transparent).
    void TextoFormatado(const QRectF &caixa, const QString &texto, const QFont &fonte, const QColor &cor,
                        Qt::Alignment alinhamento, bool quebrarLinhas, const QColor &fundo = QColor());
    // A cell of a table: wrapped between words, and inside a word only when
    // the word alone is wider than the box (so nothing is lost), or one line
    // cut short with an ellipsis. Top of the box, its horizontal alignment.
    void TextoCelula(const QRectF &caixa, const QString &texto, const QFont &fonte, const QColor &cor,
                     Qt::Alignment alinhamento, bool quebrarLinhas);
    // The height, in millimetres, the text takes wrapped in that width.
    double AlturaTexto(const QString &texto, const QFont &fonte, double largura) const;
    // Rich text (HTML; plain text when rico is false) laid out in the box's
    // width and cut at its bottom.
    void TextoRico(const QRectF &caixa, const QString &texto, const QFont &fonte, bool rico,
                   const QColor &cor = Qt::black);
    double AlturaTextoRico(const QString &texto, const QFont &fonte, bool rico, double largura) const;
    enum class TForma { Linha, Retangulo, Elipse };
    // A line (the box's diagonal from top-left; a flat box is a horizontal
    // rule), a rectangle or an ellipse; a valid preenchimento fills it.
    void Forma(TForma forma, const QRectF &caixa, double espessura, const QColor &cor,
               const QColor &preenchimento = QColor());
    enum class TAjuste { Esticar, Proporcional, Centralizar };
    void Imagem(const QRectF &caixa, const QImage &imagem, TAjuste ajuste);
    // Interleaved 2 of 5 bars of the digits (an even count; an odd one gets
    // a leading zero), from the box's left, bars as tall as the box.
    // larguraFina is the widest narrow bar wanted in millimetres (narrowed
    // to fit the box, see LarguraFinaITF), razao the wide one's multiple.
    // Nothing is drawn outside the box.
    void BarrasITF(const QRectF &caixa, const QString &digitos, double larguraFina, double razao);
    // A tick box, crossed when marcada.
    void CaixaMarcar(const QRectF &caixa, bool marcada);

    // The texts drawn on this page, in drawing order.
    const QStringList &Textos() const { return FTextos; }

private:
    // The document of a text laid out in a width of pixels; the last one is
    // kept, since an expanding memo is measured and then drawn as it was.
    QTextDocument &DocumentoDoTexto(const QString &texto, const QFont &fonte, bool rico, double larguraPixels) const;

    struct TTextoPreparado
    {
        QString Texto;
        QFont Fonte;
        bool Rico = false;
        double LarguraPixels = -1;
        std::unique_ptr<QTextDocument> Documento;
    };

    QPainter &FPintor;
    QRectF FArea;
    double FPixelsPorMm;
    int FNumero;
    QStringList FTextos;
    mutable TTextoPreparado FUltimoTexto;
};

// The widths of the interleaved 2 of 5 code of the digits, in narrow units:
// bar, space, bar, ... from the start pattern to the stop pattern.
QList<double> LargurasITF(const QString &digitos, double razao);

// The narrowest bar a reader still takes, and the digits of a bank guide's
// barcode: a barcode box is made for them.
inline constexpr double LarguraFinaMinimaITF = 0.25;
inline constexpr int DigitosCodigoBarrasGuia = 44;
// The length of the code in millimetres at that narrow bar.
double ComprimentoITF(const QString &digitos, double larguraFina, double razao);
// The narrow bar the code takes in a box that wide: the one wanted, or a
// narrower one that makes the code fill the box, never under
// LarguraFinaMinimaITF (a box too short for that is refused when the layout
// is designed).
double LarguraFinaITF(const QString &digitos, double larguraCaixa, double larguraFina, double razao);

// Fonts of the printed pages. "Arial", "Times New Roman" and "Courier New"
// stand for the metric-compatible Liberation fonts, so a page looks the same
// on every machine.
QFont FonteRelatorio(double pontos, bool negrito = false, bool italico = false);
QFont FonteRelatorio(const QString &familia, double pontos, bool negrito = false, bool italico = false);
