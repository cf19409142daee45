/*
 * Builds the preview dialog and runs the steps that lead to it. Both constructors end in Montar,
 * which hands the caller's printer to the preview widget; from then on the widget asks Desenhar
 * for the pages. Toolbar, thumbnails and search move through IrParaPagina, and PaginaMudou keeps
 * the page label and the selected thumbnail in step. The prepared pages feed screen, thumbnails,
 * search, PDF and paper alike. CreatePreview asks for the printer before the report is laid out,
 * so the layout already has the orientation chosen.
 */
#include "frmVisualizarRelatorio.h"

#include "Configuracao.h"

#include "AcaoJanela.h"
#include "ArquivoIni.h"
#include "Dialogos.h"
#include "EscolhaImpressora.h"
#include "Excecoes.h"
#include "Q_Padrao.h"
#include "TopoPaginaPrevia.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Resolution of the page thumbnails.
constexpr double visualizar_DpiMiniaturas = 18;

// The preview's actions run inside the window's error boundary, under "Erro".
const QString visualizar_TituloErro = QStringLiteral("Erro");

} // namespace

// The report is used only inside this constructor, while the printer is held by reference until
// the destructor and must outlive the dialog.
TfrmVisualizarRelatorio::TfrmVisualizarRelatorio(TRelatorioBandas &relatorio, QPrinter &impressora, QWidget *pai)
    : QDialog(pai, Qt::Window), FImpressora(impressora)
{
    // A report that cannot be prepared opens empty, at its page settings.
    if (!ExecutarAcao(this, [&] { FPaginas = relatorio.PrepararPaginas(); }, visualizar_TituloErro))
        FPaginas.Pagina = relatorio.Pagina;
    Montar(relatorio.MostrarMiniaturas());
}

TfrmVisualizarRelatorio::TfrmVisualizarRelatorio(const TPaginasPreparadas &paginas, QPrinter &impressora,
                                                 bool miniaturas, QWidget *pai)
    : QDialog(pai, Qt::Window), FPaginas(paginas), FImpressora(impressora)
{
    Montar(miniaturas);
}

void TfrmVisualizarRelatorio::Montar(bool miniaturas)
{
    setWindowTitle(FPaginas.Titulo.isEmpty() ? QStringLiteral("Visualização") : FPaginas.Titulo);
    resize(1000, 750);

    // The pages replay at the resolution they were recorded in (see
    // TPaginasPreparadas), on screen and on paper; the printer gets its own
    // setting back when the preview closes.
    FResolucaoImpressora = FImpressora.resolution();
    FImpressora.setResolution(FPaginas.Resolucao());
    FImpressora.setPageLayout(FPaginas.Pagina);
    Visualizacao = new QPrintPreviewWidget(&FImpressora, this);
    // PaginaMudou uses lblPagina and lstMiniaturas, which are created further down, so nothing
    // before that point may start the preview; updatePreview waits for the end of this method.
    connect(Visualizacao, &QPrintPreviewWidget::paintRequested, this, &TfrmVisualizarRelatorio::Desenhar);
    connect(Visualizacao, &QPrintPreviewWidget::previewChanged, this, &TfrmVisualizarRelatorio::PaginaMudou);
    ManterTopoDaPagina(*Visualizacao);

    auto *ferramentas = new QToolBar(this);
    const auto comando = [&](QStyle::StandardPixmap figura, const QString &texto, auto acao) {
        ferramentas->addAction(style()->standardIcon(figura), texto, this, acao);
    };
    comando(QStyle::SP_MediaSkipBackward, QStringLiteral("Primeira página"), [this] { IrParaPagina(1); });
    // On the first page this asks for page 0, and the next-page command on the last asks for one
    // too many; QPrintPreviewWidget ignores a number outside its range, so the page stays.
    comando(QStyle::SP_MediaSeekBackward, QStringLiteral("Página anterior"),
            [this] { IrParaPagina(PaginaAtual() - 1); });
    comando(QStyle::SP_MediaSeekForward, QStringLiteral("Próxima página"),
            [this] { IrParaPagina(PaginaAtual() + 1); });
    comando(QStyle::SP_MediaSkipForward, QStringLiteral("Última página"),
            [this] { IrParaPagina(QuantidadePaginas()); });
    ferramentas->addSeparator();
    ferramentas->addAction(QStringLiteral("Página inteira"), Visualizacao, &QPrintPreviewWidget::fitInView);
    ferramentas->addAction(QStringLiteral("Largura da página"), Visualizacao, &QPrintPreviewWidget::fitToWidth);
    ferramentas->addAction(QStringLiteral("Aumentar"), Visualizacao, [this] { Visualizacao->zoomIn(); });
    ferramentas->addAction(QStringLiteral("Diminuir"), Visualizacao, [this] { Visualizacao->zoomOut(); });
    ferramentas->addSeparator();
    comando(QStyle::SP_DialogSaveButton, QStringLiteral("Salvar em PDF"), &TfrmVisualizarRelatorio::SalvarPDFClick);
    ferramentas->addAction(QStringLiteral("Imprimir"), this, &TfrmVisualizarRelatorio::ImprimirClick);
    ferramentas->addSeparator();
    ferramentas->addAction(QStringLiteral("Fechar"), this, &QDialog::accept);
    // Commands with a picture show only it (their text is the tip); the
    // others show their text.
    ferramentas->setToolButtonStyle(Qt::ToolButtonIconOnly);
    lblPagina = new QLabel(this);
    ferramentas->addSeparator();
    ferramentas->addWidget(lblPagina);

    auto *painelLateral = new QWidget(this);
    lstMiniaturas = new QListWidget(painelLateral);
    lstMiniaturas->setViewMode(QListView::IconMode);
    lstMiniaturas->setFlow(QListView::TopToBottom);
    lstMiniaturas->setWrapping(false);
    lstMiniaturas->setMovement(QListView::Static);
    // An A4 page of 210 by 297 mm at 18 dots per inch is about 149 by 210 pixels, so its thumbnail
    // fits here without being scaled down.
    lstMiniaturas->setIconSize(QSize(150, 212));
    lstMiniaturas->setSpacing(4);
    // PaginaMudou selects a row too, which fires this signal again. With page 3 on screen it
    // selects row 2, and 2 + 1 equals the current page, so the handler stops there. Row -1, sent
    // when the list is cleared, is passed over.
    connect(lstMiniaturas, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (linha >= 0 && linha + 1 != PaginaAtual())
            IrParaPagina(linha + 1);
    });
    edtPesquisa = new QLineEdit(painelLateral);
    edtPesquisa->setPlaceholderText(QStringLiteral("Texto a pesquisar"));
    btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), painelLateral);
    // Enter in the search field already searches through returnPressed. As an auto-default button
    // of a dialog this one would be pressed by the same key, and the second search would skip past
    // the page just found.
    btnPesquisar->setAutoDefault(false);
    lblPesquisa = new QLabel(painelLateral);
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmVisualizarRelatorio::PesquisarClick);
    connect(edtPesquisa, &QLineEdit::returnPressed, this, &TfrmVisualizarRelatorio::PesquisarClick);
    auto *layoutPesquisa = new QHBoxLayout;
    layoutPesquisa->addWidget(edtPesquisa);
    layoutPesquisa->addWidget(btnPesquisar);
    auto *layoutLateral = new QVBoxLayout(painelLateral);
    layoutLateral->setContentsMargins(0, 0, 0, 0);
    layoutLateral->addLayout(layoutPesquisa);
    layoutLateral->addWidget(lblPesquisa);
    layoutLateral->addWidget(lstMiniaturas, 1);
    // Hides the search field along with the thumbnails; Pesquisar can still be called from code.
    painelLateral->setVisible(miniaturas);

    auto *divisor = new QSplitter(this);
    divisor->addWidget(painelLateral);
    divisor->addWidget(Visualizacao);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({200, 800});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(ferramentas);
    layout->addWidget(divisor, 1);

    // Read across the page, as the clerk reads a report.
    Visualizacao->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // Comes after every widget exists, because painting the preview leads back to PaginaMudou. The
    // closing call there fills the label and selects the first thumbnail once the list has its
    // rows.
    Visualizacao->updatePreview();
    if (miniaturas)
        CriarMiniaturas();
    PaginaMudou();
}

TfrmVisualizarRelatorio::~TfrmVisualizarRelatorio()
{
    // Needs the caller's printer alive. Only the resolution is put back; the page layout given in
    // Montar stays on the printer.
    FImpressora.setResolution(FResolucaoImpressora);
}

void TfrmVisualizarRelatorio::Desenhar(QPrinter *impressora)
{
    if (FPaginas.Quantidade() == 0)
        return;
    ExecutarAcao(this, [&] { FPaginas.Imprimir(*impressora); }, visualizar_TituloErro);
}

void TfrmVisualizarRelatorio::CriarMiniaturas()
{
    // Row i must stay page i + 1, since both the selection handler and PaginaMudou convert between
    // them that way.
    const QList<QImage> imagens = FPaginas.Imagens(visualizar_DpiMiniaturas);
    lstMiniaturas->clear();
    for (int i = 0; i < imagens.size(); ++i)
        lstMiniaturas->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(imagens.at(i))), QString::number(i + 1)));
}

void TfrmVisualizarRelatorio::IrParaPagina(int pagina)
{
    Visualizacao->setCurrentPage(pagina);
    MostrarTopoDaPagina(*Visualizacao);
    PaginaMudou();
}

int TfrmVisualizarRelatorio::PaginaAtual() const
{
    return Visualizacao->currentPage();
}

int TfrmVisualizarRelatorio::QuantidadePaginas() const
{
    return Visualizacao->pageCount();
}

void TfrmVisualizarRelatorio::PaginaMudou()
{
    lblPagina->setText(QStringLiteral("Página %1 de %2").arg(PaginaAtual()).arg(QuantidadePaginas()));
    // Without thumbnails the list is empty and its count of 0 fails the test, so no row is
    // selected.
    if (lstMiniaturas->count() >= PaginaAtual() && PaginaAtual() > 0)
        lstMiniaturas->setCurrentRow(PaginaAtual() - 1);
}

bool TfrmVisualizarRelatorio::Pesquisar(const QString &texto)
{
    const QList<QStringList> &paginas = FPaginas.TextosDasPaginas();
    if (texto.isEmpty() || paginas.isEmpty())
        return false;
    // Starts one page after the current one and reaches the current one last. With 5 pages and
    // page 4 shown, the indices are 4, 0, 1, 2 and 3, that is pages 5, 1, 2, 3 and 4, so repeated
    // searches walk through all the matches.
    for (int passo = 1; passo <= paginas.size(); ++passo) {
        const int indice = (PaginaAtual() - 1 + passo) % paginas.size();
        for (const QString &escrito : paginas.at(indice)) {
            // Each piece of text is compared on its own, so words that the report wrote as
            // separate pieces are not found as one phrase.
            if (escrito.contains(texto, Qt::CaseInsensitive)) {
                IrParaPagina(indice + 1);
                return true;
            }
        }
    }
    return false;
}

void TfrmVisualizarRelatorio::PesquisarClick()
{
    lblPesquisa->setText(Pesquisar(edtPesquisa->text()) ? QString() : QStringLiteral("Texto não encontrado."));
}

void TfrmVisualizarRelatorio::SalvarPDF(const QString &arquivo)
{
    ExecutarAcao(this, [&] { FPaginas.SalvarPDF(arquivo); }, visualizar_TituloErro);
}

void TfrmVisualizarRelatorio::SalvarPDFClick()
{
    QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar em PDF"), PastaDadosPrograma(),
                                                   QStringLiteral("Arquivo PDF (*.pdf)"));
    if (arquivo.isEmpty())
        return;
    // "contas" becomes "contas.pdf", while "contas.PDF" is kept as typed.
    if (!arquivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".pdf");
    SalvarPDF(arquivo);
}

// When the printer and its settings were chosen in the print dialog that
// came before the preview (one dialog per report) printing goes there at
// once; otherwise the clerk chooses now, a printer or a PDF file.
void TfrmVisualizarRelatorio::ImprimirClick()
{
    if (EscolherAoImprimir) {
        if (!EscolherImpressora(FImpressora, this))
            return;
        // The dialog may have put another printer, at its own resolution.
        FImpressora.setResolution(FPaginas.Resolucao());
    }
    ExecutarAcao(
        this,
        [this] {
            FPaginas.Imprimir(FImpressora);
            // Set only after Imprimir returns, so a failed print does not count as printed. Once
            // true it stays true, even if a later print fails.
            FImpresso = true;
        },
        visualizar_TituloErro);
}

bool CreatePreview(const TFabricaRelatorio &fabrica, const QString &titulo, bool imprimir)
{
    // Owned here, so the report lives until the modal preview inside the other CreatePreview has
    // closed.
    const std::unique_ptr<TRelatorioPadrao> relatorio = fabrica();
    return CreatePreview(
        *relatorio, [](TRelatorioPadrao &base) -> TRelatorioBandas & { return base; }, titulo, imprimir);
}

bool CreatePreview(TRelatorioPadrao &base, const TMontarRelatorio &montar, const QString &titulo, bool imprimir)
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageLayout(base.Pagina);

    if (!EscolherImpressora(impressora, QApplication::activeWindow()))
        return false;
    // Only the orientation is taken from the dialog into the report's page, and it must be there
    // before montar lays the report out.
    base.Pagina.setOrientation(impressora.pageLayout().orientation());

    if (!titulo.isEmpty())
        base.ReportTitle = titulo;
    AplicarOpcoesImpressao(base, TArquivoIni(ArquivoConfiguracaoLocal()));

    TRelatorioBandas &relatorio = montar(base);
    if (imprimir) {
        // Runs outside the window's error boundary, so a failure here reaches the caller as an
        // exception.
        relatorio.Imprimir(impressora);
        return true;
    }
    // Declared after the printer, hence destroyed before it, as the dialog's destructor still
    // writes to the printer.
    TfrmVisualizarRelatorio visualizacao(relatorio, impressora, QApplication::activeWindow());
    visualizacao.EscolherAoImprimir = false;
    visualizacao.setWindowState(Qt::WindowMaximized);
    visualizacao.exec();
    // The result of exec is not used: however the window is closed, what counts is whether a print
    // succeeded.
    return visualizacao.Impresso();
}

#include "moc_frmVisualizarRelatorio.cpp"
