/*
 * Edits one print layout in a modal dialog and gives it back only when it passes the checks. All
 * parts work on a single TEdicaoLayout: the scene draws and changes it, the side panels show it,
 * and its undo stack drives undo, redo and the star in the title. Montar creates the scene first,
 * since menus and palette connect to it. Closing goes through FecharClick, except for the command
 * that leaves without saving. The destructor takes the views down before the state they refer to.
 */
#include "frmDesignerLayout.h"

#include "AcaoJanela.h"
#include "CenaDesigner.h"
#include "Dialogos.h"
#include "DialogosDesigner.h"
#include "EdicaoLayout.h"
#include "Excecoes.h"
#include "ImagensPadrao.h"
#include "JanelasImpressao.h"
#include "ListaCamposLayout.h"
#include "OperacoesDesigner.h"
#include "PaginasPreparadas.h"
#include "PainelBandas.h"
#include "PainelPropriedades.h"
#include "ValidacaoLayout.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDockWidget>
#include <QGraphicsView>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

const QString frmdes_Titulo = QStringLiteral("Designer de Layouts");

} // namespace

TfrmDesignerLayout::TfrmDesignerLayout(const TLayoutDocumento &layout,
                                       const QList<std::pair<QString, TConjuntoDados *>> &conjuntos,
                                       QWidget *parent)
    : QDialog(parent), FConjuntos(conjuntos)
{
    FEdicao = new TEdicaoLayout(layout, this);
    // The field descriptions are in the editing state before Montar builds the panels that work on
    // it.
    FEdicao->Conjuntos = OperacoesDesigner::CamposDosConjuntos(conjuntos);
    Montar();
    AtualizarTitulo();
    // The signal comes when the stack passes between unchanged and changed, in both directions:
    // undoing back to the start also removes the star.
    connect(FEdicao->Pilha(), &QUndoStack::cleanChanged, this, &TfrmDesignerLayout::AtualizarTitulo);
}

TfrmDesignerLayout::~TfrmDesignerLayout()
{
    // The panels and the page view work on the editing state, and the
    // state's undo stack still signals while it goes: the views go first,
    // then the state, while this window is still whole.
    delete FJanela;
    // The scene goes after the window, whose page view shows it, and before the state it refers
    // to. Left to the base class, these children would be destroyed only after this class's own
    // part is gone.
    delete FCena;
    // Without this, a cleanChanged sent while the stack is destroyed would call AtualizarTitulo,
    // which reads the state being deleted.
    disconnect(FEdicao->Pilha(), nullptr, this, nullptr);
    delete FEdicao;
}

bool TfrmDesignerLayout::Desenhar(TLayoutDocumento &layout,
                                  const QList<std::pair<QString, TConjuntoDados *>> &conjuntos, bool &impresso)
{
    TfrmDesignerLayout janela(layout, conjuntos, QApplication::activeWindow());
    // The flag is added to the present state, so other state flags are kept.
    janela.setWindowState(janela.windowState() | Qt::WindowMaximized);
    const bool gravar = janela.exec() == QDialog::Accepted;
    // Reported even when the layout is dropped: a clerk may print from a preview and then leave
    // without saving.
    impresso = janela.Impresso();
    // Layout() refers into the dialog's state, so it is copied out before the local dialog ends.
    // On any other exit the caller's layout is untouched.
    if (gravar)
        layout = janela.Layout();
    return gravar;
}

const TLayoutDocumento &TfrmDesignerLayout::Layout() const
{
    return FEdicao->Layout();
}

void TfrmDesignerLayout::Montar()
{
    resize(1200, 800);
    // A main window inside the dialog gives the designer its menus, tool
    // bars and side panels while the dialog gives it modality.
    auto *janela = new QMainWindow(this);
    FJanela = janela;
    // A QMainWindow is a window of its own even with a parent; this flag makes it an ordinary
    // child that fits in the dialog's layout.
    janela->setWindowFlags(Qt::Widget);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(janela);

    // Created before the menus and the palette, which read its grid setting and connect to its
    // signals.
    FCena = new TCenaDesigner(*FEdicao, this);
    Pagina = new QGraphicsView(FCena, janela);
    Pagina->setRenderHint(QPainter::Antialiasing);
    Pagina->setAcceptDrops(true);
    Pagina->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Pagina->setFocusPolicy(Qt::StrongFocus);
    // This first call sets the millimetre scale; the factor 1 adds nothing to it.
    Zoom(1);
    janela->setCentralWidget(Pagina);

    MontarMenus(janela);
    MontarPaleta(janela);
    MontarPaineis(janela);
}

void TfrmDesignerLayout::MontarMenus(QMainWindow *janela)
{
    QMenu *menuLayout = janela->menuBar()->addMenu(QStringLiteral("&Layout"));
    menuLayout->addAction(QStringLiteral("Configurar &Página..."), this,
                          [this] { DialogosDesigner::ConfigurarPagina(*FEdicao, this); });
    menuLayout->addAction(QStringLiteral("&Variáveis..."), this,
                          [this] { DialogosDesigner::EditarVariaveis(*FEdicao, this); });
    menuLayout->addAction(QStringLiteral("&Consultas..."), this,
                          [this] { DialogosDesigner::EditarConsultas(*FEdicao, this); });
    menuLayout->addSeparator();
    acVisualizar = menuLayout->addAction(QStringLiteral("V&isualizar"), this, &TfrmDesignerLayout::VisualizarClick);
    acVisualizar->setShortcut(QKeySequence(Qt::Key_F9));
    menuLayout->addSeparator();
    acFechar = menuLayout->addAction(QStringLiteral("&Fechar"), this, &TfrmDesignerLayout::FecharClick);
    // Calls the base class by name, because this class's reject() is the checked closing.
    acSairSemGravar = menuLayout->addAction(QStringLiteral("&Sair sem Gravar"), this, [this] { QDialog::reject(); });

    QMenu *menuEditar = janela->menuBar()->addMenu(QStringLiteral("&Editar"));
    // Actions made by the stack follow it by themselves: they are enabled only while there is a
    // step to undo or redo, and show that step's text.
    acDesfazer = FEdicao->Pilha()->createUndoAction(this, QStringLiteral("&Desfazer"));
    acDesfazer->setShortcut(QKeySequence::Undo);
    acRefazer = FEdicao->Pilha()->createRedoAction(this, QStringLiteral("&Refazer"));
    acRefazer->setShortcut(QKeySequence::Redo);
    menuEditar->addAction(acDesfazer);
    menuEditar->addAction(acRefazer);
    menuEditar->addSeparator();
    acExcluir = menuEditar->addAction(QStringLiteral("E&xcluir Componente"), this,
                                      [this] { FCena->ExcluirSelecionado(); });
    acAlinharGrade = menuEditar->addAction(QStringLiteral("Alinhar à &Grade"));
    acAlinharGrade->setCheckable(true);
    acAlinharGrade->setChecked(FCena->AlinharGrade);
    connect(acAlinharGrade, &QAction::toggled, this, [this](bool marcado) {
        FCena->AlinharGrade = marcado;
        // The scene is rebuilt so that the page shows the new grid setting at once.
        FCena->Reconstruir();
    });

    QMenu *menuExibir = janela->menuBar()->addMenu(QStringLiteral("E&xibir"));
    // 1.25 and 0.8 are inverse factors (1.25 x 0.8 = 1), so one step in and one step out return to
    // the former size.
    menuExibir->addAction(QStringLiteral("&Ampliar"), QKeySequence::ZoomIn, this, [this] { Zoom(1.25); })
        ->setIcon(IconeDesigner(QStringLiteral("Ampliar")));
    menuExibir->addAction(QStringLiteral("&Reduzir"), QKeySequence::ZoomOut, this, [this] { Zoom(0.8); })
        ->setIcon(IconeDesigner(QStringLiteral("Reduzir")));

    acDesfazer->setIcon(IconeDesigner(QStringLiteral("Desfazer")));
    acRefazer->setIcon(IconeDesigner(QStringLiteral("Refazer")));
    acExcluir->setIcon(IconeDesigner(QStringLiteral("Excluir")));
    acVisualizar->setIcon(IconeDesigner(QStringLiteral("Visualizar")));
    acFechar->setIcon(IconeDesigner(QStringLiteral("Fechar")));
    QToolBar *comandos = janela->addToolBar(QStringLiteral("Comandos"));
    comandos->setObjectName(QStringLiteral("tbComandos"));
    comandos->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    comandos->addAction(acDesfazer);
    comandos->addAction(acRefazer);
    comandos->addAction(acExcluir);
    comandos->addSeparator();
    comandos->addAction(acVisualizar);
    comandos->addAction(acFechar);
}

void TfrmDesignerLayout::MontarPaleta(QMainWindow *janela)
{
    // The components on a line of their own: with their names they need
    // the width of a laptop's screen.
    janela->addToolBarBreak();
    Paleta = janela->addToolBar(QStringLiteral("Componentes"));
    Paleta->setObjectName(QStringLiteral("tbPaleta"));
    Paleta->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A kind stays pressed while it waits for the clerk's click on a band;
    // pressing it again gives it up.
    auto *grupo = new QActionGroup(Paleta);
    // A plain exclusive group would not let the pressed kind be released; this policy allows none
    // to be checked.
    grupo->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (TTipoComponente tipo : OperacoesDesigner::TiposDaPaleta()) {
        QAction *acao = Paleta->addAction(IconeDesigner(OperacoesDesigner::NomeDoTipo(tipo)),
                                          OperacoesDesigner::NomeDoTipo(tipo));
        acao->setToolTip(QStringLiteral("Inserir %1: clique na banda, no ponto onde ele deve ficar")
                             .arg(OperacoesDesigner::NomeDoTipo(tipo)));
        acao->setCheckable(true);
        grupo->addAction(acao);
        // triggered comes from the clerk's action and not from setChecked, so the releases made in
        // code below do not cancel an insertion.
        connect(acao, &QAction::triggered, this, [this, tipo, acao](bool marcada) {
            if (!marcada) {
                FCena->CancelarInsercao();
                return;
            }
            if (!FCena->InserirComponente(tipo))
                Dialogos().Mensagem(frmdes_Titulo, QStringLiteral("Inclua uma banda antes de inserir componentes."),
                                    IDialogos::TIcone::Aviso);
            // The button stays down only while the scene waits for a click. When no insertion is
            // pending, after the message above for example, it is released here.
            if (!FCena->InsercaoPendente())
                acao->setChecked(false);
        });
    }
    // The end of an insertion, placed or given up, reaches the palette through this signal, which
    // restores the cursor and releases the pressed kind.
    connect(FCena, &TCenaDesigner::InsercaoPendenteMudou, this, [this, grupo](bool pendente) {
        if (pendente) {
            Pagina->viewport()->setCursor(Qt::CrossCursor);
            return;
        }
        Pagina->viewport()->unsetCursor();
        // There is no checked action when the clerk has already released the button.
        if (QAction *marcada = grupo->checkedAction())
            marcada->setChecked(false);
    });
}

void TfrmDesignerLayout::MontarPaineis(QMainWindow *janela)
{
    const auto doca = [janela](const QString &titulo, QWidget *painel, Qt::DockWidgetArea lado) {
        auto *d = new QDockWidget(titulo, janela);
        d->setObjectName(QStringLiteral("doca") + titulo);
        // Without the closable feature a panel can be moved or floated but not closed, as no
        // command here would bring it back.
        d->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        d->setWidget(painel);
        janela->addDockWidget(lado, d);
        return d;
    };
    // The panels receive the state by reference, so they must be gone before it is deleted; the
    // destructor's order sees to that.
    PainelBandas = new TPainelBandas(*FEdicao, janela);
    ListaCampos = new TListaCamposLayout(*FEdicao, janela);
    PainelPropriedades = new TPainelPropriedades(*FEdicao, janela);
    QDockWidget *bandas = doca(QStringLiteral("Bandas"), PainelBandas, Qt::LeftDockWidgetArea);
    QDockWidget *campos = doca(QStringLiteral("Campos"), ListaCampos, Qt::LeftDockWidgetArea);
    // Puts the fields under the bands in the left area, so both are visible together.
    janela->splitDockWidget(bandas, campos, Qt::Vertical);
    QDockWidget *propriedades = doca(QStringLiteral("Propriedades"), PainelPropriedades, Qt::RightDockWidgetArea);
    janela->resizeDocks({bandas, propriedades}, {260, 300}, Qt::Horizontal);
}

void TfrmDesignerLayout::Zoom(double fator)
{
    // The page starts at its real size on the screen.
    if (Pagina->transform().isIdentity()) {
        // The scene is measured in millimetres. At 96 dots per inch this gives about 3.78 pixels
        // per millimetre, so a page 210 mm wide takes about 794 pixels. An identity transform
        // marks the first call; later calls skip this step.
        const double pixelsPorMm = logicalDpiY() / 25.4;
        Pagina->scale(pixelsPorMm, pixelsPorMm);
    }
    // scale() multiplies the present transform, so steps add up: two of 1.25 enlarge the page
    // 1.5625 times.
    Pagina->scale(fator, fator);
}

void TfrmDesignerLayout::AtualizarTitulo()
{
    const QString titulo = FEdicao->Layout().Titulo.trimmed();
    // A changed layout titled Pedidos gives "Designer de Layouts - Pedidos *"; a blank title
    // leaves out the dash, and an unchanged layout the star.
    setWindowTitle(frmdes_Titulo + (titulo.isEmpty() ? QString() : QStringLiteral(" - ") + titulo)
                   + (FEdicao->Modificado() ? QStringLiteral(" *") : QString()));
}

void TfrmDesignerLayout::FecharClick()
{
    // The check receives the layout with the known data sets and the queries tested in this
    // session. An empty text means that no problem was found.
    const QString problema = ValidacaoLayout::Layout(
        FEdicao->Layout(),
        ValidacaoLayout::ComConsultasTestadas(FEdicao->Layout(), FEdicao->Conjuntos, FEdicao->ConsultasTestadas));
    if (!problema.isEmpty()) {
        Dialogos().Mensagem(frmdes_Titulo, problema, IDialogos::TIcone::Aviso);
        return;
    }
    // Accepted is the result that makes Desenhar copy the layout to the caller.
    accept();
}

// QDialog calls this for Esc and for the close button, and ignores the close event if the dialog
// is still visible afterwards. A layout that fails the checks therefore keeps the window open.
void TfrmDesignerLayout::reject()
{
    FecharClick();
}

void TfrmDesignerLayout::VisualizarClick()
{
    ExecutarAcao(
        this,
        [this] {
            // The preview is made from the layout as it stands, unsaved changes included, and
            // without the checks done on closing.
            const TPaginasPreparadas paginas = OperacoesDesigner::PrepararPrevia(FEdicao->Layout(), FConjuntos);
            // The mark is only ever set: a later preview closed without printing does not undo an
            // earlier print.
            if (JanelasImpressao()->Visualizar(paginas))
                FImpresso = true;
        },
        QStringLiteral("Visualizar"));
}
