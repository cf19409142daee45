/*
 * Collects PDF documents as numbered files in a temporary folder and has a separate reader process
 * count their pages and merge them. A document joins the file list and the page total only after
 * the reader has counted it, so the two stay in step when one is refused. The merge then takes the
 * files in list order. The free functions at the end count a single document's pages and hold it
 * to size limits, with a folder and reader of their own.
 */
#include "MesclaPDF.h"

#include "Excecoes.h"
#include "ProcessoPDF.h"

#include <QDir>
#include <QFile>

namespace {

// Putting many documents together takes longer than reading one: a second
// more for every ten.
int mescla_SegundosMesclar(int documentos)
{
    // Whole division: 9 documents add nothing, 25 add 2 seconds.
    return documentos / 10;
}

// Reading a large document takes longer too: a second more for every
// 100 KB.
int mescla_SegundosLer(qint64 bytes)
{
    return int(bytes / (100 * 1024));
}

QString mescla_NovaPasta()
{
    // QTemporaryDir replaces the XXXXXX with characters that make the folder's name unique.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("kolt-pdf-XXXXXX"));
}

// The pages of each document in the files, as the reader counts them, in
// one request.
QList<int> mescla_Contar(TProcessoPDF &leitor, const QStringList &caminhos, int segundosExtras)
{
    const QList<QByteArray> linhas =
        leitor.Executar(QStringList{QStringLiteral("contar")} + caminhos, segundosExtras).split('\n');
    QList<int> paginas;
    for (const QByteArray &linha : linhas) {
        // Splitting leaves an empty piece after a final line break; it is not a count.
        if (linha.trimmed().isEmpty())
            continue;
        bool ok = false;
        const int n = linha.trimmed().toInt(&ok);
        if (!ok || n <= 0)
            throw EPDFRecusado(TProcessoPDF::Mensagem(QStringLiteral("ele não tem páginas")));
        paginas << n;
    }
    // One count per file is required, otherwise the total would not cover the whole request.
    if (paginas.size() != caminhos.size())
        throw EPDFRecusado(TProcessoPDF::Mensagem(QStringLiteral("ele não tem páginas")));
    return paginas;
}

int mescla_Contar(TProcessoPDF &leitor, const QString &caminho, int segundosExtras = 0)
{
    return mescla_Contar(leitor, QStringList{caminho}, segundosExtras).first();
}

} // namespace

// Both branches are lvalues, so FLeitor refers to the chosen reader without copying it. A reader
// passed in must outlive this object.
TMesclaPDF::TMesclaPDF(TProcessoPDF *leitor)
    : FLeitor(leitor ? *leitor : FProprio)
    , FPasta(mescla_NovaPasta())
{
}

void TMesclaPDF::Anexar(const QByteArray &pdf)
{
    if (pdf.isEmpty())
        throw EKoltErro(QStringLiteral("O documento PDF está vazio."));
    if (!FPasta.isValid())
        throw EKoltErro(QStringLiteral("Não foi possível criar a pasta temporária dos documentos PDF."));
    const QString caminho = FPasta.filePath(QStringLiteral("documento-%1.pdf").arg(FArquivos.size() + 1));
    try {
        TProcessoPDF::GravarDocumento(caminho, pdf);
        FPaginas += mescla_Contar(FLeitor, caminho, mescla_SegundosLer(pdf.size()));
    } catch (...) {
        // The file never entered the list, so the next document takes the same number and name.
        QFile::remove(caminho);
        throw;
    }
    FArquivos << caminho;
}

void TMesclaPDF::AnexarTodos(const QList<QByteArray> &pdfs)
{
    if (pdfs.isEmpty())
        return;
    if (!FPasta.isValid())
        throw EKoltErro(QStringLiteral("Não foi possível criar a pasta temporária dos documentos PDF."));
    QStringList caminhos;
    const auto apagar = [&caminhos] {
        for (const QString &caminho : caminhos)
            QFile::remove(caminho);
    };
    try {
        for (const QByteArray &pdf : pdfs) {
            if (pdf.isEmpty())
                throw EKoltErro(QStringLiteral("O documento PDF está vazio."));
            // Files of this batch are not in FArquivos yet, so both lists count: with 3 appended
            // and 2 waiting, the next is documento-6.pdf.
            const QString caminho =
                FPasta.filePath(QStringLiteral("documento-%1.pdf").arg(FArquivos.size() + caminhos.size() + 1));
            // Listed before it is written, so that a file left half written is deleted too.
            caminhos << caminho;
            TProcessoPDF::GravarDocumento(caminho, pdf);
        }
        int paginas = 0;
        for (int n : mescla_Contar(FLeitor, caminhos, mescla_SegundosMesclar(int(caminhos.size()))))
            paginas += n;
        FPaginas += paginas;
        FArquivos << caminhos;
        return;
    } catch (const EPDFRecusado &) {
        // Only a refusal goes on to the loop below, which numbers the files again from the same
        // start. Any other failure, an empty document included, leaves none of the batch appended.
        apagar();
    } catch (...) {
        apagar();
        throw;
    }
    for (const QByteArray &pdf : pdfs)
        Anexar(pdf);
}

QByteArray TMesclaPDF::Documento()
{
    if (FArquivos.isEmpty())
        throw EKoltErro(QStringLiteral("Nenhuma página foi anexada ao documento PDF."));
    const QString saida = FPasta.filePath(QStringLiteral("mesclado.pdf"));
    FLeitor.Executar(QStringList{QStringLiteral("mesclar"), saida} + FArquivos,
                     mescla_SegundosMesclar(int(FArquivos.size())));
    QFile arquivo(saida);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EKoltErro(QStringLiteral("Não foi possível ler o documento PDF mesclado."));
    const QByteArray documento = arquivo.readAll();
    // Only the output goes; the collected files stay, so more can be appended and merged again.
    arquivo.remove();
    return documento;
}

int ContarPaginasPDF(const QByteArray &pdf)
{
    if (pdf.isEmpty())
        throw EKoltErro(QStringLiteral("O documento PDF está vazio."));
    // The folder and its file are deleted when the function ends, also by an exception.
    QTemporaryDir pasta(mescla_NovaPasta());
    const QString caminho = pasta.filePath(QStringLiteral("documento.pdf"));
    if (!pasta.isValid())
        throw EKoltErro(QStringLiteral("Não foi possível criar a pasta temporária dos documentos PDF."));
    TProcessoPDF::GravarDocumento(caminho, pdf);
    TProcessoPDF leitor;
    return mescla_Contar(leitor, caminho, mescla_SegundosLer(pdf.size()));
}

bool TamanhoPDFValido(qint64 bytes, int paginas, qint64 maximoArquivo, qint64 maximoPagina)
{
    if (bytes > maximoArquivo)
        return false;
    // Divided as a double so that a fraction over the limit counts: 1,000,000 bytes in 3 pages
    // exceed 333,333 per page.
    return double(bytes) / qMax(1, paginas) <= double(maximoPagina);
}

bool ValidarTamanhoPDF(const QByteArray &pdf, qint64 maximoArquivo, qint64 maximoPagina)
{
    if (pdf.size() > maximoArquivo)
        return false;
    int paginas = 0;
    try {
        paginas = ContarPaginasPDF(pdf);
    } catch (const EKoltErro &) {
        // An empty document or a temporary folder that cannot be created also ends here as false.
        return false;
    }
    return TamanhoPDFValido(pdf.size(), paginas, maximoArquivo, maximoPagina);
}
