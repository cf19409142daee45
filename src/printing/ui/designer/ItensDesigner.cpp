/*
 * Draws the designer's bands and components as graphics items in a scene measured in millimetres.
 * TItemComponente::Novo picks the subclass for a component's type; paint then sets up a
 * TPaginaRelatorio over the view's painter and calls the Desenhar of that subclass. A selected
 * component owns four TAlcaDesigner children at its corners, which work out the box a drag would
 * give. Component items hold their own copy of the component, so nothing here changes the edited
 * layout.
 */
#include "ItensDesigner.h"

#include "OperacoesDesigner.h"
#include "PaginaRelatorio.h"

#include <QBrush>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// Millimetres per unit of the painter's device: the page code draws in
// device pixels, the scene is in millimetres.
double itens_PixelsPorMm(const QPainter *pintor)
{
    // At 96 dpi this is 96 / 25.4, about 3.78 pixels per millimetre. The fallback to 96 covers a
    // missing device and a reported 0, so the callers, which scale by 1 / k, do not divide by
    // zero.
    const QPaintDevice *dispositivo = pintor->device();
    const int dpi = dispositivo ? dispositivo->logicalDpiY() : 96;
    return (dpi > 0 ? dpi : 96) / 25.4;
}

// The digits a barcode shows while designing (its content comes from the
// data when it prints).
const QString itens_DigitosExemplo = QStringLiteral("00000000000000000000000000000000000000000000");

class TItemRotulo : public TItemComponente
{
public:
    using TItemComponente::TItemComponente;

protected:
    void Desenhar(TPaginaRelatorio &pagina, const QRectF &caixa) const override
    {
        DesenharTexto(pagina, caixa, Componente().Texto);
    }
};

// Fields, expressions and system values show what they stand for.
class TItemCampo : public TItemComponente
{
public:
    using TItemComponente::TItemComponente;

protected:
    void Desenhar(TPaginaRelatorio &pagina, const QRectF &caixa) const override
    {
        DesenharTexto(pagina, caixa, OperacoesDesigner::TextoDeDesenho(Componente()));
    }
};

class TItemExpressao : public TItemCampo
{
public:
    using TItemCampo::TItemCampo;
};

class TItemSistema : public TItemCampo
{
public:
    using TItemCampo::TItemCampo;
};

class TItemMemo : public TItemComponente
{
public:
    using TItemComponente::TItemComponente;

protected:
    void Desenhar(TPaginaRelatorio &pagina, const QRectF &caixa) const override
    {
        const TComponenteLayout &c = Componente();
        // TextoRico gets no background colour, unlike the text call in DesenharTexto, so the fill
        // is drawn first and the text over it. The text counts as rich only when it is the
        // component's own: with Campo set it is drawn plain.
        if (c.Fundo.isValid())
            pagina.Forma(TPaginaRelatorio::TForma::Retangulo, caixa, 0, c.Fundo, c.Fundo);
        pagina.TextoRico(caixa, OperacoesDesigner::TextoDeDesenho(c),
                         FonteRelatorio(c.Fonte, c.Tamanho, c.Negrito, c.Italico), c.Rico && c.Campo.isEmpty(),
                         c.Cor);
    }
};

class TItemImagem : public TItemComponente
{
public:
    using TItemComponente::TItemComponente;

protected:
    void Desenhar(TPaginaRelatorio &pagina, const QRectF &caixa) const override
    {
        const TComponenteLayout &c = Componente();
        // Only a fixed picture can be shown while designing. When Campo is set it wins, even if
        // Png holds bytes, and the frame below is drawn.
        if (c.Campo.isEmpty() && !c.Png.isEmpty()) {
            pagina.Imagem(caixa, QImage::fromData(c.Png), c.Ajuste);
            return;
        }
        // A picture of the data shows where it goes.
        pagina.Forma(TPaginaRelatorio::TForma::Retangulo, caixa, 0.1, Qt::gray);
        pagina.TextoFormatado(caixa, c.Campo.isEmpty() ? QStringLiteral("Imagem") : OperacoesDesigner::TextoDeDesenho(c),
                              FonteRelatorio(7), Qt::gray, Qt::AlignCenter, true);
    }
};

class TItemCodigoBarras : public TItemComponente
{
public:
    using TItemComponente::TItemComponente;

protected:
    void Desenhar(TPaginaRelatorio &pagina, const QRectF &caixa) const override
    {
        const TComponenteLayout &c = Componente();
        pagina.BarrasITF(caixa, itens_DigitosExemplo, c.LarguraFina, c.Razao);
    }
};

class TItemForma : public TItemComponente
{
public:
    using TItemComponente::TItemComponente;

protected:
    void Desenhar(TPaginaRelatorio &pagina, const QRectF &caixa) const override
    {
        const TComponenteLayout &c = Componente();
        pagina.Forma(c.Forma, caixa, c.Espessura, c.Cor, c.Fundo);
    }
};

class TItemCaixaMarcar : public TItemComponente
{
public:
    using TItemComponente::TItemComponente;

protected:
    void Desenhar(TPaginaRelatorio &pagina, const QRectF &caixa) const override { pagina.CaixaMarcar(caixa, true); }
};

} // namespace

// ---- TItemBanda

TItemBanda::TItemBanda(const TBandaLayout &banda, int indice, double largura, double passoGrade)
    : FTitulo(OperacoesDesigner::TituloDaBanda(banda)), FLargura(largura), FAltura(banda.Banda.Altura),
      FPassoGrade(passoGrade), FIndice(indice)
{
}

void TItemBanda::DefinirSelecionada(bool selecionada)
{
    FSelecionada = selecionada;
    update();
}

QRectF TItemBanda::boundingRect() const
{
    // The item's origin is the top left of the band's body, and the title strip lies above it at
    // negative y: with FAltura 30 the rectangle runs from -AlturaTituloBanda to 30. paint fills
    // the same two areas.
    return QRectF(0, -OperacoesDesigner::AlturaTituloBanda, FLargura,
                  FAltura + OperacoesDesigner::AlturaTituloBanda);
}

void TItemBanda::paint(QPainter *pintor, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF faixa(0, -OperacoesDesigner::AlturaTituloBanda, FLargura, OperacoesDesigner::AlturaTituloBanda);
    pintor->fillRect(faixa, FSelecionada ? QColor(180, 200, 235) : QColor(225, 225, 225));
    pintor->fillRect(QRectF(0, 0, FLargura, FAltura), Qt::white);

    // The grid: a dot every step, a line every ten millimetres.
    if (FPassoGrade > 0) {
        QPen pontos(QColor(200, 200, 200));
        // Width 0 makes a cosmetic pen in Qt: one pixel at whatever zoom, where a width of 1 would
        // be a millimetre.
        pontos.setWidthF(0);
        pintor->setPen(pontos);
        // Steps under 1 mm are raised to 1, which limits the number of dots: with FPassoGrade 0.5
        // they stand 5 mm apart.
        const double passo = std::max(FPassoGrade, 1.0);
        for (double x = 0; x <= FLargura; x += 10)
            pintor->drawLine(QPointF(x, 0), QPointF(x, FAltura));
        for (double y = 0; y <= FAltura; y += 10)
            pintor->drawLine(QPointF(0, y), QPointF(FLargura, y));
        if (passo < 10) {
            for (double x = 0; x <= FLargura; x += passo * 5) {
                for (double y = 0; y <= FAltura; y += passo * 5)
                    pintor->drawPoint(QPointF(x, y));
            }
        }
    }
    QPen borda(FSelecionada ? QColor(40, 90, 180) : QColor(150, 150, 150));
    borda.setWidthF(0);
    pintor->setPen(borda);
    pintor->setBrush(Qt::NoBrush);
    pintor->drawRect(QRectF(0, 0, FLargura, FAltura));

    pintor->save();
    // The page code works in device pixels, k to the millimetre, and the painter is shrunk by 1 /
    // k, so 10 mm still cover 10 scene units. save and restore confine the scale to the title.
    const double k = itens_PixelsPorMm(pintor);
    pintor->scale(1 / k, 1 / k);
    TPaginaRelatorio pagina(*pintor, QSizeF(FLargura, OperacoesDesigner::AlturaTituloBanda), k, 1);
    pagina.TextoFormatado(faixa.adjusted(1, 0, -1, 0), FTitulo, FonteRelatorio(8, true), Qt::black,
                          Qt::AlignLeft | Qt::AlignVCenter, false);
    pintor->restore();
}

// ---- TItemComponente

TItemComponente::TItemComponente(const TComponenteLayout &componente, int banda, int indice)
    : FComponente(componente), FBanda(banda), FIndice(indice)
{
    // The item sits at the box's corner, so its own coordinates start at (0, 0) and the drawing
    // uses just the size of Caixa.
    setPos(componente.Caixa.topLeft());
}

std::unique_ptr<TItemComponente> TItemComponente::Novo(const TComponenteLayout &c, int banda, int indice)
{
    switch (c.Tipo) {
    case TTipoComponente::Rotulo:
        return std::make_unique<TItemRotulo>(c, banda, indice);
    case TTipoComponente::Campo:
        return std::make_unique<TItemCampo>(c, banda, indice);
    case TTipoComponente::Expressao:
        return std::make_unique<TItemExpressao>(c, banda, indice);
    case TTipoComponente::Sistema:
        return std::make_unique<TItemSistema>(c, banda, indice);
    case TTipoComponente::Memo:
        return std::make_unique<TItemMemo>(c, banda, indice);
    case TTipoComponente::Imagem:
        return std::make_unique<TItemImagem>(c, banda, indice);
    case TTipoComponente::CodigoBarras:
        return std::make_unique<TItemCodigoBarras>(c, banda, indice);
    case TTipoComponente::Forma:
        return std::make_unique<TItemForma>(c, banda, indice);
    case TTipoComponente::CaixaMarcar:
        return std::make_unique<TItemCaixaMarcar>(c, banda, indice);
    }
    // Reached only by a value of Tipo outside the cases above; it is drawn as a label, so the
    // caller gets an item then too.
    return std::make_unique<TItemRotulo>(c, banda, indice);
}

void TItemComponente::DefinirCaixa(const QRectF &caixa)
{
    // Has to come before Caixa changes, because boundingRect is computed from it and the scene
    // must still clear the old area. The handles are placed again since a new size moves three of
    // the corners.
    prepareGeometryChange();
    FComponente.Caixa = caixa;
    setPos(caixa.topLeft());
    PosicionarAlcas();
}

void TItemComponente::DefinirSelecionado(bool selecionado)
{
    // Without this a second call with true would add four more handles.
    if (selecionado == FSelecionado)
        return;
    FSelecionado = selecionado;
    if (selecionado) {
        for (auto canto : {TAlcaDesigner::SuperiorEsquerdo, TAlcaDesigner::SuperiorDireito,
                           TAlcaDesigner::InferiorEsquerdo, TAlcaDesigner::InferiorDireito})
            new TAlcaDesigner(canto, this);
        PosicionarAlcas();
    } else {
        const QList<QGraphicsItem *> filhos = childItems();
        qDeleteAll(filhos);
    }
    update();
}

void TItemComponente::PosicionarAlcas()
{
    const QRectF caixa(QPointF(0, 0), FComponente.Caixa.size());
    for (QGraphicsItem *filho : childItems()) {
        // The cast holds because handles are the only children created here; a child of another
        // kind would need a check first.
        auto *alca = static_cast<TAlcaDesigner *>(filho);
        alca->setPos(alca->PosicaoNa(caixa));
    }
}

QRectF TItemComponente::boundingRect() const
{
    // The 0.3 mm border leaves room for the outline, which is drawn on the edge of the box.
    return QRectF(QPointF(0, 0), FComponente.Caixa.size()).adjusted(-0.3, -0.3, 0.3, 0.3);
}

void TItemComponente::paint(QPainter *pintor, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QSizeF tamanho = FComponente.Caixa.size();
    // The clip is set before the scale, so it is in millimetres like boundingRect. restore drops
    // both, and the outline is then drawn over the content.
    pintor->save();
    // Nothing is drawn outside the item (bars of a long code, a text too
    // wide), or the view would leave traces of it when the item moves.
    pintor->setClipRect(boundingRect());
    const double k = itens_PixelsPorMm(pintor);
    pintor->scale(1 / k, 1 / k);
    TPaginaRelatorio pagina(*pintor, tamanho, k, 1);
    Desenhar(pagina, QRectF(QPointF(0, 0), tamanho));
    pintor->restore();

    QPen contorno(FSelecionado ? QColor(40, 90, 180) : QColor(170, 170, 170), 0,
                  FSelecionado ? Qt::SolidLine : Qt::DotLine);
    pintor->setPen(contorno);
    pintor->setBrush(Qt::NoBrush);
    pintor->drawRect(QRectF(QPointF(0, 0), tamanho));
}

void TItemComponente::DesenharTexto(TPaginaRelatorio &pagina, const QRectF &caixa, const QString &texto) const
{
    const TComponenteLayout &c = FComponente;
    pagina.TextoFormatado(caixa, texto, FonteRelatorio(c.Fonte, c.Tamanho, c.Negrito, c.Italico), c.Cor,
                          c.Alinhamento, c.QuebrarLinhas, c.Fundo);
}

// ---- TAlcaDesigner

TAlcaDesigner::TAlcaDesigner(TCanto canto, TItemComponente *componente)
    : QGraphicsRectItem(-Tamanho / 2, -Tamanho / 2, Tamanho, Tamanho, componente), FCanto(canto)
{
    // The rectangle is centred on the handle's own origin, so setPos with a corner puts its middle
    // on that corner.
    setBrush(QColor(40, 90, 180));
    setPen(Qt::NoPen);
}

TItemComponente *TAlcaDesigner::Componente() const
{
    return static_cast<TItemComponente *>(parentItem());
}

QPointF TAlcaDesigner::PosicaoNa(const QRectF &caixa) const
{
    switch (FCanto) {
    case SuperiorEsquerdo: return caixa.topLeft();
    case SuperiorDireito: return caixa.topRight();
    case InferiorEsquerdo: return caixa.bottomLeft();
    case InferiorDireito: return caixa.bottomRight();
    }
    return caixa.bottomRight();
}

// Moves the two sides that meet at this corner and leaves the other two in place; caixa and canto
// must be in the same coordinates. For a box from (10, 10) to (30, 20), pulling SuperiorEsquerdo
// to (40, 15) gives esquerda min(40, 29) = 29 and topo min(15, 19) = 15: the box stops at 1 mm
// wide instead of turning over.
QRectF TAlcaDesigner::Redimensionada(const QRectF &caixa, const QPointF &canto) const
{
    constexpr double minimo = 1;
    double esquerda = caixa.left();
    double topo = caixa.top();
    double direita = caixa.right();
    double base = caixa.bottom();
    if (FCanto == SuperiorEsquerdo || FCanto == InferiorEsquerdo)
        esquerda = std::min(canto.x(), direita - minimo);
    else
        direita = std::max(canto.x(), esquerda + minimo);
    if (FCanto == SuperiorEsquerdo || FCanto == SuperiorDireito)
        topo = std::min(canto.y(), base - minimo);
    else
        base = std::max(canto.y(), topo + minimo);
    // Left and top also stop at 0, so a drag to x = -5 ends at 0; the right and bottom sides have
    // no upper limit here.
    return QRectF(QPointF(std::max(0.0, esquerda), std::max(0.0, topo)), QPointF(direita, base));
}
