#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QToolBar;
class QWidget;
class TDocumentoPDF;
class TPaginasPDF;

// "Visualização de PDF": one PDF document on screen, with printing, saving,
// zoom, page navigation and text search. The document may come from
// outside: the program's PDF reader opens it, draws its pages and reads its
// text in a process of its own (DocumentoPDF.h), so that a document built
// to hang or crash a reader only gets the clerk a message. Used as a modal window
// (Visualizar), embedded in another window's panel (Incorporar), with or
// without a list of documents shown as cards on the left, and unseen to
// check a PDF against size limits (ValidarTamanhoArquivo).
//
// The bytes last loaded are kept as given, so that a document the viewer
// cannot open can still be saved exactly as it came.
class TfrmVisualizarPDF : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmVisualizarPDF(QWidget *pai = nullptr);
    ~TfrmVisualizarPDF() override;

    // The document in the modal window; true when the clerk printed or
    // saved it.
    static bool Visualizar(const QByteArray &AArquivo);
    static bool VisualizarArquivo(const QString &AArquivo);
    // An embedded viewer inside AParent (owned by it); print and save only
    // with AGerencia. Without a document the card list is shown, filled by
    // AdicionarPDF.
    static TfrmVisualizarPDF *Incorporar(QWidget *AParent, bool AGerencia, const QByteArray &AArquivo);
    static TfrmVisualizarPDF *Incorporar(QWidget *AParent, bool AGerencia);
    // Whether the PDF loads, is at most AMaximoArquivo bytes and holds at
    // most AMaximoPagina bytes per page on average.
    static bool ValidarTamanhoArquivo(const QByteArray &AArquivo, qint64 AMaximoArquivo, qint64 AMaximoPagina);
    // The rule alone: a count of 0 pages counts as one.
    static bool TamanhoValido(qint64 bytes, int paginas, qint64 AMaximoArquivo, qint64 AMaximoPagina);

    // Replaces the document; false (after telling the clerk) when it does
    // not load.
    bool Atualizar(const QByteArray &AArquivo);
    // A document appended to the card list; the first one is shown.
    void AdicionarPDF(int AID, const QString &ANomePDF, const QByteArray &AArquivo);
    // Saves the document: at once to caminho when visualiza is not 0, else
    // through the save dialog. Gives the file name written (empty when the
    // dialog was cancelled).
    QString ImpDocumento(const QString &extensao, const QString &filter, int visualiza, const QString &caminho);
    // Writes the bytes last given to the file; false when it cannot.
    bool SalvarEm(const QString &arquivo);

    // Searches the term from the first page (or the current one) and goes
    // to the first page holding it; "Termo não encontrado!" when none.
    bool Pesquisar();
    void ProximaOcorrencia();

    bool Impresso = false;
    bool Sucesso = false;

    QToolBar *tbFerramentas = nullptr;
    TPaginasPDF *Visualizador = nullptr;
    QSpinBox *spnZoom = nullptr;
    QComboBox *cbxAjuste = nullptr;
    QSpinBox *spnPagina = nullptr;
    QWidget *pnlPesquisa = nullptr;
    QLineEdit *edtTermo = nullptr;
    QRadioButton *rbPaginaAtual = nullptr;
    QRadioButton *rbDocumento = nullptr;
    QCheckBox *chkMaiusculas = nullptr;
    QCheckBox *chkPalavraInteira = nullptr;
    QListWidget *lstDocumentos = nullptr;
    QLabel *lblPagina = nullptr;
    QLabel *lblZoom = nullptr;
    QLabel *lblFerramenta = nullptr;
    QLabel *lblTamanho = nullptr;

    int PaginaAtual() const;
    int QuantidadePaginas() const;

private:
    void Montar();
    void Iniciar();
    void DefinirGerencia(bool gerencia);
    void ZoomMudou(double fator);
    void IrParaPagina(int pagina);
    void PaginaMudou();
    void Imprimir(bool comDialogo);
    void SalvarClick();
    void AlternarPesquisa();
    int ProximaPaginaCom(int inicio) const;
    void DocumentoEscolhido();

    std::unique_ptr<TDocumentoPDF> FDocumento;
    QByteArray FBytes;
    QList<QByteArray> FDocumentos;
    QList<QString> FNomes;
    bool FIncorporado = false;
    bool FGerencia = true;
    int FUltimaPagina = -1;
};
