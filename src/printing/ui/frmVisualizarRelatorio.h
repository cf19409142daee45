#pragma once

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
class TRelatorioPadrao;

// The preview of a report: its pages on screen, zoomed to the page width, with page
// thumbnails and a text search when the report asks for them
// (ExibirMiniaturas), and the commands to print the report or save it as a
// PDF file.
class TfrmVisualizarRelatorio : public QDialog
{
    Q_OBJECT

public:
    // Shows the report on the printer's page; both stay the caller's.
    TfrmVisualizarRelatorio(TRelatorioPadrao &relatorio, QPrinter &impressora, QWidget *pai = nullptr);

    // Goes to the next page (after the current one, wrapping round) that
    // holds the text, letter case ignored. False when no page holds it.
    bool Pesquisar(const QString &texto);
    int PaginaAtual() const;
    int QuantidadePaginas() const;
    // Writes the report into a PDF file; a failure is shown to the clerk.
    void SalvarPDF(const QString &arquivo);

    QPrintPreviewWidget *Visualizacao = nullptr;
    QListWidget *lstMiniaturas = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QLabel *lblPagina = nullptr;
    QLabel *lblPesquisa = nullptr;

private:
    void Desenhar(QPrinter *impressora);
    void CriarMiniaturas();
    void PaginaMudou();
    void ImprimirClick();
    void SalvarPDFClick();
    void PesquisarClick();

    TRelatorioPadrao &FRelatorio;
    QPrinter &FImpressora;
};

using TFabricaRelatorio = std::function<std::unique_ptr<TRelatorioPadrao>()>;

// Prints a report through the preview: creates the report, asks the
// printer and its orientation (a cancel ends here), gives the report the
// title when one is given, applies the workstation's print options
// (AplicarOpcoesImpressao) and shows the preview modally, or prints at once
// with imprimir. The report is freed before returning.
void CreatePreview(const TFabricaRelatorio &fabrica, const QString &titulo, bool imprimir = false);

template <class TRelatorio>
void CreatePreview(const QString &titulo = QString(), bool imprimir = false)
{
    CreatePreview([] { return std::unique_ptr<TRelatorioPadrao>(new TRelatorio()); }, titulo, imprimir);
}
