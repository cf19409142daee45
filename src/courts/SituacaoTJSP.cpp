/*
 * Turns the outcome of each check into a small integer, which Texto uses as an index into the
 * texts Textos holds for that line. The library and PDF checks need no input; the PDF one makes
 * its own certificate and document in memory, signs the document and verifies the result. The
 * certificate and logon checks go through the client the caller passes. TestarLogon also takes the
 * institution certificate's status, so that status has to be found first.
 */
#include "SituacaoTJSP.h"

#include "AssinaturaPDF.h"
#include "Excecoes.h"
#include "TJSPXML.h"

#include <QRegularExpression>

#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <xmlsec/xmlsec.h>

#include <memory>

namespace situacaoTJSP {

// The position is the value TestarOpenSSL and TestarXmlSec return: 0, 1 or 2.
QStringList TextosBiblioteca(const QString &nome)
{
    return {nome + QStringLiteral(" não encontrada."), nome + QStringLiteral(" não registrada."),
            nome + QStringLiteral(" registrada.")};
}

// Indexed by the status number TestarCertificado returns, so the order must stay in step with
// TValidateCertificate; moving a text alone would show the wrong message.
QStringList TextosCertificado()
{
    return {QStringLiteral("Certificado OK."), QStringLiteral("Certificado sem chave privada."),
            QStringLiteral("Certificado expirado."), QStringLiteral("Certificado inválido."),
            QStringLiteral("Certificado não encontrado.")};
}

// A one-page document with nothing on it, its cross-reference table
// pointing at each object.
QByteArray PdfAmostra()
{
    const QList<QByteArray> objetos = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << >> >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> posicoes;
    for (qsizetype i = 0; i < objetos.size(); ++i) {
        // Noted before the object is appended, so it is the byte where "1 0 obj" starts: 9 for the
        // first object, the header's length.
        posicoes << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objetos.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objetos.size() + 1) + "\n0000000000 65535 f \n";
    // An entry has a fixed 20 bytes, line end included, which lets a reader jump to one by its
    // number; offset 9 is written 0000000009.
    for (const qsizetype posicao : posicoes)
        pdf += QByteArray::number(posicao).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// A certificate made for the sample alone: a new key, signed by itself,
// valid for an hour.
TCertificadoPtr CertificadoAmostra()
{
    EVP_PKEY *chave = EVP_EC_gen("P-256");
    X509 *certificado = X509_new();
    // Both free functions accept null, so a single failure still releases whichever of the two was
    // made.
    if (!chave || !certificado) {
        EVP_PKEY_free(chave);
        X509_free(certificado);
        return {};
    }
    X509_set_version(certificado, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificado), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificado), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificado), 3600);
    X509_set_pubkey(certificado, chave);
    X509_NAME *nome = X509_get_subject_name(certificado);
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("KOLT amostra"), -1,
                               -1, 0);
    // Equal subject and issuer mark it as self-signed. The fields have to be set before X509_sign,
    // whose signature covers them.
    X509_set_issuer_name(certificado, nome);
    if (X509_sign(certificado, chave, EVP_sha256()) <= 0) {
        EVP_PKEY_free(chave);
        X509_free(certificado);
        return {};
    }
    return std::make_shared<const TCertificado>(QString(), certificado, chave, nullptr);
}

// The signature of the document verifies over the bytes its ByteRange
// names (the chain is not checked: the key was made for the sample).
bool AssinaturaConfere(const QByteArray &pdf)
{
    static const QRegularExpression byteRange(QStringLiteral(R"(/ByteRange\s*\[\s*(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*\])"));
    // Latin-1 gives one character per byte, so binary content cannot shift or break the match.
    const QRegularExpressionMatch faixa = byteRange.match(QString::fromLatin1(pdf));
    if (!faixa.hasMatch() || faixa.captured(1) != QLatin1String("0"))
        return false;
    const qsizetype inicio = faixa.captured(2).toLongLong();
    const qsizetype fim = faixa.captured(3).toLongLong();
    // The two ranges must leave one gap and reach the end of the file. With [0 100 300 50] the
    // size has to be 350, and the gap from 100 to 299 holds one delimiter, 198 hex digits and
    // another delimiter.
    if (inicio <= 0 || fim <= inicio + 2 || fim + faixa.captured(4).toLongLong() != pdf.size())
        return false;
    const QByteArray der = QByteArray::fromHex(pdf.mid(inicio + 1, fim - inicio - 2));
    const auto *dados = reinterpret_cast<const unsigned char *>(der.constData());
    // d2i_PKCS7 moves the pointer it is given, hence dados apart from der. It stops at the end of
    // the structure, so padding behind it is not read.
    const std::unique_ptr<PKCS7, decltype(&PKCS7_free)> pkcs7(d2i_PKCS7(nullptr, &dados, long(der.size())), PKCS7_free);
    const QByteArray coberto = pdf.left(inicio) + pdf.mid(fim);
    // The BIO reads coberto in place without copying it, so coberto has to outlive it.
    const std::unique_ptr<BIO, decltype(&BIO_free)> conteudo(BIO_new_mem_buf(coberto.constData(), int(coberto.size())),
                                                             BIO_free);
    const bool confere = pkcs7 && PKCS7_type_is_signed(pkcs7.get())
                         && PKCS7_verify(pkcs7.get(), nullptr, nullptr, conteudo.get(), nullptr,
                                         PKCS7_BINARY | PKCS7_NOVERIFY)
                                == 1;
    // Empties the thread's error queue, so that a failed parse or verification is not taken for
    // the error of a later OpenSSL call.
    ERR_clear_error();
    return confere;
}

} // namespace situacaoTJSP

namespace SituacaoTJSP {

const TTextosLinha &Textos(TLinha linha)
{
    using namespace situacaoTJSP;
    static const TTextosLinha openSSL{TextosBiblioteca(QStringLiteral("OpenSSL")), 2};
    static const TTextosLinha xmlSec{TextosBiblioteca(QStringLiteral("XMLSec")), 2};
    static const TTextosLinha pdf{{QStringLiteral("Assinatura PDF não encontrada."),
                                   QStringLiteral("Assinatura PDF encontrada.")},
                                  1};
    // The passing value is the first text here, while in the other lists it is the last.
    static const TTextosLinha certificado{TextosCertificado(), 0};
    static const TTextosLinha internet{{QStringLiteral("Não conectado."), QStringLiteral("Conectado.")}, 1};
    static const TTextosLinha portal{{QStringLiteral("e-SAJ indisponível."), QStringLiteral("e-SAJ disponível.")}, 1};
    static const TTextosLinha logon{{QStringLiteral("Certificado indisponível para login."),
                                     QStringLiteral("Webservice indisponível para login."),
                                     QStringLiteral("Login não realizado."), QStringLiteral("Login OK.")},
                                    3};
    switch (linha) {
    case TLinha::OpenSSL:
        return openSSL;
    case TLinha::XmlSec:
        return xmlSec;
    case TLinha::AssinaturaPDF:
        return pdf;
    case TLinha::CertInstituicao:
    case TLinha::CertProcurador:
        return certificado;
    case TLinha::Internet:
        return internet;
    case TLinha::Portal:
        return portal;
    case TLinha::Logon:
        break;
    }
    return logon;
}

QString Texto(TLinha linha, int valor)
{
    const QStringList &textos = Textos(linha).Textos;
    return valor >= 0 && valor < textos.size() ? textos.at(valor) : QString();
}

int TestarOpenSSL()
{
    if (OpenSSL_version_num() < 0x30000000L)
        return 0;
    // Fetching asks the loaded providers for the algorithm, so a library that answers without a
    // working provider gives 1.
    EVP_MD *sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    EVP_PKEY_CTX *rsa = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    const bool algoritmos = sha256 && rsa;
    EVP_MD_free(sha256);
    EVP_PKEY_CTX_free(rsa);
    ERR_clear_error();
    return algoritmos ? 2 : 1;
}

int TestarXmlSec()
{
    if (xmlSecCheckVersion() != 1)
        return 0;
    try {
        IniciarAssinaturaXML();
    } catch (const EKoltErro &) {
        return 1;
    }
    return 2;
}

int TestarAssinaturaPDF()
{
    using namespace situacaoTJSP;
    try {
        const TCertificadoPtr certificado = CertificadoAmostra();
        if (!certificado)
            return 0;
        QByteArray pdf = PdfAmostra();
        TAssinaturaPDF assinatura(certificado);
        // AssinarPDF rewrites pdf in place, and the verification then reads that same signed copy.
        return assinatura.AssinarPDF(pdf) && AssinaturaConfere(pdf) ? 1 : 0;
    } catch (const EKoltErro &) {
        return 0;
    }
}

int TestarCertificado(TTJWebService &cliente, const QString &assunto, TTipoCertificado tipo)
{
    return int(cliente.IsValidCert(assunto, tipo).Status);
}

int TestarLogon(TTJWebService &cliente, const QString &assunto, int statusInstituicao)
{
    if (statusInstituicao != int(TValidateCertificate::vcOK))
        return 0;
    try {
        const bool aceito = cliente.SolicitaLogon(assunto);
        // The code is looked at before the flag: any code other than 0 is a refusal (2), and only
        // with code 0 does false mean that the service did not answer properly (1).
        if (cliente.GetCodigo() != 0)
            return 2;
        return aceito ? 3 : 1;
    } catch (const EComunicacaoTribunal &) {
        return 1;
    }
}

} // namespace SituacaoTJSP
