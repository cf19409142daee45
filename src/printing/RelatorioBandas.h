#pragma once

#include "PaginaRelatorio.h"

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QPagedPaintDevice;
class TConjuntoDados;
class TPaginasPreparadas;

// The kinds of band, in the order a page shows them.
enum class TTipoBanda {
    Titulo,            // once, on the first page under the page header
    CabecalhoPagina,   // on top of every page
    CabecalhoColuna,   // under the page header (and the title) on every page
    CabecalhoGrupo,    // when its group expression changes
    Detalhe,           // once per row of the master
    SubDetalhe,        // once per row of its own data set that belongs to the current detail row
    Filha,             // right after its parent band, whenever that prints
    RodapeGrupo,       // when its group ends (the group header named as pai)
    RodapePagina,      // at the bottom of every page
    Sumario,           // after the last row
};

// A band of a report: what kind it is, where it prints and how tall it is.
// Report classes give code bands (Desenhar); a stored layout gives bands
// whose components its runner draws. Heights are millimetres.
struct TBanda
{
    TTipoBanda Tipo = TTipoBanda::Detalhe;
    QString Nome;
    double Altura = 0;
    // The data set of the band by the caller's name; empty for the master.
    QString Dados;
    // A sub-detail's link to its master: the master's fields (separated by
    // ";") whose values its rows hold in CamposDetalhe (the same names when
    // empty). Without them every row of its data set prints under each
    // master row, unless its statement takes the master's fields (see the
    // layout runner).
    QString CamposMestre;
    QString CamposDetalhe;
    // A group header's expression; a sub-detail's or a child's parent band.
    QString Grupo;
    QString ImprimirSe;
    QString Pai;
    bool Expandir = false;            // grows to what its contents need
    // A detail: moves to a new page together with its sub-detail rows when
    // they do not fit; a group header: the same with its whole group (its
    // rows and its footer). Every band is kept whole anyway.
    bool ManterJunto = false;
    bool ManterComProxima = false;    // moves to a new page with the band after it
    bool RepetirEmCadaPagina = false; // a group header printed again on a new page
    bool PresaAoRodape = false;       // drawn just above the page footer
    // A band that starts a new page: when it answers true, the band goes to
    // the top of the next page instead of below what the page holds. A page
    // that holds nothing yet under its headers is not left blank for it (a
    // title counts as something: a band after it still starts a new page).
    std::function<bool()> NovaPagina;

    // Filled by whoever builds the band list (report class or layout run):
    // the height of this printing (Altura when absent), whether it prints
    // now (always when absent), the group key of the current row, the rows
    // of a sub-detail, and the drawing itself. LinhasDoMestre gives the
    // rows of Conjunto (from 0) that belong to the current master row
    // (Conjunto may be read again first); absent: every row.
    std::function<double()> CalcularAltura;
    std::function<bool()> Condicao;
    std::function<QVariant()> ChaveGrupo;
    TConjuntoDados *Conjunto = nullptr;
    std::function<QList<int>()> LinhasDoMestre;
    std::function<void(TPaginaRelatorio &, const QRectF &)> Desenhar;
};

// A banded report: the one engine that prints every report and layout of the
// program. A run walks the report's bands (Bandas): the page header and the
// column headers on top of every page, the title on the first page, group
// headers and footers where a group key changes, a detail band for every
// row with its sub-details and children, the page footer at the bottom of
// every page and the summary after the last row (at the bottom of the last
// page when pinned there, as the report bases do). A band that does not fit
// moves to a new page; a band taller than a whole page is drawn alone on
// its page (and cut) so that the run always ends. A report always has at
// least one page, also without rows.
//
// A report class derives from a report base (Q_Padrao.h), which draws the
// standard header, footer and summary, and adds its own column titles and
// detail rows through the virtual band methods below, which make the
// default band list:
//   - the rows come from DataSet (first to last) unless the class replaces
//     PrimeiroRegistro/FimDosRegistros/ProximoRegistro;
//   - AlturaDetalhe gives the height of the current row, DesenharDetalhe
//     draws it into the area the report gives it;
//   - QuickRepBeforePrint runs at the start of every run (a report may run
//     more than once: to count its pages, to preview, to print), so a class
//     that keeps totals resets them there.
class TRelatorioBandas
{
public:
    explicit TRelatorioBandas(QPageLayout::Orientation orientacao);
    virtual ~TRelatorioBandas();

    TRelatorioBandas(const TRelatorioBandas &) = delete;
    TRelatorioBandas &operator=(const TRelatorioBandas &) = delete;

    // A4, 10 mm margins on all sides, in the orientation of the base; a
    // layout sets its own size and margins.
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
    // One run recorded page by page, to show, print and save again without
    // running the report once more.
    TPaginasPreparadas PrepararPaginas();

    // Of the last run.
    int PaginasImpressas() const { return FTextosPaginas.size(); }
    int RegistrosImpressos() const { return FRegistros; }
    const QList<QStringList> &TextosDasPaginas() const { return FTextosPaginas; }

    // Whether the preview shows the page thumbnails and the search panel.
    virtual bool MostrarMiniaturas() const { return true; }

protected:
    // For the report bases: runs before QuickRepBeforePrint at the start of
    // every run.
    virtual void AntesDeExecutar() {}
    // Runs at the end of every run, also of one that failed.
    virtual void DepoisDeExecutar() {}
    virtual void QuickRepBeforePrint() {}

    virtual void PrimeiroRegistro();
    virtual bool FimDosRegistros() const;
    virtual void ProximoRegistro();

    // The bands of a run, from the top of the page down. By default the
    // code bands of the methods below.
    virtual QList<TBanda> Bandas();
    // Called when a page is finished, before it is closed.
    virtual void FimDaPagina(TPaginaRelatorio &) {}
    // Called on a new page before anything is drawn on it (a background).
    virtual void FundoDaPagina(TPaginaRelatorio &) {}

    // The code bands. The bases draw the header, footer and summary; report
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

    // The page being drawn (from 1) while a run is under way.
    int PaginaCorrente() const { return FTextosPaginas.size() + 1; }

private:
    class TExecucao;
    friend class TExecucao;

    // Gives the painter of page n (from 1), standing on the printable area,
    // and its pixels per millimetre.
    using TAbrirPagina = std::function<QPainter &(int numero, double &pixelsPorMm)>;
    void Executar(const TAbrirPagina &abrirPagina);

    int FRegistros = 0;
    QList<QStringList> FTextosPaginas;
};
