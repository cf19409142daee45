/*
 * Signs a PDF held in memory with PoDoFo and OpenSSL and returns the signed bytes. PoDoFo lays the
 * file out once around an empty gap, OpenSSL signs what lies outside the gap, and the result then
 * fills it, so no offset moves after signing.
 */
#pragma once

#include "RepositorioCertificados.h"

#include <QByteArray>

#include <podofo/podofo.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <string>

// The bare engines signing one PDF as the court client does: the document
// read, the signature field added, written with room for tamanho bytes of
// signature, the detached PKCS#7 of the signed range put in.
inline QByteArray AssinarPdfNu(const TCertificado &certificado, const QByteArray &pdf, size_t tamanho)
{
    using namespace PoDoFo;
    PdfMemDocument documento;
    documento.LoadFromBuffer(pdf.constData(), long(pdf.size()));
    PdfAcroForm *formulario = documento.GetAcroForm(true, ePdfAcroFormDefaultAppearance_None);
    // The value 3 sets bits 1 and 2: signatures exist, and later changes must be appended.
    formulario->GetObject()->GetDictionary().AddKey(PdfName("SigFlags"), PdfObject(pdf_int64(3)));
    formulario->SetNeedAppearances(false);
    PdfAnnotation *widget = documento.GetPage(0)->CreateAnnotation(ePdfAnnotation_Widget, PdfRect(0, 0, 0, 0));
    PdfSignatureField campo(widget, formulario, &documento);
    campo.SetFieldName(PdfString("Signature1"));
    campo.SetSignatureDate(PdfDate());
    PdfRefCountedBuffer memoria;
    PdfOutputDevice saida(&memoria);
    PdfSignOutputDevice assinado(&saida);
    // Set before the write, which reserves the gap; the DER made below must fit in it.
    assinado.SetSignatureSize(tamanho);
    campo.SetSignature(*assinado.GetSignatureBeacon());
    documento.Write(&assinado);
    // The byte range is itself signed, so its final offsets go in before the bytes are read back.
    assinado.AdjustByteRange();
    assinado.Seek(0);
    std::string coberto;
    char bloco[65536];
    for (size_t lidos; (lidos = assinado.ReadForSignature(bloco, sizeof bloco)) > 0;)
        coberto.append(bloco, lidos);

    // Binary mode stops OpenSSL from converting line endings, which would change the digest.
    constexpr int opcoes = PKCS7_DETACHED | PKCS7_BINARY | PKCS7_NOSMIMECAP;
    BIO *dados = BIO_new_mem_buf(coberto.data(), int(coberto.size()));
    // Partial, so that the signer can be added with SHA-256 before PKCS7_final digests the data.
    PKCS7 *pkcs7 = PKCS7_sign(nullptr, nullptr, certificado.Cadeia(), dados, opcoes | PKCS7_PARTIAL);
    PKCS7_sign_add_signer(pkcs7, certificado.Certificado(), certificado.Chave(), EVP_sha256(), opcoes);
    PKCS7_final(pkcs7, dados, opcoes);
    unsigned char *der = nullptr;
    const int tamanhoDer = i2d_PKCS7(pkcs7, &der);
    assinado.SetSignature(PdfData(reinterpret_cast<const char *>(der), size_t(tamanhoDer)));
    assinado.Flush();
    OPENSSL_free(der);
    PKCS7_free(pkcs7);
    BIO_free(dados);
    return QByteArray(memoria.GetBuffer(), qsizetype(saida.GetLength()));
}
