#pragma once

#include "PaginasPreparadas.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class TRelatorioBandas;
class TRelatorioPadrao;

// The preview of a report: its pages on screen, zoomed to the page width, with page
// thumbnails and a text search when the report asks for them
// (ExibirMiniaturas), and the commands to print the report or save it as a
// PDF file. The report runs once, when the preview opens: repaints,
// thumbnails, printing and the PDF replay the pages of that run.
class TfrmVisualizarRelatorio : public QDialog
{
    Q_OBJECT

public:
    // Shows the report on the printer's page; both stay the caller's.
    TfrmVisualizarRelatorio(TRelatorioBandas &relatorio, QPrinter &impressora, QWidget *pai = nullptr);
    // Shows pages prepared before (a stored document, for one).
    TfrmVisualizarRelatorio(const TPaginasPreparadas &paginas, QPrinter &impressora, bool miniaturas = true,
                            QWidget *pai = nullptr);
    ~TfrmVisualizarRelatorio() override;

    // Goes to the next page (after the current one, wrapping round) that
    // holds the text, letter case ignored. False when no page holds it.
    bool Pesquisar(const QString &texto);
    int PaginaAtual() const;
    int QuantidadePaginas() const;
    // Shows that page (from 1) from its top.
    void IrParaPagina(int pagina);
    // Writes the report into a PDF file; a failure is shown to the clerk.
    void SalvarPDF(const QString &arquivo);
    // Whether the clerk printed the pages from this preview.
    bool Impresso() const { return FImpresso; }
    // The command "Imprimir": every page to the printer (with its copies).
    // With EscolherAoImprimir the clerk first chooses a printer or a PDF
    // file (EscolherImpressora); clear it when the printer was chosen in a
    // print dialog before the preview.
    void ImprimirClick();
    bool EscolherAoImprimir = true;

    QPrintPreviewWidget *Visualizacao = nullptr;
    QListWidget *lstMiniaturas = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QLabel *lblPagina = nullptr;
    QLabel *lblPesquisa = nullptr;

private:
    void Montar(bool miniaturas);
    void Desenhar(QPrinter *impressora);
    void CriarMiniaturas();
    void PaginaMudou();
    void SalvarPDFClick();
    void PesquisarClick();

    TPaginasPreparadas FPaginas;
    QPrinter &FImpressora;
    bool FImpresso = false;
    int FResolucaoImpressora = 0;
};

using TFabricaRelatorio = std::function<std::unique_ptr<TRelatorioPadrao>()>;

// Prints a report through the preview: creates the report, asks the
// printer and its orientation (a cancel ends here), gives the report the
// title when one is given, applies the workstation's print options
// (AplicarOpcoesImpressao) and shows the preview modally, or prints at once
// with imprimir. The report is freed before returning. True when the report
// was printed (from the preview, or at once).
bool CreatePreview(const TFabricaRelatorio &fabrica, const QString &titulo, bool imprimir = false);

// A report laid out in code inside a report base's frame (a layout built
// with AdicionarMolduraPadrao): the same questions and options, given to
// the base (its page takes the orientation chosen), after which montar lays
// the report out over the base and the preview shows what it gives back,
// which stays the caller's.
using TMontarRelatorio = std::function<TRelatorioBandas &(TRelatorioPadrao &base)>;
bool CreatePreview(TRelatorioPadrao &base, const TMontarRelatorio &montar, const QString &titulo, bool imprimir = false);

template <class TRelatorio>
bool CreatePreview(const QString &titulo = QString(), bool imprimir = false)
{
    return CreatePreview([] { return std::unique_ptr<TRelatorioPadrao>(new TRelatorio()); }, titulo, imprimir);
}
