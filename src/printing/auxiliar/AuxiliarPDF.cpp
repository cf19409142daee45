// kolt-pdf: opens PDFs from outside on behalf of the program, in a process
// of its own, so that a document built to hang or crash a reader ends only
// this process. The program starts it with a memory limit, gives it one
// request after another on its standard input and waits for each answer on
// its standard output within a time limit (ProcessoPDF.h); it serves until
// its input ends.
//
// A request is one line: its arguments as a JSON list of strings.
//   abrir <documento> <pasta> <escala>
//       the size of every page, in points, one "largura altura" line each;
//       the first page drawn at <escala> pixels per point into
//       <pasta>/pagina-1.png
//   desenhar <documento> <pasta> <escala> <página>...
//       the pages (from 1) drawn into <pasta>/pagina-<n>.png
//   textos <documento> <pasta>
//       the text of every page, as a JSON list of strings, into
//       <pasta>/textos.json
//   contar <documento>...
//       the number of pages of each document, one line each in order, once
//       the document was merged alone as mesclar merges it; the first
//       document refused ends the request
//   mesclar <saída> <documento>...
//       the pages of the documents, in order, into one PDF file <saída>
//   assinar <tamanho> <documento> <saída> [<documento> <saída>]...
//       each document written to its <saída> with an invisible signature
//       field "Signature1" on its first page, whose value waits for a
//       signature of up to <tamanho> bytes: a hexadecimal string of zeros
//       that the program fills. One line each, in order: the signed byte
//       range "0 <início> <fim> <resto>" (the placeholder with its angle
//       brackets lies from <início> up to <fim>); the first document
//       refused ends the request
//
// An answer is a line "<status> <tamanho>" and then that many bytes: what
// the request gives when the status is 0; the reason of the refusal (in
// Portuguese, UTF-8) when it is 2. Status 3: out of memory, and the reader
// ends; 1: a wrong request.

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
#include <iostream>
#include <new>
#include <string>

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

// A wrong request: the program asked for something the reader does not do.
struct TChamadaErrada
{
};

void auxpdf_Responder(int status, const QByteArray &resposta)
{
    const QByteArray cabecalho = QByteArray::number(status) + ' ' + QByteArray::number(resposta.size()) + '\n';
    std::fwrite(cabecalho.constData(), 1, size_t(cabecalho.size()), stdout);
    std::fwrite(resposta.constData(), 1, size_t(resposta.size()), stdout);
    std::fflush(stdout);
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

QByteArray auxpdf_Abrir(const QStringList &argumentos)
{
    if (argumentos.size() != 3)
        throw TChamadaErrada{};
    QPdfDocument documento;
    auxpdf_Carregar(documento, argumentos.at(0));
    QString tamanhos;
    for (int pagina = 0; pagina < documento.pageCount(); ++pagina) {
        const QSizeF pontos = documento.pagePointSize(pagina);
        tamanhos += QStringLiteral("%1 %2\n").arg(pontos.width()).arg(pontos.height());
    }
    auxpdf_Desenhar(documento, 1, argumentos.at(2).toDouble(), argumentos.at(1));
    return tamanhos.toUtf8();
}

QByteArray auxpdf_DesenharPaginas(const QStringList &argumentos)
{
    if (argumentos.size() < 4)
        throw TChamadaErrada{};
    QPdfDocument documento;
    auxpdf_Carregar(documento, argumentos.at(0));
    const double escala = argumentos.at(2).toDouble();
    for (int i = 3; i < argumentos.size(); ++i)
        auxpdf_Desenhar(documento, argumentos.at(i).toInt(), escala, argumentos.at(1));
    return QByteArray();
}

QByteArray auxpdf_Textos(const QStringList &argumentos)
{
    if (argumentos.size() != 2)
        throw TChamadaErrada{};
    QPdfDocument documento;
    auxpdf_Carregar(documento, argumentos.at(0));
    QJsonArray textos;
    for (int pagina = 0; pagina < documento.pageCount(); ++pagina)
        textos.append(documento.getAllText(pagina).text());
    QFile saida(QDir(argumentos.at(1)).filePath(QStringLiteral("textos.json")));
    if (!saida.open(QIODevice::WriteOnly) || saida.write(QJsonDocument(textos).toJson(QJsonDocument::Compact)) < 0)
        throw TRecusa{QStringLiteral("o texto não pôde ser gravado")};
    return QByteArray();
}

// The merger's failures, worded for the clerk.
QString auxpdf_MotivoPoDoFo(const PoDoFo::PdfError &erro)
{
    if (erro.GetError() == PoDoFo::ePdfError_InvalidPassword)
        return QStringLiteral("ele está protegido por senha");
    return QStringLiteral("ele não é um PDF válido (%1)").arg(QString::fromUtf8(PoDoFo::PdfError::ErrorName(erro.GetError())));
}

// The document read from its bytes in memory: read from the file, the
// library asks the system for its position at every token, which made a
// merge of a thousand notices spend most of its time there.
void auxpdf_LerPoDoFo(PoDoFo::PdfMemDocument &documento, const QByteArray &bytes)
{
    try {
        documento.LoadFromBuffer(bytes.constData(), long(bytes.size()));
    } catch (const PoDoFo::PdfError &erro) {
        throw TRecusa{auxpdf_MotivoPoDoFo(erro)};
    }
}

// The document appended to mesclado.
void auxpdf_Anexar(PoDoFo::PdfMemDocument &mesclado, const QString &arquivo)
{
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        throw TRecusa{QStringLiteral("o arquivo não foi encontrado")};
    const QByteArray bytes = entrada.readAll();
    PoDoFo::PdfMemDocument documento;
    auxpdf_LerPoDoFo(documento, bytes);
    try {
        mesclado.Append(documento);
    } catch (const PoDoFo::PdfError &erro) {
        throw TRecusa{QStringLiteral("ele não pôde ser anexado (%1)")
                          .arg(QString::fromUtf8(PoDoFo::PdfError::ErrorName(erro.GetError())))};
    }
}

QByteArray auxpdf_Contar(const QStringList &argumentos)
{
    if (argumentos.isEmpty())
        throw TChamadaErrada{};
    QByteArray contagens;
    for (const QString &arquivo : argumentos) {
        PoDoFo::PdfMemDocument sozinho;
        auxpdf_Anexar(sozinho, arquivo);
        const int paginas = sozinho.GetPageCount();
        if (paginas <= 0)
            throw TRecusa{QStringLiteral("ele não tem páginas")};
        contagens += QByteArray::number(paginas) + '\n';
    }
    return contagens;
}

QByteArray auxpdf_Mesclar(const QStringList &argumentos)
{
    if (argumentos.size() < 2)
        throw TChamadaErrada{};
    PoDoFo::PdfMemDocument mesclado;
    for (int i = 1; i < argumentos.size(); ++i)
        auxpdf_Anexar(mesclado, argumentos.at(i));
    try {
        mesclado.Write(QFile::encodeName(argumentos.at(0)).constData());
    } catch (const PoDoFo::PdfError &erro) {
        throw TRecusa{QStringLiteral("o documento mesclado não pôde ser gravado (%1)")
                          .arg(QString::fromUtf8(PoDoFo::PdfError::ErrorName(erro.GetError())))};
    }
    return QByteArray();
}

// The largest signature a document waits for: a PKCS#7 with a long chain
// of certificates fits well within it.
constexpr qint64 auxpdf_MaximoAssinatura = 256 * 1024;

// Writes the document of entrada to saida with the empty signature field,
// and gives its signed byte range.
QByteArray auxpdf_PrepararAssinatura(size_t tamanho, const QString &entrada, const QString &saida)
{
    using namespace PoDoFo;
    QFile arquivo(entrada);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw TRecusa{QStringLiteral("o arquivo não foi encontrado")};
    const QByteArray bytes = arquivo.readAll();
    arquivo.close();
    PdfMemDocument documento;
    auxpdf_LerPoDoFo(documento, bytes);
    try {
        if (documento.GetPageCount() <= 0)
            throw TRecusa{QStringLiteral("ele não tem páginas")};
        PdfPage *pagina = documento.GetPage(0);
        PdfAcroForm *formulario = documento.GetAcroForm(true, ePdfAcroFormDefaultAppearance_None);
        // The document holds signatures, and is changed only by appending.
        formulario->GetObject()->GetDictionary().AddKey(PdfName("SigFlags"), PdfObject(pdf_int64(3)));
        formulario->SetNeedAppearances(false);
        PdfAnnotation *widget = pagina->CreateAnnotation(ePdfAnnotation_Widget, PdfRect(0, 0, 0, 0));
        PdfSignatureField campo(widget, formulario, &documento);
        campo.SetFieldName(PdfString("Signature1"));
        campo.SetSignatureDate(PdfDate());
        PdfOutputDevice disco(QFile::encodeName(saida).constData());
        PdfSignOutputDevice assinado(&disco);
        assinado.SetSignatureSize(tamanho);
        campo.SetSignature(*assinado.GetSignatureBeacon());
        documento.Write(&assinado);
        if (!assinado.HasSignaturePosition())
            throw TRecusa{QStringLiteral("o lugar da assinatura não pôde ser reservado")};
        const PdfArray faixa = assinado.AdjustByteRange();
        if (faixa.size() != 4)
            throw TRecusa{QStringLiteral("o lugar da assinatura não pôde ser reservado")};
        // The placeholder becomes a string of zeros until the program
        // writes the signature in it.
        const size_t inicio = size_t(faixa[1].GetNumber()) + 1;
        const std::string zeros(size_t(faixa[2].GetNumber()) - inicio - 1, '0');
        disco.Seek(inicio);
        disco.Write(zeros.data(), zeros.size());
        disco.Flush();
        QByteArray linha;
        for (const PdfObject &valor : faixa)
            linha += QByteArray::number(qint64(valor.GetNumber())) + ' ';
        linha.chop(1);
        return linha + '\n';
    } catch (const PdfError &erro) {
        throw TRecusa{QStringLiteral("ele não pôde ser preparado para a assinatura (%1)")
                          .arg(QString::fromUtf8(PdfError::ErrorName(erro.GetError())))};
    }
}

QByteArray auxpdf_Assinar(const QStringList &argumentos)
{
    if (argumentos.size() < 3 || argumentos.size() % 2 != 1)
        throw TChamadaErrada{};
    bool ok = false;
    const qint64 tamanho = argumentos.at(0).toLongLong(&ok);
    if (!ok || tamanho <= 0 || tamanho > auxpdf_MaximoAssinatura)
        throw TChamadaErrada{};
    QByteArray faixas;
    for (int i = 1; i < argumentos.size(); i += 2)
        faixas += auxpdf_PrepararAssinatura(size_t(tamanho), argumentos.at(i), argumentos.at(i + 1));
    return faixas;
}

QByteArray auxpdf_Executar(const QStringList &argumentos)
{
    if (argumentos.isEmpty())
        throw TChamadaErrada{};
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
    if (comando == QLatin1String("assinar"))
        return auxpdf_Assinar(resto);
    throw TChamadaErrada{};
}

// The arguments of one request line; empty when it is not a list of
// strings.
QStringList auxpdf_Pedido(const std::string &linha)
{
    const QJsonDocument pedido = QJsonDocument::fromJson(QByteArray::fromStdString(linha));
    QStringList argumentos;
    for (const QJsonValue &argumento : pedido.array()) {
        if (!argumento.isString())
            return QStringList();
        argumentos << argumento.toString();
    }
    return argumentos;
}

} // namespace

int main(int argc, char *argv[])
{
    // The library writes its own notes to the standard error unless told
    // not to; the standard output carries the answers.
    PoDoFo::PdfError::EnableLogging(false);
    PoDoFo::PdfError::EnableDebug(false);
    QCoreApplication aplicacao(argc, argv);
    std::string linha;
    while (std::getline(std::cin, linha)) {
        try {
            auxpdf_Responder(0, auxpdf_Executar(auxpdf_Pedido(linha)));
        } catch (const TRecusa &recusa) {
            auxpdf_Responder(auxpdf_Recusado, recusa.motivo.toUtf8());
        } catch (const TChamadaErrada &) {
            auxpdf_Responder(auxpdf_ChamadaErrada, QByteArray());
        } catch (const std::bad_alloc &) {
            // What was left half built is not trusted for the next request.
            auxpdf_Responder(auxpdf_SemMemoria, QByteArray());
            return auxpdf_SemMemoria;
        }
    }
    return 0;
}
