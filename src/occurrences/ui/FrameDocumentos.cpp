/*
 * Shows a list of documents beside a preview and lets the clerk add, edit, delete, open and export
 * them. The working state is kept in FDocumentos: which row is current, whether an edit is open
 * and what it holds. The click handlers change it inside ExecutarAcao, which tells the clerk about
 * a failure, and the widgets are then redrawn from it by Botoes and Visualizar, or by
 * PreencherLista when the rows themselves may have changed. FrameOn loads the set, and until it
 * runs the panel has nothing to list. FImagem keeps the decoded picture so that it can be scaled
 * again whenever its area changes size.
 */
#include "FrameDocumentos.h"

#include "AberturaArquivo.h"
#include "AcaoJanela.h"
#include "Dialogos.h"
#include "DocumentosDigitalizados.h"
#include "Excecoes.h"
#include "F_Padrao.h"
#include "FuncoesArquivos.h"
#include "ImagensPadrao.h"
#include "frmVisualizarPDF.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Widths of the list: beside a preview, and beside the narrower
// placeholder.
constexpr int framedoc_LarguraLista = 350;
constexpr int framedoc_LarguraListaSemVisualizacao = 400;

QPushButton *framedoc_Botao(const QString &texto, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    ImgBotao(botao, imagem);
    return botao;
}

// The export dialog's filter: the usual picture kinds by their own name,
// any other kind by its extension.
QString framedoc_FiltroExportacao(const QString &extensao)
{
    // With no extension there is no pattern to build, so every file is offered.
    if (extensao.isEmpty())
        return QStringLiteral("Todos (*)");
    // The extension has to come with its dot: ".pdf" becomes ".pdf (*.pdf)", since arg fills both
    // places marked %1.
    return QStringLiteral("%1 (*%1)").arg(extensao);
}

} // namespace

TFrameDocumentos::TFrameDocumentos(QWidget *pai)
    : QWidget(pai)
{
    grdDocumentos = new QTableWidget(0, 2, this);
    grdDocumentos->setHorizontalHeaderLabels({QStringLiteral("Descrição do Documento"), QStringLiteral("Extensão")});
    grdDocumentos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdDocumentos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grdDocumentos->verticalHeader()->hide();
    grdDocumentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDocumentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDocumentos->setSelectionMode(QAbstractItemView::SingleSelection);

    pnlDetalhe = new QWidget(this);
    edtDescricao = new QLineEdit(pnlDetalhe);
    // QLineEdit cuts text beyond 60 characters, whether it is typed or set by Botoes.
    edtDescricao->setMaxLength(60);
    lblExtensao = new QLabel(pnlDetalhe);
    lblCaminho = new QLabel(QStringLiteral("Caminho:"), pnlDetalhe);
    edtCaminho = new QLineEdit(pnlDetalhe);
    edtCaminho->setReadOnly(true);
    btArquivo = framedoc_Botao(QString(), 5, pnlDetalhe);
    btArquivo->setToolTip(QStringLiteral("Selecione o Documento"));
    auto *detalhe = new QFormLayout(pnlDetalhe);
    detalhe->setContentsMargins(0, 0, 0, 0);
    detalhe->addRow(QStringLiteral("Descrição do Documento:"), edtDescricao);
    detalhe->addRow(QStringLiteral("Tipo do Arquivo:"), lblExtensao);
    auto *caminho = new QHBoxLayout;
    caminho->addWidget(edtCaminho);
    caminho->addWidget(btArquivo);
    detalhe->addRow(lblCaminho, caminho);

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(grdDocumentos);
    esquerda->addWidget(pnlDetalhe);

    pnlOpcoes = new QWidget(this);
    chkTamanhoOriginal = new QCheckBox(QStringLiteral("Exibir a imagem em tamanho original"), pnlOpcoes);
    auto *opcoes = new QHBoxLayout(pnlOpcoes);
    opcoes->setContentsMargins(0, 0, 0, 0);
    opcoes->addWidget(chkTamanhoOriginal);
    opcoes->addStretch();
    imgDocumento = new QLabel;
    // The label takes the size it is given; the picture is scaled to it.
    imgDocumento->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    scrImagem = new QScrollArea(this);
    // The label is created without a parent because setWidget hands it to the scroll area, which
    // then owns and deletes it.
    scrImagem->setWidget(imgDocumento);
    // The filter goes on the viewport, not on the scroll area, because the viewport's size is the
    // one MostrarImagem scales to.
    scrImagem->viewport()->installEventFilter(this);
    pnlPDF = new QWidget(this);
    auto *pdf = new QVBoxLayout(pnlPDF);
    pdf->setContentsMargins(0, 0, 0, 0);
    lblSemVisualizacao = new QLabel(QStringLiteral("<Sem Visualização>"), this);
    lblSemVisualizacao->setAlignment(Qt::AlignCenter);
    lblSemVisualizacao->setWordWrap(true);
    lblSemVisualizacao->setCursor(Qt::PointingHandCursor);
    lblSemVisualizacao->setFrameShape(QFrame::StyledPanel);
    // QLabel has no clicked signal, so clicks on the placeholder are caught in eventFilter.
    lblSemVisualizacao->installEventFilter(this);
    auto *direita = new QVBoxLayout;
    direita->addWidget(pnlOpcoes);
    direita->addWidget(scrImagem, 1);
    direita->addWidget(pnlPDF, 1);
    direita->addWidget(lblSemVisualizacao, 1);

    auto *corpo = new QHBoxLayout;
    corpo->addLayout(esquerda);
    corpo->addLayout(direita, 1);

    // Laid out from the right edge: in the list "Fechar" at the edge, in
    // the edit "Cancelar" in its place.
    pnlBotoes = new QWidget(this);
    btNovo = framedoc_Botao(QStringLiteral("Novo"), 35, pnlBotoes);
    btEditar = framedoc_Botao(QStringLiteral("Editar"), 20, pnlBotoes);
    btExcluir = framedoc_Botao(QStringLiteral("Excluir"), 22, pnlBotoes);
    btVisualizar = new QPushButton(QStringLiteral("Visualizar"), pnlBotoes);
    btSalvar = framedoc_Botao(QStringLiteral("Salvar"), 42, pnlBotoes);
    btExportar = framedoc_Botao(QStringLiteral("Exportar"), 23, pnlBotoes);
    btCancelar = framedoc_Botao(QStringLiteral("Cancelar"), 10, pnlBotoes);
    btFechar = framedoc_Botao(QStringLiteral("Fechar"), 24, pnlBotoes);
    auto *botoes = new QHBoxLayout(pnlBotoes);
    botoes->setContentsMargins(0, 0, 5, 0);
    botoes->addStretch();
    // All eight buttons stay in the one layout. A hidden button takes no room, so Botoes can swap
    // Exportar and Fechar for Salvar and Cancelar without laying anything out again.
    for (QPushButton *b : {btNovo, btEditar, btExcluir, btVisualizar, btSalvar, btExportar, btCancelar, btFechar})
        botoes->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(corpo, 1);
    layout->addWidget(pnlBotoes);

    connect(grdDocumentos, &QTableWidget::currentCellChanged, this, [this] { LinhaEscolhida(); });
    connect(chkTamanhoOriginal, &QCheckBox::toggled, this, [this] { MostrarImagem(); });
    connect(btNovo, &QPushButton::clicked, this, &TFrameDocumentos::btNovoClick);
    connect(btEditar, &QPushButton::clicked, this, &TFrameDocumentos::btEditarClick);
    connect(btExcluir, &QPushButton::clicked, this, &TFrameDocumentos::btExcluirClick);
    connect(btVisualizar, &QPushButton::clicked, this, &TFrameDocumentos::btVisualizarClick);
    connect(btSalvar, &QPushButton::clicked, this, &TFrameDocumentos::btSalvarClick);
    connect(btExportar, &QPushButton::clicked, this, &TFrameDocumentos::btExportarClick);
    connect(btCancelar, &QPushButton::clicked, this, &TFrameDocumentos::btCancelarClick);
    connect(btFechar, &QPushButton::clicked, this, &TFrameDocumentos::btFecharClick);
    connect(btArquivo, &QPushButton::clicked, this, &TFrameDocumentos::btArquivoClick);
    // textEdited fires only for the clerk's own changes, so the setText in Botoes does not write
    // the description back into FDocumentos.
    connect(edtDescricao, &QLineEdit::textEdited, this,
            [this](const QString &texto) { FDocumentos.DefinirDescricao(texto); });

    // Brings buttons and preview into line with the still unopened FDocumentos, so the panel is
    // consistent before FrameOn is called.
    Botoes();
    Visualizar();
}

// Opens the documents of one record of Tabela and fills the list. PreencherLista runs even when
// Abrir fails, so the grid follows whatever FDocumentos then holds. AModal matters only to
// btFecharClick, which uses it to choose how to close.
void TFrameDocumentos::FrameOn(const QString &Tabela, int IDRegTabela, bool Gerencia, bool Pesquisa,
                               const QString &Auditar, bool AModal)
{
    FModal = AModal;
    ExecutarAcao(this, [&] {
        FDocumentos.Abrir(JanelaDona()->windowTitle(), Tabela, IDRegTabela, Gerencia, Pesquisa, Auditar);
    }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
    PreencherLista();
}

// The window the panel belongs to: the base module window around it, else
// the top window (a modal dialog).
QWidget *TFrameDocumentos::JanelaDona() const
{
    // The search starts above the panel and stops at the nearest TF_Padrao, which need not be the
    // top-level window.
    for (QWidget *w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto *janela = qobject_cast<TF_Padrao *>(w))
            return janela;
    }
    return window();
}

void TFrameDocumentos::PreencherLista()
{
    const QList<TDocumentoDigitalizado> &documentos = FDocumentos.Documentos();
    // Changing the row count and the current cell would emit currentCellChanged, and
    // LinhaEscolhida would then move FDocumentos to another row before Linha() is read below. The
    // signals stay blocked until the grid agrees with FDocumentos.
    grdDocumentos->blockSignals(true);
    grdDocumentos->setRowCount(documentos.size());
    for (int linha = 0; linha < documentos.size(); ++linha) {
        // The table owns its items, and setItem deletes the one it replaces, so refilling over old
        // rows leaves nothing behind.
        grdDocumentos->setItem(linha, 0, new QTableWidgetItem(documentos.at(linha).Descricao));
        grdDocumentos->setItem(linha, 1, new QTableWidgetItem(documentos.at(linha).Extensao));
    }
    if (FDocumentos.TemDocumento())
        grdDocumentos->setCurrentCell(FDocumentos.Linha(), 0);
    grdDocumentos->blockSignals(false);
    Botoes();
    chkTamanhoOriginal->setChecked(false);
    Visualizar();
}

void TFrameDocumentos::LinhaEscolhida()
{
    // The position has to move first, because Visualizar takes the document from FDocumentos and
    // not from the grid.
    FDocumentos.Posicionar(grdDocumentos->currentRow());
    // Each document starts fitted to the area. Without the block, clearing the tick would run
    // MostrarImagem on the previous row's picture just before Visualizar drops it.
    chkTamanhoOriginal->blockSignals(true);
    chkTamanhoOriginal->setChecked(false);
    chkTamanhoOriginal->blockSignals(false);
    Visualizar();
}

// Sets every control from EmEdicao alone, so it must run after each change into or out of an edit.
// Novo, Editar, Excluir and Visualizar stay in sight but disabled during an edit, while the other
// four change places. The grid is disabled too, so the clerk cannot move to another row with an
// edit open.
void TFrameDocumentos::Botoes()
{
    const bool editando = FDocumentos.EmEdicao();
    for (QPushButton *b : {btNovo, btEditar, btExcluir, btVisualizar})
        b->setEnabled(!editando);
    btExportar->setVisible(!editando);
    btFechar->setVisible(!editando);
    btSalvar->setVisible(editando);
    btCancelar->setVisible(editando);
    grdDocumentos->setEnabled(!editando);
    pnlDetalhe->setVisible(editando);
    edtDescricao->setEnabled(editando);
    if (editando) {
        const TDocumentoEmEdicao &edicao = FDocumentos.Edicao();
        edtDescricao->setText(edicao.Descricao);
        lblExtensao->setText(edicao.Extensao);
        edtCaminho->setText(edicao.Pasta);
    } else {
        edtCaminho->clear();
    }
}

// Shows the document being edited, or else the current one: a PDF in the
// embedded viewer, a picture, or the placeholder (a click on it opens the
// file).
void TFrameDocumentos::Visualizar()
{
    pnlOpcoes->hide();
    scrImagem->hide();
    pnlPDF->hide();
    lblSemVisualizacao->hide();
    grdDocumentos->setFixedWidth(framedoc_LarguraLista);
    pnlDetalhe->setFixedWidth(framedoc_LarguraLista);
    // With FImagem null, MostrarImagem returns at once, so a later resize or tick cannot bring
    // back the picture of an earlier document.
    FImagem = QImage();
    imgDocumento->clear();

    QString extensao;
    QByteArray conteudo;
    if (FDocumentos.EmEdicao()) {
        // An edit with no file yet leaves the preview area blank, without even the placeholder.
        if (!FDocumentos.Edicao().TemArquivo)
            return;
        extensao = FDocumentos.Edicao().Extensao;
        conteudo = FDocumentos.Edicao().Conteudo;
    } else {
        if (!FDocumentos.TemDocumento())
            return;
        // Without the right to open documents the preview reads nothing
        // and says why in place of the pages.
        const QString recusa = FDocumentos.RecusaVisualizacao();
        if (!recusa.isEmpty()) {
            MostrarSemVisualizacao(QStringLiteral("<Sem Visualização>\n\n") + recusa);
            return;
        }
        extensao = FDocumentos.Documento().Extensao;
        // If the read fails, conteudo stays empty. For a picture that means a null FImagem and so
        // the placeholder below.
        ExecutarAcao(this, [&] { conteudo = FDocumentos.Conteudo(); },
                     QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
    }

    switch (VisualizacaoDocumento(extensao)) {
    case TVisualizacaoDocumento::Pdf:
        // A fresh viewer for each document, so that its pages, zoom and
        // navigation are the new document's.
        if (FormPDF != nullptr)
            delete FormPDF;
        pnlPDF->show();
        FormPDF = TfrmVisualizarPDF::Incorporar(pnlPDF, FDocumentos.Gerencia(), conteudo);
        return;
    case TVisualizacaoDocumento::Imagem:
        // The format is detected from the bytes; the extension only decided that a picture should
        // be tried.
        FImagem = QImage::fromData(conteudo);
        if (!FImagem.isNull()) {
            pnlOpcoes->show();
            // Shown before MostrarImagem measures the viewport. If the layout sizes the area only
            // afterwards, the resize reaches eventFilter and the picture is scaled again.
            scrImagem->show();
            MostrarImagem();
            return;
        }
        break;
    case TVisualizacaoDocumento::Nenhuma:
        break;
    }
    // Not a kind the panel draws, or a picture that does not load.
    MostrarSemVisualizacao(QStringLiteral("<Sem Visualização>"));
}

// The placeholder in place of a preview, with the narrower area.
void TFrameDocumentos::MostrarSemVisualizacao(const QString &texto)
{
    grdDocumentos->setFixedWidth(framedoc_LarguraListaSemVisualizacao);
    pnlDetalhe->setFixedWidth(framedoc_LarguraListaSemVisualizacao);
    lblSemVisualizacao->setText(texto);
    lblSemVisualizacao->show();
}

// The picture at its own size from the top left, with scroll bars, or
// stretched over the area (keeping its proportions).
void TFrameDocumentos::MostrarImagem()
{
    if (FImagem.isNull())
        return;
    const QPixmap imagem = QPixmap::fromImage(FImagem);
    if (chkTamanhoOriginal->isChecked()) {
        // The scroll area must stop resizing the label first, or the size set below would be
        // overridden and no scroll bars would appear.
        scrImagem->setWidgetResizable(false);
        imgDocumento->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        imgDocumento->setPixmap(imagem);
        imgDocumento->resize(imagem.size());
    } else {
        scrImagem->setWidgetResizable(true);
        imgDocumento->setAlignment(Qt::AlignCenter);
        const QSize area = scrImagem->viewport()->size();
        // The smaller ratio wins: a 1200x600 picture in a 600x400 area becomes 600x300, and a
        // 100x100 one grows to 400x400. Scaling starts from FImagem each time, not from the pixmap
        // on show, so repeated resizing does not blur it further.
        imgDocumento->setPixmap(imagem.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

bool TFrameDocumentos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == lblSemVisualizacao && evento->type() == QEvent::MouseButtonRelease)
        btVisualizarClick();
    // A stretched picture follows the size of its area.
    if (objeto == scrImagem->viewport() && evento->type() == QEvent::Resize && !chkTamanhoOriginal->isChecked())
        MostrarImagem();
    // The events are only observed: the base filter returns false, so the label and the viewport
    // still handle them.
    return QWidget::eventFilter(objeto, evento);
}

void TFrameDocumentos::btNovoClick()
{
    ExecutarAcao(this, [this] {
        // This comes first because a failure here skips the rest of the action, leaving the
        // buttons and preview as they were.
        FDocumentos.Novo();
        Botoes();
        Visualizar();
        // Focus is asked for after Botoes, since a disabled or hidden field cannot take it.
        edtDescricao->setFocus();
    }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
}

void TFrameDocumentos::btEditarClick()
{
    ExecutarAcao(this, [this] {
        // Same order as in btNovoClick: the edit must be open before Botoes copies its
        // description, type and folder into the fields.
        FDocumentos.Editar();
        Botoes();
        Visualizar();
        edtDescricao->setFocus();
    }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
}

void TFrameDocumentos::btArquivoClick()
{
    QFileDialog dialogo(this, QStringLiteral("Selecione o Documento"));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilter(!Filter_Documento.isEmpty() ? Filter_Documento : FiltroArquivosDocumento());
    // The second test guards constFirst, which must not be called on an empty list.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    CarregarArquivo(dialogo.selectedFiles().constFirst());
}

// Puts the chosen file into the open edit and does nothing outside one. The labels are read back
// from Edicao rather than from caminho, so after a failed load they show what the edit really
// holds.
void TFrameDocumentos::CarregarArquivo(const QString &caminho)
{
    if (!FDocumentos.EmEdicao())
        return;
    ExecutarAcao(this, [&] { FDocumentos.CarregarArquivo(caminho); },
                 QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
    lblExtensao->setText(FDocumentos.Edicao().Extensao);
    edtCaminho->setText(FDocumentos.Edicao().Pasta);
    Visualizar();
}

// A refused or failed save keeps the clerk in the edit with what was
// typed and chosen; a good one goes back to the list on the saved row.
void TFrameDocumentos::btSalvarClick()
{
    // Taken from the field once more, because textEdited does not report text set by the program.
    FDocumentos.DefinirDescricao(edtDescricao->text());
    ExecutarAcao(this, [this] { FDocumentos.Salvar(); }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
    // Whether the edit is still open is what tells a good save from a failed one; ExecutarAcao has
    // already shown the reason.
    if (!FDocumentos.EmEdicao())
        PreencherLista();
}

void TFrameDocumentos::btCancelarClick()
{
    ExecutarAcao(this, [this] { FDocumentos.Cancelar(); }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
    PreencherLista();
}

void TFrameDocumentos::btExcluirClick()
{
    ExecutarAcao(this, [this] {
        // Checked before the question, so a clerk who may not delete is told so without first
        // being asked to confirm.
        FDocumentos.ConferirExclusao();
        // The return leaves only the lambda; on a "no" neither the deletion nor the refill runs.
        if (!Dialogos().Pergunta(QStringLiteral("Atenção"), QStringLiteral("Deseja realmente excluir este Documento?")))
            return;
        FDocumentos.Excluir();
        PreencherLista();
    }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
}

// Opens a copy of the document in this run's private folder with the
// desktop's viewer; only the document types the desktop may open are
// written out at all.
void TFrameDocumentos::btVisualizarClick()
{
    ExecutarAcao(this, [this] {
        // The steps run from check to audit, and a failure in one skips those after it. The
        // viewing is therefore audited only once the desktop has accepted the copy; with no
        // program for the type, the clerk gets a message and nothing is recorded.
        FDocumentos.ConferirConsulta(TAcaoDocumento::Visualizar);
        if (!FDocumentos.TemDocumento())
            return;
        const QString copia = GravarDocumentoTemporario(FDocumentos.Documento(), FDocumentos.Conteudo());
        if (!AbrirArquivoNoDesktop(copia)) {
            Dialogos().Mensagem(QStringLiteral("Abrir Arquivo"),
                                QStringLiteral("Não existe programa associado para abrir esse tipo de arquivo."),
                                IDialogos::TIcone::Informacao);
            return;
        }
        FDocumentos.AuditarVisualizacao();
    }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
}

void TFrameDocumentos::btExportarClick()
{
    QString proposto;
    ExecutarAcao(this, [&] {
        FDocumentos.ConferirConsulta(TAcaoDocumento::Exportar);
        if (!FDocumentos.TemDocumento())
            return;
        QString nome = FDocumentos.Documento().Descricao + FDocumentos.Documento().Extensao;
        // A slash in the description would be read as a folder separator: "Contrato 1/2" with
        // ".pdf" is proposed as "Contrato 1_2.pdf".
        nome.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
        QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QDir(pasta).exists())
            pasta = QDir::homePath();
        proposto = QDir(pasta).filePath(nome);
    }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
    // Still empty when the check failed or there is no current document, so the save dialog is not
    // opened in either case.
    if (proposto.isEmpty())
        return;
    const QString extensao = FDocumentos.Documento().Extensao;
    QFileDialog dialogo(this, QStringLiteral("Selecione o local para salvar o Documento:"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilter(framedoc_FiltroExportacao(extensao));
    // mid(1) drops the dot, turning ".pdf" into "pdf"; the dialog adds this suffix when the clerk
    // types a name without one.
    dialogo.setDefaultSuffix(extensao.mid(1));
    dialogo.selectFile(proposto);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    ExportarPara(dialogo.selectedFiles().constFirst());
}

// Writes the current document to caminho and then tries to open it. The right to export is checked
// here again, so the write does not rely on the caller having done it. Unlike btVisualizarClick,
// it gives no message when the desktop cannot open the file, since the export itself is already
// done.
void TFrameDocumentos::ExportarPara(const QString &caminho)
{
    ExecutarAcao(this, [&] {
        FDocumentos.ConferirConsulta(TAcaoDocumento::Exportar);
        if (!FDocumentos.TemDocumento())
            return;
        // Read in full before the target is touched, so a failed read does not disturb a file
        // already at caminho.
        const QByteArray conteudo = FDocumentos.Conteudo();
        GravarArquivoInteiro(caminho, conteudo);
        // Comes after the write, so an export that failed with an exception is not recorded as
        // made.
        FDocumentos.AuditarExportacao();
        // The clerk named the file: its own suffix says what would open it.
        if (DocumentoAbrivel(QStringLiteral(".") + QFileInfo(caminho).suffix()))
            AbrirArquivoNoDesktop(caminho);
    }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
}

void TFrameDocumentos::btFecharClick()
{
    if (!FModal) {
        // JanelaDona may return a plain top window. The cast then gives null and control falls
        // through to window()->close(), the same path a modal panel takes.
        if (auto *janela = qobject_cast<TF_Padrao *>(JanelaDona())) {
            janela->FecharJanela();
            return;
        }
    }
    window()->close();
}
