/*
 * Shows the scanned documents attached to one record: a column of cards on the left and, beside
 * it, a page that previews the selected document. FrameOn binds the window to a record; after that
 * FDocumentos holds the documents, the rights and the edit in progress, and the widgets mirror it.
 * A change of card goes through IrPara to MostrarDocumento, which picks a page by file type and
 * falls back to a plain "open with" page. ModoNavegacao and ModoEdicao switch between browsing and
 * editing, and the button handlers run their work on FDocumentos inside ExecutarAcao before
 * touching the widgets. Any new step that changes the documents has to be followed by
 * AtualizarLista, because the cards are matched to them by row number.
 */
#include "frmDocumentosDigitalizados.h"

#include "AberturaArquivo.h"
#include "AcaoJanela.h"
#include "DocumentosDigitalizados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "LeitorRTF.h"
#include "Win1252.h"
#include "frmVisualizarPDF.h"

#include <QAction>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMimeDatabase>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The three sizes depend on one another. With a font 16 pixels high, a card of 184 leaves 176
// inside its gaps; the origin takes 32 and the thumbnail 96, and 43 remain for the description,
// enough for two lines. A larger thumbnail takes its room from the description.
constexpr int frmdocdig_LarguraCartao = 150;
constexpr int frmdocdig_AlturaCartao = 184;
constexpr int frmdocdig_LadoMiniatura = 96;
// The display role holds the description and the decoration role the thumbnail, so the origin
// needs a role of its own. AtualizarLista writes it and the delegate's paint reads it.
constexpr int frmdocdig_PapelOrigem = Qt::UserRole + 1;

// One card of the column: the origin on top, the thumbnail in the middle,
// the description centred and wrapped below.
class TCartaoDocumentoDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *pintor, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        // The view paints its cards with one shared painter, so the pen, brush and font set here
        // must be undone by the restore at the end.
        pintor->save();
        // Four pixels left free on each side put eight between two neighbouring cards.
        const QRect area = opcao.rect.adjusted(4, 4, -4, -4);
        const bool selecionado = opcao.state & QStyle::State_Selected;
        const bool ativo = opcao.state & QStyle::State_Enabled;
        pintor->setPen(opcao.palette.color(QPalette::Mid));
        pintor->setBrush(selecionado ? opcao.palette.highlight() : opcao.palette.base());
        pintor->drawRoundedRect(area, 4, 4);

        // Disabled is tested before selected: in edit mode the whole list is disabled, and the
        // selected card must look greyed too.
        const QColor corTexto = !ativo      ? opcao.palette.color(QPalette::Disabled, QPalette::Text)
                                : selecionado ? opcao.palette.color(QPalette::HighlightedText)
                                              : opcao.palette.color(QPalette::Text);
        pintor->setPen(corTexto);
        QFont fonte = opcao.font;
        fonte.setBold(true);
        pintor->setFont(fonte);
        // The origin may take two lines ("Ocorrência (Cadastro)" and its
        // process).
        const QRect origem(area.left() + 4, area.top() + 2, area.width() - 8, 2 * pintor->fontMetrics().height());
        pintor->drawText(origem, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap,
                         indice.data(frmdocdig_PapelOrigem).toString().trimmed());

        const QIcon icone = indice.data(Qt::DecorationRole).value<QIcon>();
        const QRect miniatura(area.left() + (area.width() - frmdocdig_LadoMiniatura) / 2, origem.bottom() + 2,
                              frmdocdig_LadoMiniatura, frmdocdig_LadoMiniatura);
        // The disabled mode greys the thumbnail along with the text while a document is being
        // edited.
        icone.paint(pintor, miniatura, Qt::AlignCenter, ativo ? QIcon::Normal : QIcon::Disabled);

        pintor->setFont(opcao.font);
        // The description gets whatever height is left below the thumbnail. The rectangle also
        // limits the wrapping, so its width is the same as the origin's.
        const QRect descricao(area.left() + 4, miniatura.bottom() + 2, area.width() - 8,
                              area.bottom() - miniatura.bottom() - 2);
        pintor->drawText(descricao, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         indice.data(Qt::DisplayRole).toString());
        pintor->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {frmdocdig_LarguraCartao, frmdocdig_AlturaCartao};
    }
};

// The desktop's name of a file type ("Documento PDF").
QString frmdocdig_NomeTipo(const QString &extensao)
{
    // The extension comes with its dot, as in ".pdf", and is joined to a made-up name.
    // MatchExtension judges by the name alone, so no such file has to exist on disk.
    const QMimeType tipo =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("documento") + extensao, QMimeDatabase::MatchExtension);
    return tipo.comment().isEmpty() ? extensao : tipo.comment();
}

// The desktop's icon of a file type; a plain file icon when it has none.
QIcon frmdocdig_IconeTipo(const QString &extensao, const QStyle *estilo)
{
    // The file named here need not exist; the icon is looked up by its extension. An icon can be
    // non-null and still have no pixmap to give, hence the second test at 32 pixels.
    const QIcon icone = QFileIconProvider().icon(QFileInfo(QStringLiteral("documento") + extensao));
    return icone.isNull() || icone.pixmap(32).isNull() ? estilo->standardIcon(QStyle::SP_FileIcon) : icone;
}

// A picture scaled down to the card; the type's icon for everything else,
// for a picture that does not load, and for every card of a clerk who may
// not see the documents' contents.
QIcon frmdocdig_Miniatura(const TDocumentoListado &documento, bool visivel, const QStyle *estilo)
{
    // The right is tested first, so the contents are not even decoded for a clerk who may not see
    // them.
    if (visivel && EhImagem(documento.Tipo())) {
        // The format is recognised from the bytes, not from the extension. A picture of 1200 x 600
        // then becomes a thumbnail of 96 x 48, keeping its proportions.
        const QImage imagem = QImage::fromData(documento.Documento);
        if (!imagem.isNull())
            return QIcon(QPixmap::fromImage(imagem.scaled(frmdocdig_LadoMiniatura, frmdocdig_LadoMiniatura,
                                                          Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    // Reached by three routes: no right to see, not a picture, or a picture that did not decode.
    return frmdocdig_IconeTipo(documento.Extensao, estilo);
}

// The program that opens a type: the desktop's own, for the types it is
// given at all.
QString frmdocdig_Programa(const QString &extensao)
{
    // The empty string is the answer for "no program", and MostrarOutros chooses between its
    // button and its message by it.
    return DocumentoAbrivel(extensao) ? QStringLiteral("o programa padrão") : QString();
}

// Holds the function that replaces the open dialog, one for all windows of this class. It is
// returned by reference so that DefinirDialogosArquivo can assign to it; while it is empty,
// ArquivoClick uses Qt's own dialog.
TEscolherArquivoDocumento &frmdocdig_DialogoAbrir()
{
    static TEscolherArquivoDocumento dialogo;
    return dialogo;
}

// The same holder for the save dialog, consulted by ExportarClick.
TEscolherArquivoDocumento &frmdocdig_DialogoSalvar()
{
    static TEscolherArquivoDocumento dialogo;
    return dialogo;
}

// Makes one sunken label of the line below the page. The small minimum width lets the layout
// squeeze it below the length of its text; frmdocdig_DefinirPainel sets the upper limit each time
// the text changes.
QLabel *frmdocdig_Painel(QWidget *pai)
{
    auto *painel = new QLabel(pai);
    painel->setFrameShape(QFrame::StyledPanel);
    painel->setFrameShadow(QFrame::Sunken);
    painel->setMinimumWidth(20);
    return painel;
}

// A panel is 40 pixels wider than its text where there is room, and shares
// the room with the others, cutting its text, where there is not.
void frmdocdig_DefinirPainel(QLabel *painel, const QString &texto)
{
    painel->setText(texto);
    // The tooltip carries the whole text for when the panel is too narrow to show it.
    painel->setToolTip(texto);
    // A text 120 pixels wide allows a panel of up to 160. This has to be worked out again for each
    // text, or a long name would stay held to the width of a short one.
    painel->setMaximumWidth(painel->fontMetrics().horizontalAdvance(texto) + 40);
}

} // namespace

// Replaces the file dialogs for every window of this class, open ones included, since the handlers
// look the functions up at each click. A function receives the parent, the title, the filter and a
// suggested name, and returns the chosen path, or an empty one for a cancelled choice. Passing an
// empty function brings Qt's dialog back.
void TfrmDocumentosDigitalizados::DefinirDialogosArquivo(TEscolherArquivoDocumento abrir,
                                                         TEscolherArquivoDocumento salvar)
{
    frmdocdig_DialogoAbrir() = std::move(abrir);
    frmdocdig_DialogoSalvar() = std::move(salvar);
}

TfrmDocumentosDigitalizados::TfrmDocumentosDigitalizados(QWidget *pai)
    : TfrmBase(pai)
{
    setWindowTitle(QStringLiteral("Documentos Digitalizados"));
    // Montar must come before ModoNavegacao, which shows and hides the widgets that Montar
    // creates.
    Montar();
    ModoNavegacao();
}

// Creates the window as a frame inside AParent, which then owns it through Qt's parent link. With
// a null AParent there is no such owner, and freeing the frame is left to the caller. No record is
// bound yet: the caller still has to call FrameOn.
TfrmDocumentosDigitalizados *TfrmDocumentosDigitalizados::CreateFrame(QWidget *AParent, bool ANavegacao)
{
    auto *janela = new TfrmDocumentosDigitalizados(AParent);
    // Plain widget flags make it a child area of AParent instead of a window of its own.
    janela->setWindowFlags(Qt::Widget);
    janela->FNavegacao = ANavegacao;
    if (AParent) {
        // A parent that already has a layout keeps it and the frame is appended; a bare parent
        // gets one without margins, so that the frame fills it.
        if (!AParent->layout()) {
            auto *layout = new QVBoxLayout(AParent);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        AParent->layout()->addWidget(janela);
    }
    // The constructor already ran this, but before FNavegacao was set; the second run applies it
    // to the record arrows.
    janela->ModoNavegacao();
    janela->show();
    return janela;
}

// ---- Building the window

void TfrmDocumentosDigitalizados::Montar()
{
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);

    auto *barras = new QHBoxLayout;
    tbArquivo = new QToolBar(QStringLiteral("Arquivo"), this);
    tbArquivo->setObjectName(QStringLiteral("tbArquivo"));
    tbArquivo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    acAtualizar = tbArquivo->addAction(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Atualizar"));
    acExportar = tbArquivo->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Exportar"));
    acAbrir = tbArquivo->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Abrir"));
    tbNavegacao = new QToolBar(QStringLiteral("Navegação"), this);
    tbNavegacao->setObjectName(QStringLiteral("tbNavegacao"));
    acPrimeiro = tbNavegacao->addAction(style()->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("Primeiro"));
    acAnterior = tbNavegacao->addAction(style()->standardIcon(QStyle::SP_MediaSeekBackward), QStringLiteral("Anterior"));
    lblStatus = new QLabel(TextoStatusDocumentos(0, 0), tbNavegacao);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    tbNavegacao->addWidget(lblStatus);
    acProximo = tbNavegacao->addAction(style()->standardIcon(QStyle::SP_MediaSeekForward), QStringLiteral("Próximo"));
    acUltimo = tbNavegacao->addAction(style()->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Último"));
    barras->addWidget(tbArquivo);
    barras->addStretch();
    barras->addWidget(tbNavegacao);
    principal->addLayout(barras);
    principal->addWidget(MontarEdicao());

    auto *corpo = new QHBoxLayout;
    lstCards = new QListWidget(this);
    lstCards->setObjectName(QStringLiteral("lstCards"));
    // The view does not take ownership of a delegate, so the list is also given as its parent to
    // have it freed.
    lstCards->setItemDelegate(new TCartaoDocumentoDelegate(lstCards));
    // A double click on a card means "open", so it must not start editing the card's text.
    lstCards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstCards->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The card's 150 pixels plus 24 for the frame and the scroll bar make 174, so that the bar
    // does not cover the cards.
    lstCards->setFixedWidth(frmdocdig_LarguraCartao + 24);
    corpo->addWidget(lstCards);
    corpo->addWidget(MontarPaginas(), 1);
    principal->addLayout(corpo, 1);
    principal->addWidget(MontarBotoes());

    // The four navigation actions below just move the list's current row. This connection carries
    // the move on to FDocumentos, which keeps card and page in step whichever way the clerk moved.
    connect(lstCards, &QListWidget::currentRowChanged, this, &TfrmDocumentosDigitalizados::IrPara);
    // A double click does not pass through the action, so the action's enabled state has to be
    // checked by hand.
    connect(lstCards, &QListWidget::itemDoubleClicked, this, [this] {
        if (acAbrir->isEnabled())
            AbrirClick();
    });
    connect(acAtualizar, &QAction::triggered, this, [this] {
        ExecutarAcao(this, [this] { AtualizarLista(); }, QStringLiteral("Atualizar"));
    });
    connect(acExportar, &QAction::triggered, this, &TfrmDocumentosDigitalizados::ExportarClick);
    connect(acAbrir, &QAction::triggered, this, &TfrmDocumentosDigitalizados::AbrirClick);
    connect(acPrimeiro, &QAction::triggered, this, [this] { lstCards->setCurrentRow(0); });
    // Stops at the first card: from row 0, the larger of 0 and -1 is 0.
    connect(acAnterior, &QAction::triggered, this,
            [this] { lstCards->setCurrentRow(qMax(0, lstCards->currentRow() - 1)); });
    // Stops at the last card: with five cards and row 4 current, the smaller of 4 and 5 is 4.
    connect(acProximo, &QAction::triggered, this,
            [this] { lstCards->setCurrentRow(qMin(lstCards->count() - 1, lstCards->currentRow() + 1)); });
    connect(acUltimo, &QAction::triggered, this, [this] { lstCards->setCurrentRow(lstCards->count() - 1); });
}

// Builds the pages, of which the stack shows one at a time, and the line of panels under them. The
// Mostrar methods choose a page by its pointer, so the order of the pages matters in one respect
// alone: the first one added is current at the start.
QWidget *TfrmDocumentosDigitalizados::MontarPaginas()
{
    auto *area = new QWidget(this);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    pgcDocumento = new QStackedWidget(area);
    pgcDocumento->setObjectName(QStringLiteral("pgcDocumento"));

    tsVazio = new QWidget(pgcDocumento);
    tsVazio->setObjectName(QStringLiteral("tsVazio"));

    tsImagem = new QWidget(pgcDocumento);
    tsImagem->setObjectName(QStringLiteral("tsImagem"));
    auto *layoutImagem = new QVBoxLayout(tsImagem);
    imgDocumento = new QLabel(tsImagem);
    imgDocumento->setAlignment(Qt::AlignCenter);
    imgDocumento->setMinimumSize(1, 1);
    // Without the ignored policy the label would ask for the size of its picture. The window could
    // then not be made smaller than the picture, and AjustarImagem would measure its own result
    // instead of the free room.
    imgDocumento->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layoutImagem->addWidget(imgDocumento);

    // Left empty here; MostrarPDF puts the viewer in when the first PDF is shown.
    tsPDF = new QWidget(pgcDocumento);
    tsPDF->setObjectName(QStringLiteral("tsPDF"));
    auto *layoutPDF = new QVBoxLayout(tsPDF);
    layoutPDF->setContentsMargins(0, 0, 0, 0);

    tsTexto = new QWidget(pgcDocumento);
    tsTexto->setObjectName(QStringLiteral("tsTexto"));
    auto *layoutTexto = new QVBoxLayout(tsTexto);
    layoutTexto->setContentsMargins(0, 0, 0, 0);
    rchDocumento = new QTextEdit(tsTexto);
    rchDocumento->setObjectName(QStringLiteral("rchDocumento"));
    rchDocumento->setReadOnly(true);
    layoutTexto->addWidget(rchDocumento);

    tsOutros = new QWidget(pgcDocumento);
    tsOutros->setObjectName(QStringLiteral("tsOutros"));
    auto *layoutOutros = new QVBoxLayout(tsOutros);
    layoutOutros->addStretch();
    btnIconeOutros = new QPushButton(tsOutros);
    btnIconeOutros->setIconSize(QSize(64, 64));
    btnIconeOutros->setFlat(true);
    lblNomeOutros = new QLabel(tsOutros);
    lblTamanhoOutros = new QLabel(tsOutros);
    lblTipoOutros = new QLabel(tsOutros);
    btnAbrirCom = new QPushButton(tsOutros);
    btnAbrirCom->setObjectName(QStringLiteral("btnAbrirCom"));
    lblSemPrograma =
        new QLabel(QStringLiteral("Não foi possível encontrar o programa associado para abrir esse arquivo"), tsOutros);
    lblSemPrograma->setObjectName(QStringLiteral("lblSemPrograma"));
    // The casts give the braces a single element type, which the loop needs because buttons and
    // labels differ.
    for (QWidget *controle : {static_cast<QWidget *>(btnIconeOutros), static_cast<QWidget *>(lblNomeOutros),
                              static_cast<QWidget *>(lblTamanhoOutros), static_cast<QWidget *>(lblTipoOutros),
                              static_cast<QWidget *>(btnAbrirCom), static_cast<QWidget *>(lblSemPrograma)})
        layoutOutros->addWidget(controle, 0, Qt::AlignHCenter);
    layoutOutros->addStretch();
    connect(btnAbrirCom, &QPushButton::clicked, this, &TfrmDocumentosDigitalizados::AbrirClick);
    // The icon acts as a second "open" button, so it follows the real one: when that is hidden for
    // lack of a program, or disabled for lack of a right, a click on the icon does nothing.
    connect(btnIconeOutros, &QPushButton::clicked, this, [this] {
        if (btnAbrirCom->isVisible() && btnAbrirCom->isEnabled())
            AbrirClick();
    });

    // In place of the pages when the clerk may not see the contents.
    tsSemAcesso = new QWidget(pgcDocumento);
    tsSemAcesso->setObjectName(QStringLiteral("tsSemAcesso"));
    auto *layoutSemAcesso = new QVBoxLayout(tsSemAcesso);
    lblSemAcesso = new QLabel(tsSemAcesso);
    lblSemAcesso->setObjectName(QStringLiteral("lblSemAcesso"));
    lblSemAcesso->setAlignment(Qt::AlignCenter);
    lblSemAcesso->setWordWrap(true);
    layoutSemAcesso->addWidget(lblSemAcesso);

    for (QWidget *pagina : {tsVazio, tsImagem, tsPDF, tsTexto, tsOutros, tsSemAcesso})
        pgcDocumento->addWidget(pagina);
    layout->addWidget(pgcDocumento, 1);

    pnlPaineis = new QWidget(area);
    auto *paineis = new QHBoxLayout(pnlPaineis);
    paineis->setContentsMargins(0, 0, 0, 0);
    lblNome = frmdocdig_Painel(pnlPaineis);
    lblTamanho = frmdocdig_Painel(pnlPaineis);
    lblTipo = frmdocdig_Painel(pnlPaineis);
    lblAbreCom = frmdocdig_Painel(pnlPaineis);
    // Equal stretch shares the width among the panels until each reaches its maximum; the stretch
    // added after them takes what is left and keeps them to the left.
    for (QLabel *painel : {lblNome, lblTamanho, lblTipo, lblAbreCom})
        paineis->addWidget(painel, 1);
    paineis->addStretch(0);
    layout->addWidget(pnlPaineis);
    return area;
}

// Builds the row with the description and the file button, which is visible in edit mode only.
QWidget *TfrmDocumentosDigitalizados::MontarEdicao()
{
    pnlEdicao = new QWidget(this);
    pnlEdicao->setObjectName(QStringLiteral("pnlEdicao"));
    auto *layout = new QHBoxLayout(pnlEdicao);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Descrição:"), pnlEdicao));
    edtDescricao = new QLineEdit(pnlEdicao);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(60);
    // The description becomes a file name on export: the characters a
    // file name cannot hold are not taken.
    edtDescricao->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\\\/:*?\"<>|]*")), edtDescricao));
    layout->addWidget(edtDescricao, 1);
    btnArquivo = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QStringLiteral("Arquivo"), pnlEdicao);
    btnArquivo->setObjectName(QStringLiteral("btnArquivo"));
    layout->addWidget(btnArquivo);
    // Each change of the text goes straight to FDocumentos, so Salvar needs no arguments. Code
    // that fills the field with a text taken from FDocumentos blocks this signal.
    connect(edtDescricao, &QLineEdit::textChanged, this,
            [this](const QString &texto) { FDocumentos.DefinirDescricao(texto); });
    connect(btnArquivo, &QPushButton::clicked, this, &TfrmDocumentosDigitalizados::ArquivoClick);
    return pnlEdicao;
}

// Builds the bottom row. The buttons of both modes are created side by side here, and
// ModoNavegacao and ModoEdicao decide which of them are seen.
QWidget *TfrmDocumentosDigitalizados::MontarBotoes()
{
    auto *painel = new QWidget(this);
    auto *layout = new QHBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    // The two arrows stand for the records of the host, not for the documents of this list, and
    // show only in a frame created with ANavegacao.
    btnRegistroAnterior = new QToolButton(painel);
    btnRegistroAnterior->setObjectName(QStringLiteral("btnRegistroAnterior"));
    btnRegistroAnterior->setArrowType(Qt::LeftArrow);
    btnRegistroAnterior->setToolTip(QStringLiteral("Registro anterior"));
    btnRegistroProximo = new QToolButton(painel);
    btnRegistroProximo->setObjectName(QStringLiteral("btnRegistroProximo"));
    btnRegistroProximo->setArrowType(Qt::RightArrow);
    btnRegistroProximo->setToolTip(QStringLiteral("Próximo registro"));
    layout->addWidget(btnRegistroAnterior);
    layout->addWidget(btnRegistroProximo);
    layout->addStretch();

    // Makes a button, names it, adds it to the row and connects it to a method of this class. The
    // buttons stand in the order of the calls below.
    const auto botao = [this, painel, layout](const QString &texto, const char *nome, void (TfrmDocumentosDigitalizados::*acao)()) {
        auto *b = new QPushButton(texto, painel);
        b->setObjectName(QLatin1String(nome));
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    btnAdicionar = botao(QStringLiteral("&Adicionar"), "btnAdicionar", &TfrmDocumentosDigitalizados::AdicionarClick);
    btnEditar = botao(QStringLiteral("&Editar"), "btnEditar", &TfrmDocumentosDigitalizados::EditarClick);
    btnRemover = botao(QStringLiteral("&Remover"), "btnRemover", &TfrmDocumentosDigitalizados::RemoverClick);
    btnSalvar = botao(QStringLiteral("&Salvar"), "btnSalvar", &TfrmDocumentosDigitalizados::SalvarClick);
    btnCancelar = botao(QStringLiteral("&Cancelar"), "btnCancelar", &TfrmDocumentosDigitalizados::CancelarClick);
    btnFechar = botao(QStringLiteral("&Fechar"), "btnFechar", &TfrmDocumentosDigitalizados::FecharClick);
    return painel;
}

// ---- Record and list

void TfrmDocumentosDigitalizados::FrameOn(const QString &ATabela, qint64 AIdOrigem, bool AGerencia, bool APesquisa,
                                          const QString &AAuditar, const QString &AModuloOrigem)
{
    // The audit lines name the window that holds this one (the execution's,
    // the debt's), not the main window around it.
    QWidget *dono = window();
    // The search starts at the parent, so this window cannot find itself, and stops at the nearest
    // TF_Padrao. When there is none, the top-level window set above remains.
    for (QWidget *pai = parentWidget(); pai; pai = pai->parentWidget()) {
        if (qobject_cast<TF_Padrao *>(pai)) {
            dono = pai;
            break;
        }
    }
    // The title is read at this moment, so the holder must have its final title before it calls
    // FrameOn.
    const QString formulario = dono->windowTitle();
    FDocumentos.FrameOn(ATabela, AIdOrigem, AGerencia, APesquisa, AAuditar, AModuloOrigem, formulario);
    // The handler is looked up when the event happens, not now, so the host may set OnAdicionar
    // before or after FrameOn and may leave it unset.
    FDocumentos.OnAdicionar = [this] {
        if (OnAdicionar)
            OnAdicionar(this);
    };
    FDocumentos.OnRemover = [this] {
        if (OnRemover)
            OnRemover(this);
    };
    // Puts the widgets back to browsing in case the previous record was left in edit mode.
    ModoNavegacao();
    AtualizarLista();
}

void TfrmDocumentosDigitalizados::AtualizarLista()
{
    // Loads the documents first and then rebuilds the cards in the same order. Row n of the list
    // must stand for document n, since IrPara passes the row number on as the position.
    FDocumentos.Atualizar();
    // Clearing the list and selecting a row would each fire IrPara while the cards are half built.
    // The signals are held back and the page is refreshed once, at the end.
    const QSignalBlocker bloqueio(lstCards);
    lstCards->clear();
    // The refusal concerns the clerk and not a single document, so it is asked once for all the
    // cards.
    const bool visivel = FDocumentos.RecusaVisualizacao().isEmpty();
    for (const TDocumentoListado &documento : FDocumentos.Documentos()) {
        // Giving the list to the constructor already adds the item at the end; no separate
        // insertion is needed.
        auto *item =
            new QListWidgetItem(frmdocdig_Miniatura(documento, visivel, style()), documento.Descricao, lstCards);
        item->setData(frmdocdig_PapelOrigem, documento.DsOrigem);
        item->setToolTip(documento.Descricao);
    }
    // With the signals blocked FDocumentos is not told of this row, so card and page agree on the
    // condition that Atualizar leaves it at its first document.
    if (lstCards->count() > 0)
        lstCards->setCurrentRow(0);
    MostrarDocumento();
}

void TfrmDocumentosDigitalizados::IrPara(int linha)
{
    // The list reports row -1 when no card is current; the document being shown is then kept.
    if (linha < 0)
        return;
    FDocumentos.IrPara(linha);
    MostrarDocumento();
}

// ---- Modes and buttons

void TfrmDocumentosDigitalizados::ModoNavegacao()
{
    // The counterpart of ModoEdicao: a widget shown by one must be hidden by the other. It changes
    // the widgets alone, so FDocumentos has to have saved or cancelled its edit before the call.
    pnlEdicao->hide();
    btnSalvar->hide();
    btnCancelar->hide();
    for (QWidget *w : {static_cast<QWidget *>(btnAdicionar), static_cast<QWidget *>(btnEditar),
                       static_cast<QWidget *>(btnRemover), static_cast<QWidget *>(btnFechar),
                       static_cast<QWidget *>(tbArquivo), static_cast<QWidget *>(tbNavegacao)})
        w->show();
    btnRegistroAnterior->setVisible(FNavegacao);
    btnRegistroProximo->setVisible(FNavegacao);
    lstCards->setEnabled(true);
    // Showing a button does not decide whether it may be used; that is worked out again here.
    AtualizarBotoes();
}

void TfrmDocumentosDigitalizados::ModoEdicao()
{
    pnlEdicao->show();
    btnSalvar->show();
    btnCancelar->show();
    for (QWidget *w : {static_cast<QWidget *>(btnAdicionar), static_cast<QWidget *>(btnEditar),
                       static_cast<QWidget *>(btnRemover), static_cast<QWidget *>(btnFechar),
                       static_cast<QWidget *>(tbArquivo), static_cast<QWidget *>(tbNavegacao),
                       static_cast<QWidget *>(btnRegistroAnterior), static_cast<QWidget *>(btnRegistroProximo)})
        w->hide();
    // The selection must not move during an edit, as IrPara would replace the page of the file
    // being edited.
    lstCards->setEnabled(false);
}

void TfrmDocumentosDigitalizados::AtualizarBotoes()
{
    // The decision of what is allowed lies in FDocumentos' cycle; this method just copies it to
    // the widgets. It must run after whatever changes the cycle, the list or the position.
    const TCicloCadastro &ciclo = FDocumentos.Ciclo();
    btnAdicionar->setEnabled(ciclo.Habilitada(TAcaoCadastro::Novo));
    btnEditar->setEnabled(ciclo.Habilitada(TAcaoCadastro::Editar));
    btnRemover->setEnabled(ciclo.Habilitada(TAcaoCadastro::Excluir));
    acExportar->setEnabled(ciclo.Habilitada(TDocumentosExecucao::AcaoExportar));
    acAbrir->setEnabled(ciclo.Habilitada(TDocumentosExecucao::AcaoAbrir));
    // The button on the "open with" page follows the same rule as the toolbar's action, since both
    // run AbrirClick.
    btnAbrirCom->setEnabled(ciclo.Habilitada(TDocumentosExecucao::AcaoAbrir));
    // Moving between cards needs no right, just a card to move to. The actions stay enabled at
    // both ends of the list, where the row is simply held.
    const bool temDocumentos = !FDocumentos.Documentos().isEmpty();
    for (QAction *acao : {acPrimeiro, acAnterior, acProximo, acUltimo})
        acao->setEnabled(temDocumentos);
    lblStatus->setText(FDocumentos.Status());
}

// ---- Showing a document

void TfrmDocumentosDigitalizados::MostrarDocumento()
{
    const TDocumentoListado *documento = FDocumentos.Documento();
    const QString recusa = FDocumentos.RecusaVisualizacao();
    // The empty list is tested before the refusal, so a clerk without rights sees a blank page,
    // and not a refusal, when the record has no documents.
    if (!documento) {
        pgcDocumento->setCurrentWidget(tsVazio);
        pnlPaineis->hide();
    } else if (!recusa.isEmpty()) {
        // Without a right to the documents the list shows what there is,
        // and no page of any of them.
        lblSemAcesso->setText(QStringLiteral("<Sem Visualização>\n\n") + recusa);
        pgcDocumento->setCurrentWidget(tsSemAcesso);
        pnlPaineis->hide();
    } else {
        MostrarArquivo(documento->Documento, documento->Extensao, documento->Descricao);
    }
    AtualizarBotoes();
}

void TfrmDocumentosDigitalizados::MostrarArquivo(const QByteArray &conteudo, const QString &extensao,
                                                 const QString &descricao)
{
    // Shared by MostrarDocumento and by the preview of a file just picked. The extension alone
    // chooses the reader; contents that do not match it make the reader fail and lead to
    // MostrarOutros.
    const TArquivosSuportados tipo = TipoArquivoSuportado(extensao);
    bool mostrou = false;
    // A file that does not display lands on the page that only offers to
    // open it, whatever went wrong.
    try {
        if (tipo == TArquivosSuportados::PDF)
            mostrou = MostrarPDF(conteudo);
        else if (EhImagem(tipo))
            mostrou = MostrarImagem(conteudo);
        else if (EhTexto(tipo))
            mostrou = MostrarTexto(conteudo, tipo);
    } catch (const std::exception &) {
        // Caught here and not passed on, because a file that cannot be previewed can still be
        // exported or opened elsewhere.
        mostrou = false;
    }
    if (!mostrou) {
        MostrarOutros(extensao, descricao, conteudo.size());
        return;
    }
    // For a PDF the panels are filled but stay hidden.
    pnlPaineis->setVisible(tipo != TArquivosSuportados::PDF);
    MostrarPaineis(extensao, descricao, conteudo.size());
}

bool TfrmDocumentosDigitalizados::MostrarPDF(const QByteArray &conteudo)
{
    // The viewer is created once and reused for later files. If its first file fails, the viewer
    // remains, and the next PDF goes through Atualizar.
    if (!FormPDF) {
        FormPDF = TfrmVisualizarPDF::Incorporar(tsPDF, false, conteudo);
        if (!FormPDF->Sucesso)
            return false;
    } else if (!FormPDF->Atualizar(conteudo)) {
        return false;
    }
    // The page is switched after the file has loaded, so a failed one does not show the viewer on
    // its way to MostrarOutros.
    pgcDocumento->setCurrentWidget(tsPDF);
    return true;
}

bool TfrmDocumentosDigitalizados::MostrarImagem(const QByteArray &conteudo)
{
    // The picture is kept at full size, so each resize scales from the original and does not lose
    // quality step by step.
    FImagem = QImage::fromData(conteudo);
    if (FImagem.isNull())
        return false;
    // The page is made current first, because AjustarImagem measures the label on it.
    pgcDocumento->setCurrentWidget(tsImagem);
    AjustarImagem();
    return true;
}

bool TfrmDocumentosDigitalizados::MostrarTexto(const QByteArray &conteudo, TArquivosSuportados tipo)
{
    // Read into a document of its own first: a text the reader refuses
    // leaves the one on screen whole. The documents belong to this window,
    // never to the editor, which would delete them behind our back.
    auto documento = std::make_unique<QTextDocument>(this);
    // Text that is not RTF is read as Windows-1252, in which the single byte E9 (hexadecimal) is
    // "é". Should a reader throw, the unique_ptr frees the new document.
    if (tipo == TArquivosSuportados::RTF)
        LerCorpoRTF(conteudo, *documento);
    else
        documento->setPlainText(DeWin1252(conteudo));
    // The order matters: the editor is moved to the new document before the old one is deleted, so
    // it does not point to a freed one. On the first text FDocumentoTexto is null and the delete
    // does nothing.
    rchDocumento->setDocument(documento.get());
    delete FDocumentoTexto;
    FDocumentoTexto = documento.release();
    pgcDocumento->setCurrentWidget(tsTexto);
    return true;
}

void TfrmDocumentosDigitalizados::MostrarOutros(const QString &extensao, const QString &descricao, qint64 tamanho)
{
    // This page shows name, size and type itself, so the panels would repeat them.
    pnlPaineis->hide();
    btnIconeOutros->setIcon(frmdocdig_IconeTipo(extensao, style()));
    lblNomeOutros->setText(QStringLiteral("Nome: ") + descricao);
    lblTamanhoOutros->setText(QStringLiteral("Tamanho: ") + TamanhoArquivo(tamanho));
    lblTipoOutros->setText(QStringLiteral("Tipo: ") + frmdocdig_NomeTipo(extensao));
    const QString programa = frmdocdig_Programa(extensao);
    // Exactly one of the two is visible: the button when there is a program, the message when
    // there is none.
    btnAbrirCom->setVisible(!programa.isEmpty());
    lblSemPrograma->setVisible(programa.isEmpty());
    btnAbrirCom->setText(QStringLiteral("Abrir com ") + programa);
    // The width follows the text just set: 140 pixels of text give a button of 200.
    btnAbrirCom->setFixedWidth(btnAbrirCom->fontMetrics().horizontalAdvance(btnAbrirCom->text()) + 60);
    pgcDocumento->setCurrentWidget(tsOutros);
}

void TfrmDocumentosDigitalizados::MostrarPaineis(const QString &extensao, const QString &descricao, qint64 tamanho)
{
    // The same facts as on MostrarOutros' page, for the pages that display the contents.
    frmdocdig_DefinirPainel(lblNome, QStringLiteral("Nome: ") + descricao);
    frmdocdig_DefinirPainel(lblTamanho, QStringLiteral("Tamanho: ") + TamanhoArquivo(tamanho));
    frmdocdig_DefinirPainel(lblTipo, QStringLiteral("Tipo: ") + frmdocdig_NomeTipo(extensao));
    frmdocdig_DefinirPainel(lblAbreCom, QStringLiteral("Abre com ") + frmdocdig_Programa(extensao));
}

void TfrmDocumentosDigitalizados::AjustarImagem()
{
    if (FImagem.isNull())
        return;
    QPixmap imagem = QPixmap::fromImage(FImagem);
    // In an area of 800 x 600, a picture of 2000 x 1000 is drawn at 800 x 400, while one of 300 x
    // 200 keeps its size.
    const QSize area = imgDocumento->size();
    // Proportional and centred; a small picture is not blown up.
    if (imagem.width() > area.width() || imagem.height() > area.height())
        imagem = imagem.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    imgDocumento->setPixmap(imagem);
}

void TfrmDocumentosDigitalizados::resizeEvent(QResizeEvent *evento)
{
    TfrmBase::resizeEvent(evento);
    // The other pages adapt through their layouts; the picture is a fixed pixmap and has to be
    // scaled again. The first test covers a resize that arrives before the pages exist.
    if (pgcDocumento && pgcDocumento->currentWidget() == tsImagem)
        AjustarImagem();
}

// ---- Actions

void TfrmDocumentosDigitalizados::AdicionarClick()
{
    ExecutarAcao(this, [this] {
        // Comes first in the action: if it throws, the lines below do not run and the window stays
        // in navigation mode.
        FDocumentos.Adicionar();
        // Takes the previously selected document off the screen, so it is not mistaken for the
        // contents of the new one.
        pgcDocumento->setCurrentWidget(tsVazio);
        pnlPaineis->hide();
        edtDescricao->clear();
        ModoEdicao();
        edtDescricao->setFocus();
    }, QStringLiteral("Adicionar Documento"));
}

void TfrmDocumentosDigitalizados::EditarClick()
{
    ExecutarAcao(this, [this] {
        FDocumentos.Editar();
        // The text comes from FDocumentos, so it must not be handed back as though the clerk had
        // typed it.
        const QSignalBlocker bloqueio(edtDescricao);
        edtDescricao->setText(FDocumentos.Descricao());
        ModoEdicao();
        edtDescricao->setFocus();
    }, QStringLiteral("Editar Documento"));
}

void TfrmDocumentosDigitalizados::ArquivoClick()
{
    const QString titulo = QStringLiteral("Adicionar documento");
    const QString filtro = FiltroDialogoQt(FiltroDocumentosAdicionar());
    // A replacement dialog set through DefinirDialogosArquivo takes precedence over Qt's.
    const QString caminho = frmdocdig_DialogoAbrir()
                                ? frmdocdig_DialogoAbrir()(this, titulo, filtro, QString())
                                : QFileDialog::getOpenFileName(this, titulo, QString(), filtro);
    // A cancelled choice leaves the edit as it was, with any file picked earlier.
    if (caminho.isEmpty())
        return;
    ExecutarAcao(this, [this, &caminho] {
        FDocumentos.CarregarArquivo(caminho);
        const QSignalBlocker bloqueio(edtDescricao);
        // Read back after the load, so the field shows whatever description FDocumentos now holds.
        edtDescricao->setText(FDocumentos.Descricao());
        // Previews the bytes not yet saved. The name shown is the picked file's own, for instance
        // "planta.pdf", and not the description.
        MostrarArquivo(FDocumentos.DocEdicao(), FDocumentos.ExtensaoEdicao(), QFileInfo(caminho).fileName());
    }, titulo);
}

void TfrmDocumentosDigitalizados::SalvarClick()
{
    const QString titulo = QStringLiteral("Salvar Documento");
    ExecutarAcao(this, [this, &titulo] {
        // An empty list means the document was saved; otherwise each entry is one message for the
        // clerk. Failures of another kind leave by exception, which also skips the change of mode.
        const QStringList mensagens = FDocumentos.Salvar();
        if (!mensagens.isEmpty()) {
            // Stays in edit mode with what was typed and picked, so the
            // clerk only gives what is missing.
            Dialogos().Mensagem(titulo, mensagens.join(QLatin1Char('\n')), IDialogos::TIcone::Aviso);
            return;
        }
        ModoNavegacao();
        // Rebuilds the cards from the saved state, which also puts the selection back on the first
        // card.
        AtualizarLista();
    }, titulo);
}

void TfrmDocumentosDigitalizados::CancelarClick()
{
    ExecutarAcao(this, [this] {
        FDocumentos.Cancelar();
        ModoNavegacao();
        // The page may be blank or show a picked file, so the selected document is drawn again.
        // The cards were not touched by the edit and need no reload.
        MostrarDocumento();
    }, QStringLiteral("Cancelar"));
}

void TfrmDocumentosDigitalizados::RemoverClick()
{
    const QString titulo = QStringLiteral("Remover Documento");
    if (Dialogos().Pergunta(titulo, QStringLiteral("Deseja realmente remover o documento digitalizado selecionado?")))
        ExecutarAcao(this, [this] {
            FDocumentos.Remover();
            AtualizarLista();
        }, titulo);
    // Runs also when the clerk answers no or the removal fails, so the buttons match the cycle in
    // each case.
    AtualizarBotoes();
}

void TfrmDocumentosDigitalizados::ExportarClick()
{
    const TDocumentoListado *documento = FDocumentos.Documento();
    if (!documento)
        return;
    const QString titulo = QStringLiteral("Selecione o local para salvar o Documento:");
    // Gives, for a type named "Documento PDF" with the extension ".pdf", the filter "Documento PDF
    // (*.pdf)".
    const QString filtro =
        QStringLiteral("%1 (*%2)").arg(frmdocdig_NomeTipo(documento->Extensao), documento->Extensao);
    QString caminho = frmdocdig_DialogoSalvar()
                          ? frmdocdig_DialogoSalvar()(this, titulo, filtro, documento->Descricao)
                          : QFileDialog::getSaveFileName(this, titulo, documento->Descricao, filtro);
    if (caminho.isEmpty())
        return;
    // A name typed without a suffix gets the document's: "planta" becomes "planta.pdf". A suffix
    // already there is kept, whatever it is.
    if (QFileInfo(caminho).suffix().isEmpty())
        caminho += documento->Extensao;
    ExecutarAcao(this, [this, &caminho] { FDocumentos.Exportar(caminho); }, QStringLiteral("Exportar Documento"));
}

void TfrmDocumentosDigitalizados::AbrirClick()
{
    const QString titulo = QStringLiteral("Abrir Documento");
    // One of the two rights is enough to open a document. The test stands here because the
    // toolbar, the page's button, its icon and a double click all lead to this method.
    if (!FDocumentos.Gerencia() && !FDocumentos.Pesquisa()) {
        Dialogos().Mensagem(titulo, QStringLiteral("O usuário não possui acesso para abrir Documentos Digitalizados!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    if (!FDocumentos.Documento())
        return;
    QString caminho;
    const bool lido = ExecutarAcao(
        this,
        [&] {
            try {
                caminho = FDocumentos.ArquivoParaAbrir();
            } catch (const EKoltErro &erro) {
                // The clerk is told it was the reading that failed.
                throw EKoltErro(QStringLiteral("Não foi possível realizar a leitura do documento.\n") + erro.Mensagem());
            }
        },
        titulo);
    // When the reading failed there is no path to open, and the message about a missing program
    // would mislead the clerk.
    if (!lido)
        return;
    if (!AbrirArquivoNoDesktop(caminho))
        Dialogos().Mensagem(titulo, QStringLiteral("Não foi encontrado aplicativo associado para abrir o documento!"),
                            IDialogos::TIcone::Aviso);
}

void TfrmDocumentosDigitalizados::FecharClick()
{
    // The window that embeds this one: its MDI sub-window when it has one.
    for (QWidget *pai = parentWidget(); pai; pai = pai->parentWidget()) {
        // A sub-window is not a top-level window, so window() would return the main window around
        // it and close that instead. The nearest sub-window above is therefore looked for first.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(pai)) {
            sub->close();
            return;
        }
    }
    // Reached when no MDI sub-window holds the frame: the top-level window is closed, which is the
    // host when the frame is embedded.
    window()->close();
}
