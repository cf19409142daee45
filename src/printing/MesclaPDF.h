#pragma once

#include <QByteArray>

#include <memory>

namespace PoDoFo {
class PdfMemDocument;
}

// PDF documents put together in memory: the notices of a batch or the
// certificates of a run, each printed on its own, become one document to
// print, keep or send, without temporary files.
class TMesclaPDF
{
public:
    TMesclaPDF();
    ~TMesclaPDF();

    TMesclaPDF(const TMesclaPDF &) = delete;
    TMesclaPDF &operator=(const TMesclaPDF &) = delete;

    // Appends every page of the document (the bytes of a PDF file) after
    // the pages already here. Throws EKoltErro when the bytes are not a PDF
    // the program can read (damaged, empty, protected by a password); the
    // pages already here stay as they were.
    void Anexar(const QByteArray &pdf);
    // Pages appended so far.
    int Paginas() const;
    // The bytes of the merged document. Throws EKoltErro while no page was
    // appended.
    QByteArray Documento();

private:
    std::unique_ptr<PoDoFo::PdfMemDocument> FDocumento;
};

// The number of pages of a document (the bytes of a PDF file). Throws
// EKoltErro as TMesclaPDF::Anexar does.
int ContarPaginasPDF(const QByteArray &pdf);
