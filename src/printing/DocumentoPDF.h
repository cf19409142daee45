#pragma once

#include "ProcessoPDF.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>

// A PDF from outside, shown page by page: the program never opens it
// itself. Its bytes are kept in a private temporary folder, and the
// program's PDF reader (ProcessoPDF.h) gives the size of its pages, draws
// the pages asked for into pictures and reads their text, in a process of
// its own within the reader's limits: one reader serves the document for as
// long as it is open.
class TDocumentoPDF
{
public:
    // Opens the document: the size of every page, and the first page drawn
    // at escala pixels per point. Throws EPDFRecusado when the reader
    // cannot open it, EKoltErro when the bytes are empty.
    TDocumentoPDF(const QByteArray &pdf, double escala);

    TDocumentoPDF(const TDocumentoPDF &) = delete;
    TDocumentoPDF &operator=(const TDocumentoPDF &) = delete;

    int Paginas() const { return int(FTamanhos.size()); }
    // The page's size in points (pagina from 0).
    QSizeF TamanhoPagina(int pagina) const { return FTamanhos.at(pagina); }
    // The first page as drawn on opening.
    const QImage &PrimeiraPagina() const { return FPrimeira; }

    // The pages (from 0) drawn at escala pixels per point, by page. Throws
    // EPDFRecusado when the reader fails on any of them.
    QHash<int, QImage> Desenhar(const QList<int> &paginas, double escala) const;
    // The text of every page, read once on first asking. Throws
    // EPDFRecusado.
    const QStringList &Textos();

private:
    QImage LerPagina(int pagina) const;

    QTemporaryDir FPasta;
    QString FArquivo;
    QList<QSizeF> FTamanhos;
    QImage FPrimeira;
    QStringList FTextos;
    bool FLeuTextos = false;
    // The reader serving this document. Drawing a page changes nothing
    // the document shows, and is const.
    mutable TProcessoPDF FLeitor;
};
