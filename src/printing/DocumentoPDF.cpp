/*
 * Passes a PDF to a separate reader process and collects the results it leaves as files in a
 * temporary folder. The constructor stores the bytes, asks for page sizes and the first picture,
 * and so fixes the page count that the other methods rely on. Drawing and text reading reuse the
 * same file, folder and reader. Pages count from 0 here and from 1 in the reader's arguments and
 * picture names.
 */
#include "DocumentoPDF.h"

#include "Excecoes.h"
#include "ProcessoPDF.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Always a decimal point and four places, whatever the system's language: 1.5 becomes "1.5000".
QString docpdf_Escala(double escala)
{
    return QString::number(escala, 'f', 4);
}

} // namespace

TDocumentoPDF::TDocumentoPDF(const QByteArray &pdf, double escala)
    : FPasta(QDir(QDir::tempPath()).filePath(QStringLiteral("kolt-pdf-XXXXXX")))
{
    if (pdf.isEmpty())
        throw EKoltErro(QStringLiteral("O documento PDF está vazio."));
    FArquivo = FPasta.filePath(QStringLiteral("documento.pdf"));
    if (!FPasta.isValid())
        throw EKoltErro(QStringLiteral("Não foi possível gravar o documento PDF na pasta temporária."));
    TProcessoPDF::GravarDocumento(FArquivo, pdf);

    const QByteArray tamanhos =
        FLeitor.Executar({QStringLiteral("abrir"), FArquivo, FPasta.path(), docpdf_Escala(escala)});
    // One "width height" line per page; a line without exactly two parts, such as the empty one
    // after a final line break, is no page.
    for (const QByteArray &linha : tamanhos.split('\n')) {
        const QList<QByteArray> medidas = linha.split(' ');
        if (medidas.size() == 2)
            FTamanhos.append(QSizeF(medidas.at(0).toDouble(), medidas.at(1).toDouble()));
    }
    FPrimeira = LerPagina(0);
    if (FTamanhos.isEmpty() || FPrimeira.isNull())
        throw EPDFRecusado(TProcessoPDF::Mensagem(QStringLiteral("ele não tem páginas")));
}

// The picture the reader left for the page, taken out of the folder.
QImage TDocumentoPDF::LerPagina(int pagina) const
{
    // Removing the picture keeps a later drawing from picking up an old one at another scale.
    const QString arquivo = FPasta.filePath(QStringLiteral("pagina-%1.png").arg(pagina + 1));
    const QImage imagem(arquivo);
    QFile::remove(arquivo);
    return imagem;
}

QHash<int, QImage> TDocumentoPDF::Desenhar(const QList<int> &paginas, double escala) const
{
    QStringList argumentos{QStringLiteral("desenhar"), FArquivo, FPasta.path(), docpdf_Escala(escala)};
    for (int pagina : paginas)
        argumentos << QString::number(pagina + 1);
    FLeitor.Executar(argumentos);
    QHash<int, QImage> desenhos;
    // Each page may be listed only once, because LerPagina deletes its picture on reading.
    for (int pagina : paginas) {
        const QImage imagem = LerPagina(pagina);
        if (imagem.isNull())
            throw EPDFRecusado(TProcessoPDF::Mensagem(QStringLiteral("a página %1 não pôde ser desenhada").arg(pagina + 1)));
        desenhos.insert(pagina, imagem);
    }
    return desenhos;
}

const QStringList &TDocumentoPDF::Textos()
{
    if (FLeuTextos)
        return FTextos;
    FLeitor.Executar({QStringLiteral("textos"), FArquivo, FPasta.path()});
    QFile arquivo(FPasta.filePath(QStringLiteral("textos.json")));
    if (arquivo.open(QIODevice::ReadOnly)) {
        const QJsonArray textos = QJsonDocument::fromJson(arquivo.readAll()).array();
        for (const QJsonValue &texto : textos)
            FTextos << texto.toString();
    }
    arquivo.remove();
    // Keeps one entry per page, so callers can index by page: two texts for three pages gain an
    // empty third.
    while (FTextos.size() < Paginas())
        FTextos << QString();
    // Set last, so a reader failure above leaves the next call free to try again.
    FLeuTextos = true;
    return FTextos;
}
