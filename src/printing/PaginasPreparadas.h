#pragma once

#include <functional>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPicture>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

// The pages of one run of a report, each kept as a scalable picture with
// the texts drawn on it: the preview shows them, makes the thumbnails,
// prints and saves them as PDF without running the report again, and a
// document stored this way keeps its search. Pictures stand on the printable
// area; PixelsPorMm says how they were recorded. A picture replays its texts
// right only on a device of the recording's resolution (Resolucao): it fits
// its fonts to the device, so a scaled replay would scale them twice. The
// pages are therefore replayed at that resolution: a PDF writer is set to
// it, a printer must be set by its owner (QPrinter::setResolution), and
// pictures are drawn at it and scaled.
class TPaginasPreparadas
{
public:
    QPageLayout Pagina;
    QString Titulo;
    double PixelsPorMm = 1;

    int Resolucao() const { return qRound(PixelsPorMm * 25.4); }
    int Quantidade() const { return FFiguras.size(); }
    const QPicture &Figura(int indice) const { return FFiguras.at(indice); }
    const QList<QStringList> &TextosDasPaginas() const { return FTextos; }
    void Adicionar(const QPicture &figura, const QStringList &textos);

    // Prints every page (the device takes the page layout; copies are the
    // printer's setting; a PDF writer takes the resolution). Throws
    // EKoltErro when the device cannot start.
    void Imprimir(QPagedPaintDevice &destino) const;
    // A PDF, fonts embedded. SalvarPDF writes it whole or not at all
    // (SalvarPDF below).
    QByteArray PDF() const;
    void SalvarPDF(const QString &arquivo) const;
    // The page (from 0) as a picture at that resolution (dots per inch).
    QImage Imagem(int indice, double dpi) const;
    QList<QImage> Imagens(double dpi) const;

    // Stored form: a header (mark, version, page size, count), then per page
    // its picture and its texts. Read back by the same build of the program;
    // Ler throws EKoltErro for anything else.
    QByteArray Gravar() const;
    static TPaginasPreparadas Ler(const QByteArray &bytes);
    // Whether the bytes are a document stored this way.
    static bool SaoPaginasPreparadas(const QByteArray &bytes);

private:
    void Reproduzir(QPainter &pintor, int indice, double pixelsPorMm) const;

    QList<QPicture> FFiguras;
    QList<QStringList> FTextos;
};

// The one way a PDF is made and saved. EscreverPDF draws the pages through
// desenhar on a PDF writer (creator "KOLT", the title given) and gives the
// document's bytes; SalvarPDF writes them whole or not at all
// (GravarArquivoInteiro: EArquivoNaoGravado, the file left as it was).
QByteArray EscreverPDF(const QString &titulo, const std::function<void(QPagedPaintDevice &)> &desenhar);
void SalvarPDF(const QString &arquivo, const QByteArray &pdf);
