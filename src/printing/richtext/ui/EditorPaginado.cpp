/*
 * Edits a rich document on drawn sheets of paper, with rulers, a toolbar and the commands that
 * format, insert, load and print. One document is shared by the text item that edits its body, the
 * sheets item that paints paper, headers and footers behind it, and the header and footer dialog.
 * LigarDocumento attaches a document to the text item and DefinirPagina gives it its page; a newly
 * loaded document needs both, in that order. Changes in the page count then reach AjustarPaginas,
 * which resizes the sheets, the scene and the rulers. Commands that change the text ask
 * ExigirEdicao first, work on a copy of the cursor and usually put that copy back.
 */
#include "EditorPaginado.h"

#include "DialogosRicos.h"
#include "EscritorRTF.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "LeitorRTF.h"
#include "PaginasPreparadas.h"
#include "PaginasTextoRico.h"
#include "EscolhaImpressora.h"
#include "frmVisualizarRelatorio.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QGraphicsSceneDragDropEvent>
#include <QGridLayout>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

// Marks a drag that carries a model. Its data is the model's name in UTF-8, as dropEvent reads it.
const QString TEditorPaginado::TipoModelo = QStringLiteral("application/x-kolt-modelo");

namespace {

// The pages listed (from 1), in the order given; those past the end left out.
TPaginasPreparadas edpg_Escolhidas(const TPaginasPreparadas &todas, const QList<int> &paginas)
{
    TPaginasPreparadas escolhidas;
    // Page, title and scale go along with the figures, so the chosen pages print just as the full
    // set would.
    escolhidas.Pagina = todas.Pagina;
    escolhidas.Titulo = todas.Titulo;
    escolhidas.PixelsPorMm = todas.PixelsPorMm;
    // The numbers count from 1 and the figures from 0. Of four pages, the list 3, 1, 9 takes
    // Figura(2), then Figura(0), and skips 9; a number listed twice gives its page twice.
    for (const int pagina : paginas)
        if (pagina >= 1 && pagina <= todas.Quantidade())
            escolhidas.Adicionar(todas.Figura(pagina - 1), todas.TextosDasPaginas().at(pagina - 1));
    return escolhidas;
}

// The space between the view's edge and the sheets.
constexpr double edpg_Borda = 24;

// Lengths are laid out on a device of 96 dots per inch, as the pages print.
QPaintDevice *edpg_Dispositivo()
{
    // Static because the layouts keep a pointer to it after this function returns. It is used for
    // its resolution alone; nothing is drawn on it.
    static QImage dispositivo = [] {
        QImage imagem(1, 1, QImage::Format_RGB32);
        // QImage counts dots per metre: 96 / 0.0254 is 3779.5, rounded to 3780.
        const int pontosPorMetro = qRound(96 / 0.0254);
        imagem.setDotsPerMeterX(pontosPorMetro);
        imagem.setDotsPerMeterY(pontosPorMetro);
        return imagem;
    }();
    return &dispositivo;
}

} // namespace

// ---- The sheets behind the body: white paper, a shadow between sheets,
// and each sheet's header and footer with its page fields.
class TFolhasRicas : public QGraphicsItem
{
public:
    // Keeps a reference to the editor's document object, which stays valid when CarregarRTF moves
    // new content into that object.
    explicit TFolhasRicas(TDocumentoRico &documento) : FDocumento(documento) {}

    void DefinirPaginas(int paginas)
    {
        // The scene has to be told before FPaginas changes, because boundingRect() depends on it
        // and the scene's index would otherwise hold the old area.
        prepareGeometryChange();
        FPaginas = std::max(1, paginas);
        update();
    }
    int Paginas() const { return FPaginas; }
    double Largura() const { return TwipsParaPixels(FDocumento.Pagina.Largura); }
    double Altura() const { return TwipsParaPixels(FDocumento.Pagina.Altura); }

    // The sheets are stacked without a gap, sheet i starting at i * Altura(). The body's layout
    // breaks its pages at the same heights, so a gap here would put the text off its paper.
    QRectF boundingRect() const override { return QRectF(0, 0, Largura(), Altura() * FPaginas); }

    void paint(QPainter *pintor, const QStyleOptionGraphicsItem *opcao, QWidget *) override
    {
        const TPaginaRica &p = FDocumento.Pagina;
        const double esquerda = TwipsParaPixels(p.MargemEsquerda);
        // Wide margins could leave no room or a negative width, so at least 48 pixels are kept. On
        // a sheet 800 wide with margins of 400 and 380, the 20 left become 48.
        const double largura = std::max(48.0, Largura() - esquerda - TwipsParaPixels(p.MargemDireita));
        for (int i = 0; i < FPaginas; ++i) {
            const QRectF folha(0, i * Altura(), Largura(), Altura());
            if (!folha.intersects(opcao->exposedRect))
                continue;
            pintor->fillRect(folha, Qt::white);
            // A pen of width 0 is cosmetic: the outline stays one pixel thin at each zoom.
            pintor->setPen(QPen(QColor(160, 160, 160), 0));
            pintor->drawRect(folha);
            // The margins' corners, as the page set-up shows them.
            pintor->setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
            pintor->drawRect(folha.adjusted(esquerda, TwipsParaPixels(p.MargemSuperior), -TwipsParaPixels(p.MargemDireita),
                                            -TwipsParaPixels(p.MargemInferior)));
            // Pages are numbered from 1 for the document, while the drawing position uses the
            // index from 0.
            DesenharMargem(*pintor, FDocumento.CabecalhoDaPagina(i + 1), i, esquerda, largura, true);
            DesenharMargem(*pintor, FDocumento.RodapeDaPagina(i + 1), i, esquerda, largura, false);
        }
    }

private:
    void DesenharMargem(QPainter &pintor, const QTextDocument &modelo, int indice, double esquerda, double largura,
                        bool cabecalho) const
    {
        if (modelo.isEmpty())
            return;
        // The fields are filled in on a copy made for this sheet, so the document's own header and
        // footer keep their fields. The copy is freed when the sheet is done.
        std::unique_ptr<QTextDocument> copia(DocumentoComCampos(modelo, indice + 1, FPaginas));
        // Device and width are set before size() is read below, since both decide how the lines
        // break and so how high the footer is.
        copia->documentLayout()->setPaintDevice(edpg_Dispositivo());
        copia->setTextWidth(largura);
        // A header hangs from its distance to the top edge, while a footer stands on its distance
        // to the bottom edge and grows upwards. With a sheet 1000 high, a distance of 40 and a
        // footer 30 high, the footer starts at 930 and ends at 970.
        const double topo = cabecalho
                                ? TwipsParaPixels(FDocumento.Pagina.DistanciaCabecalho)
                                : Altura() - TwipsParaPixels(FDocumento.Pagina.DistanciaRodape) - copia->size().height();
        pintor.save();
        pintor.translate(esquerda, indice * Altura() + topo);
        // Header and footer are drawn paler than the body, which is edited in place while they are
        // not.
        pintor.setOpacity(0.75);
        copia->drawContents(&pintor);
        pintor.restore();
    }

    TDocumentoRico &FDocumento;
    int FPaginas = 1;
};

// ---- Ruler

TReguaRica::TReguaRica(Qt::Orientation orientacao, QGraphicsView *vista, QWidget *pai)
    : QWidget(pai)
    , FOrientacao(orientacao)
    , FVista(vista)
{
    // Just the thickness is fixed; the length follows the view beside it in the editor's grid.
    if (orientacao == Qt::Horizontal)
        setFixedHeight(22);
    else
        setFixedWidth(22);
}

// The lengths are document pixels at 100%. paintEvent applies the zoom, so a zoom change needs a
// repaint and not another call here.
void TReguaRica::DefinirPagina(double comprimento, double margemInicio, double margemFim)
{
    FComprimento = comprimento;
    FMargemInicio = margemInicio;
    FMargemFim = margemFim;
    update();
}

QSize TReguaRica::sizeHint() const
{
    return FOrientacao == Qt::Horizontal ? QSize(200, 22) : QSize(22, 200);
}

void TReguaRica::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    pintor.fillRect(rect(), palette().window());
    const bool horizontal = FOrientacao == Qt::Horizontal;
    // Where the sheet's corner (scene origin, or the current page's top)
    // stands in this ruler, and how many of its pixels a document pixel
    // takes.
    const QPoint origemVista = FVista->mapFromScene(QPointF(0, 0));
    // The ruler and the view's viewport are not inside one another, so the point travels through
    // the window they share.
    const QPoint origem = mapFrom(window(), FVista->viewport()->mapTo(window(), origemVista));
    // DefinirZoom scales both directions alike, so the horizontal factor also serves the vertical
    // ruler.
    const double escala = FVista->transform().m11();
    double inicio = horizontal ? origem.x() : origem.y();
    if (!horizontal && FComprimento > 0) {
        // The vertical ruler measures the sheet at the top of the view.
        const double topoCena = FVista->mapToScene(QPoint(0, 0)).y();
        // With sheets 1000 high and the view's top at 2300 in the scene, folha is 2 and the ruler
        // starts 2000 document pixels further down. In the border above the first sheet the scene
        // position is negative, and the first sheet is taken.
        const int folha = std::max(0, int(topoCena / FComprimento));
        inicio += folha * FComprimento * escala;
    }
    const double comprimento = FComprimento * escala;
    const int espessura = horizontal ? height() : width();
    // A strip from a to b along the ruler, two pixels short of its edges across, so the drawing
    // below need not tell the two directions apart.
    auto faixa = [&](double a, double b) {
        return horizontal ? QRectF(a, 2, b - a, espessura - 4) : QRectF(2, a, espessura - 4, b - a);
    };
    // The whole length is painted white first and the margins grey over it; the other order would
    // hide the margins.
    pintor.fillRect(faixa(inicio, inicio + comprimento), Qt::white);
    pintor.fillRect(faixa(inicio, inicio + FMargemInicio * escala), QColor(200, 200, 200));
    pintor.fillRect(faixa(inicio + comprimento - FMargemFim * escala, inicio + comprimento), QColor(200, 200, 200));
    pintor.setPen(palette().color(QPalette::WindowText));
    QFont fonte = font();
    fonte.setPixelSize(9);
    pintor.setFont(fonte);
    const double pixelsPorCm = 96 / 2.54 * escala;
    // Whole centimetres that fit on the sheet: 800 pixels at about 37.8 per centimetre give 21, so
    // the marks end at 21.
    const int centimetros = int(FComprimento / (96 / 2.54));
    // Counts half centimetres. An even step is a whole centimetre with a mark of 6 pixels, an odd
    // one a half with 3; step 5 is the short mark at 2.5 cm.
    for (int meio = 0; meio <= centimetros * 2; ++meio) {
        const double posicao = inicio + meio * pixelsPorCm / 2;
        const int tamanho = meio % 2 == 0 ? 6 : 3;
        if (horizontal)
            pintor.drawLine(QPointF(posicao, espessura - tamanho), QPointF(posicao, espessura));
        else
            pintor.drawLine(QPointF(espessura - tamanho, posicao), QPointF(espessura, posicao));
        // The sheet's edge, at 0, gets its mark but no number.
        if (meio % 2 == 0 && meio > 0) {
            const QString numero = QString::number(meio / 2);
            if (horizontal)
                pintor.drawText(QRectF(posicao - 10, 1, 20, espessura - 7), Qt::AlignCenter, numero);
            else
                pintor.drawText(QRectF(1, posicao - 8, espessura - 7, 16), Qt::AlignCenter, numero);
        }
    }
}

// ---- The body's item

void TTextoPaginado::dragEnterEvent(QGraphicsSceneDragDropEvent *evento)
{
    // A model is accepted here without asking the text item, which judges a drag by the text
    // formats it knows. dragMoveEvent and dropEvent make the same test, because each event is
    // accepted on its own.
    if (evento->mimeData()->hasFormat(TEditorPaginado::TipoModelo)) {
        evento->acceptProposedAction();
        return;
    }
    QGraphicsTextItem::dragEnterEvent(evento);
}

void TTextoPaginado::dragMoveEvent(QGraphicsSceneDragDropEvent *evento)
{
    if (evento->mimeData()->hasFormat(TEditorPaginado::TipoModelo)) {
        evento->acceptProposedAction();
        return;
    }
    QGraphicsTextItem::dragMoveEvent(evento);
}

void TTextoPaginado::dropEvent(QGraphicsSceneDragDropEvent *evento)
{
    if (evento->mimeData()->hasFormat(TEditorPaginado::TipoModelo)) {
        evento->acceptProposedAction();
        // The drop itself puts nothing in the text: the name goes to the callback, which is empty
        // until the editor sets it.
        if (ModeloSolto)
            ModeloSolto(QString::fromUtf8(evento->mimeData()->data(TEditorPaginado::TipoModelo)));
        return;
    }
    QGraphicsTextItem::dropEvent(evento);
}

// ---- The editor

TEditorPaginado::TEditorPaginado(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("EditorPaginado"));
    auto *cena = new QGraphicsScene(this);
    cena->setBackgroundBrush(QColor(128, 128, 128));
    Vista = new QGraphicsView(cena, this);
    Vista->setObjectName(QStringLiteral("Vista"));
    Vista->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Vista->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    Vista->setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);

    // The sheets enter the scene before the text. Items of equal Z value are stacked in the order
    // they were added, so the paper stays behind the body.
    FFolhas = new TFolhasRicas(FDocumento);
    cena->addItem(FFolhas);
    ItemTexto = new TTextoPaginado;
    // These flags also make the item focusable, so they have to be set before setFocus() below.
    ItemTexto->setTextInteractionFlags(Qt::TextEditorInteraction);
    ItemTexto->ModeloSolto = [this](const QString &nome) { emit ModeloSolto(nome); };
    cena->addItem(ItemTexto);
    // What is typed goes to the body from the first key: the editor's focus
    // is the view's, and the body is the scene's focus item before any
    // click (a scene without one drops the keys). A click on the grey
    // around the sheets takes the focus from the body: it goes back to it.
    Vista->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(Vista);
    ItemTexto->setFocus();
    connect(cena, &QGraphicsScene::focusItemChanged, this,
            [this](QGraphicsItem *novo, QGraphicsItem *, Qt::FocusReason motivo) {
                // Just a click that leaves no focus item is answered; focus lost for another
                // reason stays where it went. The call is queued because the scene is still in the
                // middle of changing its focus item.
                if (novo == nullptr && motivo == Qt::MouseFocusReason)
                    QMetaObject::invokeMethod(this, [this] { ItemTexto->setFocus(Qt::MouseFocusReason); }, Qt::QueuedConnection);
            });

    ReguaHorizontal = new TReguaRica(Qt::Horizontal, Vista, this);
    ReguaHorizontal->setObjectName(QStringLiteral("ReguaHorizontal"));
    ReguaVertical = new TReguaRica(Qt::Vertical, Vista, this);
    ReguaVertical->setObjectName(QStringLiteral("ReguaVertical"));

    // The toolbar and rulers have to exist before the document is attached, because its signals
    // update them.
    MontarBarra();

    auto *grade = new QGridLayout;
    // The rulers take the first row and the first column, the view the cell between them, and the
    // corner stays empty.
    grade->setSpacing(0);
    grade->addWidget(ReguaHorizontal, 0, 1);
    grade->addWidget(ReguaVertical, 1, 0);
    grade->addWidget(Vista, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Barra);
    layout->addLayout(grade);

    for (QScrollBar *barra : {Vista->horizontalScrollBar(), Vista->verticalScrollBar()}) {
        // A ruler works out its position from the view each time it paints, so scrolling just has
        // to trigger a repaint.
        connect(barra, &QScrollBar::valueChanged, ReguaHorizontal, qOverload<>(&QWidget::update));
        connect(barra, &QScrollBar::valueChanged, ReguaVertical, qOverload<>(&QWidget::update));
    }
    LigarDocumento();
    // The rulers have no length until a page is set, so a default page is applied at once.
    DefinirPagina(TPaginaRica());
}

TEditorPaginado::~TEditorPaginado()
{
    // The item holds the document, which goes with this editor.
    if (FCabecalhoRodape)
        delete FCabecalhoRodape.data();
    // Members are destroyed before the child objects, the scene and its items among them. Without
    // a document of its own the item would still point to the destroyed body.
    ItemTexto->setDocument(new QTextDocument(ItemTexto));
}

void TEditorPaginado::MontarBarra()
{
    Barra = new QToolBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setIconSize(QSize(16, 16));
    // Builds one button of the bar. The text is shown just when the icon theme lacks the icon; the
    // action receives the button's checked state, which means nothing for a button that cannot be
    // checked.
    auto botao = [this](const char *nome, const char *icone, const QString &texto, const QString &dica,
                        bool marcavel, const std::function<void(bool)> &acao) {
        auto *b = new QToolButton(Barra);
        b->setObjectName(QString::fromLatin1(nome));
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(icone)));
        if (b->icon().isNull())
            b->setText(texto);
        b->setToolTip(dica);
        b->setCheckable(marcavel);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, acao);
        Barra->addWidget(b);
        return b;
    };
    botao("btnDesfazer", "edit-undo", QStringLiteral("↶"), QStringLiteral("Desfazer"), false, [this](bool) { Desfazer(); });
    botao("btnRefazer", "edit-redo", QStringLiteral("↷"), QStringLiteral("Refazer"), false, [this](bool) { Refazer(); });
    Barra->addSeparator();
    cbxFonte = new QFontComboBox(Barra);
    cbxFonte->setObjectName(QStringLiteral("cbxFonte"));
    cbxFonte->setToolTip(QStringLiteral("Fonte"));
    cbxFonte->setMaximumWidth(180);
    Barra->addWidget(cbxFonte);
    cbxTamanho = new QComboBox(Barra);
    cbxTamanho->setObjectName(QStringLiteral("cbxTamanho"));
    cbxTamanho->setToolTip(QStringLiteral("Tamanho"));
    cbxTamanho->setEditable(true);
    for (int tamanho : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
        cbxTamanho->addItem(QString::number(tamanho));
    Barra->addWidget(cbxTamanho);
    // The format holds the weight alone, so merging it leaves font, size and colour of the text as
    // they are.
    btnNegrito = botao("btnNegrito", "format-text-bold", QStringLiteral("N"), QStringLiteral("Negrito"), true, [this](bool marcado) {
        QTextCharFormat f;
        f.setFontWeight(marcado ? QFont::Bold : QFont::Normal);
        AplicarFormato(f);
    });
    btnItalico = botao("btnItalico", "format-text-italic", QStringLiteral("I"), QStringLiteral("Itálico"), true, [this](bool marcado) {
        QTextCharFormat f;
        f.setFontItalic(marcado);
        AplicarFormato(f);
    });
    btnSublinhado = botao("btnSublinhado", "format-text-underline", QStringLiteral("S"), QStringLiteral("Sublinhado"), true,
                          [this](bool marcado) {
                              QTextCharFormat f;
                              f.setFontUnderline(marcado);
                              AplicarFormato(f);
                          });
    Barra->addSeparator();
    const struct {
        const char *nome, *icone, *texto, *dica;
        Qt::Alignment alinhamento;
    } alinhamentos[] = {
        {"btnEsquerda", "format-justify-left", "Esq", "Alinhar à esquerda", Qt::AlignLeft},
        {"btnCentro", "format-justify-center", "Centro", "Centralizar", Qt::AlignHCenter},
        {"btnDireita", "format-justify-right", "Dir", "Alinhar à direita", Qt::AlignRight},
        {"btnJustificar", "format-justify-fill", "Just", "Justificar", Qt::AlignJustify},
    };
    for (const auto &a : alinhamentos) {
        // Copied into the lambda by value, since the table and the loop's reference are gone when
        // the button is clicked.
        const Qt::Alignment alinhamento = a.alinhamento;
        botao(a.nome, a.icone, QString::fromUtf8(a.texto), QString::fromUtf8(a.dica), false, [this, alinhamento](bool) {
            if (!ExigirEdicao())
                return;
            QTextBlockFormat f;
            // Merging touches the alignment alone and reaches the paragraphs of the selection, or
            // the cursor's own when there is none.
            f.setAlignment(alinhamento);
            QTextCursor c = Cursor();
            c.mergeBlockFormat(f);
        });
    }
    Barra->addSeparator();
    cbxZoom = new QComboBox(Barra);
    cbxZoom->setObjectName(QStringLiteral("cbxZoom"));
    cbxZoom->setToolTip(QStringLiteral("Zoom"));
    cbxZoom->setEditable(true);
    for (int z : {50, 75, 100, 125, 150, 200})
        cbxZoom->addItem(QStringLiteral("%1%").arg(z));
    cbxZoom->setCurrentText(QStringLiteral("100%"));
    Barra->addWidget(cbxZoom);

    connect(cbxFonte, &QFontComboBox::textActivated, this, [this](const QString &familia) {
        QTextCharFormat f;
        f.setFontFamilies({familia});
        AplicarFormato(f);
    });
    connect(cbxTamanho, &QComboBox::textActivated, this, [this](const QString &texto) {
        const double tamanho = texto.toDouble();
        // Text that is not a number reads as 0 and is dropped here together with zero and negative
        // sizes.
        if (tamanho <= 0)
            return;
        QTextCharFormat f;
        f.setFontPointSize(tamanho);
        AplicarFormato(f);
    });
    connect(cbxZoom, &QComboBox::textActivated, this, [this](const QString &texto) {
        QString numero = texto;
        numero.remove(QLatin1Char('%'));
        bool ok = false;
        const int valor = numero.trimmed().toInt(&ok);
        // "125%" and "125" both give 125. Unreadable text applies the current zoom again, which
        // writes the right figure back into the combo.
        DefinirZoom(ok ? valor : FZoom);
    });
}

void TEditorPaginado::LigarDocumento()
{
    QTextDocument &corpo = FDocumento.Corpo();
    // Set before the body is shown, so that its lines are measured at the resolution of the sheets
    // and not at the screen's.
    corpo.documentLayout()->setPaintDevice(edpg_Dispositivo());
    ItemTexto->setDocument(&corpo);
    // The connections belong to this document and its layout, so they are made again for each
    // document loaded.
    connect(corpo.documentLayout(), &QAbstractTextDocumentLayout::pageCountChanged, this, [this] { AjustarPaginas(); });
    connect(&corpo, &QTextDocument::contentsChanged, this, [this] { emit Mudou(); });
    connect(ItemTexto->document(), &QTextDocument::cursorPositionChanged, this, [this] {
        MostrarFormato();
        emit Mudou();
    });
    // A document that already has its pages sends no change of count, so the sheets are fitted
    // once by hand.
    AjustarPaginas();
}

void TEditorPaginado::DefinirPagina(const TPaginaRica &pagina)
{
    // Stored first, because the sheets item reads its size and margins from the document whenever
    // it is asked.
    FDocumento.Pagina = pagina;
    QTextDocument &corpo = FDocumento.Corpo();
    // Each sheet of the layout is the whole paper and the root frame's
    // margins are the page's: the body's lines fall on the sheets where
    // they print.
    QTextFrameFormat formato = corpo.rootFrame()->frameFormat();
    formato.setLeftMargin(TwipsParaPixels(pagina.MargemEsquerda));
    formato.setRightMargin(TwipsParaPixels(pagina.MargemDireita));
    formato.setTopMargin(TwipsParaPixels(pagina.MargemSuperior));
    formato.setBottomMargin(TwipsParaPixels(pagina.MargemInferior));
    corpo.rootFrame()->setFrameFormat(formato);
    // The page height makes the layout break the body into pages, and pageCount() then tells how
    // many sheets to draw.
    corpo.setPageSize(QSizeF(TwipsParaPixels(pagina.Largura), TwipsParaPixels(pagina.Altura)));
    ReguaHorizontal->DefinirPagina(TwipsParaPixels(pagina.Largura), TwipsParaPixels(pagina.MargemEsquerda),
                                   TwipsParaPixels(pagina.MargemDireita));
    ReguaVertical->DefinirPagina(TwipsParaPixels(pagina.Altura), TwipsParaPixels(pagina.MargemSuperior),
                                 TwipsParaPixels(pagina.MargemInferior));
    // Another paper can leave the number of pages as it was and send no signal, yet the sheets and
    // the scene still change size.
    AjustarPaginas();
}

void TEditorPaginado::AjustarPaginas()
{
    FFolhas->DefinirPaginas(FDocumento.Corpo().pageCount());
    const QRectF folhas = FFolhas->boundingRect();
    // The scene's origin stays at the first sheet's corner, which the horizontal ruler relies on.
    // Sheets of 800 by 2000 with the border of 24 give a scene from -24, -24, 848 wide and 2048
    // high.
    Vista->scene()->setSceneRect(folhas.adjusted(-edpg_Borda, -edpg_Borda, edpg_Borda, edpg_Borda));
    ReguaHorizontal->update();
    ReguaVertical->update();
}

// Replaces the whole document, page, header and footer included. Blank input gives an empty
// document that keeps the current page.
void TEditorPaginado::CarregarRTF(const QByteArray &rtf)
{
    // The new document is read before the present one is touched, so an exception while reading
    // would leave the editor as it was.
    TDocumentoRico novo = rtf.trimmed().isEmpty() ? TDocumentoRico() : TLeitorRTF::Ler(rtf);
    if (rtf.trimmed().isEmpty())
        novo.Pagina = FDocumento.Pagina;
    // The item gets a temporary document of its own, so that it holds no pointer to the old body
    // while that is replaced.
    ItemTexto->setDocument(new QTextDocument(ItemTexto));
    FDocumento = std::move(novo);
    LigarDocumento();
    DefinirPagina(FDocumento.Pagina);
    // Comes after DefinirPagina, whose change of the root frame counts as an edit: in the other
    // order a document just loaded would seem modified and could be undone to wrong margins.
    FDocumento.Corpo().setModified(false);
    FDocumento.Corpo().clearUndoRedoStacks();
    // The dialog was opened over the previous document's header and footer, so it goes with them.
    if (FCabecalhoRodape)
        delete FCabecalhoRodape.data();
    FFolhas->update();
    emit Mudou();
}

QByteArray TEditorPaginado::RTF() const
{
    return TEscritorRTF::Gravar(FDocumento);
}

QString TEditorPaginado::Texto() const
{
    return FDocumento.Texto();
}

bool TEditorPaginado::Vazio() const
{
    // Looks at the body alone: a document with just a header or footer still counts as empty.
    return FDocumento.Corpo().isEmpty();
}

bool TEditorPaginado::Modificado() const
{
    // The body's flag stands for the whole document. Changes outside the body, such as the page or
    // the header, have to set it by hand.
    return FDocumento.Corpo().isModified();
}

void TEditorPaginado::DefinirModificado(bool modificado)
{
    FDocumento.Corpo().setModified(modificado);
    emit Mudou();
}

void TEditorPaginado::DefinirSomenteLeitura(bool somenteLeitura)
{
    // The item's flags stop typing, but a command that edits through a QTextCursor is not bound by
    // them. That is why such commands ask ExigirEdicao, which reads this field.
    FSomenteLeitura = somenteLeitura;
    ItemTexto->setTextInteractionFlags(somenteLeitura ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                                      : Qt::TextEditorInteraction);
    Barra->setEnabled(!somenteLeitura);
    cbxZoom->setEnabled(true);
}

bool TEditorPaginado::ExigirEdicao() const
{
    // Nothing is thrown or shown: the commands simply return when the answer is false.
    return !FSomenteLeitura;
}

QTextCursor TEditorPaginado::Cursor() const
{
    // This is a copy. Edits made through it change the document at once, but its position,
    // selection and typing format reach the editor only when it is set back.
    return ItemTexto->textCursor();
}

void TEditorPaginado::DefinirCursor(const QTextCursor &cursor)
{
    ItemTexto->setTextCursor(cursor);
    emit Mudou();
}

void TEditorPaginado::AplicarFormato(const QTextCharFormat &formato)
{
    if (!ExigirEdicao())
        return;
    QTextCursor c = Cursor();
    // The word is selected on the copy, which is not set back, so the clerk's cursor stays where
    // it was.
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    c.mergeCharFormat(formato);
    // A second copy with the original position takes the same format. Set back without a
    // selection, it makes the next typed text follow the format too.
    QTextCursor atual = Cursor();
    atual.mergeCharFormat(formato);
    ItemTexto->setTextCursor(atual);
    ItemTexto->setFocus();
}

void TEditorPaginado::MostrarFormato()
{
    const QFont fonte = Cursor().charFormat().font().resolve(FDocumento.Corpo().defaultFont());
    // Filling the combos here reflects the cursor and is no choice of the clerk, so their signals
    // are held back.
    const QSignalBlocker b1(cbxFonte), b2(cbxTamanho);
    btnNegrito->setChecked(fonte.bold());
    btnItalico->setChecked(fonte.italic());
    btnSublinhado->setChecked(fonte.underline());
    cbxFonte->setCurrentFont(fonte);
    cbxTamanho->setCurrentText(QString::number(fonte.pointSizeF()));
}

// ---- Editing

void TEditorPaginado::Limpar()
{
    if (!ExigirEdicao())
        return;
    // A cursor of its own covers the body; page, header and footer stay. The removal goes through
    // the cursor, so it can be undone.
    QTextCursor c(&FDocumento.Corpo());
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    // Clearing counts as a change even when the body was empty already.
    FDocumento.Corpo().setModified(true);
    ItemTexto->setTextCursor(c);
}

void TEditorPaginado::Desfazer()
{
    if (!ExigirEdicao())
        return;
    QTextCursor c = Cursor();
    // undo() moves the cursor to the place it restored, and setting it back takes the editor
    // there.
    FDocumento.Corpo().undo(&c);
    ItemTexto->setTextCursor(c);
}

void TEditorPaginado::Refazer()
{
    if (!ExigirEdicao())
        return;
    QTextCursor c = Cursor();
    FDocumento.Corpo().redo(&c);
    ItemTexto->setTextCursor(c);
}

// Works in a read-only editor too, since it changes nothing in the document.
void TEditorPaginado::Copiar()
{
    const QTextCursor c = Cursor();
    // Without a selection the clipboard keeps what it had.
    if (!c.hasSelection())
        return;
    auto *dados = new QMimeData;
    const QTextDocumentFragment trecho = c.selection();
    // Both forms are offered: the HTML keeps the formatting, for this editor among others, and the
    // plain text serves programs that take nothing else.
    dados->setHtml(trecho.toHtml());
    dados->setText(trecho.toPlainText());
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(dados);
}

void TEditorPaginado::Recortar()
{
    if (!ExigirEdicao())
        return;
    // The copy has to come first, while the text is still there. With nothing selected both steps
    // do nothing.
    Copiar();
    QTextCursor c = Cursor();
    c.removeSelectedText();
    ItemTexto->setTextCursor(c);
}

void TEditorPaginado::Colar()
{
    if (!ExigirEdicao())
        return;
    const QMimeData *dados = QApplication::clipboard()->mimeData();
    if (!dados)
        return;
    QTextCursor c = Cursor();
    // HTML goes first to keep the formatting; plain text takes the format at the cursor. A
    // selection is replaced, and content that is neither is ignored.
    if (dados->hasHtml())
        c.insertFragment(QTextDocumentFragment::fromHtml(dados->html(), &FDocumento.Corpo()));
    else if (dados->hasText())
        c.insertText(dados->text());
    ItemTexto->setTextCursor(c);
}

void TEditorPaginado::InserirTexto(const QString &texto)
{
    if (!ExigirEdicao())
        return;
    QTextCursor c = Cursor();
    c.insertText(texto);
    ItemTexto->setTextCursor(c);
    // Returns the focus to the body, so typing can go on after a dialog such as the symbols' one.
    ItemTexto->setFocus();
}

void TEditorPaginado::InserirLink(const QString &texto, const QString &endereco)
{
    if (!ExigirEdicao())
        return;
    QTextCursor c = Cursor();
    // Kept to be restored after the insertion, because otherwise the text typed next would go on
    // as part of the link.
    QTextCharFormat formato = c.charFormat();
    QTextCharFormat link = formato;
    link.setAnchor(true);
    link.setAnchorHref(endereco);
    link.setForeground(QColor(Qt::blue));
    link.setFontUnderline(true);
    c.insertText(texto, link);
    c.setCharFormat(formato);
    ItemTexto->setTextCursor(c);
}

void TEditorPaginado::InserirCampoPagina(TCampoPagina campo)
{
    if (!ExigirEdicao())
        return;
    QTextCursor c = Cursor();
    InserirCampoPaginaNoTexto(c, campo, PaginaAtual());
    ItemTexto->setTextCursor(c);
    FFolhas->update();
}

void TEditorPaginado::InserirTabela(int linhas, int colunas)
{
    // Fewer than one row or column is ignored without a message.
    if (!ExigirEdicao() || linhas < 1 || colunas < 1)
        return;
    QTextTableFormat formato;
    formato.setBorder(1);
    formato.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    formato.setCellPadding(3);
    formato.setCellSpacing(0);
    // The table takes the full width between the margins and follows it when the page changes.
    formato.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextCursor c = Cursor();
    c.insertTable(linhas, colunas, formato);
    ItemTexto->setTextCursor(c);
}

void TEditorPaginado::InserirImagemArquivo(const QString &arquivo)
{
    // The bytes go on to InserirImagem, which makes the edit check and inserts them like image
    // data from elsewhere.
    InserirImagem(LerArquivoExterno(arquivo, TLeitorRTF::LimiteImagem, QStringLiteral("imagens")));
}

void TEditorPaginado::InserirImagem(const QByteArray &dados)
{
    if (!ExigirEdicao())
        return;
    QTextCursor c = Cursor();
    InserirImagemNoTexto(c, dados, FDocumento.Pagina);
    ItemTexto->setTextCursor(c);
}

// ---- Commands with dialogs

void TEditorPaginado::Simbolo()
{
    if (!ExigirEdicao())
        return;
    const QString simbolo = TDialogoSimbolo::Escolher(this);
    // An empty answer means the dialog was cancelled.
    if (!simbolo.isEmpty())
        InserirTexto(simbolo);
}

void TEditorPaginado::Tabela()
{
    if (!ExigirEdicao())
        return;
    // The values the dialog starts with, overwritten by the clerk's choice.
    int linhas = 2, colunas = 2;
    if (TDialogoTabela::Perguntar(this, linhas, colunas))
        InserirTabela(linhas, colunas);
}

void TEditorPaginado::Fonte()
{
    if (!ExigirEdicao())
        return;
    bool ok = false;
    const QFont atual = Cursor().charFormat().font().resolve(FDocumento.Corpo().defaultFont());
    const QFont fonte = QFontDialog::getFont(&ok, atual, this, QStringLiteral("Fonte"));
    if (!ok)
        return;
    QTextCharFormat formato;
    // setFont() fills in the font's properties together, so family, size, weight and the rest are
    // applied at once, unlike the toolbar's single ones.
    formato.setFont(fonte);
    QTextCursor c = Cursor();
    c.mergeCharFormat(formato);
    ItemTexto->setTextCursor(c);
}

void TEditorPaginado::Paragrafo()
{
    if (!ExigirEdicao())
        return;
    // The dialog edits a copy of the whole format, so what it does not show, such as the tab
    // stops, comes back as it was.
    QTextBlockFormat formato = Cursor().blockFormat();
    if (TDialogoParagrafo::Editar(this, formato)) {
        QTextCursor c = Cursor();
        c.setBlockFormat(formato);
    }
}

void TEditorPaginado::Bordas()
{
    if (!ExigirEdicao())
        return;
    QTextCursor c = Cursor();
    QTextTable *tabela = c.currentTable();
    // Without a table there is nothing to edit, and the clerk is told so by the exception rather
    // than by a command that does nothing.
    if (!tabela)
        throw EKoltErro(QStringLiteral("Posicione o cursor em uma tabela para definir suas bordas."));
    QTextTableFormat formato = tabela->format();
    if (TDialogoBordas::Editar(this, formato))
        tabela->setFormat(formato);
}

void TEditorPaginado::Tabulacao()
{
    if (!ExigirEdicao())
        return;
    QTextBlockFormat formato = Cursor().blockFormat();
    if (TDialogoTabulacao::Editar(this, formato)) {
        QTextCursor c = Cursor();
        // The format is set whole and not merged, so stops taken out in the dialog disappear from
        // the paragraph as well.
        c.setBlockFormat(formato);
    }
}

void TEditorPaginado::Marcadores()
{
    if (!ExigirEdicao())
        return;
    QTextCursor c = Cursor();
    // ListStyleUndefined stands for "none", both for a paragraph outside a list and as the clerk's
    // answer.
    QTextListFormat::Style estilo = c.currentList() ? c.currentList()->format().style() : QTextListFormat::ListStyleUndefined;
    if (!TDialogoMarcadores::Escolher(this, estilo))
        return;
    if (estilo == QTextListFormat::ListStyleUndefined) {
        if (QTextList *lista = c.currentList())
            lista->remove(c.block());
        // Read after the removal, which passes the list's indent on to the paragraph; setting it
        // to 0 brings the text back to the margin. A format read earlier would still belong to the
        // list.
        QTextBlockFormat bloco = c.blockFormat();
        bloco.setIndent(0);
        c.setBlockFormat(bloco);
        return;
    }
    if (QTextList *lista = c.currentList()) {
        // The style belongs to the list, so its other paragraphs change along with the cursor's.
        QTextListFormat formato = lista->format();
        formato.setStyle(estilo);
        lista->setFormat(formato);
    } else {
        c.createList(estilo);
    }
}

void TEditorPaginado::LayoutPagina()
{
    if (!ExigirEdicao())
        return;
    TPaginaRica pagina = FDocumento.Pagina;
    if (TDialogoLayoutPagina::Editar(this, pagina)) {
        DefinirPagina(pagina);
        // The page is kept beside the body, so the change is marked by hand.
        FDocumento.Corpo().setModified(true);
    }
}

void TEditorPaginado::CabecalhoRodape()
{
    if (!ExigirEdicao())
        return;
    // Created on first use and then kept, so its signal is connected once and not at each opening.
    if (!FCabecalhoRodape) {
        FCabecalhoRodape = new TGerenciadorCabecalhoRodape(FDocumento, this);
        connect(FCabecalhoRodape, &TGerenciadorCabecalhoRodape::Mudou, this, [this] {
            FFolhas->update();
            FDocumento.Corpo().setModified(true);
            emit Mudou();
        });
    }
    // Shown without waiting for an answer, so the body can be edited while the dialog is open.
    FCabecalhoRodape->show();
    FCabecalhoRodape->raise();
}

void TEditorPaginado::Imprimir()
{
    // An empty list means the whole document.
    ImprimirPaginas({});
}

void TEditorPaginado::ImprimirPaginas(const QList<int> &paginas)
{
    const TPaginasPreparadas todas = PaginasPreparadasDoTextoRico(FDocumento);
    const TPaginasPreparadas impressas = paginas.isEmpty() ? todas : edpg_Escolhidas(todas, paginas);
    // Checked before the printer is asked for: a list such as 8, 9 for a document of three pages
    // ends here.
    if (impressas.Quantidade() == 0)
        throw EKoltErro(QStringLiteral("O documento não tem as páginas escolhidas."));
    QPrinter impressora(QPrinter::HighResolution);
    // The document's paper and orientation are given to the printer before the dialog opens.
    impressora.setPageLayout(impressas.Pagina);
    if (!EscolherImpressora(impressora, this))
        return;
    // The pages replay right only at the resolution they were recorded at.
    impressora.setResolution(impressas.Resolucao());
    impressas.Imprimir(impressora);
}

void TEditorPaginado::Reformatar()
{
    // Applies the stored page again to the root frame, the layout and the rulers, without changing
    // its values.
    DefinirPagina(FDocumento.Pagina);
    FFolhas->update();
    emit Mudou();
}

void TEditorPaginado::VisualizarImpressao()
{
    QPrinter impressora(QPrinter::HighResolution);
    // Shows pages prepared by the same function that ImprimirPaginas prints from.
    TfrmVisualizarRelatorio previa(PaginasPreparadasDoTextoRico(FDocumento), impressora, true, this);
    previa.exec();
}

// ---- Where the text stands

void TEditorPaginado::DefinirZoom(int percentual)
{
    // Kept between 10 and 500: asking for 1000 gives 500, and the combo then shows 500%.
    FZoom = std::clamp(percentual, 10, 500);
    // Sets the scale outright instead of multiplying the present one, so repeated calls do not add
    // up.
    Vista->setTransform(QTransform::fromScale(FZoom / 100.0, FZoom / 100.0));
    const QSignalBlocker bloqueio(cbxZoom);
    cbxZoom->setCurrentText(QStringLiteral("%1%").arg(FZoom));
    ReguaHorizontal->update();
    ReguaVertical->update();
    emit Mudou();
}

int TEditorPaginado::QuantidadePaginas() const
{
    // The same minimum of one page that the sheets item draws.
    return std::max(1, FDocumento.Corpo().pageCount());
}

int TEditorPaginado::PaginaAtual() const
{
    const QTextCursor c = Cursor();
    const QTextBlock bloco = c.block();
    const QRectF caixa = FDocumento.Corpo().documentLayout()->blockBoundingRect(bloco);
    double y = caixa.top();
    // A long paragraph can run over several pages, so the cursor's line is added to the
    // paragraph's top. With a top of 950, a line at 120 and sheets 1000 high, y is 1070 and the
    // page is 2. Before the lines are laid out, the paragraph's top alone decides.
    if (const QTextLayout *linhas = bloco.layout()) {
        const QTextLine linha = linhas->lineForTextPosition(c.positionInBlock());
        if (linha.isValid())
            y += linha.y();
    }
    const double altura = TwipsParaPixels(FDocumento.Pagina.Altura);
    // The division counts from 0 and the answer from 1, held within the existing pages.
    return std::clamp(int(y / altura) + 1, 1, QuantidadePaginas());
}

int TEditorPaginado::Linha() const
{
    // Counts paragraphs from 1: a paragraph wrapped over three lines is still one.
    return Cursor().blockNumber() + 1;
}

int TEditorPaginado::Coluna() const
{
    // Counted from 1 at the paragraph's start, so it goes on growing where a line wraps.
    return Cursor().positionInBlock() + 1;
}
