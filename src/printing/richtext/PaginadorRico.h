#pragma once

#include "DocumentoRico.h"

#include <QList>
#include <QPicture>
#include <QStringList>

// A rich document laid out on its pages: the body broken into pages inside
// the margins, the header at its distance from the top and the footer at
// its distance from the bottom of every page (page 1 may have its own),
// with the page fields of header, footer and body showing that page's
// values ("Página 2 de 3"). Each page is a picture of the whole
// sheet (origin at the paper's top-left corner) with the texts drawn on it,
// which the report engine's prepared pages preview, print and save as PDF.
class TPaginasRicas
{
public:
    TPaginaRica Pagina;
    double PixelsPorMm = 96 / 25.4;
    QList<QPicture> Figuras;
    QList<QStringList> Textos;

    int Quantidade() const { return int(Figuras.size()); }
};

// A body too long for the layout to place (tens of thousands of pages)
// is refused with ETextoRicoInvalido rather than counted or drawn wrong.
class TPaginadorRico
{
public:
    // The number of pages the document takes.
    static int ContarPaginas(const TDocumentoRico &documento);
    static TPaginasRicas Paginar(const TDocumentoRico &documento);
};

// The header's or footer's copy for one page, with its page fields showing
// the page (from 1) and the count of pages. The copy belongs to the caller.
QTextDocument *DocumentoComCampos(const QTextDocument &modelo, int pagina, int totalPaginas);
