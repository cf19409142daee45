#pragma once

#include "PaginaRelatorio.h"

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QPagedPaintDevice;
class TConjuntoDados;

// A banded report: every page has a page header, the column titles of the
// report, as many detail rows as fit and a page footer; after the last
// detail row comes the summary, at the bottom of the last page. A report
// always has at least one page, also without rows.
//
// A report class derives from a report base (Q_Padrao.h), which draws the
// standard header, footer and summary, and adds its own column titles and
// detail rows:
//   - the rows come from DataSet (first to last) unless the class replaces
//     PrimeiroRegistro/FimDosRegistros/ProximoRegistro;
//   - AlturaDetalhe gives the height of the current row, DesenharDetalhe
//     draws it into the area the report gives it;
//   - QuickRepBeforePrint runs at the start of every run (a report may run
//     more than once: to count its pages, to preview, to print), so a class
//     that keeps totals resets them there.
// Heights are millimetres.
class TRelatorioBandas
{
public:
    explicit TRelatorioBandas(QPageLayout::Orientation orientacao);
    virtual ~TRelatorioBandas();

    TRelatorioBandas(const TRelatorioBandas &) = delete;
    TRelatorioBandas &operator=(const TRelatorioBandas &) = delete;

    // A4, 10 mm margins on all sides, in the orientation of the base.
    QPageLayout Pagina;
    // The report's title, printed in the page header.
    QString ReportTitle;
    // The rows of the detail band; not owned.
    TConjuntoDados *DataSet = nullptr;

    // A full run without output; the number of pages.
    int Preparar();
    // Prints on a printer or a PDF writer, which takes the report's page.
    void Imprimir(QPagedPaintDevice &destino);
    // Writes a PDF file. Throws EKoltErro when it cannot be written.
    void SalvarPDF(const QString &arquivo);
    // One picture per page, at that resolution (dots per inch).
    QList<QImage> Imagens(double dpi);

    // Of the last run.
    int PaginasImpressas() const { return FTextosPaginas.size(); }
    int RegistrosImpressos() const { return FRegistros; }
    const QList<QStringList> &TextosDasPaginas() const { return FTextosPaginas; }

protected:
    // For the report bases: runs before QuickRepBeforePrint at the start of
    // every run.
    virtual void AntesDeExecutar() {}
    virtual void QuickRepBeforePrint() {}

    virtual void PrimeiroRegistro();
    virtual bool FimDosRegistros() const;
    virtual void ProximoRegistro();

    // The bands. The bases draw the header, footer and summary; report
    // classes draw the column titles and the detail rows.
    virtual double AlturaCabecalhoPagina() const { return 0; }
    virtual void DesenharCabecalhoPagina(TPaginaRelatorio &, const QRectF &) {}
    virtual double AlturaTitulosColunas() const { return 0; }
    virtual void DesenharTitulosColunas(TPaginaRelatorio &, const QRectF &) {}
    virtual double AlturaDetalhe() const { return 0; }
    virtual void DesenharDetalhe(TPaginaRelatorio &, const QRectF &) {}
    virtual double AlturaRodapePagina() const { return 0; }
    virtual void DesenharRodapePagina(TPaginaRelatorio &, const QRectF &) {}
    virtual double AlturaSumario() const { return 0; }
    virtual void DesenharSumario(TPaginaRelatorio &, const QRectF &) {}

private:
    // Gives the painter of page n (from 1), standing on the printable area,
    // and its pixels per millimetre.
    using TAbrirPagina = std::function<QPainter &(int numero, double &pixelsPorMm)>;
    void Executar(const TAbrirPagina &abrirPagina);

    int FRegistros = 0;
    QList<QStringList> FTextosPaginas;
};
