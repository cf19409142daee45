/*
 * Shows rich text in a dialog with a paginated body editor and a second edit that takes its place
 * while a header or footer is worked on. Text comes in through CarregarTexto, which turns it into
 * RTF bytes for Editor; Salvar turns Editor's RTF back into FTexto, and EditarNoWordPad runs the
 * whole cycle for a caller. FParte says which part is being edited, and the cursor, text,
 * page-field and picture commands consult it to choose between Editor and edtMargem. AlternarParte
 * and VoltarAoCorpo are the two methods that change it, together with the visible page and the
 * menu captions. Closing is refused until the body is back, and the dialog's result follows
 * FSalvo.
 */
#include "WordPadForm.h"

#include "AcaoJanela.h"
#include "DocumentoRico.h"
#include "Dialogos.h"
#include "EdicaoModelo.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "EditorPaginado.h"
#include "EscritorRTF.h"
#include "F_Componentes_Doc.h"
#include "InsercoesEditor.h"
#include "LeitorRTF.h"
#include "Win1252.h"

#include <QAction>
#include <QBuffer>
#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDate>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString wpf_Alterado = QStringLiteral("O documento foi alterado. Deseja gravar as alterações ?");
const QString wpf_Titulo = QStringLiteral("Atenção !!!");
const QString wpf_InserirEditar = QStringLiteral("Inserir / Editar");
const QString wpf_SalvarMargem = QStringLiteral("Salvar");
// This only narrows what the file dialog lists, by extension. The content is still tested by
// wpf_ConferirImagem, so a PNG renamed to .jpg can be picked but is then refused.
const QString wpf_FiltroGraficos = QStringLiteral("Graphic files (*.bmp *.jpg *.jpeg)");
const QString wpf_FiltroArquivos = QStringLiteral("Documentos (*.rtf *.txt);;Todos os arquivos (*)");

// The pictures the editor takes: a BMP or a JPEG, by their content.
void wpf_ConferirImagem(const QString &arquivo, const QByteArray &dados)
{
    QBuffer leitura;
    // The bytes have to be set before the buffer is opened, because QBuffer ignores setData on an
    // open device.
    leitura.setData(dados);
    leitura.open(QIODevice::ReadOnly);
    const QByteArray formato = QImageReader::imageFormat(&leitura);
    // An unrecognised or empty file gives an empty format name, which fails both comparisons and
    // throws like any other wrong type.
    if (formato != "bmp" && formato != "jpeg")
        throw EKoltErro(QStringLiteral("O arquivo %1 não é uma imagem BMP ou JPG.").arg(arquivo));
}

} // namespace

// Editor is created before the menus because many actions connect straight to it. The other
// actions go through lambdas that read the members when clicked, so the lists, delimiters and
// messages they use may be filled in after construction.
TWordPadForm::TWordPadForm(QWidget *dono, int tipoImp) : QDialog(dono), TipoImp(tipoImp)
{
    setObjectName(QStringLiteral("WordPadForm"));
    Editor = new TEditorPaginado(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    auto *menus = new QMenuBar(this);
    QMenu *arquivo = menus->addMenu(QStringLiteral("&Arquivo"));
    actSalvar = arquivo->addAction(QStringLiteral("&Salvar"), this, &TWordPadForm::Salvar);
    actSalvar->setShortcut(QKeySequence::Save);
    // The text goes back to its caller's field only: there is no file to
    // save it as.
    actSalvarComo = arquivo->addAction(QStringLiteral("Salvar &Como..."));
    actSalvarComo->setEnabled(false);
    actInserirArquivo = arquivo->addAction(QStringLiteral("&Inserir arquivo..."), this, &TWordPadForm::InserirArquivo);
    arquivo->addSeparator();
    // The outer lambda is the slot and the inner one is the work handed to ExecutarAcao, so an
    // exception from printing passes through that call instead of leaving the Qt slot directly.
    arquivo->addAction(QStringLiteral("Imprimir"), this, [this] { ExecutarAcao(this, [this] { Editor->Imprimir(); }); });
    actImprimirDialogo = arquivo->addAction(QStringLiteral("Imprimir ..."), this,
                                            [this] { ExecutarAcao(this, [this] { Editor->Imprimir(); }); });
    arquivo->addAction(QStringLiteral("Preview"), Editor, &TEditorPaginado::VisualizarImpressao);
    actImprimirPaginas = arquivo->addAction(QStringLiteral("Imprimir seleção de páginas...."), this,
                                            &TWordPadForm::ImprimirPaginas);
    arquivo->addSeparator();
    // Goes through close() and therefore closeEvent, so leaving by the menu meets the same refusal
    // and the same question about unsaved changes as the window's own button.
    arquivo->addAction(QStringLiteral("Fechar"), this, &QDialog::close)->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));

    QMenu *editar = menus->addMenu(QStringLiteral("&Editar"));
    editar->addAction(QStringLiteral("&Desfazer"), Editor, &TEditorPaginado::Desfazer);
    editar->addAction(QStringLiteral("Refazer"), Editor, &TEditorPaginado::Refazer);
    editar->addAction(QStringLiteral("Cortar"), Editor, &TEditorPaginado::Recortar);
    editar->addAction(QStringLiteral("Copiar"), Editor, &TEditorPaginado::Copiar);
    editar->addAction(QStringLiteral("Colar"), Editor, &TEditorPaginado::Colar);
    // Works like the Delete key: a selection is removed whole, otherwise the character after the
    // cursor goes.
    actDeletar = editar->addAction(QStringLiteral("Deletar"), this, [this] {
        EditarNoCursor([](QTextCursor &c) {
            if (c.hasSelection())
                c.removeSelectedText();
            else
                c.deleteChar();
        });
    });
    actSelecionarTudo = editar->addAction(QStringLiteral("Selecionar Tudo"), this,
                                          [this] { EditarNoCursor([](QTextCursor &c) { c.select(QTextCursor::Document); }); });
    actEsconderSelecao = editar->addAction(QStringLiteral("Esconder Seleção"), this,
                                           [this] { EditarNoCursor([](QTextCursor &c) { c.clearSelection(); }); });

    QMenu *inserir = menus->addMenu(QStringLiteral("&Inserir"));
    actCampos = inserir->addAction(QStringLiteral("&Campos da Tabela"), this, [this] {
        Inserir(Campos, AberturaTag, FechamentoTag, CamposNaoDisponiveis, false);
    });
    // Shown for the clerks who know it; it does nothing.
    actCamposAssociados = inserir->addAction(QStringLiteral("Campos &Associados"));
    // There are two separate empty cases. With no functions at all the clerk gets the message;
    // with functions but no lines for "M", the command ends silently, without message or chooser.
    actFuncoesModulo = inserir->addAction(QStringLiteral("Funções do &QELM"), this, [this] {
        if (ListaDeFun.isEmpty()) {
            Dialogos().Mensagem(QString(), FuncoesNaoDisponiveis, IDialogos::TIcone::Informacao);
            return;
        }
        const QStringList linhas = LinhasFuncoes(ListaDeFun, QStringLiteral("M"));
        if (!linhas.isEmpty())
            Inserir(linhas, AberturaTag, FechamentoTag, FuncoesNaoDisponiveis, false);
    });
    actOutrasFuncoes = inserir->addAction(QStringLiteral("&Outras Funções"), this, [this] {
        if (ListaDeFun.isEmpty()) {
            Dialogos().Mensagem(QString(), FuncoesNaoDisponiveis, IDialogos::TIcone::Informacao);
            return;
        }
        // The final true opens the chooser even when LinhasFuncoes gives no lines for "G", whereas
        // the "M" command above stops in that case.
        Inserir(LinhasFuncoes(ListaDeFun, QStringLiteral("G")), AberturaTag, FechamentoTag, FuncoesNaoDisponiveis, true);
    });
    actParametro = inserir->addAction(QStringLiteral("Parâmetro"), this, [this] {
        Inserir(Parametros, AberturaParametro, FechamentoParametro, ParametrosNaoDisponiveis, false);
    });
    actComando = inserir->addAction(QStringLiteral("Comando"), this, [this] { InserirTexto(ModeloComandoFor()); });
    // Inserts the day's date as ordinary text, day first and zero-padded. It is fixed at the
    // moment of the click and does not change when the text is opened later.
    inserir->addAction(QStringLiteral("&Data"), this,
                       [this] { InserirTexto(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))); });
    QMenu *numeros = inserir->addMenu(QStringLiteral("Números"));
    numeros->addAction(QStringLiteral("Página"), this, [this] { InserirCampoPagina(TCampoPagina::Pagina); });
    numeros->addAction(QStringLiteral("Página Posterior"), this,
                       [this] { InserirCampoPagina(TCampoPagina::ProximaPagina); });
    numeros->addAction(QStringLiteral("Página Anterior"), this,
                       [this] { InserirCampoPagina(TCampoPagina::PaginaAnterior); });
    numeros->addAction(QStringLiteral("Número de Páginas"), this,
                       [this] { InserirCampoPagina(TCampoPagina::TotalPaginas); });
    inserir->addAction(QStringLiteral("Simbolo..."), Editor, &TEditorPaginado::Simbolo);
    inserir->addAction(QStringLiteral("Tabela"), Editor, &TEditorPaginado::Tabela);
    // Both keep the picture in the text: a link to a file on this
    // workstation's disk would print nothing anywhere else.
    actGraficoDisco = inserir->addAction(QStringLiteral("Graficos - dados do disco"), this, &TWordPadForm::InserirImagem);
    actGraficoEmbutido
        = inserir->addAction(QStringLiteral("Graphic - data embedded in text"), this, &TWordPadForm::InserirImagem);
    inserir->addSeparator();
    // One action both enters and leaves the header. AlternarParte changes its caption to
    // wpf_SalvarMargem while the header is open, and VoltarAoCorpo restores it; the footer action
    // below works the same way.
    actCabecalho = inserir->addMenu(QStringLiteral("Cabeçalho"))->addAction(wpf_InserirEditar, this, [this] {
        AlternarParte(TParte::Cabecalho);
    });
    actRodape = inserir->addMenu(QStringLiteral("Rodapé"))->addAction(wpf_InserirEditar, this, [this] {
        AlternarParte(TParte::Rodape);
    });

    QMenu *formatar = menus->addMenu(QStringLiteral("F&ormatar"));
    formatar->addAction(QStringLiteral("Fonte..."), Editor, &TEditorPaginado::Fonte);
    formatar->addAction(QStringLiteral("Paragrafo..."), Editor, &TEditorPaginado::Paragrafo);
    formatar->addAction(QStringLiteral("Bordas..."), Editor, &TEditorPaginado::Bordas);
    formatar->addAction(QStringLiteral("Tabulação..."), Editor, &TEditorPaginado::Tabulacao);
    formatar->addAction(QStringLiteral("Marcadores"), Editor, &TEditorPaginado::Marcadores);
    formatar->addAction(QStringLiteral("Layout de página..."), Editor, &TEditorPaginado::LayoutPagina);
    actEstilos = formatar->addAction(QStringLiteral("Estilos..."), this, [] {
        Dialogos().Mensagem(QString(), QStringLiteral("Estílos não habilitados"), IDialogos::TIcone::Informacao);
    });
    QMenu *identacao = formatar->addMenu(QStringLiteral("Identação"));
    // Builds one slot per indentation. The returned lambda outlives this constructor, so it must
    // hold valor by copy; a reference would dangle by the time the menu is used.
    auto preset = [this](TIdentacao valor) {
        return [this, valor] { EditarNoCursor([valor](QTextCursor &c) { AplicarIdentacao(c, valor); }); };
    };
    actSemIdentacao = identacao->addAction(QStringLiteral("Sem identação"), this, preset(TIdentacao::Sem));
    actEstilo1 = identacao->addAction(QStringLiteral("Estilo 1"), this, preset(TIdentacao::Estilo1));
    actEstilo2 = identacao->addAction(QStringLiteral("Estilo 2"), this, preset(TIdentacao::Estilo2));
    QMenu *protegido = formatar->addMenu(QStringLiteral("Texto protegido"));
    actMarcador = protegido->addAction(QStringLiteral("Marcar texto selecionado como marcador"), this,
                                       &TWordPadForm::MarcarComoMarcador);
    actProtegido = protegido->addAction(QStringLiteral("Marcar como protegido"), this,
                                        [this] { EditarNoCursor([](QTextCursor &c) { MarcarProtegido(c); }); });

    // This menu is not on the menu bar: eventFilter pops it up on a right click over a picture.
    mnuImagem = new QMenu(this);
    mnuImagem->setObjectName(QStringLiteral("mnuImagem"));
    QMenu *posicao = mnuImagem->addMenu(QStringLiteral("Posição"));
    actAlinhadoAoCaracter = posicao->addAction(QStringLiteral("Alinhado ao caracter"));
    actAlinhadoAoCaracter->setCheckable(true);
    actAlinhadoAoCaracter->setChecked(true);
    for (const QString &movel : {QStringLiteral("Gráfico móvel - Ajustar automaticamente"),
                                 QStringLiteral("Gráfico Móvel - Ajustar à esquerda"),
                                 QStringLiteral("Gráfico Móvel - Ajustar à direita")})
        posicao->addAction(movel)->setEnabled(false);
    actParaBitmap = mnuImagem->addMenu(QStringLiteral("Converter"))->addAction(QStringLiteral("Para Bitmap"));
    actParaBitmap->setVisible(false);

    // The header or footer is edited in the body's place, as wide as the
    // page's text.
    auto *margem = new QWidget(this);
    lblParte = new QLabel(margem);
    lblParte->setObjectName(QStringLiteral("lblParte"));
    edtMargem = new QTextEdit(margem);
    edtMargem->setObjectName(QStringLiteral("edtMargem"));
    // With this mode the number given to setLineWrapColumnOrWidth in AlternarParte is read as a
    // width in pixels, not as a count of columns.
    edtMargem->setLineWrapMode(QTextEdit::FixedPixelWidth);
    auto *layoutMargem = new QVBoxLayout(margem);
    layoutMargem->addWidget(lblParte);
    layoutMargem->addWidget(edtMargem);
    pnlEdicao = new QStackedWidget(this);
    pnlEdicao->setObjectName(QStringLiteral("pnlEdicao"));
    // The order of these two calls fixes the page numbers: 0 is the body and 1 the header or
    // footer. AlternarParte and VoltarAoCorpo switch by those numbers, so a page inserted before
    // them would break both.
    pnlEdicao->addWidget(Editor);
    pnlEdicao->addWidget(margem);

    lblFonte = new QLabel(this);
    lblFonte->setObjectName(QStringLiteral("lblFonte"));
    // Without tracking, Qt sends mouse moves only while a button is held, and lblFonte would not
    // follow the pointer. The filter sits on the viewport because that is the widget of a scroll
    // area that receives the mouse events.
    Editor->Vista->viewport()->setMouseTracking(true);
    Editor->Vista->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(pnlEdicao);
    layout->addWidget(lblFonte);
    resize(900, 700);
    // An empty path means the clerk cancelled; InserirImagem then stops without a message.
    // EscolherArquivo below follows the same convention.
    EscolherImagem = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Inserir Gráfico"), QString(), wpf_FiltroGraficos);
    };
    EscolherArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Inserir arquivo"), QString(), wpf_FiltroArquivos);
    };
}

// Only the part after the last backslash or colon goes into the title, while FFileName keeps the
// full name. For "C:\Docs\Carta.rtf" the last backslash is at 7, so mid(8) gives "Carta.rtf". With
// neither character both searches return -1 and mid(0) keeps the whole name.
void TWordPadForm::SetFileName(const QString &nome)
{
    FFileName = nome;
    const qsizetype barra = qMax(nome.lastIndexOf(QLatin1Char('\\')), nome.lastIndexOf(QLatin1Char(':')));
    setWindowTitle(QStringLiteral("Editando Documento ") + nome.mid(barra + 1));
}

// A text that cannot be read leaves the editor empty.
void TWordPadForm::CarregarTexto(const QString &texto)
{
    // Comes first so that edtMargem lets go of the present text's header or footer before another
    // text is loaded, and so that the commands act on the body again.
    VoltarAoCorpo();
    try {
        // Both kinds of text reach Editor by the same door. RTF only needs its characters turned
        // back into Windows-1252 bytes; plain text is first made into a document and written out
        // as RTF.
        if (TLeitorRTF::EhRTF(texto))
            Editor->CarregarRTF(ParaWin1252(texto));
        else
            Editor->CarregarRTF(TEscritorRTF::Gravar(TDocumentoRico::DeTextoSimples(texto)));
    } catch (const std::exception &) {
        Editor->Limpar();
    }
    // Loading is not an edit by the clerk. Clearing the mark here, also after a failed load, keeps
    // closeEvent from asking about changes nobody made.
    Editor->DefinirModificado(false);
    // A change at or before the current picture may have removed or moved
    // it: it is forgotten.
    FObjetoAtual = -1;
    // Only the position of the change matters, not how much was removed or added. With the picture
    // at 40, typing at 10 forgets it and typing at 41 keeps it. When no picture is current the
    // value is -1, which no position can be at or below.
    connect(&Editor->Documento().Corpo(), &QTextDocument::contentsChange, this, [this](int posicao, int, int) {
        if (posicao <= FObjetoAtual)
            FObjetoAtual = -1;
    });
}

// The cursor returned is a copy. Moving it or changing its selection shows on screen only after it
// is handed to DefinirCursorEditado; edits made through it change the document at once.
QTextCursor TWordPadForm::CursorEditado() const
{
    return FParte == TParte::Corpo ? Editor->Cursor() : edtMargem->textCursor();
}

void TWordPadForm::DefinirCursorEditado(const QTextCursor &cursor)
{
    if (FParte == TParte::Corpo) {
        Editor->DefinirCursor(cursor);
        Editor->ItemTexto->setFocus();
        return;
    }
    edtMargem->setTextCursor(cursor);
    edtMargem->setFocus();
}

// Runs an edit on whichever part is open: it takes a copy of the cursor, lets edicao change text
// or selection, then puts the cursor back, which also returns the focus from the menu. If edicao
// throws, the visible cursor stays as it was. edicao is captured by reference, so it has to run
// before this method returns.
void TWordPadForm::EditarNoCursor(const std::function<void(QTextCursor &)> &edicao)
{
    ExecutarAcao(this, [this, &edicao] {
        QTextCursor c = CursorEditado();
        edicao(c);
        DefinirCursorEditado(c);
    });
}

// The name proposed is the bookmark at the cursor.
void TWordPadForm::MarcarComoMarcador()
{
    QString nome = MarcadorNoCursor(CursorEditado());
    // nome goes in as the proposal and comes back as the clerk's answer. Cancelling leaves the
    // text untouched.
    if (!Dialogos().EntrarTexto(QStringLiteral("Definir texto selecionado como marcador"), QStringLiteral("Marcador"), nome))
        return;
    EditarNoCursor([&nome](QTextCursor &c) { MarcarMarcador(c, nome); });
}

void TWordPadForm::InserirArquivo()
{
    const QString arquivo = EscolherArquivo();
    if (arquivo.isEmpty())
        return;
    // The file goes in at the cursor of the part being edited, so it can land in a header or
    // footer too. Reading it happens inside EditarNoCursor, and so inside ExecutarAcao.
    EditarNoCursor([&arquivo](QTextCursor &c) { InserirArquivoNoTexto(c, arquivo); });
}

// Takes the point from viewport to scene and then to the text item's own coordinates, which are
// the ones the layout's hit test expects. ExactHit makes it return -1 when the point is not on
// text, and the callers test for a negative result.
int TWordPadForm::PosicaoNaVista(const QPoint &ponto) const
{
    const QPointF local = Editor->ItemTexto->mapFromScene(Editor->Vista->mapToScene(ponto));
    return Editor->ItemTexto->document()->documentLayout()->hitTest(local, Qt::ExactHit);
}

// Over the body: the label names the font under the mouse; a click on a
// picture makes it the current one, and a right click opens its menu.
bool TWordPadForm::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != Editor->Vista->viewport())
        return QDialog::eventFilter(objeto, evento);
    const QTextDocument &corpo = *Editor->ItemTexto->document();
    auto imagemEm = [this, &corpo](const QPoint &ponto) {
        const int posicao = PosicaoNaVista(ponto);
        if (posicao < 0)
            return -1;
        // The hit test gives a position between characters, so the right half of a picture answers
        // with the position after it. For a picture at 12, a click there may give 13, and 12 is
        // found on the second try. The p >= 0 test covers a hit at 0, where the second candidate
        // is -1.
        for (const int p : {posicao, posicao - 1})
            if (p >= 0 && FormatoDoCaractere(corpo, p).isImageFormat())
                return p;
        return -1;
    };
    switch (evento->type()) {
    case QEvent::MouseMove: {
        const int posicao = PosicaoNaVista(static_cast<QMouseEvent *>(evento)->position().toPoint());
        // Away from the text a default character format is used. Qt counts it as valid, so the
        // label is then written from it and the body's default font.
        const QTextCharFormat formato = posicao < 0 ? QTextCharFormat() : FormatoDoCaractere(corpo, posicao);
        if (formato.isValid())
            lblFonte->setText(RotuloFonte(formato, corpo.defaultFont()));
        break;
    }
    case QEvent::MouseButtonPress:
        // A press away from any picture gives -1 and so clears the current one. The event is not
        // consumed, so the click still reaches the view and places the cursor.
        FObjetoAtual = imagemEm(static_cast<QMouseEvent *>(evento)->position().toPoint());
        break;
    case QEvent::ContextMenu: {
        auto *menu = static_cast<QContextMenuEvent *>(evento);
        FObjetoAtual = imagemEm(menu->pos());
        if (FObjetoAtual < 0)
            break;
        mnuImagem->popup(menu->globalPos());
        // Consumes the event so that the view does not answer the same right click. Without a
        // picture the case breaks out above and the event takes its normal course.
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Reverses the conversion made in CarregarTexto, from Windows-1252 bytes to a string. FSalvo is
// set only once the RTF has been produced, and nothing here resets it: after a save, further
// changes dropped with Não still close as accepted, with FTexto holding the last saved text.
void TWordPadForm::Salvar()
{
    FTexto = DeWin1252(Editor->RTF());
    FSalvo = true;
    Editor->DefinirModificado(false);
}

// Shared by the field, function and parameter commands. With no lines it shows semLinhas and
// stops, unless abrirVazio asks for the chooser anyway. An empty choice inserts nothing.
void TWordPadForm::Inserir(const QStringList &linhas, const QString &abertura, const QString &fechamento,
                           const QString &semLinhas, bool abrirVazio)
{
    if (linhas.isEmpty() && !abrirVazio) {
        Dialogos().Mensagem(QString(), semLinhas, IDialogos::TIcone::Informacao);
        return;
    }
    const QString escolha = TF_Componentes_Doc::Escolher(this, linhas, abertura, fechamento);
    if (!escolha.isEmpty())
        InserirTexto(escolha);
}

// In a header or footer, insertPlainText replaces the selection if there is one and keeps markup
// characters as literal text.
void TWordPadForm::InserirTexto(const QString &texto)
{
    if (FParte == TParte::Corpo) {
        Editor->InserirTexto(texto);
        return;
    }
    edtMargem->insertPlainText(texto);
    edtMargem->setFocus();
}

void TWordPadForm::InserirCampoPagina(TCampoPagina campo)
{
    if (FParte == TParte::Corpo) {
        Editor->InserirCampoPagina(campo);
        return;
    }
    // This is a copy of the edit's cursor, so it is set back after the insertion to move the
    // visible one past the new field.
    QTextCursor c = edtMargem->textCursor();
    InserirCampoPaginaNoTexto(c, campo, 1);
    edtMargem->setTextCursor(c);
}

void TWordPadForm::InserirImagem()
{
    ExecutarAcao(this, [this] {
        const QString arquivo = EscolherImagem();
        if (arquivo.isEmpty())
            return;
        // The file is read under the size limit and its type checked before anything is inserted,
        // so a refused picture leaves the text unchanged.
        const QByteArray dados = LerArquivoExterno(arquivo, TLeitorRTF::LimiteImagem, QStringLiteral("imagens"));
        wpf_ConferirImagem(arquivo, dados);
        if (FParte == TParte::Corpo) {
            Editor->InserirImagem(dados);
            return;
        }
        QTextCursor c = edtMargem->textCursor();
        // edtMargem knows nothing of the page, so the page settings of the whole text are passed
        // along with the picture.
        InserirImagemNoTexto(c, dados, Editor->Documento().Pagina);
        edtMargem->setTextCursor(c);
    });
}

// A header while the footer is edited (or the other way round) is refused:
// one margin at a time.
void TWordPadForm::AlternarParte(TParte parte)
{
    // Choosing the part already open closes it. From the body the method goes on to open the
    // requested part; from the other margin it stops at one of the two messages below.
    if (FParte == parte) {
        VoltarAoCorpo();
        return;
    }
    // The case of equal parts has already returned, so an open footer here means that the header
    // was asked for; the next test is the mirror of this one.
    if (FParte == TParte::Rodape) {
        Dialogos().Mensagem(QStringLiteral("Validar Rodapé"), QStringLiteral("Salve o rodapé em edição para inserir cabeçalho!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    if (FParte == TParte::Cabecalho) {
        Dialogos().Mensagem(QStringLiteral("Validar Cabeçalho"),
                            QStringLiteral("Salve o cabeçalho em edição para inserir rodapé!"), IDialogos::TIcone::Aviso);
        return;
    }
    const TDocumentoRico &documento = Editor->Documento();
    QTextDocument &margem = parte == TParte::Cabecalho ? documento.Cabecalho() : documento.Rodape();
    const TPaginaRica &pagina = documento.Pagina;
    edtMargem->setDocument(&margem);
    // The wrap width is the page less its side margins, in twips, converted to pixels. A page of
    // 12000 with margins of 1500 each leaves 9000 twips, so lines break as they will on the page.
    edtMargem->setLineWrapColumnOrWidth(qRound(TwipsParaPixels(pagina.Largura - pagina.MargemEsquerda - pagina.MargemDireita)));
    // Edits in the margin do not pass through Editor's commands, so they mark the text as changed
    // here. The connection is kept so that VoltarAoCorpo can drop it; otherwise each visit to the
    // margin would add one more.
    FMudancaMargem = connect(&margem, &QTextDocument::contentsChanged, this, [this] { Editor->DefinirModificado(true); });
    lblParte->setText(parte == TParte::Cabecalho ? QStringLiteral("Cabeçalho") : QStringLiteral("Rodapé"));
    (parte == TParte::Cabecalho ? actCabecalho : actRodape)->setText(wpf_SalvarMargem);
    FParte = parte;
    pnlEdicao->setCurrentIndex(1);
    edtMargem->setFocus();
}

// Does nothing when the body is already open, so CarregarTexto can call it without checking.
// Nothing is copied back: edtMargem worked directly on the text's own header or footer document.
void TWordPadForm::VoltarAoCorpo()
{
    if (FParte == TParte::Corpo)
        return;
    disconnect(FMudancaMargem);
    // The margin's document belongs to the text: the edit lets go of it.
    edtMargem->setDocument(new QTextDocument(edtMargem));
    actCabecalho->setText(wpf_InserirEditar);
    actRodape->setText(wpf_InserirEditar);
    FParte = TParte::Corpo;
    pnlEdicao->setCurrentIndex(0);
    // The header or footer was changed through edtMargem and not through Editor, which therefore
    // has to lay out its pages again.
    Editor->Reformatar();
    Editor->setFocus();
}

void TWordPadForm::ImprimirPaginas()
{
    TPrintRangeForm intervalo(this);
    if (intervalo.exec() != QDialog::Accepted)
        return;
    // What was typed may yield no pages at all; then nothing is printed and no message appears.
    const QList<int> paginas = PaginasDoIntervalo(intervalo.edtPaginas->text());
    if (paginas.isEmpty())
        return;
    ExecutarAcao(this, [this, &paginas] { Editor->ImprimirPaginas(paginas); });
}

// QDialog calls this for the Esc key and would hide the window without a close event. Going
// through close() makes Esc pass the checks in closeEvent.
void TWordPadForm::reject()
{
    close();
}

// Refused while a header or footer is edited. With unsaved changes: Sim
// saves and closes, Não closes, Cancelar stays.
void TWordPadForm::closeEvent(QCloseEvent *evento)
{
    if (FParte != TParte::Corpo) {
        Dialogos().Mensagem(QStringLiteral("Validar Saída"),
                            QStringLiteral("Não é possível sair em modo de\redição de Cabeçalho ou Rodapé.\r"
                                           "Salve a edição atual para continuar!"),
                            IDialogos::TIcone::Aviso);
        evento->ignore();
        return;
    }
    if (Editor->Modificado()) {
        const int resposta = Dialogos().MessageTimer(wpf_Alterado, wpf_Titulo, IDialogos::TTipoMensagem::Aviso,
                                                     IDialogos::btnSim | IDialogos::btnNao | IDialogos::btnCancelar, 0);
        if (resposta == IDialogos::mrSim) {
            Salvar();
        } else if (resposta != IDialogos::mrNao) {
            evento->ignore();
            return;
        }
    }
    // The event is finished here and not by QDialog::closeEvent, which would call reject() and so
    // come back to close(). done() ends the exec() in EditarNoWordPad.
    evento->accept();
    done(FSalvo ? QDialog::Accepted : QDialog::Rejected);
}

// Opens the editor modally over dono and returns once it closes. texto is replaced only when the
// clerk saved at least once; otherwise the result is false and the caller's text stays as it was.
// The text has to be loaded before exec(), which blocks until the window is closed.
bool EditarNoWordPad(QWidget *dono, int tipo, const QString &nomeArquivo, QString &texto)
{
    TWordPadForm editor(dono, tipo);
    editor.SetFileName(nomeArquivo);
    editor.CarregarTexto(texto);
    editor.exec();
    if (!editor.Salvo())
        return false;
    texto = editor.Texto();
    return true;
}

#include "moc_WordPadForm.cpp"
