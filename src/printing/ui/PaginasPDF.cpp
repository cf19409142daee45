#include "PaginasPDF.h"

#include "DocumentoPDF.h"
#include "Excecoes.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int pagpdf_Margem = 6;
constexpr int pagpdf_Espaco = 10;
// Pages drawn ahead of and behind the ones in sight are kept; farther ones
// are let go, so that a long document does not fill the memory.
constexpr int pagpdf_Guardadas = 3;
// The most pages one run of the reader draws.
constexpr int pagpdf_PorVez = 4;

} // namespace

TPaginasPDF::TPaginasPDF(QWidget *pai)
    : QAbstractScrollArea(pai)
{
    viewport()->setAutoFillBackground(true);
    QPalette paleta = viewport()->palette();
    paleta.setColor(QPalette::Base, Qt::gray);
    paleta.setColor(QPalette::Window, Qt::gray);
    viewport()->setPalette(paleta);
}

void TPaginasPDF::DefinirDocumento(TDocumentoPDF *documento)
{
    FDocumento = documento;
    FDesenhos.clear();
    FFalhas.clear();
    FFalhou = false;
    FPaginaAtual = 0;
    // The first page came drawn with the document: it stands in for the
    // page until it is drawn at the zoom in use.
    if (FDocumento)
        FDesenhos.insert(0, {FDocumento->PrimeiraPagina(), 0});
    Organizar();
    IrPara(0);
    viewport()->update();
}

double TPaginasPDF::PixelsPorPonto() const
{
    return logicalDpiX() / 72.0;
}

double TPaginasPDF::Escala() const
{
    return FZoom * PixelsPorPonto();
}

void TPaginasPDF::DefinirZoom(double zoom)
{
    FAjuste = TAjuste::Nenhum;
    if (qFuzzyCompare(zoom, FZoom))
        return;
    FZoom = zoom;
    Organizar();
    IrPara(FPaginaAtual);
    emit ZoomMudou(FZoom);
}

void TPaginasPDF::DefinirAjuste(TAjuste ajuste)
{
    FAjuste = ajuste;
    Organizar();
    IrPara(FPaginaAtual);
}

// The pages' places at the zoom in use, the zoom first when it follows the
// window's size.
void TPaginasPDF::Organizar()
{
    FTopos.clear();
    FLarguraConteudo = 0;
    FAlturaConteudo = 0;
    const int paginas = FDocumento ? FDocumento->Paginas() : 0;
    if (paginas > 0 && FAjuste != TAjuste::Nenhum) {
        QSizeF maior;
        for (int pagina = 0; pagina < paginas; ++pagina)
            maior = maior.expandedTo(FDocumento->TamanhoPagina(pagina));
        const QSize area = viewport()->size() - QSize(2 * pagpdf_Margem, 2 * pagpdf_Margem);
        double escala = area.width() / qMax(1.0, maior.width());
        if (FAjuste == TAjuste::Pagina)
            escala = qMin(escala, area.height() / qMax(1.0, maior.height()));
        const double zoom = qBound(0.1, escala / PixelsPorPonto(), 5.0);
        if (!qFuzzyCompare(zoom, FZoom)) {
            FZoom = zoom;
            emit ZoomMudou(FZoom);
        }
    }
    int topo = pagpdf_Margem;
    for (int pagina = 0; pagina < paginas; ++pagina) {
        const QSize tamanho = (FDocumento->TamanhoPagina(pagina) * Escala()).toSize();
        FTopos << topo;
        topo += tamanho.height() + pagpdf_Espaco;
        FLarguraConteudo = qMax(FLarguraConteudo, tamanho.width() + 2 * pagpdf_Margem);
    }
    FAlturaConteudo = paginas > 0 ? topo - pagpdf_Espaco + pagpdf_Margem : 0;
    horizontalScrollBar()->setRange(0, qMax(0, FLarguraConteudo - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, qMax(0, FAlturaConteudo - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    viewport()->update();
}

// Where the page stands in the viewport.
QRect TPaginasPDF::Retangulo(int pagina) const
{
    const QSize tamanho = (FDocumento->TamanhoPagina(pagina) * Escala()).toSize();
    const int largura = qMax(FLarguraConteudo, viewport()->width());
    const int x = (largura - tamanho.width()) / 2 - horizontalScrollBar()->value();
    return QRect(QPoint(x, FTopos.at(pagina) - verticalScrollBar()->value()), tamanho);
}

// Whether the page is still to be drawn at the zoom in use.
bool TPaginasPDF::FaltaDesenhar(int pagina) const
{
    return !FFalhas.contains(pagina) && FDesenhos.value(pagina).escala != Escala() * devicePixelRatioF();
}

QList<int> TPaginasPDF::PaginasVisiveis() const
{
    QList<int> visiveis;
    for (int pagina = 0; pagina < FTopos.size(); ++pagina) {
        if (Retangulo(pagina).intersects(viewport()->rect()))
            visiveis << pagina;
    }
    return visiveis;
}

void TPaginasPDF::IrPara(int pagina)
{
    if (FTopos.isEmpty())
        return;
    pagina = qBound(0, pagina, int(FTopos.size()) - 1);
    FIndo = true;
    verticalScrollBar()->setValue(FTopos.at(pagina) - pagpdf_Margem);
    FIndo = false;
    if (pagina != FPaginaAtual) {
        FPaginaAtual = pagina;
        emit PaginaMudou(FPaginaAtual);
    }
    viewport()->update();
}

void TPaginasPDF::scrollContentsBy(int, int)
{
    viewport()->update();
    if (FIndo || FTopos.isEmpty())
        return;
    // The page at the top of the view: the last one whose top is above a
    // third of it.
    const int linha = verticalScrollBar()->value() + viewport()->height() / 3;
    const int pagina = int(std::upper_bound(FTopos.cbegin(), FTopos.cend(), linha) - FTopos.cbegin()) - 1;
    if (qMax(0, pagina) != FPaginaAtual) {
        FPaginaAtual = qMax(0, pagina);
        emit PaginaMudou(FPaginaAtual);
    }
}

void TPaginasPDF::resizeEvent(QResizeEvent *evento)
{
    QAbstractScrollArea::resizeEvent(evento);
    // The page in view stays in view.
    Organizar();
    IrPara(FPaginaAtual);
}

void TPaginasPDF::paintEvent(QPaintEvent *evento)
{
    QPainter pintor(viewport());
    if (!FDocumento)
        return;
    bool faltam = false;
    for (int pagina : PaginasVisiveis()) {
        const QRect retangulo = Retangulo(pagina);
        if (!retangulo.intersects(evento->rect()))
            continue;
        pintor.fillRect(retangulo, Qt::white);
        const QImage desenho = FDesenhos.value(pagina).imagem;
        if (!desenho.isNull())
            pintor.drawImage(retangulo, desenho);
        if (FFalhas.contains(pagina))
            pintor.drawText(retangulo, Qt::AlignCenter, QStringLiteral("Esta página não pôde ser exibida."));
        faltam = faltam || FaltaDesenhar(pagina);
    }
    if (faltam)
        AgendarDesenho();
}

void TPaginasPDF::AgendarDesenho()
{
    if (FAgendado)
        return;
    FAgendado = true;
    QTimer::singleShot(0, this, [this] { DesenharVisiveis(); });
}

// The pages in sight not yet drawn at the zoom in use, a few per run of the
// reader, and with them the next ones, where the clerk reads on.
void TPaginasPDF::DesenharVisiveis()
{
    FAgendado = false;
    if (!FDocumento || !isVisible())
        return;
    const QList<int> visiveis = PaginasVisiveis();
    if (visiveis.isEmpty())
        return;
    QList<int> faltam;
    for (int pagina : visiveis) {
        if (FaltaDesenhar(pagina))
            faltam << pagina;
    }
    if (faltam.isEmpty())
        return;
    for (int pagina = visiveis.last() + 1; pagina < FDocumento->Paginas() && faltam.size() < pagpdf_PorVez; ++pagina) {
        if (FaltaDesenhar(pagina))
            faltam << pagina;
    }
    faltam = faltam.mid(0, pagpdf_PorVez);
    const double escala = Escala() * devicePixelRatioF();
    try {
        const QHash<int, QImage> desenhos = FDocumento->Desenhar(faltam, escala);
        for (auto it = desenhos.cbegin(); it != desenhos.cend(); ++it)
            FDesenhos.insert(it.key(), {it.value(), escala});
    } catch (const EKoltErro &erro) {
        for (int pagina : faltam)
            FFalhas.insert(pagina);
        if (!FFalhou) {
            FFalhou = true;
            emit Falhou(erro.Mensagem());
        }
    }
    const int primeira = visiveis.first() - pagpdf_Guardadas;
    const int ultima = visiveis.last() + pagpdf_Guardadas;
    for (auto it = FDesenhos.begin(); it != FDesenhos.end();) {
        if (it.key() < primeira || it.key() > ultima)
            it = FDesenhos.erase(it);
        else
            ++it;
    }
    viewport()->update();
}

#include "moc_PaginasPDF.cpp"
