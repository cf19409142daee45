/*
 * Keeps finished report pages as recorded pictures, each with its texts, and replays them on a
 * printer, into a PDF or into an image, or stores them as bytes and reads them back. The three
 * outputs all go through Reproduzir, which scales from the recording's PixelsPorMm to the
 * target's. Pagina, Titulo and PixelsPorMm hold for the whole document, while FFiguras and FTextos
 * run in step, one entry per page. Gravar and Ler must handle the same fields in the same order,
 * as the stream carries no field names.
 */
#include "PaginasPreparadas.h"

#include "Excecoes.h"
#include "FuncoesArquivos.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr double preparadas_MmPorPolegada = 25.4;
const QByteArray preparadas_Marca = QByteArrayLiteral("KOLT-PAGINAS");
// Ler refuses any other number, so changing it makes documents already stored unreadable.
constexpr qint32 preparadas_Versao = 1;

EKoltErro preparadas_Ilegivel()
{
    return EKoltErro(QStringLiteral("Documento gravado em um formato que o sistema não lê."));
}

void preparadas_GravarPagina(QDataStream &saida, const QPageLayout &pagina)
{
    // The size is that of the upright sheet and the orientation goes beside it: A4 landscape is
    // stored as 210 x 297 plus landscape.
    saida << pagina.pageSize().size(QPageSize::Millimeter) << qint32(pagina.orientation())
          << pagina.margins(QPageLayout::Millimeter);
}

QPageLayout preparadas_LerPagina(QDataStream &entrada)
{
    QSizeF tamanho;
    qint32 orientacao = 0;
    QMarginsF margens;
    // No check here: a failed read leaves its mark on the stream's status, which Ler tests after
    // the next fields.
    entrada >> tamanho >> orientacao >> margens;
    return QPageLayout(QPageSize(tamanho, QPageSize::Millimeter), QPageLayout::Orientation(orientacao), margens,
                       QPageLayout::Millimeter);
}

} // namespace

void TPaginasPreparadas::Adicionar(const QPicture &figura, const QStringList &textos)
{
    FFiguras.append(figura);
    FTextos.append(textos);
}

// The picture was recorded at PixelsPorMm; the painter stands on the
// printable area of the device.
void TPaginasPreparadas::Reproduzir(QPainter &pintor, int indice, double pixelsPorMm) const
{
    pintor.save();
    // Pages recorded at 40 pixels per millimetre shrink by half on a device with 20. The save and
    // restore around it keep the scales of successive pages from multiplying.
    const double escala = pixelsPorMm / PixelsPorMm;
    pintor.scale(escala, escala);
    pintor.drawPicture(0, 0, FFiguras.at(indice));
    pintor.restore();
}

void TPaginasPreparadas::Imprimir(QPagedPaintDevice &destino) const
{
    // The layout and the PDF's resolution are set before the painter begins, since the device
    // takes its page geometry from them at that point.
    destino.setPageLayout(Pagina);
    if (auto *pdf = dynamic_cast<QPdfWriter *>(&destino))
        pdf->setResolution(Resolucao());
    QPainter pintor;
    if (!pintor.begin(&destino))
        throw EKoltErro(QStringLiteral("Não foi possível iniciar a impressão."));
    // Read after setResolution, which changes this value for a PDF. A device of 254 dots per inch
    // gives 10 pixels per millimetre.
    const double pixelsPorMm = destino.logicalDpiY() / preparadas_MmPorPolegada;
    for (int i = 0; i < Quantidade(); ++i) {
        // A new page is asked only between pages, as the device already starts on one; otherwise
        // the output would open with a blank sheet.
        if (i > 0)
            destino.newPage();
        Reproduzir(pintor, i, pixelsPorMm);
    }
    pintor.end();
}

QByteArray TPaginasPreparadas::PDF() const
{
    return EscreverPDF(Titulo, [this](QPagedPaintDevice &escritor) { Imprimir(escritor); });
}

void TPaginasPreparadas::SalvarPDF(const QString &arquivo) const
{
    ::SalvarPDF(arquivo, PDF());
}

QByteArray EscreverPDF(const QString &titulo, const std::function<void(QPagedPaintDevice &)> &desenhar)
{
    QByteArray bytes;
    QBuffer saida(&bytes);
    saida.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own block, so it is finished and gone before the bytes it fills
        // are returned.
        QPdfWriter escritor(&saida);
        escritor.setCreator(QStringLiteral("KOLT"));
        escritor.setTitle(titulo);
        desenhar(escritor);
    }
    return bytes;
}

void SalvarPDF(const QString &arquivo, const QByteArray &pdf)
{
    GravarArquivoInteiro(arquivo, pdf);
}

QImage TPaginasPreparadas::Imagem(int indice, double dpi) const
{
    const double pixelsPorMm = dpi / preparadas_MmPorPolegada;
    const QRectF folha = Pagina.fullRect(QPageLayout::Millimeter);
    const QRectF area = Pagina.paintRect(QPageLayout::Millimeter);
    // The image covers the whole sheet, margins included: A4 at 254 dots per inch gives 2100 x
    // 2970 pixels.
    QImage imagem(qRound(folha.width() * pixelsPorMm), qRound(folha.height() * pixelsPorMm), QImage::Format_RGB32);
    // Drawn with the picture's own resolution and scaled (see Resolucao);
    // the real one is written into the picture afterwards.
    const int pontosGravacao = qRound(PixelsPorMm * 1000);
    imagem.setDotsPerMeterX(pontosGravacao);
    imagem.setDotsPerMeterY(pontosGravacao);
    imagem.fill(Qt::white);
    {
        QPainter pintor(&imagem);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setRenderHint(QPainter::TextAntialiasing);
        pintor.setRenderHint(QPainter::SmoothPixmapTransform);
        // The recording starts at the printable area, so the margins are added here: 15 mm at 10
        // pixels per millimetre moves it by 150 pixels.
        pintor.translate(area.left() * pixelsPorMm, area.top() * pixelsPorMm);
        Reproduzir(pintor, indice, pixelsPorMm);
    }
    const int pontosPorMetro = qRound(pixelsPorMm * 1000);
    imagem.setDotsPerMeterX(pontosPorMetro);
    imagem.setDotsPerMeterY(pontosPorMetro);
    return imagem;
}

QList<QImage> TPaginasPreparadas::Imagens(double dpi) const
{
    QList<QImage> imagens;
    for (int i = 0; i < Quantidade(); ++i)
        imagens.append(Imagem(i, dpi));
    return imagens;
}

QByteArray TPaginasPreparadas::Gravar() const
{
    QByteArray bytes;
    QDataStream saida(&bytes, QIODevice::WriteOnly);
    // A fixed stream version keeps the encoding the same whichever Qt release writes or reads it.
    saida.setVersion(QDataStream::Qt_6_0);
    // Written raw, without the length a stream puts before a QByteArray, so the bytes begin with
    // the mark itself and startsWith can find it.
    saida.writeRawData(preparadas_Marca.constData(), int(preparadas_Marca.size()));
    saida << preparadas_Versao;
    preparadas_GravarPagina(saida, Pagina);
    saida << Titulo << PixelsPorMm << qint32(Quantidade());
    for (int i = 0; i < Quantidade(); ++i)
        saida << FFiguras.at(i) << FTextos.at(i);
    return bytes;
}

// Tests only the mark; the version and the content are checked by Ler.
bool TPaginasPreparadas::SaoPaginasPreparadas(const QByteArray &bytes)
{
    return bytes.startsWith(preparadas_Marca);
}

TPaginasPreparadas TPaginasPreparadas::Ler(const QByteArray &bytes)
{
    if (!SaoPaginasPreparadas(bytes))
        throw preparadas_Ilegivel();
    QDataStream entrada(bytes.mid(preparadas_Marca.size()));
    entrada.setVersion(QDataStream::Qt_6_0);
    TPaginasPreparadas paginas;
    qint32 versao = 0;
    qint32 quantidade = 0;
    entrada >> versao;
    // A stream that ends before the version leaves 0 here, so it is refused as well.
    if (versao != preparadas_Versao)
        throw preparadas_Ilegivel();
    paginas.Pagina = preparadas_LerPagina(entrada);
    entrada >> paginas.Titulo >> paginas.PixelsPorMm >> quantidade;
    // PixelsPorMm divides the scale in Reproduzir, so zero must not pass.
    if (entrada.status() != QDataStream::Ok || quantidade < 0 || paginas.PixelsPorMm <= 0)
        throw preparadas_Ilegivel();
    for (qint32 i = 0; i < quantidade; ++i) {
        QPicture figura;
        QStringList textos;
        entrada >> figura >> textos;
        // Checked at every page, so a count larger than the pages stored stops at the first one
        // that cannot be read.
        if (entrada.status() != QDataStream::Ok)
            throw preparadas_Ilegivel();
        paginas.Adicionar(figura, textos);
    }
    return paginas;
}
