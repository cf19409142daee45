/*
 * Shows one PDF in a dialog, modal or embedded in a panel, and prints, saves and searches it.
 * Loading goes through Atualizar, which keeps the raw bytes in FBytes and the opened reader in
 * FDocumento; Iniciar must follow a successful load to set the fit and the page range. The view,
 * the toolbar and the status bar are kept in step by signals, and handlers that write back to a
 * control block its signals first. Saving works from FBytes, while printing and searching need
 * FDocumento. Pages count from 1 in the controls and from 0 in the view, the reader and
 * FUltimaPagina.
 */
#include "frmVisualizarPDF.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "DocumentoPDF.h"
#include "EscolhaImpressora.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "MesclaPDF.h"
#include "PaginasPDF.h"
#include "PaginasPreparadas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString vispdf_Erro = QStringLiteral(
    "Não é possível abrir o arquivo desejado. Ele pode estar corrompido, ser inválido ou inexistente!");
// Pixels per point of the first page as drawn on opening, until it is drawn
// at the zoom in use; and of the pages sent to the printer (300 dpi).
constexpr double vispdf_EscalaAbertura = 1.5;
// PDF sizes are in points, 72 to the inch, so the factor is about 4.17: a page of 612 by 792
// points is drawn as 2550 by 3300 pixels.
constexpr double vispdf_EscalaImpressao = 300.0 / 72.0;
// Pages drawn for the printer by one run of the reader.
constexpr int vispdf_PaginasPorImpressao = 4;

} // namespace

TfrmVisualizarPDF::TfrmVisualizarPDF(QWidget *pai)
    : QDialog(pai)
{
    setWindowTitle(QStringLiteral("Visualização de PDF"));
    setMinimumSize(830, 600);
    Montar();
}

TfrmVisualizarPDF::~TfrmVisualizarPDF()
{
    // The document goes before the view that shows it, and the base
    // classes' destruction may still move the view: nothing of this class
    // may answer it any more.
    disconnect(Visualizador, nullptr, this, nullptr);
    Visualizador->DefinirDocumento(nullptr);
}

// Builds the controls first and connects the zoom, fit and page controls at the end, so the
// starting values set along the way do not call handlers that use the view before it exists.
void TfrmVisualizarPDF::Montar()
{
    tbFerramentas = new QToolBar(this);
    QStyle *estilo = style();
    // Each action becomes a child of the toolbar and has no text, only an icon and a tooltip. It
    // is returned so that some can be given an object name, by which DefinirGerencia and
    // Incorporar find them later; renaming one here means changing it there too.
    auto acao = [&](QStyle::StandardPixmap icone, const QString &dica, auto funcao) {
        QAction *a = tbFerramentas->addAction(estilo->standardIcon(icone), QString());
        a->setToolTip(dica);
        connect(a, &QAction::triggered, this, funcao);
        return a;
    };
    acao(QStyle::SP_DialogApplyButton, QStringLiteral("Imprimir"), [this] { Imprimir(false); })
        ->setObjectName(QStringLiteral("acImprimir"));
    acao(QStyle::SP_FileDialogDetailedView, QStringLiteral("Imprimir com a escolha da impressora"),
         [this] { Imprimir(true); })
        ->setObjectName(QStringLiteral("acImprimirDialogo"));
    acao(QStyle::SP_DialogSaveButton, QStringLiteral("Salvar"), [this] { SalvarClick(); })
        ->setObjectName(QStringLiteral("acSalvar"));
    tbFerramentas->addSeparator();
    // The lambda reads spnZoom when the action is triggered, so it can be connected before the
    // spin box is created below. Going through the spin box keeps the result within its range, 495
    // + 10 giving 500, and its valueChanged passes the zoom on to the view.
    acao(QStyle::SP_ArrowUp, QStringLiteral("Aumentar o zoom"), [this] { spnZoom->setValue(spnZoom->value() + 10); });
    acao(QStyle::SP_ArrowDown, QStringLiteral("Diminuir o zoom"), [this] { spnZoom->setValue(spnZoom->value() - 10); });
    spnZoom = new QSpinBox(this);
    spnZoom->setRange(10, 500);
    spnZoom->setSingleStep(10);
    spnZoom->setSuffix(QStringLiteral("%"));
    spnZoom->setValue(100);
    tbFerramentas->addWidget(spnZoom);
    cbxAjuste = new QComboBox(this);
    cbxAjuste->addItems({QStringLiteral("Tamanho Normal"), QStringLiteral("Ajustar à Página"),
                         QStringLiteral("Ajustar à Largura")});
    tbFerramentas->addWidget(cbxAjuste);
    tbFerramentas->addSeparator();
    tbFerramentas->addWidget(new QLabel(QStringLiteral("Ir para a página: "), this));
    spnPagina = new QSpinBox(this);
    spnPagina->setMinimum(1);
    tbFerramentas->addWidget(spnPagina);
    // These four actions do no bounds check of their own: IrParaPagina clamps the number, so going
    // back from page 1 or forward from the last page stays there.
    acao(QStyle::SP_MediaSkipBackward, QStringLiteral("Primeira página"), [this] { IrParaPagina(1); });
    acao(QStyle::SP_MediaSeekBackward, QStringLiteral("Página anterior"), [this] { IrParaPagina(PaginaAtual() - 1); });
    acao(QStyle::SP_MediaSeekForward, QStringLiteral("Próxima página"), [this] { IrParaPagina(PaginaAtual() + 1); });
    acao(QStyle::SP_MediaSkipForward, QStringLiteral("Última página"), [this] { IrParaPagina(QuantidadePaginas()); });
    tbFerramentas->addSeparator();
    acao(QStyle::SP_FileDialogContentsView, QStringLiteral("Pesquisar"), [this] { AlternarPesquisa(); });
    acao(QStyle::SP_DialogCloseButton, QStringLiteral("Fechar"), [this] { reject(); })
        ->setObjectName(QStringLiteral("acFechar"));

    Visualizador = new TPaginasPDF(this);
    Visualizador->DefinirAjuste(TPaginasPDF::TAjuste::Pagina);

    pnlPesquisa = new QWidget(this);
    auto *pesquisa = new QVBoxLayout(pnlPesquisa);
    pesquisa->addWidget(new QLabel(QStringLiteral("Termo de Pesquisa"), pnlPesquisa));
    edtTermo = new QLineEdit(pnlPesquisa);
    pesquisa->addWidget(edtTermo);
    rbPaginaAtual = new QRadioButton(QStringLiteral("Somente na página atual"), pnlPesquisa);
    rbDocumento = new QRadioButton(QStringLiteral("Em todo o documento"), pnlPesquisa);
    rbDocumento->setChecked(true);
    chkMaiusculas = new QCheckBox(QStringLiteral("Diferenciar maiúsculas de minúsculas"), pnlPesquisa);
    chkPalavraInteira = new QCheckBox(QStringLiteral("Somente ocorrência inteira do termo"), pnlPesquisa);
    auto *btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), pnlPesquisa);
    auto *btnProxima = new QPushButton(QStringLiteral("Próxima"), pnlPesquisa);
    for (QWidget *w : std::initializer_list<QWidget *>{rbPaginaAtual, rbDocumento, chkMaiusculas, chkPalavraInteira,
                                                        btnPesquisar, btnProxima})
        pesquisa->addWidget(w);
    pesquisa->addStretch();
    pnlPesquisa->hide();
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(btnProxima, &QPushButton::clicked, this, &TfrmVisualizarPDF::ProximaOcorrencia);

    lstDocumentos = new QListWidget(this);
    lstDocumentos->setViewMode(QListView::IconMode);
    lstDocumentos->setFlow(QListView::TopToBottom);
    lstDocumentos->setWordWrap(true);
    lstDocumentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstDocumentos->setMaximumWidth(180);
    lstDocumentos->hide();
    // The slot takes no row argument and reads the current row itself. AdicionarPDF blocks this
    // signal while it fills the list.
    connect(lstDocumentos, &QListWidget::currentRowChanged, this, &TfrmVisualizarPDF::DocumentoEscolhido);

    auto *status = new QStatusBar(this);
    lblPagina = new QLabel(QStringLiteral("Página 1 de 1"), this);
    lblZoom = new QLabel(QStringLiteral("Zoom: 100%"), this);
    lblFerramenta = new QLabel(QStringLiteral("Ferramenta Mão"), this);
    lblTamanho = new QLabel(QStringLiteral("Tamanho: 0 KB"), this);
    for (QLabel *l : {lblPagina, lblZoom, lblFerramenta, lblTamanho})
        status->addWidget(l, 1);

    auto *centro = new QHBoxLayout;
    centro->addWidget(lstDocumentos);
    centro->addWidget(pnlPesquisa);
    centro->addWidget(Visualizador, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tbFerramentas);
    layout->addLayout(centro, 1);
    layout->addWidget(status);

    // The spin box holds a percentage and the view takes a factor: 150 becomes 1.5.
    connect(spnZoom, &QSpinBox::valueChanged, this, [this](int valor) { Visualizador->DefinirZoom(valor / 100.0); });
    connect(Visualizador, &TPaginasPDF::ZoomMudou, this, &TfrmVisualizarPDF::ZoomMudou);
    connect(cbxAjuste, &QComboBox::currentIndexChanged, this, [this](int indice) {
        // The order must match the items added to cbxAjuste above, since the combo's index picks
        // the entry. Iniciar relies on it as well, choosing index 2 for the width fit. The clamp
        // below turns the -1 of a combo without selection into 0.
        static const TPaginasPDF::TAjuste ajustes[] = {TPaginasPDF::TAjuste::Nenhum, TPaginasPDF::TAjuste::Pagina,
                                                       TPaginasPDF::TAjuste::Largura};
        Visualizador->DefinirAjuste(ajustes[qBound(0, indice, 2)]);
    });
    connect(spnPagina, &QSpinBox::valueChanged, this, [this](int pagina) { IrParaPagina(pagina); });
    connect(Visualizador, &TPaginasPDF::PaginaMudou, this, &TfrmVisualizarPDF::PaginaMudou);
    connect(Visualizador, &TPaginasPDF::Falhou, this, [](const QString &mensagem) {
        Dialogos().Mensagem(QStringLiteral("Visualização de PDF"), mensagem, IDialogos::TIcone::Erro);
    });
}

// Brings a zoom change made by the view back to the controls. A factor of 1.234 shows as 123%, and
// one outside the spin box's range shows as the nearest limit, 10% or 500%.
void TfrmVisualizarPDF::ZoomMudou(double fator)
{
    const int percentual = qBound(10, qRound(fator * 100), 500);
    // Without the block, the rounded percentage would return to the view as a new zoom: 1.234
    // would come back as 1.23 and replace the factor the view had just worked out.
    spnZoom->blockSignals(true);
    spnZoom->setValue(percentual);
    spnZoom->blockSignals(false);
    lblZoom->setText(QStringLiteral("Zoom: %1%").arg(percentual));
}

int TfrmVisualizarPDF::PaginaAtual() const
{
    return Visualizador->PaginaAtual() + 1;
}

int TfrmVisualizarPDF::QuantidadePaginas() const
{
    return FDocumento ? FDocumento->Paginas() : 0;
}

// Takes a page number from 1 and clamps it to the document: in one of 10 pages, 0 goes to page 1
// and 12 to page 10, which is index 9 for the view. Without a document it does nothing.
void TfrmVisualizarPDF::IrParaPagina(int pagina)
{
    if (QuantidadePaginas() == 0)
        return;
    Visualizador->IrPara(qBound(1, pagina, QuantidadePaginas()) - 1);
    // Called directly so that the label and the spin box show the clamped page even if the view
    // has nothing to announce because it was already there.
    PaginaMudou();
}

void TfrmVisualizarPDF::PaginaMudou()
{
    // With no document the total is shown as 1, matching the text the label starts with.
    lblPagina->setText(QStringLiteral("Página %1 de %2").arg(PaginaAtual()).arg(qMax(1, QuantidadePaginas())));
    // Blocked so that showing the page does not call IrParaPagina again through valueChanged.
    spnPagina->blockSignals(true);
    spnPagina->setValue(PaginaAtual());
    spnPagina->blockSignals(false);
}

// Swaps the document in a fixed order: the view lets go of the old one, the old one is destroyed,
// the new one is opened, and the view receives it. The view is given a bare pointer while
// FDocumento owns the object, so resetting FDocumento first would leave the view pointing at a
// destroyed document.
bool TfrmVisualizarPDF::Atualizar(const QByteArray &AArquivo)
{
    // Stored before the bytes are opened, so that SalvarClick, offered below when the load fails,
    // writes the file that was just refused and not the previous one.
    FBytes = AArquivo;
    Visualizador->DefinirDocumento(nullptr);
    FDocumento.reset();
    // A search position belongs to the old document; -1 makes ProximaOcorrencia do nothing until a
    // new search finds a page.
    FUltimaPagina = -1;
    QString motivo;
    // Empty bytes never reach the reader: FDocumento stays null, motivo stays empty and the clerk
    // gets the general message alone.
    if (!AArquivo.isEmpty()) {
        try {
            FDocumento = std::make_unique<TDocumentoPDF>(AArquivo, vispdf_EscalaAbertura);
        } catch (const EKoltErro &erro) {
            motivo = erro.Mensagem();
        }
    }
    // On failure this passes null, so the view is left without a document instead of showing the
    // former one.
    Visualizador->DefinirDocumento(FDocumento.get());
    const bool carregou = FDocumento != nullptr;
    lblTamanho->setText(QStringLiteral("Tamanho: ") + TamanhoArquivo(FBytes.size()));
    if (carregou) {
        // An embedded viewer is made visible as part of the load; a modal one is left for exec()
        // in Visualizar.
        if (FIncorporado)
            show();
        return true;
    }
    if (lstDocumentos->isVisible() && lstDocumentos->count() == 0)
        hide();
    // Why the reader could not open it, and that the program is fine.
    const QString erro = motivo.isEmpty() ? vispdf_Erro : vispdf_Erro + QStringLiteral("\r\n\r\n") + motivo;
    // Without FGerencia saving is not allowed, so the clerk is only told. Otherwise the failure
    // becomes a question, and a yes leads to the save dialog; the result is false in both cases,
    // even when the file was saved.
    if (!FGerencia) {
        Dialogos().Mensagem(QStringLiteral("Carregar arquivo PDF"), erro, IDialogos::TIcone::Erro);
    } else if (Dialogos().Pergunta(QStringLiteral("Carregar arquivo PDF"),
                                   erro + QStringLiteral("\r\n\r\nDeseja tentar salvar o arquivo para "
                                                         "consultá-lo externamente?"))) {
        SalvarClick();
    }
    return false;
}

// Prepares the controls for a document that has just loaded, so it is called only after Atualizar
// gives true.
void TfrmVisualizarPDF::Iniciar()
{
    cbxAjuste->setCurrentIndex(2);
    // Setting the combo's index signals only when the index changes. For a second document it is
    // usually at 2 already, so the fit is also set directly on the view.
    Visualizador->DefinirAjuste(TPaginasPDF::TAjuste::Largura);
    // Has to come before PaginaMudou, because a spin box cuts values down to its maximum: with a
    // limit of 3 left from the former document, page 5 of the new one would show as 3.
    spnPagina->setMaximum(qMax(1, QuantidadePaginas()));
    lblTamanho->setText(QStringLiteral("Tamanho: ") + TamanhoArquivo(FBytes.size()));
    PaginaMudou();
}

// Besides enabling or disabling the print and save actions, the flag decides whether Atualizar
// offers to save a file it cannot open, so it has to be set before a document is loaded.
void TfrmVisualizarPDF::DefinirGerencia(bool gerencia)
{
    FGerencia = gerencia;
    for (const char *nome : {"acImprimir", "acImprimirDialogo", "acSalvar"}) {
        if (QAction *a = tbFerramentas->findChild<QAction *>(QLatin1String(nome)))
            a->setEnabled(gerencia);
    }
}

bool TfrmVisualizarPDF::Visualizar(const QByteArray &AArquivo)
{
    TfrmVisualizarPDF janela(QApplication::activeWindow());
    // When the load fails the window never opens, as Atualizar has already told the clerk.
    // Impresso can still be true then, if the clerk accepted the offer to save the file.
    if (janela.Atualizar(AArquivo)) {
        janela.Iniciar();
        janela.setWindowState(janela.windowState() | Qt::WindowMaximized);
        janela.exec();
    }
    return janela.Impresso;
}

bool TfrmVisualizarPDF::VisualizarArquivo(const QString &AArquivo)
{
    QFile arquivo(AArquivo);
    QByteArray bytes;
    // A file that cannot be opened leaves bytes empty, and Atualizar reports that like any other
    // document that does not load.
    if (arquivo.open(QIODevice::ReadOnly))
        bytes = arquivo.readAll();
    return Visualizar(bytes);
}

TfrmVisualizarPDF *TfrmVisualizarPDF::Incorporar(QWidget *AParent, bool AGerencia)
{
    auto *janela = new TfrmVisualizarPDF(AParent);
    // Turns the dialog into an ordinary child widget instead of a window of its own. Changing the
    // flags hides a widget, hence the show() at the end. The minimum size is dropped too, so that
    // the host panel can be smaller than the 830 by 600 of the modal window.
    janela->setWindowFlags(Qt::Widget);
    janela->setMinimumSize(0, 0);
    janela->FIncorporado = true;
    janela->DefinirGerencia(AGerencia);
    // Closing calls reject(), which would only hide the viewer inside its host panel, so the
    // action is not offered there.
    if (QAction *fechar = janela->tbFerramentas->findChild<QAction *>(QStringLiteral("acFechar")))
        fechar->setVisible(false);
    if (AParent && AParent->layout())
        AParent->layout()->addWidget(janela);
    janela->show();
    return janela;
}

TfrmVisualizarPDF *TfrmVisualizarPDF::Incorporar(QWidget *AParent, bool AGerencia, const QByteArray &AArquivo)
{
    TfrmVisualizarPDF *janela = Incorporar(AParent, AGerencia);
    // The viewer is returned whether or not the document loaded; the caller learns the outcome
    // from Sucesso.
    janela->Sucesso = janela->Atualizar(AArquivo);
    if (janela->Sucesso)
        janela->Iniciar();
    return janela;
}

void TfrmVisualizarPDF::AdicionarPDF(int AID, const QString &ANomePDF, const QByteArray &AArquivo)
{
    lstDocumentos->show();
    // FDocumentos, FNomes and the rows of lstDocumentos run in parallel: row n stands for entry n
    // of both lists. DocumentoEscolhido and SalvarClick index them by row, so adding, removing or
    // sorting in one of them must be done in all three.
    FDocumentos.append(AArquivo);
    FNomes.append(ANomePDF);
    // Selecting the row would otherwise call DocumentoEscolhido, and the first document would be
    // loaded twice: once by the signal and once below.
    lstDocumentos->blockSignals(true);
    auto *item = new QListWidgetItem(style()->standardIcon(QStyle::SP_FileIcon), ANomePDF, lstDocumentos);
    item->setData(Qt::UserRole, AID);
    item->setTextAlignment(Qt::AlignCenter);
    lstDocumentos->setCurrentRow(0);
    lstDocumentos->blockSignals(false);
    if (lstDocumentos->count() == 1) {
        Sucesso = Atualizar(AArquivo);
        if (Sucesso)
            Iniciar();
    }
}

void TfrmVisualizarPDF::DocumentoEscolhido()
{
    const int linha = lstDocumentos->currentRow();
    // The row is -1 when nothing is selected.
    if (linha < 0 || linha >= FDocumentos.size())
        return;
    // Loads again from the kept bytes, which also become FBytes, so saving writes the document now
    // chosen.
    Sucesso = Atualizar(FDocumentos.at(linha));
    if (Sucesso)
        Iniciar();
}

bool TfrmVisualizarPDF::TamanhoValido(qint64 bytes, int paginas, qint64 AMaximoArquivo, qint64 AMaximoPagina)
{
    return TamanhoPDFValido(bytes, paginas, AMaximoArquivo, AMaximoPagina);
}

bool TfrmVisualizarPDF::ValidarTamanhoArquivo(const QByteArray &AArquivo, qint64 AMaximoArquivo,
                                              qint64 AMaximoPagina)
{
    return ValidarTamanhoPDF(AArquivo, AMaximoArquivo, AMaximoPagina);
}

bool TfrmVisualizarPDF::SalvarEm(const QString &arquivo)
{
    try {
        // Writes the bytes as they were received and not anything produced by the reader, so it
        // works without an open document. Only EArquivoNaoGravado becomes false; another exception
        // goes on to the caller.
        SalvarPDF(arquivo, FBytes);
        return true;
    } catch (const EArquivoNaoGravado &) {
        // The callers word the failure for the clerk.
        return false;
    }
}

QString TfrmVisualizarPDF::ImpDocumento(const QString &extensao, const QString &filter, int visualiza,
                                        const QString &caminho)
{
    if (visualiza != 0) {
        SalvarEm(caminho);
        return caminho;
    }
    QFileDialog dialogo(this, QStringLiteral("Salvar Arquivo"), caminho, filter);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds this when the name is typed without an extension: "nota" with extensao "pdf"
    // gives "nota.pdf".
    dialogo.setDefaultSuffix(extensao);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    const QString arquivo = dialogo.selectedFiles().first();
    if (SalvarEm(arquivo))
        Impresso = true;
    return arquivo;
}

void TfrmVisualizarPDF::SalvarClick()
{
    const int linha = lstDocumentos->currentRow();
    // Proposes the name of the selected card. Without a card list the row is -1 and the dialog
    // opens with no name.
    const QString proposto = linha >= 0 && linha < FNomes.size() ? FNomes.at(linha) : QString();
    const QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar Arquivo"), proposto,
                                                         QStringLiteral("Arquivo PDF (*.pdf)"));
    if (arquivo.isEmpty())
        return;
    // The static dialog call is given no default suffix, so it is added here: "relatorio" becomes
    // "relatorio.pdf", while "RELATORIO.PDF" is kept because the case is ignored.
    const QString nome = arquivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? arquivo
                                                                                         : arquivo + QStringLiteral(".pdf");
    if (SalvarEm(nome))
        Impresso = true;
    else
        Dialogos().Mensagem(QStringLiteral("Salvar Arquivo"),
                            QStringLiteral("Não foi possível gravar o arquivo %1.").arg(nome), IDialogos::TIcone::Erro);
}

// Every page, drawn by the reader a few at a time at the printer's
// resolution; a page the reader fails on abandons the whole print.
void TfrmVisualizarPDF::Imprimir(bool comDialogo)
{
    if (!FDocumento)
        return;
    QPrinter impressora(QPrinter::HighResolution);
    // Only one of the two runs: the clerk's choice of printer, or the check that there is
    // somewhere to print without asking. False from either ends the print before anything is sent.
    if (comDialogo ? !EscolherImpressora(impressora, this) : !GarantirDestinoImpressao(impressora, this))
        return;
    // Declared after impressora so that it is destroyed first on every way out; a painter must not
    // outlive the device it paints on.
    QPainter pintor;
    if (!pintor.begin(&impressora))
        return;
    const bool impresso = ExecutarAcao(this, [&] {
        // Pages go in batches so that only a few full-resolution images are held at once. With 10
        // pages the batches are the indexes 0 to 3, 4 to 7 and 8 to 9, the inner qMin cutting the
        // last one short.
        for (int inicio = 0; inicio < QuantidadePaginas(); inicio += vispdf_PaginasPorImpressao) {
            QList<int> lote;
            for (int pagina = inicio; pagina < qMin(QuantidadePaginas(), inicio + vispdf_PaginasPorImpressao); ++pagina)
                lote << pagina;
            const QHash<int, QImage> desenhos = FDocumento->Desenhar(lote, vispdf_EscalaImpressao);
            for (int pagina : lote) {
                // Starting the painter already opened the first sheet, so a new one is asked for
                // only from the second page on; doing it for index 0 would put out a blank sheet
                // first.
                if (pagina > 0)
                    impressora.newPage();
                // The page is scaled to the largest size that fits the printable area without
                // distortion. A 600 by 800 page on an area of 4800 by 6000 could grow 8 times in
                // width but 7.5 in height, so it is drawn as 4500 by 6000 from the top left
                // corner.
                const QSizeF tamanho = FDocumento->TamanhoPagina(pagina).scaled(pintor.viewport().size(), Qt::KeepAspectRatio);
                pintor.drawImage(QRect(QPoint(0, 0), tamanho.toSize()), desenhos.value(pagina));
            }
        }
    }, QStringLiteral("Imprimir"));
    if (!impresso) {
        // Pages may already have been sent to the printer, so the job is cancelled, and Impresso
        // keeps its former value.
        impressora.abort();
        return;
    }
    pintor.end();
    Impresso = true;
}

// The panel starts afresh at each toggle, opening or closing: the term and options go back to
// their defaults, and the -1 keeps ProximaOcorrencia idle until a new search succeeds.
void TfrmVisualizarPDF::AlternarPesquisa()
{
    pnlPesquisa->setVisible(!pnlPesquisa->isVisible());
    FUltimaPagina = -1;
    edtTermo->clear();
    rbDocumento->setChecked(true);
    chkMaiusculas->setChecked(false);
    chkPalavraInteira->setChecked(false);
    if (pnlPesquisa->isVisible())
        edtTermo->setFocus();
}

// The first page, from inicio (from 0), whose text holds the term under the
// panel's options; -1 when none does.
int TfrmVisualizarPDF::ProximaPaginaCom(int inicio) const
{
    const QString termo = edtTermo->text().trimmed();
    const Qt::CaseSensitivity caixa = chkMaiusculas->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The term is escaped so that its characters are taken literally: "1.5" does not match "125".
    // The \b on both sides asks for word boundaries, so "nota" is not found in "notas".
    QRegularExpression palavra(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(termo)),
                               caixa == Qt::CaseSensitive ? QRegularExpression::NoPatternOption
                                                          : QRegularExpression::CaseInsensitiveOption);
    // PaginaAtual() counts from 1, so it serves as the exclusive end for the current page: on page
    // 3 the limit is 3, and a search from index 2 reads that page alone.
    const int fim = rbPaginaAtual->isChecked() ? qMin(QuantidadePaginas(), PaginaAtual()) : QuantidadePaginas();
    // Besides ending a search past the last page, this stops a whole-document search when there is
    // no document: fim is then 0 and FDocumento is not touched.
    if (inicio >= fim)
        return -1;
    const QStringList &textos = FDocumento->Textos();
    for (int pagina = inicio; pagina < fim; ++pagina) {
        const QString &texto = textos.at(pagina);
        const bool achou = chkPalavraInteira->isChecked() ? texto.contains(palavra) : texto.contains(termo, caixa);
        if (achou)
            return pagina;
    }
    return -1;
}

bool TfrmVisualizarPDF::Pesquisar()
{
    if (edtTermo->text().trimmed().isEmpty()) {
        edtTermo->setFocus();
        return false;
    }
    const int inicio = rbPaginaAtual->isChecked() ? PaginaAtual() - 1 : 0;
    // The search runs inside ExecutarAcao because it needs the page texts from the reader. If the
    // action does not complete, the method leaves without saying that the term was not found.
    if (!ExecutarAcao(this, [&] { FUltimaPagina = ProximaPaginaCom(inicio); }, QStringLiteral("Pesquisar")))
        return false;
    if (FUltimaPagina < 0) {
        Dialogos().Mensagem(QStringLiteral("Pesquisar"), QStringLiteral("Termo não encontrado!"),
                            IDialogos::TIcone::Informacao);
        return false;
    }
    IrParaPagina(FUltimaPagina + 1);
    return true;
}

// Moves from page to page, not between matches on one page, and starts after the last page found,
// not after the page on screen. It needs an earlier successful search.
void TfrmVisualizarPDF::ProximaOcorrencia()
{
    if (FUltimaPagina < 0)
        return;
    // Kept apart from FUltimaPagina so that a failed action leaves the search position where it
    // was.
    int proxima = -1;
    if (!ExecutarAcao(this, [&] { proxima = ProximaPaginaCom(FUltimaPagina + 1); }, QStringLiteral("Pesquisar")))
        return;
    if (proxima < 0) {
        // After the last match the search wraps round: with the term on indexes 2 and 6, the call
        // after 6 starts over and returns to 2. When only the current page is searched, that page
        // is searched again.
        Pesquisar();
        return;
    }
    FUltimaPagina = proxima;
    IrParaPagina(proxima + 1);
}
