#include "PaginadorRico.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace {

// Lengths of the document are pixels of 1/96 inch (DocumentoRico.h); the
// layout runs on a device of that resolution, whatever the screen's.
constexpr double pagr_PontosPorPolegada = 96;

QPaintDevice *pagr_DispositivoDeMedida()
{
    static QImage dispositivo = [] {
        QImage imagem(1, 1, QImage::Format_RGB32);
        const int pontosPorMetro = qRound(pagr_PontosPorPolegada / 0.0254);
        imagem.setDotsPerMeterX(pontosPorMetro);
        imagem.setDotsPerMeterY(pontosPorMetro);
        return imagem;
    }();
    return &dispositivo;
}

std::unique_ptr<QTextDocument> pagr_Copia(const QTextDocument &modelo, double largura)
{
    std::unique_ptr<QTextDocument> copia(modelo.clone());
    copia->setDocumentMargin(0);
    copia->documentLayout()->setPaintDevice(pagr_DispositivoDeMedida());
    copia->setTextWidth(largura);
    return copia;
}

// The header's or footer's copy for a page, laid out in the text's width.
std::unique_ptr<QTextDocument> pagr_Margem(const QTextDocument &modelo, int pagina, int total, double largura)
{
    std::unique_ptr<QTextDocument> copia(DocumentoComCampos(modelo, pagina, total));
    copia->documentLayout()->setPaintDevice(pagr_DispositivoDeMedida());
    copia->setTextWidth(largura);
    return copia;
}

// The area of the page the body takes, and where header and footer stand.
struct pagr_Geometria
{
    double Largura = 0, Altura = 0;     // the sheet
    double Esquerda = 0, LarguraTexto = 0;
    double TopoCorpo = 0, AlturaCorpo = 0;
    double TopoCabecalho = 0, BaseRodape = 0;
};

pagr_Geometria pagr_Medir(const TDocumentoRico &documento)
{
    const TPaginaRica &p = documento.Pagina;
    pagr_Geometria g;
    g.Largura = TwipsParaPixels(p.Largura);
    g.Altura = TwipsParaPixels(p.Altura);
    g.Esquerda = TwipsParaPixels(p.MargemEsquerda);
    g.LarguraTexto = std::max(48.0, g.Largura - g.Esquerda - TwipsParaPixels(p.MargemDireita));
    g.TopoCabecalho = TwipsParaPixels(p.DistanciaCabecalho);
    g.BaseRodape = g.Altura - TwipsParaPixels(p.DistanciaRodape);
    double topo = TwipsParaPixels(p.MargemSuperior);
    double base = g.Altura - TwipsParaPixels(p.MargemInferior);
    // A header taller than the margin pushes the body down, a footer up;
    // the body keeps one height on every page, so the first page's own
    // header and footer count too.
    for (const QTextDocument *cabecalho : {&documento.Cabecalho(), &documento.CabecalhoDaPagina(1)}) {
        if (!cabecalho->isEmpty())
            topo = std::max(topo, g.TopoCabecalho + pagr_Margem(*cabecalho, 1, 1, g.LarguraTexto)->size().height());
    }
    for (const QTextDocument *rodape : {&documento.Rodape(), &documento.RodapeDaPagina(1)}) {
        if (!rodape->isEmpty())
            base = std::min(base, g.BaseRodape - pagr_Margem(*rodape, 1, 1, g.LarguraTexto)->size().height());
    }
    g.TopoCorpo = topo;
    // The layout breaks pages at multiples of the height in its own unit,
    // 1/64 pixel: a height in that unit keeps the pages drawn and counted
    // where the layout broke them, however many there are.
    g.AlturaCorpo = std::floor(std::max(48.0, base - topo) * 64) / 64;
    return g;
}

// The layout keeps positions as 32-bit numbers of 1/64 pixel: beyond 2^25
// pixels they wrap, and the pages come out wrong or never end. A body must
// end well before that.
constexpr double pagr_AlturaMaxima = 32000000;

// Lays the body out paragraph by paragraph and table by table, down the
// pages, and refuses it before it reaches the positions the layout cannot
// hold. The layout goes only a little beyond what is asked of it, so a
// body that is too long stops near the limit instead of wrapping.
void pagr_ConferirAltura(const QTextDocument &corpo, double alturaPagina)
{
    QAbstractTextDocumentLayout *layout = corpo.documentLayout();
    double topoAnterior = 0;
    for (auto it = corpo.rootFrame()->begin(); !it.atEnd(); ++it) {
        QRectF caixa;
        if (const QTextFrame *quadro = it.currentFrame()) {
            // A table's first and last cells (the frame's own box would lay
            // the whole body out first).
            caixa = layout->blockBoundingRect(corpo.findBlock(quadro->firstPosition()));
            caixa.setBottom(layout->blockBoundingRect(corpo.findBlock(quadro->lastPosition())).bottom());
        } else {
            caixa = layout->blockBoundingRect(it.currentBlock());
        }
        if (caixa.isNull())
            continue;   // a hidden paragraph takes no place
        if (caixa.top() < topoAnterior || caixa.bottom() >= pagr_AlturaMaxima)
            throw ETextoRicoInvalido(QStringLiteral("O texto é longo demais para ser paginado: passa de %L1 páginas.")
                                         .arg(int(pagr_AlturaMaxima / alturaPagina)));
        topoAnterior = caixa.top();
    }
}

// The body laid out on its pages; refused when it is too long for that.
std::unique_ptr<QTextDocument> pagr_CorpoPaginado(const TDocumentoRico &documento, const pagr_Geometria &g)
{
    auto corpo = pagr_Copia(documento.Corpo(), g.LarguraTexto);
    corpo->setPageSize(QSizeF(g.LarguraTexto, g.AlturaCorpo));
    pagr_ConferirAltura(*corpo, g.AlturaCorpo);
    return corpo;
}

bool pagr_TemCampos(const QTextDocument &documento)
{
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next()) {
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().property(PropriedadeCampoPagina).toInt() != 0)
                return true;
        }
    }
    return false;
}

// The body with its page fields showing one page's values, laid out as the
// body. The pages come from the body as read: a value one digit longer or
// shorter may move a line, which only that page shows.
std::unique_ptr<QTextDocument> pagr_CorpoComCampos(const TDocumentoRico &documento, const pagr_Geometria &g,
                                                   int pagina, int total)
{
    std::unique_ptr<QTextDocument> corpo(DocumentoComCampos(documento.Corpo(), pagina, total));
    corpo->documentLayout()->setPaintDevice(pagr_DispositivoDeMedida());
    corpo->setTextWidth(g.LarguraTexto);
    corpo->setPageSize(QSizeF(g.LarguraTexto, g.AlturaCorpo));
    return corpo;
}

// The lines of the body that fall on each page, for the pages' texts.
QList<QStringList> pagr_LinhasPorPagina(QTextDocument &corpo, double alturaPagina, int paginas)
{
    QList<QStringList> textos(paginas);
    QAbstractTextDocumentLayout *layout = corpo.documentLayout();
    for (QTextBlock bloco = corpo.begin(); bloco.isValid(); bloco = bloco.next()) {
        const QRectF caixa = layout->blockBoundingRect(bloco);
        const QTextLayout *linhas = bloco.layout();
        const QString texto = bloco.text();
        for (int i = 0; i < linhas->lineCount(); ++i) {
            const QTextLine linha = linhas->lineAt(i);
            const int pagina = std::clamp(int((caixa.top() + linha.y()) / alturaPagina), 0, paginas - 1);
            const QString parte =
                texto.mid(linha.textStart(), linha.textLength()).remove(QChar::ObjectReplacementCharacter).trimmed();
            if (!parte.isEmpty())
                textos[pagina].append(parte);
        }
    }
    return textos;
}

QStringList pagr_Linhas(const QTextDocument &documento)
{
    QStringList linhas;
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next()) {
        const QString texto = bloco.text().remove(QChar::ObjectReplacementCharacter).trimmed();
        if (!texto.isEmpty())
            linhas.append(texto);
    }
    return linhas;
}

} // namespace

QTextDocument *DocumentoComCampos(const QTextDocument &modelo, int pagina, int totalPaginas)
{
    QTextDocument *copia = modelo.clone();
    copia->setDocumentMargin(0);
    // The runs of each field, last first so that earlier positions hold.
    struct Trecho
    {
        int Inicio, Fim;
        TCampoPagina Campo;
        QTextCharFormat Formato;
    };
    QList<Trecho> trechos;
    for (QTextBlock bloco = copia->begin(); bloco.isValid(); bloco = bloco.next()) {
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragmento = it.fragment();
            const auto campo = TCampoPagina(fragmento.charFormat().property(PropriedadeCampoPagina).toInt());
            if (campo == TCampoPagina::Nenhum)
                continue;
            const int fim = fragmento.position() + fragmento.length();
            if (!trechos.isEmpty() && trechos.last().Campo == campo && trechos.last().Fim == fragmento.position())
                trechos.last().Fim = fim;
            else
                trechos.append({fragmento.position(), fim, campo, fragmento.charFormat()});
        }
    }
    for (auto it = trechos.crbegin(); it != trechos.crend(); ++it) {
        int valor = pagina;
        if (it->Campo == TCampoPagina::TotalPaginas)
            valor = totalPaginas;
        else if (it->Campo == TCampoPagina::ProximaPagina)
            valor = pagina + 1;
        else if (it->Campo == TCampoPagina::PaginaAnterior)
            valor = pagina - 1;
        QTextCursor cursor(copia);
        cursor.setPosition(it->Inicio);
        cursor.setPosition(it->Fim, QTextCursor::KeepAnchor);
        cursor.insertText(QString::number(valor), it->Formato);
    }
    return copia;
}

int TPaginadorRico::ContarPaginas(const TDocumentoRico &documento)
{
    const pagr_Geometria g = pagr_Medir(documento);
    return std::max(1, pagr_CorpoPaginado(documento, g)->pageCount());
}

TPaginasRicas TPaginadorRico::Paginar(const TDocumentoRico &documento)
{
    const pagr_Geometria g = pagr_Medir(documento);
    auto corpo = pagr_CorpoPaginado(documento, g);
    const int total = std::max(1, corpo->pageCount());
    const QList<QStringList> linhasCorpo = pagr_LinhasPorPagina(*corpo, g.AlturaCorpo, total);
    // Page fields in the body show each page's own values.
    const bool corpoComCampos = pagr_TemCampos(documento.Corpo());

    TPaginasRicas paginas;
    paginas.Pagina = documento.Pagina;
    for (int indice = 0; indice < total; ++indice) {
        QPicture figura;
        QPainter pintor(&figura);
        const double escala = figura.logicalDpiY() / pagr_PontosPorPolegada;
        paginas.PixelsPorMm = figura.logicalDpiY() / 25.4;
        pintor.scale(escala, escala);
        QStringList textos;

        const QTextDocument &modeloCabecalho = documento.CabecalhoDaPagina(indice + 1);
        if (!modeloCabecalho.isEmpty()) {
            const auto cabecalho = pagr_Margem(modeloCabecalho, indice + 1, total, g.LarguraTexto);
            pintor.save();
            pintor.translate(g.Esquerda, g.TopoCabecalho);
            cabecalho->drawContents(&pintor);
            pintor.restore();
            textos += pagr_Linhas(*cabecalho);
        }

        std::unique_ptr<QTextDocument> corpoDaPagina;
        if (corpoComCampos)
            corpoDaPagina = pagr_CorpoComCampos(documento, g, indice + 1, total);
        QTextDocument &desenhado = corpoDaPagina ? *corpoDaPagina : *corpo;
        pintor.save();
        pintor.translate(g.Esquerda, g.TopoCorpo - indice * g.AlturaCorpo);
        const QRectF area(0, indice * g.AlturaCorpo, g.LarguraTexto, g.AlturaCorpo);
        pintor.setClipRect(area);
        desenhado.drawContents(&pintor, area);
        pintor.restore();
        textos += corpoDaPagina ? pagr_LinhasPorPagina(*corpoDaPagina, g.AlturaCorpo, total).at(indice)
                                : linhasCorpo.at(indice);

        const QTextDocument &modeloRodape = documento.RodapeDaPagina(indice + 1);
        if (!modeloRodape.isEmpty()) {
            const auto rodape = pagr_Margem(modeloRodape, indice + 1, total, g.LarguraTexto);
            pintor.save();
            pintor.translate(g.Esquerda, g.BaseRodape - rodape->size().height());
            rodape->drawContents(&pintor);
            pintor.restore();
            textos += pagr_Linhas(*rodape);
        }
        pintor.end();
        paginas.Figuras.append(figura);
        paginas.Textos.append(textos);
    }
    return paginas;
}
