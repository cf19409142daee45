// kolt-pdf: opens one PDF from outside on behalf of the program, in a
// process of its own, so that a document built to hang or crash a reader
// ends only this process. The program starts it with a time and a memory
// limit and reads what it writes (ProcessoPDF.h).
//
//   kolt-pdf abrir <documento> <pasta> <escala>
//       the size of every page, in points, one "largura altura" line each
//       on the standard output; the first page drawn at <escala> pixels
//       per point into <pasta>/pagina-1.png
//   kolt-pdf desenhar <documento> <pasta> <escala> <página>...
//       the pages (from 1) drawn into <pasta>/pagina-<n>.png
//   kolt-pdf textos <documento> <pasta>
//       the text of every page, as a JSON list of strings, into
//       <pasta>/textos.json
//   kolt-pdf contar <documento>...
//       the number of pages of each document, one line each in order, on
//       the standard output, once the document was merged alone as
//       mesclar merges it; the first document refused ends the run
//   kolt-pdf mesclar <saída> <documento>...
//       the pages of the documents, in order, into one PDF file <saída>
//
// Exit status: 0 done; 2 the document was refused, with the reason (in
// Portuguese, UTF-8) on the standard error; 3 out of memory; 1 a wrong call.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QStringList>

#include <podofo/podofo.h>

#include <cmath>
#include <cstdio>
#include <new>

namespace {

constexpr int auxpdf_Recusado = 2;
constexpr int auxpdf_SemMemoria = 3;
constexpr int auxpdf_ChamadaErrada = 1;
// The most pixels one page is drawn with: a page that declares an enormous
// size is drawn smaller rather than filling the memory.
constexpr qint64 auxpdf_MaximoPixels = 40'000'000;

// A refusal: the reason goes to the program, which shows it to the clerk.
struct TRecusa
{
    QString motivo;
};

void auxpdf_Escrever(FILE *saida, const QString &texto)
{
    const QByteArray utf8 = texto.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), saida);
}

QString auxpdf_MotivoQt(QPdfDocument::Error erro)
{
    switch (erro) {
    case QPdfDocument::Error::IncorrectPassword:
        return QStringLiteral("ele está protegido por senha");
    case QPdfDocument::Error::FileNotFound:
        return QStringLiteral("o arquivo não foi encontrado");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("ele usa uma proteção que o programa não conhece");
    default:
        return QStringLiteral("ele não é um PDF válido");
    }
}

void auxpdf_Carregar(QPdfDocument &documento, const QString &arquivo)
{
    const QPdfDocument::Error erro = documento.load(arquivo);
    if (erro != QPdfDocument::Error::None || documento.status() != QPdfDocument::Status::Ready)
        throw TRecusa{auxpdf_MotivoQt(erro)};
    if (documento.pageCount() <= 0)
        throw TRecusa{QStringLiteral("ele não tem páginas")};
}

// One page drawn at escala pixels per point into pasta/pagina-<n>.png.
void auxpdf_Desenhar(QPdfDocument &documento, int pagina, double escala, const QString &pasta)
{
    if (pagina < 1 || pagina > documento.pageCount())
        throw TRecusa{QStringLiteral("a página %1 não existe").arg(pagina)};
    const QSizeF pontos = documento.pagePointSize(pagina - 1);
    QSizeF pixels = pontos * escala;
    const double area = pixels.width() * pixels.height();
    if (area > double(auxpdf_MaximoPixels))
        pixels *= std::sqrt(double(auxpdf_MaximoPixels) / area);
    const QSize tamanho = pixels.toSize().expandedTo(QSize(1, 1));
    QImage imagem = documento.render(pagina - 1, tamanho);
    if (imagem.isNull())
        throw TRecusa{QStringLiteral("a página %1 não pôde ser desenhada").arg(pagina)};
    // Transparent parts are paper: white.
    QImage papel(imagem.size(), QImage::Format_RGB32);
    papel.fill(Qt::white);
    QPainter pintor(&papel);
    pintor.drawImage(0, 0, imagem);
    pintor.end();
    // Little compression: the picture is read back at once from a local
    // folder, and compressing it costs more than the bytes it saves.
    if (!papel.save(QDir(pasta).filePath(QStringLiteral("pagina-%1.png").arg(pagina)), "PNG", 90))
        throw TRecusa{QStringLiteral("a página %1 não pôde ser gravada").arg(pagina)};
}

int auxpdf_Abrir(const QStringList &argumentos)
{
    if (argumentos.size() != 3)
        return auxpdf_ChamadaErrada;
    QPdfDocument documento;
    auxpdf_Carregar(documento, argumentos.at(0));
    QString tamanhos;
    for (int pagina = 0; pagina < documento.pageCount(); ++pagina) {
        const QSizeF pontos = documento.pagePointSize(pagina);
        tamanhos += QStringLiteral("%1 %2\n").arg(pontos.width()).arg(pontos.height());
    }
    auxpdf_Desenhar(documento, 1, argumentos.at(2).toDouble(), argumentos.at(1));
    auxpdf_Escrever(stdout, tamanhos);
    return 0;
}

int auxpdf_DesenharPaginas(const QStringList &argumentos)
{
    if (argumentos.size() < 4)
        return auxpdf_ChamadaErrada;
    QPdfDocument documento;
    auxpdf_Carregar(documento, argumentos.at(0));
    const double escala = argumentos.at(2).toDouble();
    for (int i = 3; i < argumentos.size(); ++i)
        auxpdf_Desenhar(documento, argumentos.at(i).toInt(), escala, argumentos.at(1));
    return 0;
}

int auxpdf_Textos(const QStringList &argumentos)
{
    if (argumentos.size() != 2)
        return auxpdf_ChamadaErrada;
    QPdfDocument documento;
    auxpdf_Carregar(documento, argumentos.at(0));
    QJsonArray textos;
    for (int pagina = 0; pagina < documento.pageCount(); ++pagina)
        textos.append(documento.getAllText(pagina).text());
    QFile saida(QDir(argumentos.at(1)).filePath(QStringLiteral("textos.json")));
    if (!saida.open(QIODevice::WriteOnly) || saida.write(QJsonDocument(textos).toJson(QJsonDocument::Compact)) < 0)
        throw TRecusa{QStringLiteral("o texto não pôde ser gravado")};
    return 0;
}

// The merger's failures, worded for the clerk.
QString auxpdf_MotivoPoDoFo(const PoDoFo::PdfError &erro)
{
    if (erro.GetError() == PoDoFo::ePdfError_InvalidPassword)
        return QStringLiteral("ele está protegido por senha");
    return QStringLiteral("ele não é um PDF válido (%1)").arg(QString::fromUtf8(PoDoFo::PdfError::ErrorName(erro.GetError())));
}

void auxpdf_LerPoDoFo(PoDoFo::PdfMemDocument &documento, const QString &arquivo)
{
    try {
        documento.Load(QFile::encodeName(arquivo).constData());
    } catch (const PoDoFo::PdfError &erro) {
        throw TRecusa{auxpdf_MotivoPoDoFo(erro)};
    }
}

// The document appended to mesclado.
void auxpdf_Anexar(PoDoFo::PdfMemDocument &mesclado, const QString &arquivo)
{
    PoDoFo::PdfMemDocument documento;
    auxpdf_LerPoDoFo(documento, arquivo);
    try {
        mesclado.Append(documento);
    } catch (const PoDoFo::PdfError &erro) {
        throw TRecusa{QStringLiteral("ele não pôde ser anexado (%1)")
                          .arg(QString::fromUtf8(PoDoFo::PdfError::ErrorName(erro.GetError())))};
    }
}

int auxpdf_Contar(const QStringList &argumentos)
{
    if (argumentos.isEmpty())
        return auxpdf_ChamadaErrada;
    for (const QString &arquivo : argumentos) {
        PoDoFo::PdfMemDocument sozinho;
        auxpdf_Anexar(sozinho, arquivo);
        const int paginas = sozinho.GetPageCount();
        if (paginas <= 0)
            throw TRecusa{QStringLiteral("ele não tem páginas")};
        auxpdf_Escrever(stdout, QString::number(paginas) + QLatin1Char('\n'));
    }
    return 0;
}

int auxpdf_Mesclar(const QStringList &argumentos)
{
    if (argumentos.size() < 2)
        return auxpdf_ChamadaErrada;
    PoDoFo::PdfMemDocument mesclado;
    for (int i = 1; i < argumentos.size(); ++i)
        auxpdf_Anexar(mesclado, argumentos.at(i));
    try {
        mesclado.Write(QFile::encodeName(argumentos.at(0)).constData());
    } catch (const PoDoFo::PdfError &erro) {
        throw TRecusa{QStringLiteral("o documento mesclado não pôde ser gravado (%1)")
                          .arg(QString::fromUtf8(PoDoFo::PdfError::ErrorName(erro.GetError())))};
    }
    return 0;
}

int auxpdf_Executar(const QStringList &argumentos)
{
    if (argumentos.isEmpty())
        return auxpdf_ChamadaErrada;
    const QString comando = argumentos.first();
    const QStringList resto = argumentos.mid(1);
    if (comando == QLatin1String("abrir"))
        return auxpdf_Abrir(resto);
    if (comando == QLatin1String("desenhar"))
        return auxpdf_DesenharPaginas(resto);
    if (comando == QLatin1String("textos"))
        return auxpdf_Textos(resto);
    if (comando == QLatin1String("contar"))
        return auxpdf_Contar(resto);
    if (comando == QLatin1String("mesclar"))
        return auxpdf_Mesclar(resto);
    return auxpdf_ChamadaErrada;
}

} // namespace

int main(int argc, char *argv[])
{
    // The library writes its own notes to the standard error unless told
    // not to; that channel carries the reason of a refusal.
    PoDoFo::PdfError::EnableLogging(false);
    PoDoFo::PdfError::EnableDebug(false);
    QCoreApplication aplicacao(argc, argv);
    try {
        const int resultado = auxpdf_Executar(aplicacao.arguments().mid(1));
        std::fflush(stdout);
        return resultado;
    } catch (const TRecusa &recusa) {
        auxpdf_Escrever(stderr, recusa.motivo);
        return auxpdf_Recusado;
    } catch (const std::bad_alloc &) {
        return auxpdf_SemMemoria;
    }
}
