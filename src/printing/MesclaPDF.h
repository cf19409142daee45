#pragma once

#include "ProcessoPDF.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

// PDF documents put together: the notices of a batch or the certificates of
// a run, each printed on its own, become one document to print, keep or
// send. The documents may come from outside, so the program never reads
// them itself: each one is checked, and the whole merged, by the program's
// PDF reader in a process of its own (ProcessoPDF.h), the documents waiting
// in a private temporary folder.
class TMesclaPDF
{
public:
    // The merge is served by leitor, which a run of many merges shares
    // (a batch's segments), or else by a reader of its own.
    explicit TMesclaPDF(TProcessoPDF *leitor = nullptr);

    TMesclaPDF(const TMesclaPDF &) = delete;
    TMesclaPDF &operator=(const TMesclaPDF &) = delete;

    // Appends every page of the document (the bytes of a PDF file) after
    // the pages already here. Throws EKoltErro when the bytes are empty and
    // EPDFRecusado when the reader cannot read them (damaged, protected by a
    // password, built to hang or crash it); the pages already here stay as
    // they were.
    void Anexar(const QByteArray &pdf);
    // Appends the documents in order as Anexar does, all of them checked
    // by one request to the reader. When it refuses, each is appended alone
    // as Anexar does, so the one refused is the one named and those before
    // it stay.
    void AnexarTodos(const QList<QByteArray> &pdfs);
    // Pages appended so far.
    int Paginas() const { return FPaginas; }
    // The bytes of the merged document. Throws EKoltErro while no page was
    // appended, EPDFRecusado when the reader fails.
    QByteArray Documento();

private:
    TProcessoPDF FProprio;
    TProcessoPDF &FLeitor;
    QTemporaryDir FPasta;
    QStringList FArquivos;
    int FPaginas = 0;
};

// The number of pages of a document (the bytes of a PDF file). Throws as
// TMesclaPDF::Anexar does. A large document (a merge of many) is given
// more time to be read.
int ContarPaginasPDF(const QByteArray &pdf);

// The size limits a court sets on a PDF: at most maximoArquivo bytes, and
// at most maximoPagina bytes per page on average (a count of 0 pages counts
// as one).
bool TamanhoPDFValido(qint64 bytes, int paginas, qint64 maximoArquivo, qint64 maximoPagina);
// A PDF's bytes against those limits, its pages counted by the helper
// (ContarPaginasPDF); one over maximoArquivo is refused without counting. A
// document the helper cannot read is refused (false), not an error.
bool ValidarTamanhoPDF(const QByteArray &pdf, qint64 maximoArquivo, qint64 maximoPagina);
