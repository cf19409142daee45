/*
 * Shows and edits the rows of a dictionary table that belong to one parent record, either embedded
 * in another widget or as a window of its own. FSub holds the data, the rights and the
 * active/inactive view, while the inherited record cycle decides between browsing and editing and
 * calls the overrides here, which pass each step to FSub. The constructor only builds widgets and
 * rules; PreparaSubDic must succeed before the window is used, and SubDicOn then moves it to
 * another parent. Botoes copies the state of FSub into the cycle, so it follows the operations
 * that change rows or rights.
 */
#include "F_SubDic.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "PaginasDicionario.h"
#include "SincronizaGrade.h"
#include "frmMemoriaComparacao.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString subdicj_Atencao = QStringLiteral("ATENÇÃO");

// The grid's own drawing, with the selection in the colour of the row's
// situation: white text on the highlight for an active row, black on the
// inactive-selected colour for the others.
class subdicj_TDelegado : public QStyledItemDelegate
{
public:
    // The original delegate is borrowed, so it must live as long as this one. The ativo callback
    // receives the index of the view, not of the dataset.
    subdicj_TDelegado(QAbstractItemDelegate *original, std::function<bool(const QModelIndex &)> ativo, QObject *pai)
        : QStyledItemDelegate(pai), FOriginal(original), FAtivo(std::move(ativo))
    {
    }

    void paint(QPainter *pintor, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        // The option arrives const and is shared with the view, so the colours are changed in a
        // copy. The original delegate still does the drawing and picks Highlight and
        // HighlightedText only for selected cells.
        QStyleOptionViewItem cores(opcao);
        const bool ativo = FAtivo(indice);
        cores.palette.setColor(QPalette::Text, Qt::black);
        cores.palette.setColor(QPalette::Highlight, TF_SubDic::CorDaLinha(ativo, true));
        cores.palette.setColor(QPalette::HighlightedText, ativo ? QColor(Qt::white) : QColor(Qt::black));
        FOriginal->paint(pintor, cores, indice);
    }

    QSize sizeHint(const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        // Asking the original keeps the row and column sizes as they were before the wrapping.
        return FOriginal->sizeHint(opcao, indice);
    }

private:
    // Not owned: QAbstractItemView does not delete a delegate that is replaced, so the pointer
    // stays valid.
    QAbstractItemDelegate *FOriginal;
    std::function<bool(const QModelIndex &)> FAtivo;
};

QPushButton *subdicj_Botao(const QString &texto, int imagem, const char *nome, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    ImgBotao(botao, imagem);
    return botao;
}

QFrame *subdicj_Amostra(const QColor &cor, const char *nome, QWidget *pai)
{
    auto *amostra = new QFrame(pai);
    amostra->setObjectName(QString::fromLatin1(nome));
    amostra->setFixedSize(14, 14);
    amostra->setFrameShape(QFrame::Box);
    // Without this the palette's Window colour would not be painted and the sample would show its
    // parent's background.
    amostra->setAutoFillBackground(true);
    QPalette paleta = amostra->palette();
    paleta.setColor(QPalette::Window, cor);
    amostra->setPalette(paleta);
    return amostra;
}

// Only OK counts as consent; cancelling or any other result gives false.
bool subdicj_Confirmar(const QString &texto)
{
    return Dialogos().MessageTimer(texto, subdicj_Atencao, IDialogos::TTipoMensagem::Confirmacao,
                                   IDialogos::btnOK | IDialogos::btnCancelar, 0)
           == IDialogos::mrOK;
}

} // namespace

QColor TF_SubDic::CorAtivo()
{
    // Read from the palette at each call, so the grid follows the application's colours. The
    // inactive colours are fixed values and do not.
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor TF_SubDic::CorInativo()
{
    return QColor(247, 225, 206);
}

QColor TF_SubDic::CorAtivoSelecionado()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

QColor TF_SubDic::CorInativoSelecionado()
{
    return QColor(240, 202, 166);
}

// The row callback of the grid asks with selecionada false and the delegate with true, so the two
// together cover the four colours of the legend.
QColor TF_SubDic::CorDaLinha(bool ativo, bool selecionada)
{
    if (selecionada)
        return ativo ? CorAtivoSelecionado() : CorInativoSelecionado();
    return ativo ? CorAtivo() : CorInativo();
}

TF_SubDic::TF_SubDic(QWidget *pai)
    : TfrmCicloCadastro(QStringLiteral("Sub Dicionário"), pai)
{
    AutoSaveGridSettings = false;
    // The order matters: CriarMenus attaches menus to buttons made by CriarComponentes, and
    // DefinirAcoes ties those same buttons to the cycle.
    CriarComponentes();
    CriarMenus();
    DefinirAcoes();
    resize(640, 420);
}

TF_SubDic::~TF_SubDic()
{
    // Pages and grid are released by hand because the child widgets are deleted by the QWidget
    // base only after the members of this class are gone. The pages go while PGC_Dic still exists,
    // and the grid lets go of its model so that it never reads a dataset already destroyed.
    FPaginas.reset();
    if (dxDBGrid_Dic)
        dxDBGrid_Dic->setModel(nullptr);
}

void TF_SubDic::CriarComponentes()
{
    auto *disposicao = new QVBoxLayout(this);
    disposicao->setContentsMargins(0, 0, 0, 0);
    disposicao->setSpacing(0);

    PGC_Dic = new QTabWidget(this);
    PGC_Dic->setObjectName(QStringLiteral("PGC_Dic"));
    Tab_Principal = new QWidget();
    Tab_Principal->setObjectName(QStringLiteral("Tab_Principal"));
    auto *principal = new QVBoxLayout(Tab_Principal);
    principal->setContentsMargins(2, 2, 2, 2);
    dxDBGrid_Dic = new TGradeKolt(Tab_Principal);
    dxDBGrid_Dic->setObjectName(QStringLiteral("dxDBGrid_Dic"));
    dxDBGrid_Dic->setFrameShape(QFrame::NoFrame);
    principal->addWidget(dxDBGrid_Dic);
    // Called after the grid is in the layout, which places the legend under it.
    CriarLegenda(Tab_Principal);
    PGC_Dic->addTab(Tab_Principal, QStringLiteral("Informações Principais"));
    // The filter sees mouse presses before the tab bar does, which lets eventFilter refuse a page
    // change.
    PGC_Dic->tabBar()->installEventFilter(this);
    disposicao->addWidget(PGC_Dic, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(4, 4, 4, 4);
    BT_Incluir = subdicj_Botao(QStringLiteral("&Novo"), 35, "BT_Incluir", Panel1);
    BT_Alterar = subdicj_Botao(QStringLiteral("Edi&tar"), 20, "BT_Alterar", Panel1);
    BT_Excluir = subdicj_Botao(QStringLiteral("E&xcluir"), 22, "BT_Excluir", Panel1);
    btnInativar = subdicj_Botao(QStringLiteral("&Inativar"), 10, "btnInativar", Panel1);
    BT_Gravar = subdicj_Botao(QStringLiteral("&Salvar"), 42, "BT_Gravar", Panel1);
    BT_Cancelar = subdicj_Botao(QStringLiteral("Cancelar"), 10, "BT_Cancelar", Panel1);
    BT_Memoria = subdicj_Botao(QStringLiteral("Memória"), 34, "BT_Memoria", Panel1);
    btnSituacao = subdicj_Botao(QStringLiteral("Situação"), -1, "btnSituacao", Panel1);
    btnImprimir = subdicj_Botao(QStringLiteral("Imprimir"), 32, "btnImprimir", Panel1);
    BT_Fechar = subdicj_Botao(QStringLiteral("&Fechar"), 24, "BT_Fechar", Panel1);
    for (QPushButton *botao : {BT_Incluir, BT_Alterar, BT_Excluir, btnInativar, BT_Gravar, BT_Cancelar, BT_Memoria,
                               btnSituacao, btnImprimir})
        barra->addWidget(botao);
    barra->addStretch(1);
    barra->addWidget(BT_Fechar);
    disposicao->addWidget(Panel1);

    // These clicks lead to methods of this window; DefinirAcoes also ties the same buttons to the
    // cycle for their state and visibility.
    connect(btnInativar, &QPushButton::clicked, this, &TF_SubDic::btnInativarClick);
    connect(BT_Memoria, &QPushButton::clicked, this, &TF_SubDic::BT_MemoriaClick);
    connect(BT_Fechar, &QPushButton::clicked, this, &TF_SubDic::BT_FecharClick);
}

// Under the grid, "Legenda:" and the four row colours: active and
// inactive, each as a row shows it and as a selected row does.
void TF_SubDic::CriarLegenda(QWidget *pai)
{
    auto *barra = new QHBoxLayout();
    barra->setContentsMargins(2, 2, 2, 0);
    // The cast is not checked: pai must already have a box layout, as Tab_Principal does.
    qobject_cast<QBoxLayout *>(pai->layout())->addLayout(barra);
    Lbl_Legenda = new QLabel(QStringLiteral("Legenda:"), pai);
    Lbl_Legenda->setObjectName(QStringLiteral("Lbl_Legenda"));
    // The samples take their colours once, when the window is built, unlike the rows, which ask
    // again.
    shpAtivo = subdicj_Amostra(CorAtivo(), "shpAtivo", pai);
    shpAtivoSel = subdicj_Amostra(CorAtivoSelecionado(), "shpAtivoSel", pai);
    lblBarraLegendaAtivo = new QLabel(QStringLiteral("Ativo"), pai);
    lblBarraLegendaAtivo->setObjectName(QStringLiteral("lblBarraLegendaAtivo"));
    shpInativo = subdicj_Amostra(CorInativo(), "shpInativo", pai);
    shpInativoSel = subdicj_Amostra(CorInativoSelecionado(), "shpInativoSel", pai);
    lblBarraLegendaInativo = new QLabel(QStringLiteral("Inativo"), pai);
    lblBarraLegendaInativo->setObjectName(QStringLiteral("lblBarraLegendaInativo"));
    barra->addWidget(Lbl_Legenda);
    barra->addWidget(shpAtivo);
    barra->addWidget(shpAtivoSel);
    barra->addWidget(lblBarraLegendaAtivo);
    barra->addSpacing(6);
    barra->addWidget(shpInativo);
    barra->addWidget(shpInativoSel);
    barra->addWidget(lblBarraLegendaInativo);
    barra->addStretch(1);
}

void TF_SubDic::CriarMenus()
{
    ppmSituacao = new QMenu(this);
    ppmSituacao->setObjectName(QStringLiteral("ppmSituacao"));
    mniAtivo = ppmSituacao->addAction(QStringLiteral("&Ativos"));
    mniAtivo->setObjectName(QStringLiteral("mniAtivo"));
    mniAtivo->setCheckable(true);
    // Opens with active rows only; AlternarSituacao later sets both marks from FSub.
    mniAtivo->setChecked(true);
    mniInativo = ppmSituacao->addAction(QStringLiteral("&Inativos"));
    mniInativo->setObjectName(QStringLiteral("mniInativo"));
    mniInativo->setCheckable(true);
    // QAction emits triggered for a click but not for setChecked, so AlternarSituacao can correct
    // the marks without calling itself again.
    connect(mniAtivo, &QAction::triggered, this, &TF_SubDic::mniAtivoClick);
    connect(mniInativo, &QAction::triggered, this, &TF_SubDic::mniInativoClick);
    btnSituacao->setMenu(ppmSituacao);

    ppmImprimir = new QMenu(this);
    ppmImprimir->setObjectName(QStringLiteral("ppmImprimir"));
    mniFichaCadastral = ppmImprimir->addMenu(QStringLiteral("Ficha Cadastral"));
    mniFichaCadastral->setObjectName(QStringLiteral("mniFichaCadastral"));
    mniIndividual = mniFichaCadastral->addAction(QStringLiteral("Individual"));
    mniIndividual->setObjectName(QStringLiteral("mniIndividual"));
    mniTodosGrid = mniFichaCadastral->addAction(QStringLiteral("Todos do Grid"));
    mniTodosGrid->setObjectName(QStringLiteral("mniTodosGrid"));
    mniRelatorio = ppmImprimir->addAction(QStringLiteral("Relatório"));
    mniRelatorio->setObjectName(QStringLiteral("mniRelatorio"));
    connect(mniIndividual, &QAction::triggered, this, &TF_SubDic::mniIndividualClick);
    connect(mniTodosGrid, &QAction::triggered, this, &TF_SubDic::mniTodosGridClick);
    connect(mniRelatorio, &QAction::triggered, this, &TF_SubDic::mniRelatorioClick);
    btnImprimir->setMenu(ppmImprimir);
}

// ---- Preparing

TF_SubDic *TF_SubDic::CriaSubDic(const QString &Table, qint64 ParentKey, QWidget *Owner, bool Manage)
{
    // Owns the window until it is ready. On failure it is destroyed on return and the caller gets
    // nullptr; on success release hands it over, to Owner through Qt's parent link when there is
    // one.
    std::unique_ptr<TF_SubDic> janela;
    // A separate flag is needed because an exception in PreparaSubDic leaves janela already
    // filled.
    bool preparado = false;
    // A broken sub-dictionary (its table missing, say) leaves the parent
    // window usable without it.
    ExecutarAcao(
        nullptr,
        [&] {
            janela = std::make_unique<TF_SubDic>(Owner);
            preparado = janela->PreparaSubDic(Table, ParentKey, Owner, Manage);
        },
        Table);
    if (!preparado)
        return nullptr;
    // Needed even for an embedded window, since setParent in PreparaSubDic hides the widget.
    janela->show();
    return janela.release();
}

// Connects the window to its table and parent record. Returns false as soon as the data or the
// pages cannot be prepared, leaving it half built, so the caller must discard it. A null Parent
// gives a window of its own.
bool TF_SubDic::PreparaSubDic(const QString &Table, qint64 ParentKey, QWidget *Parent, bool Manage)
{
    // Set before the grid is built, because objectName() is passed to it: table "DEPENDENTES"
    // gives "frmSubDicDEPENDENTES".
    setObjectName(QStringLiteral("frmSubDic") + Table);
    FPaginas = std::make_unique<TPaginasDicionario>(FSub.Dic(), *PGC_Dic);
    if (!FSub.Preparar(Table, ParentKey, Manage))
        return false;
    setWindowTitle(FSub.Descricao());
    FGrade = new TGradeDicionario(FSub.Dic(), *dxDBGrid_Dic, objectName());
    FGrade->Montar();
    dxDBGrid_Dic->DefinirCorLinha([this](int linha) { return CorDaLinha(LinhaAtiva(linha), false); });
    // Done after Montar so that it wraps the delegate the grid has by then. LinhaAtiva expects a
    // dataset row, so the view index is first mapped with IndiceOrigem.
    dxDBGrid_Dic->setItemDelegate(new subdicj_TDelegado(
        dxDBGrid_Dic->itemDelegate(),
        [this](const QModelIndex &indice) { return LinhaAtiva(dxDBGrid_Dic->IndiceOrigem(indice).row()); },
        dxDBGrid_Dic));
    SincronizarGradeConjunto(dxDBGrid_Dic, FSub.Dic().GridDataSet());
    FPaginas->GerenciarSubDicionarios = FSub.Gerencia();
    if (!FPaginas->Gerar())
        return false;
    // Connected only after the pages are generated, so record moves made until then do not reach
    // RegistroMudou; the direct call at the end makes up for them.
    connect(FSub.Dic().DataSet(), &TConjuntoDados::RegistroMudou, this, &TF_SubDic::RegistroMudou);
    connect(PGC_Dic, &QTabWidget::currentChanged, this, [this](int) { Botoes(); });
    if (Parent) {
        // Remembered for BT_FecharClick, which must then close the host and not this widget.
        FEmbutida = true;
        setParent(Parent);
        // Drops the window flags so the form is drawn inside the parent, and the minimum size is
        // cleared so it can shrink with it.
        setWindowFlags(Qt::Widget);
        setMinimumSize(0, 0);
        // A layout already on the parent is reused, since a widget can have only one.
        if (!Parent->layout()) {
            auto *disposicao = new QVBoxLayout(Parent);
            disposicao->setContentsMargins(0, 0, 0, 0);
        }
        Parent->layout()->addWidget(this);
    }
    // Printing is offered once the windows that print are installed.
    mniFichaCadastral->menuAction()->setEnabled(TFabrica<IFichaSubDic>::Registrada());
    mniRelatorio->setEnabled(TFabrica<IRelatorioSubDic>::Registrada());
    Botoes();
    RegistroMudou();
    return true;
}

void TF_SubDic::SubDicOn(qint64 ParentKey)
{
    Executar([this, ParentKey] {
        // The same parent changes nothing, so an edit in progress survives a repeated call.
        if (ParentKey == FSub.RefPai())
            return;
        // An edit begun for another parent record does not follow the
        // clerk to this one.
        Ciclo().Cancelar();
        // When this returns false the page and the buttons stay as they are.
        if (FSub.SubDicOn(ParentKey)) {
            PGC_Dic->setCurrentWidget(Tab_Principal);
            Botoes();
        }
    });
}

// A row of the grid with ATIVO 1.
bool TF_SubDic::LinhaAtiva(int linha) const
{
    const TConjuntoDados *grade = FSub.Dic().GridDataSet();
    const int coluna = grade ? grade->IndiceCampo(QStringLiteral("ATIVO")) : -1;
    // With no grid, no ATIVO column or no valid row, the row counts as active, so tables without
    // that column are never painted as inactive.
    if (coluna < 0 || linha < 0)
        return true;
    // A null ATIVO converts to 0 and so counts as inactive, as does any value other than 1.
    return grade->index(linha, coluna).data(Qt::EditRole).toInt() == 1;
}

// ---- Buttons

// Browsing shows "&Novo", "Edi&tar", "E&xcluir", "&Inativar", "&Fechar",
// "Memória", "Situação" and "Imprimir"; editing shows "&Salvar" and
// "Cancelar" instead. A sub-dictionary that lists its users narrows new,
// edit, delete and inactivate to the rights of the clerk's row.
void TF_SubDic::DefinirAcoes()
{
    TCicloCadastro &ciclo = Ciclo();
    // Shared by the actions that need a row: browsing, with the right to manage, and a list that
    // is not empty. The lambdas below copy it because it ends with this method while they stay in
    // the cycle.
    const auto naLinha = [](const TSituacaoCadastro &s) { return s.Navegando() && s.Gerencia && !s.ListaVazia; };
    // Does not ask for a row, otherwise the first record could never be entered in an empty list.
    ciclo.DefinirAcao(TAcaoCadastro::Novo,
                      [this](const TSituacaoCadastro &s) { return s.Navegando() && s.Gerencia && FSub.Acesso().AcessoNovo; });
    ciclo.DefinirAcao(TAcaoCadastro::Editar,
                      [this, naLinha](const TSituacaoCadastro &s) { return naLinha(s) && FSub.Acesso().AcessoEditar; });
    ciclo.DefinirAcao(TAcaoCadastro::Excluir,
                      [this, naLinha](const TSituacaoCadastro &s) { return naLinha(s) && FSub.Acesso().AcessoExcluir; });
    const QString inativar = QStringLiteral("Inativar");
    ciclo.DefinirAcao(inativar,
                      [this, naLinha](const TSituacaoCadastro &s) { return naLinha(s) && FSub.Acesso().AcessoAtivar; });
    const QString consulta = QStringLiteral("Consulta");
    // Needs no right to manage, so memory, situation and printing stay available to someone who
    // may only look.
    ciclo.DefinirAcao(consulta, [](const TSituacaoCadastro &s) { return s.Navegando(); });

    LigarBotao(BT_Incluir, TAcaoCadastro::Novo, TVisivel::Navegando);
    LigarBotao(BT_Alterar, TAcaoCadastro::Editar, TVisivel::Navegando);
    LigarBotao(BT_Excluir, TAcaoCadastro::Excluir, TVisivel::Navegando);
    LigarBotao(btnInativar, inativar, TVisivel::Navegando);
    LigarBotao(BT_Gravar, TAcaoCadastro::Salvar, TVisivel::EmEdicao);
    LigarBotao(BT_Cancelar, TAcaoCadastro::Cancelar, TVisivel::EmEdicao);
    LigarBotao(BT_Memoria, consulta, TVisivel::Navegando);
    LigarBotao(btnSituacao, consulta, TVisivel::Navegando);
    LigarBotao(btnImprimir, consulta, TVisivel::Navegando);
    LigarBotao(BT_Fechar, TAcaoCadastro::Fechar, TVisivel::Navegando);
}

// The cycle keeps its own copy of these two facts and its rules read that copy, so they must be
// set before AtualizarBotoes.
void TF_SubDic::Botoes()
{
    Ciclo().DefinirGerencia(FSub.Gerencia());
    Ciclo().DefinirListaVazia(FSub.Vazio());
    AtualizarBotoes();
}

// After every move of the record: "&Inativar" for an active row, "&Ativar"
// for an inactive one.
void TF_SubDic::RegistroMudou()
{
    const bool ativo = FSub.RegistroAtivo();
    btnInativar->setText(ativo ? QStringLiteral("&Inativar") : QStringLiteral("&Ativar"));
    ImgBotao(btnInativar, ativo ? 10 : 11);
    // During an edit only the caption and image change; the flags wait until the cycle is browsing
    // again.
    if (Ciclo().Navegando())
        Botoes();
}

// One error boundary: a refused action has said why (EAbortado); any other
// failure is shown here.
void TF_SubDic::Executar(const std::function<void()> &acao)
{
    ExecutarAcao(this, [&] {
        acao();
    });
}

// ---- The record cycle's steps

void TF_SubDic::IniciarInsercao()
{
    FSub.Novo();
}

void TF_SubDic::IniciarEdicao()
{
    FSub.Editar();
}

// A save the engine refuses has shown its message and throws: the row
// stays in edit.
void TF_SubDic::GravarRegistro(TOperacao)
{
    FSub.Salvar();
}

void TF_SubDic::RegistroGravado()
{
    // A first record saved into an empty list makes edit, delete and inactivate possible, so the
    // flags are read again.
    Botoes();
}

void TF_SubDic::EdicaoCancelada()
{
    FSub.Cancelar();
}

bool TF_SubDic::ConfirmarExclusao()
{
    return subdicj_Confirmar(QStringLiteral("Confirma a Exclusão?"));
}

void TF_SubDic::ExcluirRegistro()
{
    // Painting is held back while rows are removed. It must be turned on again on both paths, or
    // the window would stop redrawing, and the exception is then passed on to the caller.
    setUpdatesEnabled(false);
    try {
        FSub.Excluir();
    } catch (...) {
        setUpdatesEnabled(true);
        throw;
    }
    setUpdatesEnabled(true);
    // Back to the list, because the record the edit pages were showing is gone.
    PGC_Dic->setCurrentWidget(Tab_Principal);
    Botoes();
}

void TF_SubDic::btnInativarClick()
{
    if (FSub.Vazio())
        return;
    // The question is chosen from the state before the change: an active record asks about
    // inactivation, an inactive one about activation.
    const QString pergunta = FSub.RegistroAtivo() ? QStringLiteral("Confirma a Inativação?")
                                                  : QStringLiteral("Confirma a Ativação?");
    if (!subdicj_Confirmar(pergunta))
        return;
    // The toggle runs outside the edit cycle, so this method goes back to the list and refreshes
    // the buttons itself. When FSub refuses by throwing, both steps are skipped.
    Executar([this] {
        FSub.AlternarAtivo();
        PGC_Dic->setCurrentWidget(Tab_Principal);
        Botoes();
    });
}

void TF_SubDic::BT_MemoriaClick()
{
    TConjuntoDados *registro = FSub.Dic().DataSet();
    // The grid having rows is not enough: the three keys below come from the record dataset, which
    // must hold a row too.
    if (FSub.Vazio() || !registro || registro->Quantidade() == 0) {
        Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Não há registros para consultar a memória"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    Executar([this, registro] {
        TfrmMemoriaComparacao::ConsultarMemoria(FSub.TabelaDados(), registro->Valor(QStringLiteral("REF_ORIGEM")),
                                                registro->Valor(QStringLiteral("ID_PRINCIPAL")),
                                                registro->Valor(QStringLiteral("REFERENCIAL")));
    });
}

// An embedded window closes the window that holds its page.
void TF_SubDic::BT_FecharClick()
{
    if (FEmbutida) {
        // The search starts at the parent so that it cannot find this window itself, and stops at
        // the nearest TF_Padrao.
        for (QWidget *pai = parentWidget(); pai; pai = pai->parentWidget()) {
            if (auto *janela = qobject_cast<TF_Padrao *>(pai)) {
                janela->FecharJanela();
                return;
            }
        }
        // Reached when no ancestor is a TF_Padrao: the top-level window is closed directly. If
        // that is this window, the normal close below applies.
        if (QWidget *topo = window(); topo != this) {
            topo->close();
            return;
        }
    }
    FecharJanela();
}

// ---- Situation

void TF_SubDic::mniAtivoClick()
{
    AlternarSituacao(false);
}

void TF_SubDic::mniInativoClick()
{
    AlternarSituacao(true);
}

void TF_SubDic::AlternarSituacao(bool inativos)
{
    // Executar deals with the failure itself, so the lines below run even after a refusal. A
    // refused click on "Ativos" has already cleared its mark, and FSub.Ativos(), still true, puts
    // it back.
    Executar([this, inativos] { FSub.AlternarSituacao(inativos); });
    // The menu shows what the view shows, also after a refused click.
    mniAtivo->setChecked(FSub.Ativos());
    mniInativo->setChecked(FSub.Inativos());
    Botoes();
}

// ---- Printing

void TF_SubDic::mniIndividualClick()
{
    const TConjuntoDados *grade = FSub.Dic().GridDataSet();
    // An empty or absent grid gives a null key, which is treated like a row without REFERENCIAL.
    const QVariant chave = grade && grade->Quantidade() > 0 ? grade->Valor(QStringLiteral("REFERENCIAL")) : QVariant();
    if (ValorNulo(chave)) {
        Dialogos().Mensagem(QStringLiteral("Imprimir Ficha Cadastral"),
                            QStringLiteral("Não há registro selecionado para imprimir!"), IDialogos::TIcone::Informacao);
        return;
    }
    // A key of 42 gives "REFERENCIAL = 42"; the conversion to an integer ensures that only a
    // number enters the condition.
    ImprimirFichaCom(QStringLiteral("REFERENCIAL = %1").arg(chave.toLongLong()));
}

void TF_SubDic::mniTodosGridClick()
{
    // Passes the dictionary's external filter in place of a single key; the current order is added
    // by ImprimirFichaCom.
    ImprimirFichaCom(FSub.Dic().GetExternalFilter());
}

void TF_SubDic::ImprimirFichaCom(const QString &condicao)
{
    // The menu's enabled state is set once in PreparaSubDic, so registration is checked again
    // before Criar.
    if (!TFabrica<IFichaSubDic>::Registrada())
        return;
    // Capturing condicao by reference works because Executar finishes the action before it
    // returns.
    Executar([this, &condicao] {
        TFabrica<IFichaSubDic>::Criar()->Executar(FSub.Tabela(), condicao, FSub.Dic().GetOrder(),
                                                  QStringLiteral("Ficha Cadastral"), FSub.RefPai());
    });
}

void TF_SubDic::mniRelatorioClick()
{
    TConjuntoDados *grade = FSub.Dic().GridDataSet();
    TConjuntoDados *registro = FSub.Dic().DataSet();
    if (!TFabrica<IRelatorioSubDic>::Registrada() || !grade || !registro)
        return;
    // Kept because the report receives both datasets by non-const reference and may move their
    // cursors.
    const int linha = dxDBGrid_Dic->LinhaAtualOrigem();
    Executar([this, grade, registro] {
        // The report number is the sub-dictionary's reference plus 100, so reference 7 is passed
        // as 107.
        TFabrica<IRelatorioSubDic>::Criar()->Executar(FSub.RefSubDic() + 100, *grade, *registro);
    });
    // The row is restored only if it still exists; -1 or a shorter list leaves the grid where it
    // is.
    if (linha >= 0 && linha < grade->Quantidade())
        dxDBGrid_Dic->IrParaLinhaOrigem(linha);
}

// ---- Pages

bool TF_SubDic::MudarPagina(int indice)
{
    const int atual = PGC_Dic->currentIndex();
    const int principal = PGC_Dic->indexOf(Tab_Principal);
    // Nothing to change, so the current page and positions outside the range count as success.
    if (indice == atual || indice < 0 || indice >= PGC_Dic->count())
        return true;
    // An empty list has no record for the other pages to show, so the main page cannot be left.
    if (atual == principal && FSub.Vazio())
        return false;
    // Only the return to the list is barred during an edit; moving between edit pages stays free,
    // so a record spread over several pages can be filled in.
    if (indice == principal && Ciclo().EmEdicao()) {
        Dialogos().Mensagem(subdicj_Atencao, QStringLiteral("Grave ou cancele antes de continuar"),
                            IDialogos::TIcone::Informacao);
        return false;
    }
    // Emits currentChanged, which PreparaSubDic connects to Botoes.
    PGC_Dic->setCurrentIndex(indice);
    return true;
}

// The clerk's clicks on the tabs go through MudarPagina; the window's own
// page changes (the edit going to the first edit page) do not.
bool TF_SubDic::eventFilter(QObject *objeto, QEvent *evento)
{
    if (PGC_Dic && objeto == PGC_Dic->tabBar() && evento->type() == QEvent::MouseButtonPress) {
        const auto *clique = static_cast<QMouseEvent *>(evento);
        if (clique->button() == Qt::LeftButton) {
            const int indice = PGC_Dic->tabBar()->tabAt(clique->position().toPoint());
            // tabAt gives -1 for a press beside the tabs, which then goes on to the base class.
            if (indice >= 0) {
                // The result is not needed: the press is consumed either way, because the tab bar
                // would otherwise switch the page itself even after a refusal.
                MudarPagina(indice);
                return true;
            }
        }
    }
    // The base class still receives the events not handled here, including presses of the other
    // mouse buttons.
    return TfrmCicloCadastro::eventFilter(objeto, evento);
}
