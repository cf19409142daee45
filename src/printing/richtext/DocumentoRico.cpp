/*
 * Builds the text documents that make up a rich text and inserts page numbers and pictures into
 * them. Body, headers and footers are separate documents that start with the same font and no
 * margin, so the page settings alone decide the distance to the paper. The two insertion functions
 * work through a cursor and change whichever document it belongs to.
 */
#include "DocumentoRico.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

namespace {

std::unique_ptr<QTextDocument> docr_NovoDocumento()
{
    auto documento = std::make_unique<QTextDocument>();
    documento->setDefaultFont(FontePadraoRica());
    // The page's margins hold the distance to the paper; the frame adds none.
    documento->setDocumentMargin(0);
    return documento;
}

} // namespace

QFont FontePadraoRica()
{
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(12);
    return fonte;
}

TDocumentoRico::TDocumentoRico()
    : FCorpo(docr_NovoDocumento()), FCabecalho(docr_NovoDocumento()), FRodape(docr_NovoDocumento()),
      FCabecalhoPrimeira(docr_NovoDocumento()), FRodapePrimeira(docr_NovoDocumento())
{
}

// Defaulted here because the header only forward-declares QTextDocument, and unique_ptr needs the
// complete type to delete it. A moved-from object holds null pointers, so its accessors must not
// be called until it is assigned again.
TDocumentoRico::~TDocumentoRico() = default;
TDocumentoRico::TDocumentoRico(TDocumentoRico &&) noexcept = default;
TDocumentoRico &TDocumentoRico::operator=(TDocumentoRico &&) noexcept = default;

bool TDocumentoRico::TemCabecalho() const
{
    // Looks at the common header only; one set just for the first page does not count.
    return !FCabecalho->isEmpty();
}

bool TDocumentoRico::TemRodape() const
{
    return !FRodape->isEmpty();
}

QTextDocument &TDocumentoRico::CabecalhoDaPagina(int pagina) const
{
    return PrimeiraPaginaPropria && pagina == 1 ? *FCabecalhoPrimeira : *FCabecalho;
}

QTextDocument &TDocumentoRico::RodapeDaPagina(int pagina) const
{
    return PrimeiraPaginaPropria && pagina == 1 ? *FRodapePrimeira : *FRodape;
}

QString TDocumentoRico::Texto() const
{
    return FCorpo->toPlainText();
}

TDocumentoRico TDocumentoRico::DeTextoSimples(const QString &texto)
{
    TDocumentoRico documento;
    documento.Corpo().setPlainText(texto);
    return documento;
}

void InserirCampoPaginaNoTexto(QTextCursor &cursor, TCampoPagina campo, int valor)
{
    const QTextCharFormat formato = cursor.charFormat();
    QTextCharFormat comCampo = formato;
    comCampo.setProperty(PropriedadeCampoPagina, int(campo));
    cursor.insertText(QString::number(valor), comCampo);
    // Without this, text inserted next would inherit the field property and be taken for part of
    // the page number.
    cursor.setCharFormat(formato);
}

void InserirImagemNoTexto(QTextCursor &cursor, const QByteArray &dados, const TPaginaRica &pagina)
{
    const QImage imagem = QImage::fromData(dados);
    if (imagem.isNull())
        throw EKoltErro(QStringLiteral("O arquivo não contém uma imagem que o editor possa mostrar (BMP ou JPG)."));
    static int contador = 0;
    const QString nome = QStringLiteral("editor-imagem-%1").arg(++contador);
    // The image format refers to the picture by name alone, so a repeated name would replace an
    // earlier picture.
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(nome), imagem);
    // At most the width of the text, in proportion.
    const double larguraTexto = TwipsParaPixels(pagina.Largura - pagina.MargemEsquerda - pagina.MargemDireita);
    double largura = imagem.width();
    double altura = imagem.height();
    if (largura > larguraTexto) {
        // Height first, while largura is still the original: with default margins the text is 9638
        // twips, about 642.5 pixels, so 1000 x 500 becomes about 642.5 x 321.3.
        altura = altura * larguraTexto / largura;
        largura = larguraTexto;
    }
    QTextImageFormat formato;
    formato.setName(nome);
    formato.setWidth(largura);
    formato.setHeight(altura);
    cursor.insertImage(formato);
}
