#include "AmbienteTribunal.h"
#include "AssinaturaPDF.h"
#include "Excecoes.h"
#include "MesclaPDF.h"
#include "PDFsHostis.h"
#include "ProcessoPDF.h"
#include "TJSPWebService.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/x509v3.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

// Signed documents are checked as a court checks them: the detached PKCS#7
// of the signature field, verified with OpenSSL against the test authority
// over the bytes its ByteRange names.

namespace {

// The subject of the certificate whose signature of the document verifies
// against the test authority; empty (with the reason) when it does not.
QString assinaturaTeste_Assinante(const QByteArray &pdf)
{
    static const QRegularExpression byteRange(QStringLiteral(R"(/ByteRange\s*\[\s*(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*\])"));
    const QString texto = QString::fromLatin1(pdf);
    const QRegularExpressionMatch faixa = byteRange.match(texto);
    if (!faixa.hasMatch()) {
        ADD_FAILURE() << "sem ByteRange";
        return QString();
    }
    const qsizetype inicio = faixa.captured(2).toLongLong();
    const qsizetype fim = faixa.captured(3).toLongLong();
    if (faixa.captured(1) != QLatin1String("0") || fim + faixa.captured(4).toLongLong() != pdf.size()
        || pdf.at(inicio) != '<' || pdf.at(fim - 1) != '>') {
        ADD_FAILURE() << "ByteRange não descreve o arquivo: " << faixa.captured(0).toStdString();
        return QString();
    }
    const QByteArray der = QByteArray::fromHex(pdf.mid(inicio + 1, fim - inicio - 2));
    const auto *dados = reinterpret_cast<const unsigned char *>(der.constData());
    const std::unique_ptr<PKCS7, decltype(&PKCS7_free)> pkcs7(d2i_PKCS7(nullptr, &dados, long(der.size())), PKCS7_free);
    const QByteArray coberto = pdf.left(inicio) + pdf.mid(fim);
    const std::unique_ptr<BIO, decltype(&BIO_free)> conteudo(BIO_new_mem_buf(coberto.constData(), int(coberto.size())),
                                                             BIO_free);
    const QByteArray pem = TAutoridadeTeste::Instancia().AutoridadePem();
    const std::unique_ptr<BIO, decltype(&BIO_free)> bioPem(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
    const std::unique_ptr<X509, decltype(&X509_free)> autoridade(PEM_read_bio_X509(bioPem.get(), nullptr, nullptr, nullptr),
                                                                 X509_free);
    const std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> confiaveis(X509_STORE_new(), X509_STORE_free);
    X509_STORE_add_cert(confiaveis.get(), autoridade.get());
    X509_STORE_set_purpose(confiaveis.get(), X509_PURPOSE_ANY);
    if (!pkcs7 || !PKCS7_type_is_signed(pkcs7.get()) || !PKCS7_is_detached(pkcs7.get())
        || PKCS7_verify(pkcs7.get(), nullptr, confiaveis.get(), conteudo.get(), nullptr, PKCS7_BINARY) != 1)
        return QString();
    STACK_OF(X509) *assinantes = PKCS7_get0_signers(pkcs7.get(), nullptr, 0);
    char nome[256] = {};
    X509_NAME_get_text_by_NID(X509_get_subject_name(sk_X509_value(assinantes, 0)), NID_commonName, nome, sizeof nome);
    sk_X509_free(assinantes);
    return QString::fromUtf8(nome);
}

// The reader's time, shorter for the documents built to hang it.
class assinaturaTeste_Limites
{
public:
    assinaturaTeste_Limites() { TProcessoPDF::Limites.Segundos = 5; }
    ~assinaturaTeste_Limites() { TProcessoPDF::Limites = FAntes; }

    assinaturaTeste_Limites(const assinaturaTeste_Limites &) = delete;
    assinaturaTeste_Limites &operator=(const assinaturaTeste_Limites &) = delete;

private:
    const TLimitesProcessoPDF FAntes = TProcessoPDF::Limites;
};

TCertificadoPtr assinaturaTeste_Procurador()
{
    TRepositorioCertificados repositorio;
    return repositorio.Procurar(TAutoridadeTeste::Procurador());
}

} // namespace

// The CDA signed with the officer's certificate: the signature verifies
// over the bytes it names and no byte outside its value can change; the
// field is the invisible "Signature1", and the program's reader still opens
// the document.
TEST(AssinaturaPDF, CDAAssinadaConfereSobreAFaixaEAbreNoLeitor)
{
    const TAmbienteTribunal ambiente;
    TTJSPWebService cliente{QString()};
    cliente.setCertificadoResponsavelDA(TAutoridadeTeste::Responsavel());
    const QByteArray original = PdfUmaPagina(QStringLiteral("Certidão de Dívida Ativa 123"));
    QByteArray pdf = original;
    ASSERT_TRUE(cliente.AssinarCDA(pdf));
    EXPECT_NE(pdf, original);
    EXPECT_EQ(assinaturaTeste_Assinante(pdf), TAutoridadeTeste::Responsavel());
    EXPECT_TRUE(pdf.contains("/adbe.pkcs7.detached"));
    const QString texto = QString::fromLatin1(pdf);
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral(R"(/T\s*\(Signature1\))"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral(R"(/Rect\s*\[\s*0\s+0\s+0\s+0\s*\])"))));
    EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral(R"(/(Reason|Location|ContactInfo)\b)"))));
    EXPECT_EQ(ContarPaginasPDF(pdf), 1);

    // A byte changed in what the signature covers breaks it.
    QByteArray alterado = pdf;
    const qsizetype posicao = alterado.indexOf("/Rect");
    alterado[posicao + 1] = 'r';
    EXPECT_EQ(assinaturaTeste_Assinante(alterado), QString());

    // A second CDA with the same client and its reader.
    QByteArray segunda = PdfUmaPagina(QStringLiteral("Certidão de Dívida Ativa 124"));
    ASSERT_TRUE(cliente.AssinarCDA(segunda));
    EXPECT_EQ(assinaturaTeste_Assinante(segunda), TAutoridadeTeste::Responsavel());
}

// Bytes the reader does not take as a PDF come back unchanged with false,
// those built to hang or crash it too.
TEST(AssinaturaPDF, OQueNaoEPDFVoltaIntacto)
{
    const TAmbienteTribunal ambiente;
    const assinaturaTeste_Limites limites;
    const QByteArray valido = PdfUmaPagina(QStringLiteral("Ciência"));
    struct Caso
    {
        const char *nome;
        QByteArray bytes;
    };
    const Caso casos[] = {
        {"vazio", QByteArray()},
        {"texto qualquer", QByteArray("não sou um PDF")},
        {"cortado ao meio", valido.left(valido.size() / 2)},
        {"árvore de páginas que contém a si mesma", PDFArvoreQueContemASiMesma()},
    };
    TAssinaturaPDF assinatura(assinaturaTeste_Procurador());
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QByteArray bytes = caso.bytes;
        EXPECT_FALSE(assinatura.AssinarPDF(bytes));
        EXPECT_EQ(bytes, caso.bytes);
    }
}

// The entries of an archive are prepared together; the one the reader
// refuses stays as it was and the others are signed.
TEST(AssinaturaPDF, ListaAssinaOsOutrosQuandoUmERecusado)
{
    const TAmbienteTribunal ambiente;
    const assinaturaTeste_Limites limites;
    const QList<QByteArray> originais{PdfUmaPagina(QStringLiteral("Petição")),
                                      PDFArvoreQueContemASiMesma(),
                                      PdfUmaPagina(QStringLiteral("Procuração"))};
    TAssinaturaPDF assinatura(assinaturaTeste_Procurador());
    QList<QByteArray> pdfs = originais;
    EXPECT_EQ(assinatura.AssinarPDFs(pdfs), (QList<bool>{true, false, true}));
    EXPECT_EQ(pdfs.at(1), originais.at(1));
    EXPECT_EQ(assinaturaTeste_Assinante(pdfs.at(0)), TAutoridadeTeste::Procurador());
    EXPECT_EQ(assinaturaTeste_Assinante(pdfs.at(2)), TAutoridadeTeste::Procurador());

    // All of them taken: one request signs them all.
    QList<QByteArray> validos{originais.at(0), originais.at(2)};
    EXPECT_EQ(assinatura.AssinarPDFs(validos), (QList<bool>{true, true}));
    EXPECT_EQ(assinaturaTeste_Assinante(validos.at(1)), TAutoridadeTeste::Procurador());
}

// A certificate that cannot sign stops the signature with its message and
// the document stays as it was, on the second try too (the client keeps a
// certificate without key once it refused it).
TEST(AssinaturaPDF, CertificadoQueNaoAssinaParaSemAssinar)
{
    const TAmbienteTribunal ambiente;
    const QString crlf = QStringLiteral("\r\n");
    struct Caso
    {
        QString assunto;
        QString mensagem;
    };
    const Caso casos[] = {
        {TAutoridadeTeste::Expirado(), QStringLiteral("Certificado \"Expirado Teste\" expirado!") + crlf
                                           + QStringLiteral("Verifique a data de validade do certificado instalado e tente novamente!")},
        {TAutoridadeTeste::SemChave(), QStringLiteral("Certificado \"Sem Chave Teste\" sem chave privada detectada!") + crlf
                                           + QStringLiteral("Verifique se o mesmo se encontra conectado e tente novamente!")},
    };
    const QByteArray original = PdfUmaPagina(QStringLiteral("CDA"));
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.assunto.toStdString());
        TTJSPWebService cliente{QString()};
        cliente.setCertificadoResponsavelDA(caso.assunto);
        for (int tentativa = 1; tentativa <= 2; ++tentativa) {
            QByteArray pdf = original;
            try {
                cliente.AssinarCDA(pdf);
                ADD_FAILURE() << "assinou na tentativa " << tentativa;
            } catch (const ERecusa &erro) {
                EXPECT_EQ(erro.Titulo(), QStringLiteral("Erro ao selecionar certificado"));
                EXPECT_EQ(erro.Mensagem(), caso.mensagem);
            }
            EXPECT_EQ(pdf, original);
        }
    }
}
