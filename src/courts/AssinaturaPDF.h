#pragma once

#include "RepositorioCertificados.h"

#include <QByteArray>
#include <QList>

#include <memory>

class TProcessoPDF;

// PDF documents signed with a certificate of the store: a detached PKCS#7
// ("adbe.pkcs7.detached") over the whole document, in an invisible field
// "Signature1" on the first page (an empty rectangle; no reason, location
// or contact), signed now.
//
// The documents may come from outside (the court's acknowledgment, the
// files the clerk attaches), so the program never reads them itself: its
// PDF reader (ProcessoPDF.h) writes each with the field and room for the
// signature and tells which bytes the signature covers; the signature is
// made here and written into that room, so the private key never leaves
// the program.
class TAssinaturaPDF
{
public:
    // Signs with certificado, served by leitor, which a run of many
    // signatures shares, or else by a reader of its own. Throws ERecusa
    // with the certificate message when the certificate has no private
    // key, so that nothing is signed.
    explicit TAssinaturaPDF(TCertificadoPtr certificado, TProcessoPDF *leitor = nullptr);
    ~TAssinaturaPDF();

    TAssinaturaPDF(const TAssinaturaPDF &) = delete;
    TAssinaturaPDF &operator=(const TAssinaturaPDF &) = delete;

    // Replaces the document with its signed copy. False, with the bytes
    // unchanged, when the reader does not take them as a PDF (empty, not a
    // PDF, damaged, protected by a password, built to hang or crash it).
    // Throws EKoltErro when the reader cannot be started or the signature
    // cannot be made.
    bool AssinarPDF(QByteArray &pdf);
    // Signs each document as AssinarPDF does, all of them prepared by one
    // request to the reader; when it refuses, each is prepared alone, so
    // that only the ones it refuses stay unchanged. Whether each was
    // signed, in order.
    QList<bool> AssinarPDFs(QList<QByteArray> &pdfs);

    // The most bytes the signature takes.
    qsizetype TamanhoAssinatura() const { return FTamanho; }

private:
    QList<bool> Preparar(QList<QByteArray> &pdfs, const QList<int> &quais);
    bool Concluir(QByteArray &pdf, const QString &preparado, const QByteArray &faixa);

    TCertificadoPtr FCertificado;
    std::unique_ptr<TProcessoPDF> FProprio;
    TProcessoPDF &FLeitor;
    qsizetype FTamanho = 0;
};

// The detached PKCS#7 signature (DER, SHA-256, with the signing time and
// the certificate's chain) of the bytes with the certificate's key. Throws
// EKoltErro when it cannot be made.
QByteArray AssinaturaPKCS7(const TCertificado &certificado, const QByteArray &conteudo);
