/*
 * Builds the access management window: three trees on the left (groups, users, modules) and a
 * stack of pages on the right that follows the current node. CarregarLista fills a tree from flat
 * rows, and Navegar then chooses between the information panels, the rights grid and the two-grid
 * membership pages. The field linha keeps the folder whose membership page is open; the add and
 * remove buttons write through TAcoesAcessos, patch the tree under linha and reread the grids.
 * Rights are edited in FDireitos under the inherited edit cycle, and EstadoMudou hides the left
 * side meanwhile, so the node cannot change under pending edits.
 */
#include "F_Geren_Acessos.h"

#include "AcaoJanela.h"

#include "AcoesAcessos.h"
#include "Auditoria.h"
#include "ConfAcessos.h"
#include "Despachante.h"
#include "Dialogos.h"
#include "DireitosGrade.h"
#include "F_Cad_Grupos.h"
#include "F_Cad_User.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "ImprimirRelatoriosAcesso.h"
#include "Info.h"
#include "frmVisualizarAcessos.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor only if it still points to that window, so
// with two windows open it refers to the one created last.
TF_Geren_Acessos *F_Geren_Acessos = nullptr;

namespace {

// The title of the window and of the messages of its actions.
const QString gac_Titulo = QStringLiteral("Gerenciamento de Acessos");
// The window's own save and cancel of the rights, each after its question.
const QString gac_SalvarAcessos = QStringLiteral("SalvarAcessos");
const QString gac_CancelarAcessos = QStringLiteral("CancelarAcessos");
// Linked in LigarCiclo to the navigating state, so the export button follows the cycle just as the
// save and cancel buttons do.
const QString gac_Exportar = QStringLiteral("Exportar");

// Icon numbers of the tree nodes.
enum : int {
    // The values are explicit because the number itself goes to IconeArvoreAcessos and is also
    // stored in the node; renumbering one changes the picture it selects.
    gac_IconePastaModulos = 0,    // also a module at the root of the modules tree
    gac_IconeGrupo = 1,           // also the "Grupos" folder
    gac_IconePastaUsuarios = 2,
    gac_IconeModulo = 3,
    gac_IconeUsuario = 4,
    gac_IconeItemGrupo = 5,
    gac_IconeUsuarioBloqueado = 6,
    gac_IconeUsuarioInativo = 7,
};

// Roles of the data behind a node: the icon number sits in column 0 under this role, while the id
// (column 2) and the extra value (column 3) use the next one.
constexpr int gac_PapelIcone = Qt::UserRole;
// Holds the typed QVariant next to the visible text, so gac_Id and gac_Extra need not parse what
// the column shows.
constexpr int gac_PapelValor = Qt::UserRole + 1;

// Columns of the page grids.
constexpr int gac_ColChave = 0;       // MODULO or USUARIO
constexpr int gac_ColDescricao = 1;   // DS_MODULO or DS_USUARIO
// Hidden on screen but still read by gac_LinhasSelecionadas; on the user pages its text is turned
// back into the user's id.
constexpr int gac_ColOculta = 2;      // ACESSO or ID_USUARIO

// The order matters: a position here is also the id of the matching radio button of the batch box,
// so id 2 stands for "Restringir". The same texts fill the drop-down of the grid.
const QStringList gac_ValoresAcesso{QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("Restringir")};

QIcon gac_Icone(int numero)
{
    return IconeArvoreAcessos(numero);
}

// Turns the status text, kept as the extra value of a root of the users tree, into one of the
// three user icons.
int gac_IconeUsuarioPorEstado(const QString &intruso)
{
    switch (SituacaoUsuario(intruso)) {
    case TSituacaoUsuario::Ativo: return gac_IconeUsuario;
    case TSituacaoUsuario::Bloqueado: return gac_IconeUsuarioBloqueado;
    case TSituacaoUsuario::Inativo: return gac_IconeUsuarioInativo;
    }
    // Reached only if the status is none of the three cases above; the function then still returns
    // a usable icon.
    return gac_IconeUsuario;
}

// The folder icons of each tree (first folder, second folder) and the icon
// of the items of each folder.
struct TIconesArvore
{
    // Both arrays are indexed by the folder number, 0 or 1, that CarregarArvore works out for the
    // current folder.
    int Pasta[2];
    int Item[2];
};

// For the users tab, folder 1 gives gac_IconeGrupo for the folder and gac_IconeItemGrupo for the
// nodes inside it.
TIconesArvore gac_IconesDaAba(int aba)
{
    switch (aba) {
    case TF_Geren_Acessos::abaGrupos: return {{gac_IconePastaModulos, gac_IconePastaUsuarios}, {gac_IconeModulo, gac_IconeUsuario}};
    case TF_Geren_Acessos::abaUsuarios: return {{gac_IconePastaModulos, gac_IconeGrupo}, {gac_IconeModulo, gac_IconeItemGrupo}};
    // The modules tab: the users folder comes first and the groups folder second, as
    // NavegarModulos expects when it reads folder 0 as users.
    default: return {{gac_IconePastaUsuarios, gac_IconeGrupo}, {gac_IconeUsuario, gac_IconeItemGrupo}};
    }
}

// Counts the ancestors: a root is 0, a folder under it 1, and a module, user or group inside the
// folder 2. The navigation methods branch on these three values.
int gac_Nivel(const QTreeWidgetItem *no)
{
    int nivel = 0;
    for (const QTreeWidgetItem *p = no->parent(); p; p = p->parent())
        ++nivel;
    return nivel;
}

// The folder number (0 or 1) of a level-1 node, or of the folder of a
// level-2 node.
int gac_Pasta(const QTreeWidgetItem *no)
{
    // The number is the folder's position under its root, so both folders must exist there in a
    // fixed order. A node inside the second folder has level 2, its parent is child 1 of the root,
    // and the result is 1; a root has no parent and gives -1.
    const QTreeWidgetItem *pasta = gac_Nivel(no) == 2 ? no->parent() : no;
    // indexOfChild takes a non-const pointer but only compares it, which is why the cast changes
    // nothing in the node.
    return pasta->parent() ? pasta->parent()->indexOfChild(const_cast<QTreeWidgetItem *>(pasta)) : -1;
}

QString gac_Nome(const QTreeWidgetItem *no) { return no->text(0); }
QString gac_Descricao(const QTreeWidgetItem *no) { return no->text(1); }
// A missing or non-numeric id comes out as 0, which PrepararMenuUsuarios also uses for "no user".
int gac_Id(const QTreeWidgetItem *no) { return no->data(2, gac_PapelValor).toInt(); }
// Without an extra value this is an invalid QVariant, whose toInt() is 0; the checks for 1 in
// NavegarGrupos then refuse the node.
QVariant gac_Extra(const QTreeWidgetItem *no) { return no->data(3, gac_PapelValor); }

// Accepts null and returns null, so FocusedItem can pass on an empty current item without testing
// it.
QTreeWidgetItem *gac_Raiz(QTreeWidgetItem *no)
{
    while (no && no->parent())
        no = no->parent();
    return no;
}

// The drop-down of the "Acesso" column.
class TDelegadoAcesso : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The view passes its own widget as parent and so owns the editor; the delegate keeps no
        // pointer to it.
        auto *combo = new QComboBox(pai);
        combo->addItems(gac_ValoresAcesso);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override
    {
        // The combo is not editable, so a value is selected only when its text equals one of
        // gac_ValoresAcesso.
        static_cast<QComboBox *>(editor)->setCurrentText(indice.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override
    {
        // The index belongs to the filter model, because that is the model grdAcessos shows; the
        // write goes in through the filter rather than straight to FDireitos.
        modelo->setData(indice, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }
};

// Common base of the rights grid and the page grids: whole rows, several at a time, because the
// batch and membership actions work on selected rows. Editing starts switched off, and only the
// rights grid has it turned on, in EstadoMudou.
QTableView *gac_NovaGrade(QWidget *pai)
{
    auto *grade = new QTableView(pai);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setDefaultSectionSize(22);
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

// Hands the two labels back through the reference parameters so the navigation can fill them
// later. The panel starts hidden; MostrarVazio decides when it appears.
QWidget *gac_Painel(QWidget *pai, QLabel *&nome, QLabel *&descricao)
{
    auto *painel = new QWidget(pai);
    auto *l = new QVBoxLayout(painel);
    l->setContentsMargins(0, 0, 0, 6);
    nome = new QLabel(painel);
    QFont negrito = nome->font();
    negrito.setBold(true);
    nome->setFont(negrito);
    descricao = new QLabel(painel);
    l->addWidget(nome);
    l->addWidget(descricao);
    painel->hide();
    return painel;
}

} // namespace

// ---- Creation

TF_Geren_Acessos::TF_Geren_Acessos(QWidget *dono)
    : TfrmCicloCadastro(gac_Titulo, dono)
{
    F_Geren_Acessos = this;
    setObjectName(QStringLiteral("F_Geren_Acessos"));
    setMinimumSize(750, 480);
    resize(1000, 620);

    PreencherDocumentosFuncionarios();
    // The scope is read here, when the window is built, and then handed to the tree queries and
    // the write actions. A change to the current user's own rights is therefore not picked up
    // until the window is opened again.
    FEscopo = LerEscopoAcessos(Info.Codigo_Usuario, ConfAcessos1().Conferir(QStringLiteral("UVE_USERS_SUPER")));

    // Both models must exist before CriarPaginaAcessos, which puts the filter into the grid. Since
    // the grid shows the filter and not FDireitos, a grid row has to go through mapToSource before
    // it can index FDireitos->Linhas().
    FDireitos = new TModeloDireitos(this);
    FFiltroDireitos = new TFiltroDireitos(this);
    FFiltroDireitos->setSourceModel(FDireitos);

    auto *raiz = new QVBoxLayout(this);
    auto *divisor = new QSplitter(Qt::Horizontal, this);
    auto *esquerda = new QWidget(divisor);
    FEsquerda = esquerda;
    CriarEsquerda(esquerda);
    // Created before the pages because they take it as their parent.
    pgcAcessos = new QStackedWidget(divisor);
    tabAcessos = CriarPaginaAcessos();
    tabVazio = CriarPaginaVazia();
    // The label, grid and button arguments are references that CriarPaginaDupla assigns, so these
    // members are not valid until the call returns.
    tabAddModuloGrupo = CriarPaginaDupla(lblGrupoModulo, QStringLiteral("Cadastro de Módulos"),
                                         QStringLiteral(" Módulos disponíveis"), QStringLiteral(" Módulos cadastrados no grupo"),
                                         grdModulosDisponiveisGrupo, grdModulosGrupo, btnAddModuloGrupo, btnRemModuloGrupo);
    tabAddUsuarioGrupo = CriarPaginaDupla(lblGrupoUsuario, QStringLiteral("Cadastro de Usuários"),
                                          QStringLiteral(" Usuários disponíveis"), QStringLiteral(" Usuários cadastrados no grupo"),
                                          grdUsuariosDisponiveisGrupo, grdUsuariosGrupo, btnAddUsuarioGrupo, btnRemUsuarioGrupo);
    tabAddModuloUsuario = CriarPaginaDupla(lblUsuarioModulo, QStringLiteral("Cadastro de Módulos"),
                                           QStringLiteral(" Módulos disponíveis"), QStringLiteral(" Módulos cadastrados para o usuário"),
                                           grdModulosDisponiveisUsuario, grdModulosUsuario, btnAddModuloUsuario, btnRemModuloUsuario);
    // The order of insertion does not matter, as the code switches pages by widget pointer and not
    // by index.
    for (QWidget *pagina : {tabAcessos, tabVazio, tabAddModuloGrupo, tabAddUsuarioGrupo, tabAddModuloUsuario})
        pgcAcessos->addWidget(pagina);
    divisor->addWidget(esquerda);
    divisor->addWidget(pgcAcessos);
    divisor->setStretchFactor(0, 2);
    divisor->setStretchFactor(1, 5);
    // The starting widths add up to the 1000 pixels given to resize; later changes of width are
    // shared by the stretch factors, 2 to 5.
    divisor->setSizes({290, 710});
    raiz->addWidget(divisor, 1);

    pnlBotoes = new QWidget(this);
    auto *botoes = new QHBoxLayout(pnlBotoes);
    botoes->setContentsMargins(0, 0, 0, 0);
    chkExibirInativos = new QCheckBox(QStringLiteral("Exibir usuários inativos"), pnlBotoes);
    btnVisualizar = new QToolButton(pnlBotoes);
    btnVisualizar->setText(QStringLiteral("&Visualizar"));
    btnVisualizar->setPopupMode(QToolButton::InstantPopup);
    btnVisualizar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), pnlBotoes);
    botoes->addWidget(chkExibirInativos);
    botoes->addStretch(1);
    botoes->addWidget(btnVisualizar);
    botoes->addWidget(btnFechar);
    raiz->addWidget(pnlBotoes);

    // Comes after the trees, pages and bottom buttons, since the menus connect to the trees and
    // attach to btnVisualizar, and MudaIcones touches the buttons of the pages too.
    CriarMenus();
    MudaIcones();

    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    // The clicked signal is not sent by setChecked, so only a user's click reloads the tree. The
    // reload takes whichever tab is open, although the box affects just the users tree.
    connect(chkExibirInativos, &QCheckBox::clicked, this, [this] { CarregarLista(pgcModosAcesso->currentIndex()); });
    connect(pgcModosAcesso, &QTabWidget::currentChanged, this, &TF_Geren_Acessos::AbaMudando);
    for (QTreeWidget *arvore : {trlGrupos, trlUsuarios, trlModulos})
        connect(arvore, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *atual) {
            // Clearing and filling a tree also change its current item; without this flag a reload
            // would navigate to half-built nodes.
            if (!FCarregando)
                Navegar(atual);
        });
    connect(edtPesquisar, &QLineEdit::returnPressed, this, [this] { CarregarLista(pgcModosAcesso->currentIndex()); });
    connect(btnPesquisar, &QToolButton::clicked, this, [this] { CarregarLista(pgcModosAcesso->currentIndex()); });
    // textEdited ignores changes made by code, so the clear() in AbaMudando does not cause a
    // second load of the tree. Typing does not search by itself: Enter or the button does, and
    // emptying the box restores the full list.
    connect(edtPesquisar, &QLineEdit::textEdited, this, [this](const QString &texto) {
        if (texto.isEmpty())
            CarregarLista(pgcModosAcesso->currentIndex());
    });

    // Outside the edit mode a double click starts it, under the same condition as the button.
    // During the edit the double click is left to the cell's own editor.
    connect(grdAcessos, &QTableView::doubleClicked, this, [this] {
        if (btnEditar->isEnabled() && !Ciclo().EmEdicao())
            btnEditarClick();
    });
    connect(btnSalvar, &QPushButton::clicked, this, &TF_Geren_Acessos::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TF_Geren_Acessos::btnCancelarClick);
    connect(btnExportar, &QPushButton::clicked, this, &TF_Geren_Acessos::btnExportarClick);
    LigarCiclo();
    connect(grpAcessosLote, &QButtonGroup::idClicked, this, &TF_Geren_Acessos::rdgAcessosLoteClick);
    connect(edtPesquisaAcessos, &QLineEdit::textChanged, this, &TF_Geren_Acessos::AoMudarPesquisaAcessos);
    connect(btnAddModuloGrupo, &QPushButton::clicked, this, &TF_Geren_Acessos::btnAddModuloGrupoClick);
    connect(btnRemModuloGrupo, &QPushButton::clicked, this, &TF_Geren_Acessos::btnRemModuloGrupoClick);
    connect(btnAddUsuarioGrupo, &QPushButton::clicked, this, &TF_Geren_Acessos::btnAddUsuarioGrupoClick);
    connect(btnRemUsuarioGrupo, &QPushButton::clicked, this, &TF_Geren_Acessos::btnRemUsuarioGrupoClick);
    connect(btnAddModuloUsuario, &QPushButton::clicked, this, &TF_Geren_Acessos::btnAddModuloUsuarioClick);
    connect(btnRemModuloUsuario, &QPushButton::clicked, this, &TF_Geren_Acessos::btnRemModuloUsuarioClick);

    // CriarEsquerda gave this tree a custom menu; switching the policy off stops the request
    // signal, so without total access the group menu never opens. The users tree needs no such
    // line because PodeMudarAba keeps its tab closed to these users.
    if (!FEscopo.AcessoTotal)
        trlGrupos->setContextMenuPolicy(Qt::NoContextMenu);
    mniGridAcessos->setEnabled(false);
    // The window starts on the empty page; FormShow later picks the tab and loads the first tree.
    pgcAcessos->setCurrentWidget(tabVazio);
}

TF_Geren_Acessos::~TF_Geren_Acessos()
{
    // The test keeps a window that is closing from clearing the pointer of a newer one.
    if (F_Geren_Acessos == this)
        F_Geren_Acessos = nullptr;
}

void TF_Geren_Acessos::CriarEsquerda(QWidget *esquerda)
{
    auto *l = new QVBoxLayout(esquerda);
    l->setContentsMargins(0, 0, 0, 0);
    pnlPesquisa = new QWidget(esquerda);
    auto *lp = new QHBoxLayout(pnlPesquisa);
    lp->setContentsMargins(0, 0, 0, 0);
    edtPesquisar = new QLineEdit(pnlPesquisa);
    btnPesquisar = new QToolButton(pnlPesquisa);
    btnPesquisar->setToolTip(QStringLiteral("Pesquisar"));
    ImgBotao(btnPesquisar, 37);
    lp->addWidget(edtPesquisar, 1);
    lp->addWidget(btnPesquisar);
    l->addWidget(pnlPesquisa);

    pgcModosAcesso = new QTabWidget(esquerda);
    // Creates one tree and returns it for addTab while also setting the member through the
    // reference. The four columns are name, description, id and extra value; the last three are
    // hidden and serve as storage for the gac_ accessors.
    const auto novaArvore = [this](QTreeWidget *&arvore, const QString &nome) {
        arvore = new QTreeWidget(pgcModosAcesso);
        arvore->setObjectName(nome);
        arvore->setColumnCount(4);
        arvore->setHeaderHidden(true);
        for (int c = 1; c < 4; ++c)
            arvore->setColumnHidden(c, true);
        arvore->setContextMenuPolicy(Qt::CustomContextMenu);
        return arvore;
    };
    // The tab positions must agree with abaGrupos, abaUsuarios and abaModulos, because
    // currentIndex() is compared directly with them.
    pgcModosAcesso->addTab(novaArvore(trlGrupos, QStringLiteral("trlGrupos")), QStringLiteral("&Grupos"));
    pgcModosAcesso->addTab(novaArvore(trlUsuarios, QStringLiteral("trlUsuarios")), QStringLiteral("&Usuários"));
    pgcModosAcesso->addTab(novaArvore(trlModulos, QStringLiteral("trlModulos")), QStringLiteral("&Módulos"));
    // Undoes the custom policy set by the lambda: the modules tree has no pop-up menu connected in
    // CriarMenus.
    trlModulos->setContextMenuPolicy(Qt::NoContextMenu);
    l->addWidget(pgcModosAcesso, 1);
}

QWidget *TF_Geren_Acessos::CriarPaginaAcessos()
{
    auto *pagina = new QWidget(pgcAcessos);
    auto *l = new QVBoxLayout(pagina);
    lblTituloAcesso1 = new QLabel(pagina);
    lblTituloAcesso2 = new QLabel(pagina);
    QFont negrito = lblTituloAcesso1->font();
    negrito.setBold(true);
    lblTituloAcesso1->setFont(negrito);
    lblTituloAcesso2->setFont(negrito);
    edtPesquisaAcessos = new QLineEdit(pagina);
    edtPesquisaAcessos->setPlaceholderText(QStringLiteral("Pesquisar"));
    grdAcessos = gac_NovaGrade(pagina);
    // The model goes in before the column settings below, which refer to columns that exist only
    // once the grid has a model.
    grdAcessos->setModel(FFiltroDireitos);
    // The grid does not take ownership of a column delegate, so the grid is given as its parent to
    // have it deleted along with it.
    grdAcessos->setItemDelegateForColumn(TModeloDireitos::colAcesso, new TDelegadoAcesso(grdAcessos));
    // Reverses the default of gac_NovaGrade, so the spare width goes to the description and not to
    // the last column.
    grdAcessos->horizontalHeader()->setStretchLastSection(false);
    grdAcessos->horizontalHeader()->setSectionResizeMode(TModeloDireitos::colDescricao, QHeaderView::Stretch);
    grdAcessos->setColumnWidth(TModeloDireitos::colCodigo, 60);
    grdAcessos->setColumnWidth(TModeloDireitos::colAcesso, 110);

    rdgAcessosLote = new QGroupBox(QStringLiteral("Aplicar acesso aos selecionados:"), pagina);
    auto *lr = new QHBoxLayout(rdgAcessosLote);
    grpAcessosLote = new QButtonGroup(rdgAcessosLote);
    for (int i = 0; i < gac_ValoresAcesso.size(); ++i) {
        auto *opcao = new QRadioButton(gac_ValoresAcesso.at(i), rdgAcessosLote);
        // The button id is the index into gac_ValoresAcesso; rdgAcessosLoteClick uses it to get
        // the text back.
        grpAcessosLote->addButton(opcao, i);
        lr->addWidget(opcao);
    }
    // Batch changes make sense only during an edit, so EstadoMudou shows the box then.
    rdgAcessosLote->hide();

    auto *barra = new QHBoxLayout;
    btnExportar = new QPushButton(QStringLiteral("&Exportar"), pagina);
    btnEditar = new QPushButton(QStringLiteral("E&ditar"), pagina);
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), pagina);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), pagina);
    barra->addWidget(btnExportar);
    barra->addStretch(1);
    barra->addWidget(btnEditar);
    barra->addWidget(btnSalvar);
    barra->addWidget(btnCancelar);

    l->addWidget(lblTituloAcesso1);
    l->addWidget(lblTituloAcesso2);
    l->addWidget(edtPesquisaAcessos);
    l->addWidget(grdAcessos, 1);
    l->addWidget(rdgAcessosLote);
    l->addLayout(barra);
    return pagina;
}

QWidget *TF_Geren_Acessos::CriarPaginaVazia()
{
    auto *pagina = new QWidget(pgcAcessos);
    // CarregarArvore casts this layout to QVBoxLayout to reorder the panels, so it has to stay of
    // that type. The final stretch keeps visible panels at the top.
    auto *l = new QVBoxLayout(pagina);
    pnlDadosGrupo = gac_Painel(pagina, lblNomeGrupo, lblDescricaoGrupo);
    pnlDadosUsuario = gac_Painel(pagina, lblNomeUsuario, lblDescricaoUsuario);
    pnlDadosModulo = gac_Painel(pagina, lblNomeModulo, lblDescricaoModulo);
    l->addWidget(pnlDadosGrupo);
    l->addWidget(pnlDadosUsuario);
    l->addWidget(pnlDadosModulo);
    l->addStretch(1);
    return pagina;
}

// Builds one membership page: available rows with an add button on the left, registered rows with
// a remove button on the right. It assigns the header, both grids and both buttons through
// references; the caller connects them and ReabrirPaginas fills the grids.
QWidget *TF_Geren_Acessos::CriarPaginaDupla(QLabel *&cabecalho, const QString &titulo, const QString &tituloDisponiveis,
                                            const QString &tituloCadastrados, QTableView *&disponiveis,
                                            QTableView *&cadastrados, QPushButton *&adicionar, QPushButton *&remover)
{
    auto *pagina = new QWidget(pgcAcessos);
    auto *l = new QVBoxLayout(pagina);
    cabecalho = new QLabel(pagina);
    QFont negrito = cabecalho->font();
    negrito.setBold(true);
    cabecalho->setFont(negrito);
    l->addWidget(cabecalho);
    l->addWidget(new QLabel(titulo, pagina));
    auto *divisor = new QSplitter(Qt::Horizontal, pagina);
    // Called once per side, and the order of the calls is the order on the screen.
    const auto lado = [divisor](const QString &rotulo, QTableView *&grade, QPushButton *&botao, const QString &texto) {
        auto *caixa = new QWidget(divisor);
        auto *lc = new QVBoxLayout(caixa);
        lc->setContentsMargins(0, 0, 0, 0);
        lc->addWidget(new QLabel(rotulo, caixa));
        grade = gac_NovaGrade(caixa);
        // Each grid owns its own QStandardItemModel; PreencherModulos and PreencherUsuarios cast
        // grade->model() to that type without checking.
        grade->setModel(new QStandardItemModel(grade));
        lc->addWidget(grade, 1);
        botao = new QPushButton(texto, caixa);
        lc->addWidget(botao, 0, Qt::AlignRight);
        divisor->addWidget(caixa);
    };
    lado(tituloDisponiveis, disponiveis, adicionar, QStringLiteral("A&dicionar"));
    lado(tituloCadastrados, cadastrados, remover, QStringLiteral("&Remover"));
    l->addWidget(divisor, 1);
    return pagina;
}

void TF_Geren_Acessos::CriarMenus()
{
    ppmGrupos = new QMenu(this);
    mniNovoGrupo = ppmGrupos->addAction(QStringLiteral("&Novo Grupo"), this, &TF_Geren_Acessos::mniNovoGrupoClick);
    mniEditarGrupo = ppmGrupos->addAction(QStringLiteral("Edit&ar Grupo"), this, &TF_Geren_Acessos::mniEditarGrupoClick);
    mniExcluirGrupo = ppmGrupos->addAction(QStringLiteral("&Excluir Grupo"), this, &TF_Geren_Acessos::mniExcluirGrupoClick);
    // The entries are adjusted for the current node before the menu is shown, since popup()
    // returns without waiting for a choice.
    connect(trlGrupos, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PrepararMenuGrupos();
        // The point arrives in viewport coordinates, so it is mapped through the viewport and not
        // through the tree itself.
        ppmGrupos->popup(trlGrupos->viewport()->mapToGlobal(p));
    });

    ppmUsuarios = new QMenu(this);
    mniNovoUsuario = ppmUsuarios->addAction(QStringLiteral("Novo Usuário"), this, &TF_Geren_Acessos::mniNovoUsuarioClick);
    mniEditarUsuario = ppmUsuarios->addAction(QStringLiteral("Editar Usuário"), this, &TF_Geren_Acessos::mniEditarUsuarioClick);
    // The three state entries share one handler and differ in the number, which
    // mniReativarUsuarioClick casts to TAcoesAcessos::TAcaoEstado.
    mniInativarUsuario = ppmUsuarios->addAction(QStringLiteral("Inativar Usuário"), this, [this] { mniReativarUsuarioClick(0); });
    mniReativarUsuario = ppmUsuarios->addAction(QStringLiteral("Reativar Usuário"), this, [this] { mniReativarUsuarioClick(1); });
    mniDesbloquearUsuario =
        ppmUsuarios->addAction(QStringLiteral("Desbloquear Usuário"), this, [this] { mniReativarUsuarioClick(2); });
    connect(trlUsuarios, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PrepararMenuUsuarios();
        ppmUsuarios->popup(trlUsuarios->viewport()->mapToGlobal(p));
    });

    ppmVisualizar = new QMenu(this);
    QMenu *simples = ppmVisualizar->addMenu(QStringLiteral("Acessos Simples"));
    // The second argument is turned into the report's filter letter in mniTodosAcessosClick: 0
    // gives "T", 1 gives "S" and 2 gives "N".
    simples->addAction(QStringLiteral("&Todos"), this, [this] { mniTodosAcessosClick(false, 0); });
    simples->addAction(QStringLiteral("&Com Acesso"), this, [this] { mniTodosAcessosClick(false, 1); });
    simples->addAction(QStringLiteral("&Sem Acesso"), this, [this] { mniTodosAcessosClick(false, 2); });
    QMenu *detalhados = ppmVisualizar->addMenu(QStringLiteral("Acessos Detalhados"));
    detalhados->addAction(QStringLiteral("&Todos"), this, [this] { mniTodosAcessosClick(true, 0); });
    detalhados->addAction(QStringLiteral("&Com Acesso"), this, [this] { mniTodosAcessosClick(true, 1); });
    mniGridAcessos = ppmVisualizar->addAction(QStringLiteral("&Grid"), this, &TF_Geren_Acessos::mniGridAcessosClick);
    mniUltimosAcessos = ppmVisualizar->addAction(QStringLiteral("Últimos Acessos por Usuário"), this,
                                                 &TF_Geren_Acessos::mniUltimosAcessosClick);
    mniUsuarioPorAcesso = ppmVisualizar->addAction(QStringLiteral("Usuários por Acesso"), this,
                                                   &TF_Geren_Acessos::mniUsuarioPorAcessoClick);
    // Decided anew at each opening, because the entry reads the rows selected in the rights grid
    // and so makes sense only while that page is in front.
    connect(ppmVisualizar, &QMenu::aboutToShow, this,
            [this] { mniUsuarioPorAcesso->setVisible(pgcAcessos->currentWidget() == tabAcessos); });
    btnVisualizar->setMenu(ppmVisualizar);
}

void TF_Geren_Acessos::MudaIcones()
{
    ImgBotao(btnFechar, 24);
    ImgBotao(btnVisualizar, 43);
    ImgBotao(btnExportar, 23);
    ImgBotao(btnEditar, 20);
    ImgBotao(btnSalvar, 42);
    ImgBotao(btnCancelar, 10);
    for (QPushButton *b : {btnAddModuloGrupo, btnAddUsuarioGrupo, btnAddModuloUsuario})
        ImgBotao(b, 1);
    for (QPushButton *b : {btnRemModuloGrupo, btnRemUsuarioGrupo, btnRemModuloUsuario})
        ImgBotao(b, 40);
}

// ---- Show and close

void TF_Geren_Acessos::FormShow()
{
    TfrmCicloCadastro::FormShow();
    // Without total access the window starts on the modules, the one tab that PodeMudarAba grants
    // to these users without a further condition.
    const int aba = FEscopo.AcessoTotal ? abaGrupos : abaModulos;
    // Set before the call to AbaMudando, which then sees no change of tab and skips both the
    // permission check and the clearing of the search.
    FAbaAtual = aba;
    // Selects the tab with its signal blocked, leaving the explicit AbaMudando below as the single
    // load. That call is needed because a tab that was already current would send no signal
    // either.
    IniciarPage(aba);
    AbaMudando(aba);
}

void TF_Geren_Acessos::FormClose(TCloseAction &acao)
{
    TfrmCicloCadastro::FormClose(acao);
    // Raised on closing whether or not anything was changed here.
    Info.RefreshPrincipal = true;
}

void TF_Geren_Acessos::IniciarPage(int aba)
{
    // Keeps setCurrentIndex from running AbaMudando; the guard lifts the block at the end of the
    // method.
    const QSignalBlocker bloqueio(pgcModosAcesso);
    pgcModosAcesso->setCurrentIndex(aba);
    pgcAcessos->setCurrentWidget(tabVazio);
}

// ---- Trees

QTreeWidget *TF_Geren_Acessos::ArvoreAtiva() const
{
    switch (pgcModosAcesso->currentIndex()) {
    case abaGrupos: return trlGrupos;
    case abaUsuarios: return trlUsuarios;
    default: return trlModulos;
    }
}

void TF_Geren_Acessos::CarregarLista(int aba)
{
    // The lambda captures locals by reference, so it relies on ExecutarAcao running it before
    // returning.
    ExecutarAcao(this, [&] {
        // One search box serves the three trees, and its text applies to the tab being loaded. The
        // inactive filter is passed only to the users query.
        const QString pesquisa = edtPesquisar->text();
        if (aba == abaGrupos)
            CarregarArvore(trlGrupos, ArvoreGrupos(FEscopo, pesquisa), aba);
        else if (aba == abaUsuarios)
            CarregarArvore(trlUsuarios, ArvoreUsuarios(FEscopo, pesquisa, chkExibirInativos->isChecked()), aba);
        else
            CarregarArvore(trlModulos, ArvoreModulos(FEscopo, pesquisa), aba);
    }, gac_Titulo);
}

// Turns a flat list into a tree by remembering the last root and the last folder. The rows must
// therefore arrive in tree order, for example levels 0, 1, 2, 2, 1, 2: the first two items go to
// the first folder and the last one to the second.
void TF_Geren_Acessos::CarregarArvore(QTreeWidget *arvore, const QList<TLinhaArvore> &linhas, int aba)
{
    // Silences currentItemChanged until the tree is complete.
    FCarregando = true;
    arvore->setUpdatesEnabled(false);
    arvore->clear();
    const TIconesArvore icones = gac_IconesDaAba(aba);
    QTreeWidgetItem *raiz = nullptr;
    QTreeWidgetItem *item = nullptr;
    int pasta = 0;
    for (const TLinhaArvore &l : linhas) {
        // A root takes its icon from the tab, and in the users tree from the status text in Extra.
        if (l.Nivel == 0) {
            int icone = aba == abaGrupos ? gac_IconeGrupo : gac_IconePastaModulos;
            if (aba == abaUsuarios)
                icone = gac_IconeUsuarioPorEstado(l.Extra.toString());
            raiz = AddItem(arvore, nullptr, l.Extra, l.Descricao, l.Nome, l.Id, icone);
        } else if (l.Nivel == 1 && raiz) {
            // The folder number comes from the row's id here but from the child position in
            // gac_Pasta. The two agree only while the row with IdPrimeiraPasta comes first under
            // its root.
            pasta = l.Id.toInt() == IdPrimeiraPasta ? 0 : 1;
            item = AddItem(arvore, raiz, l.Extra, l.Descricao, l.Nome, l.Id, icones.Pasta[pasta]);
        } else if (l.Nivel == 2 && item) {
            // Items take their folder's icon; only a user at the root of
            // the users tree shows his status.
            AddItem(arvore, item, l.Extra, l.Descricao, l.Nome, l.Id, icones.Item[pasta]);
        }
    }
    arvore->setUpdatesEnabled(true);
    FCarregando = false;
    // The information panels in the order of the tree.
    auto *painel = static_cast<QVBoxLayout *>(tabVazio->layout());
    // The panel of the root goes on top and that of the item below it: in the users tree, a group
    // inside a user shows the user first. The modules tree shows only its own panel and needs no
    // change of order.
    if (aba == abaGrupos || aba == abaUsuarios) {
        painel->removeWidget(pnlDadosGrupo);
        painel->removeWidget(pnlDadosUsuario);
        painel->insertWidget(0, aba == abaGrupos ? pnlDadosGrupo : pnlDadosUsuario);
        painel->insertWidget(1, aba == abaGrupos ? pnlDadosUsuario : pnlDadosGrupo);
    }
    arvore->setFocus();
    // After a reload no panel stays up, so the page does not describe a node of the previous list.
    pgcAcessos->setCurrentWidget(tabVazio);
    MostrarVazio(false, false, false);
}

// Creates a node at the root when pai is null, otherwise at the end of pai. It serves both the
// initial load and the add buttons, so new nodes carry the same stored values that the navigation
// reads.
QTreeWidgetItem *TF_Geren_Acessos::AddItem(QTreeWidget *arvore, QTreeWidgetItem *pai, const QVariant &extra,
                                           const QString &descricao, const QString &nome, const QVariant &id, int icone)
{
    auto *no = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(arvore);
    // The name is stored trimmed, and it is later used as the module key and as the text
    // RemoveChildNodeByName looks for.
    no->setText(0, nome.trimmed());
    no->setText(1, descricao.trimmed());
    no->setText(2, id.isNull() ? QString() : id.toString());
    no->setData(2, gac_PapelValor, id);
    // A null extra value leaves column 3 without data, which the readers see as 0 or as empty
    // text.
    if (!extra.isNull()) {
        no->setText(3, extra.toString());
        no->setData(3, gac_PapelValor, extra);
    }
    // A QIcon cannot be turned back into its number, so the number is stored too, for IconeDoNo.
    no->setData(0, gac_PapelIcone, icone);
    no->setIcon(0, gac_Icone(icone));
    // A non-supervisor sees in bold the modules of a group he may change.
    if (arvore == trlGrupos && icone == gac_IconeModulo && !FEscopo.AcessoTotal && extra.toInt() == 1) {
        QFont negrito = no->font(0);
        negrito.setBold(true);
        no->setFont(0, negrito);
    }
    return no;
}

int TF_Geren_Acessos::IconeDoNo(const QTreeWidgetItem *no)
{
    return no->data(0, gac_PapelIcone).toInt();
}

// Returns the root above the current node and not the node itself: with a module inside a group
// focused, the result is the group. It is null when the tree has no current node.
QTreeWidgetItem *TF_Geren_Acessos::FocusedItem(QTreeWidget *arvore)
{
    return gac_Raiz(arvore->currentItem());
}

// Removes the first visible direct child whose name matches exactly, including case. Names in the
// tree are trimmed, so a name with outer spaces would find nothing.
void TF_Geren_Acessos::RemoveChildNodeByName(QTreeWidgetItem *no, const QString &nome)
{
    for (int i = 0; i < no->childCount(); ++i) {
        if (!no->child(i)->isHidden() && no->child(i)->text(0) == nome) {
            // takeChild only detaches the node, so it has to be deleted here. The return right
            // after it matters as well, since the removal shifts the remaining indexes.
            delete no->takeChild(i);
            return;
        }
    }
}

// ---- Navigation

void TF_Geren_Acessos::MostrarVazio(bool grupo, bool usuario, bool modulo)
{
    pgcAcessos->setCurrentWidget(tabVazio);
    // The flags are independent: a user focused inside a group shows both the group and the user
    // panel.
    pnlDadosGrupo->setVisible(grupo);
    pnlDadosUsuario->setVisible(usuario);
    pnlDadosModulo->setVisible(modulo);
}

void TF_Geren_Acessos::MostrarDireitos(TTitularDireitos titular, int codigo, const QString &modulo,
                                       const QString &titulo1, const QString &titulo2)
{
    // Kept for mniUsuarioPorAcessoClick, which runs later and has no node to ask for the module.
    FModuloSelecionado = modulo;
    lblTituloAcesso1->setText(titulo1);
    lblTituloAcesso2->setText(titulo2);
    // Clearing the box resets the filter through its textChanged signal, so the rights about to be
    // loaded are not hidden by a search typed for another node.
    edtPesquisaAcessos->clear();
    FDireitos->Carregar(titular, codigo, modulo);
    pgcAcessos->setCurrentWidget(tabAcessos);
    // Gives the grid a current row, which IniciarEdicao and GravarAcessos use to remember the
    // place. An empty list is left without one.
    if (FFiltroDireitos->rowCount() > 0)
        grdAcessos->setCurrentIndex(FFiltroDireitos->index(0, TModeloDireitos::colCodigo));
    mniGridAcessos->setEnabled(true);
}

void TF_Geren_Acessos::Navegar(QTreeWidgetItem *atual)
{
    // Forgets the open folder first; the methods below set it again only for the membership pages,
    // and ReabrirPaginas does nothing while it is null.
    linha = nullptr;
    ExecutarAcao(this, [&] {
        if (!atual) {
            MostrarVazio(false, false, false);
        } else if (atual->treeWidget() == trlGrupos) {
            NavegarGrupos(atual);
        } else if (atual->treeWidget() == trlUsuarios) {
            // Disabled up front for users and modules, and enabled again by MostrarDireitos if a
            // rights grid opens. NavegarGrupos manages the entry itself.
            mniGridAcessos->setEnabled(false);
            NavegarUsuarios(atual);
        } else {
            mniGridAcessos->setEnabled(false);
            NavegarModulos(atual);
        }
    }, gac_Titulo);
    // Runs after the page is chosen, so the group buttons match the current state of btnEditar.
    ValidaAcesso();
}

void TF_Geren_Acessos::NavegarGrupos(QTreeWidgetItem *atual)
{
    // The panel texts come from the root group whatever the level of the node, so they are filled
    // before the branches.
    QTreeWidgetItem *grupo = gac_Raiz(atual);
    lblNomeGrupo->setText(QStringLiteral("Grupo: ") + gac_Nome(grupo));
    lblDescricaoGrupo->setText(gac_Descricao(grupo));
    mniGridAcessos->setEnabled(true);
    const int nivel = gac_Nivel(atual);
    if (nivel == 0) {
        MostrarVazio(true, false, false);
    } else if (nivel == 1 && gac_Pasta(atual) == 0) {
        // Must be set before ReabrirPaginas, which takes from it both the group and the pair of
        // grids to fill.
        linha = atual;
        lblGrupoModulo->setText(QStringLiteral("Grupo: ") + gac_Nome(grupo));
        ReabrirPaginas();
        pgcAcessos->setCurrentWidget(tabAddModuloGrupo);
    } else if (nivel == 1) {
        // Without total access the users folder opens only when its extra value is 1; otherwise
        // the page stays empty and printing is off.
        if (!FEscopo.AcessoTotal && gac_Extra(atual).toInt() != 1) {
            mniGridAcessos->setEnabled(false);
            MostrarVazio(false, false, false);
            return;
        }
        linha = atual;
        lblGrupoUsuario->setText(QStringLiteral("Grupo: ") + gac_Nome(grupo));
        ReabrirPaginas();
        pgcAcessos->setCurrentWidget(tabAddUsuarioGrupo);
    } else if (gac_Pasta(atual) == 0) {
        // Here the value 1 is required even with total access, unlike the users folder above.
        // Modules added by btnAddModuloGrupoClick get extra value 1 and so can be opened at once.
        if (gac_Extra(atual).toInt() != 1) {
            mniGridAcessos->setEnabled(false);
            MostrarVazio(false, false, false);
            return;
        }
        MostrarDireitos(TTitularDireitos::Grupo, gac_Id(grupo), gac_Nome(atual),
                        QStringLiteral("Grupo: %1 - %2").arg(gac_Nome(grupo), gac_Descricao(grupo)),
                        QStringLiteral("Módulo: %1 - %2").arg(gac_Nome(atual), gac_Descricao(atual)));
    } else {
        // A user inside a group has no rights grid here: both panels are shown, the group's having
        // been filled at the top.
        lblNomeUsuario->setText(QStringLiteral("Usuário: ") + gac_Nome(atual));
        lblDescricaoUsuario->setText(gac_Descricao(atual));
        MostrarVazio(true, true, false);
    }
}

void TF_Geren_Acessos::NavegarUsuarios(QTreeWidgetItem *atual)
{
    QTreeWidgetItem *usuario = gac_Raiz(atual);
    lblNomeUsuario->setText(QStringLiteral("Usuário: ") + gac_Nome(usuario));
    lblDescricaoUsuario->setText(gac_Descricao(usuario));
    const int nivel = gac_Nivel(atual);
    if (nivel == 0) {
        MostrarVazio(false, true, false);
    } else if (nivel == 1 && gac_Pasta(atual) == 0) {
        // The only place in the users tree that sets linha, which is why ReabrirPaginas can treat
        // that tree as the modules case without testing the folder.
        linha = atual;
        lblUsuarioModulo->setText(QStringLiteral("Usuário: ") + gac_Nome(usuario));
        ReabrirPaginas();
        pgcAcessos->setCurrentWidget(tabAddModuloUsuario);
    } else if (nivel == 1) {
        // The groups folder of a user has no page of its own.
        MostrarVazio(false, false, false);
    } else if (gac_Pasta(atual) == 0) {
        // The rights are looked up by the user's id and the module's name. The status in brackets
        // comes from the extra value of the root.
        MostrarDireitos(TTitularDireitos::Usuario, gac_Id(usuario), gac_Nome(atual),
                        QStringLiteral("Usuário: %1 - %2 [%3]")
                            .arg(gac_Nome(usuario), gac_Descricao(usuario), GetIntruso(gac_Extra(usuario).toString())),
                        QStringLiteral("Módulo: %1 - %2").arg(gac_Nome(atual), gac_Descricao(atual)));
    } else {
        lblNomeGrupo->setText(QStringLiteral("Grupo: ") + gac_Nome(atual));
        lblDescricaoGrupo->setText(gac_Descricao(atual));
        MostrarVazio(true, true, false);
    }
}

// The roles are reversed compared with the other trees: the root is the module, and the item below
// names whose rights are shown.
void TF_Geren_Acessos::NavegarModulos(QTreeWidgetItem *atual)
{
    QTreeWidgetItem *modulo = gac_Raiz(atual);
    const QString titulo1 = QStringLiteral("Módulo: %1 - %2").arg(gac_Nome(modulo), gac_Descricao(modulo));
    // The module itself and both of its folders show the same panel.
    if (gac_Nivel(atual) < 2) {
        lblNomeModulo->setText(QStringLiteral("Módulo: ") + gac_Nome(modulo));
        lblDescricaoModulo->setText(gac_Descricao(modulo));
        MostrarVazio(false, false, true);
    } else if (gac_Pasta(atual) == 0) {
        MostrarDireitos(TTitularDireitos::Usuario, gac_Id(atual), gac_Nome(modulo), titulo1,
                        QStringLiteral("Usuário: %1 - %2 [%3]")
                            .arg(gac_Nome(atual), gac_Descricao(atual), GetIntruso(gac_Extra(atual).toString())));
    } else {
        MostrarDireitos(TTitularDireitos::Grupo, gac_Id(atual), gac_Nome(modulo), titulo1,
                        QStringLiteral("Grupo: %1 - %2").arg(gac_Nome(atual), gac_Descricao(atual)));
    }
}

bool TF_Geren_Acessos::ValidarGrupo() const
{
    return ExisteGrupoDoModulo(Info.Modulo);
}

bool TF_Geren_Acessos::PodeMudarAba(int nova) const
{
    // Pending edits belong to the node now open, so no tab change is accepted, whatever the scope.
    if (Ciclo().EmEdicao())
        return false;
    if (FEscopo.AcessoTotal)
        return true;
    // Without total access the users tab is refused, the modules tab is accepted, and the groups
    // tab depends on a group existing for the current module.
    return nova == abaModulos || (nova == abaGrupos && ValidarGrupo());
}

void TF_Geren_Acessos::AbaMudando(int nova)
{
    // The signal comes after the tab has already changed, so a refusal has to put the old one
    // back. Blocking the signals keeps that correction from calling this method again.
    if (nova != FAbaAtual && !PodeMudarAba(nova)) {
        const QSignalBlocker bloqueio(pgcModosAcesso);
        pgcModosAcesso->setCurrentIndex(FAbaAtual);
        return;
    }
    // Done before the load, so text typed for one tree does not filter the next. The first call
    // from FormShow has an equal tab and leaves the box alone.
    if (nova != FAbaAtual)
        edtPesquisar->clear();
    FAbaAtual = nova;
    CarregarLista(nova);
    mniUltimosAcessos->setVisible(nova != abaGrupos);
    // The caption uses the same test as mniUltimosAcessosClick, so the text and the listing it
    // opens stay in step.
    mniUltimosAcessos->setText(nova == abaModulos ? QStringLiteral("Últimos Acessos por Módulo")
                                                  : QStringLiteral("Últimos Acessos por Usuário"));
    mniGridAcessos->setEnabled(false);
}

// Takes the state of btnEditar as the permission for the four group buttons; the two module
// buttons of a user are not touched. It also enables again, at the next navigation, a button that
// a membership action disabled because its grid became empty.
void TF_Geren_Acessos::ValidaAcesso()
{
    const bool habilitado = btnEditar->isEnabled();
    for (QPushButton *b : {btnAddUsuarioGrupo, btnRemUsuarioGrupo, btnAddModuloGrupo, btnRemModuloGrupo})
        b->setEnabled(habilitado);
}

// ---- The rights grid

// Editar takes the standard click; "Salvar" and "Cancelar" ask the
// window's questions before the cycle's save or cancel.
void TF_Geren_Acessos::LigarCiclo()
{
    TituloAcoes = gac_Titulo;
    Ciclo().DefinirGerencia(true);
    Ciclo().DefinirListaVazia(false);
    // Each condition is evaluated against the cycle's state: save and cancel need an edit in
    // progress, while the export below needs the navigating state.
    Ciclo().DefinirAcao(gac_SalvarAcessos, [](const TSituacaoCadastro &s) { return s.EmEdicao(); });
    Ciclo().DefinirAcao(gac_CancelarAcessos, [](const TSituacaoCadastro &s) { return s.EmEdicao(); });
    LigarBotao(btnEditar, TAcaoCadastro::Editar);
    LigarBotao(btnSalvar, gac_SalvarAcessos);
    LigarBotao(btnCancelar, gac_CancelarAcessos);
    Ciclo().DefinirAcao(gac_Exportar, [](const TSituacaoCadastro &s) { return s.Navegando(); });
    LigarBotao(btnExportar, gac_Exportar);
    // Comes last, when the buttons have their actions.
    AtualizarBotoes();
}

// Switches the whole window between browsing and editing. Hiding the trees and the bottom bar
// leaves save and cancel as the buttons that end the edit, and keeps the node, the tab and the
// search fixed meanwhile.
void TF_Geren_Acessos::EstadoMudou()
{
    const bool editar = Ciclo().EmEdicao();
    FDireitos->DefinirEdicao(editar);
    rdgAcessosLote->setVisible(editar);
    FEsquerda->setVisible(!editar);
    pnlBotoes->setVisible(!editar);
    // With AllEditTriggers a click is enough to open the cell's drop-down; outside the edit the
    // grid opens no editor.
    grdAcessos->setEditTriggers(editar ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

// Returns to the remembered right. Indice is an IdAcesso and not a row number, so it is still
// valid after the list was loaded again in another order.
void TF_Geren_Acessos::IrParaIndice()
{
    const int i = FDireitos->LinhaDaPosicao(Indice);
    if (i < 0)
        return;
    const QModelIndex indice = FFiltroDireitos->mapFromSource(FDireitos->index(i, TModeloDireitos::colCodigo));
    // The index is invalid when the filter hides that row, and the current position then stays as
    // it is.
    if (indice.isValid())
        grdAcessos->setCurrentIndex(indice);
}

void TF_Geren_Acessos::btnEditarClick()
{
    CicloEditar();
}

void TF_Geren_Acessos::IniciarEdicao()
{
    // Remembers where the edit began, so the cancel can return there after the reload; 0 stands
    // for no current row.
    const QModelIndex atual = FFiltroDireitos->mapToSource(grdAcessos->currentIndex());
    Indice = atual.isValid() ? FDireitos->Linhas().at(atual.row()).IdAcesso : 0;
}

void TF_Geren_Acessos::PostarCelula()
{
    // A value still in the cell's drop-down is posted before anything else.
    if (QWidget *editor = grdAcessos->indexWidget(grdAcessos->currentIndex())) {
        QAbstractItemDelegate *delegado = grdAcessos->itemDelegateForIndex(grdAcessos->currentIndex());
        // The commit has to come first: it sends the drop-down's text to the model, while closing
        // the editor beforehand would lose the choice.
        emit delegado->commitData(editor);
        emit delegado->closeEditor(editor);
    }
}

bool TF_Geren_Acessos::GravarAcessos()
{
    // The row may have changed since IniciarEdicao, so the position is taken again right before
    // saving. Without a current row the earlier value remains.
    const QModelIndex atual = FFiltroDireitos->mapToSource(grdAcessos->currentIndex());
    if (atual.isValid())
        Indice = FDireitos->Linhas().at(atual.row()).IdAcesso;
    return CicloSalvar();
}

// The operation is not used, since the one thing this window saves through the cycle is the set of
// edited rights.
void TF_Geren_Acessos::GravarRegistro(TOperacao)
{
    FDireitos->SalvarAcessos(FEscopo);
}

void TF_Geren_Acessos::btnSalvarClick()
{
    // Moves the focus out of the grid, and PostarCelula then posts an editor still open, so the
    // last choice is part of what the question asks about.
    btnSalvar->setFocus();
    PostarCelula();
    if (!Ciclo().EmEdicao())
        return;
    if (!Dialogos().Pergunta(QStringLiteral("Salvar acessos"), QStringLiteral("Salvar as alterações?")))
        return;
    // A save that did not happen ends here, without the success message and without moving the
    // row.
    if (!GravarAcessos())
        return;
    Dialogos().Mensagem(QStringLiteral("Salvar acessos"), QStringLiteral("Acesso(s) salvo(s) com sucesso."),
                        IDialogos::TIcone::Informacao);
    IrParaIndice();
}

void TF_Geren_Acessos::btnCancelarClick()
{
    if (Dialogos().Pergunta(QStringLiteral("Cancelar edição de acessos"), QStringLiteral("Deseja cancelar as alterações?")))
        CicloCancelar();
    // Runs for both answers. After a confirmed cancel the rights were read again and the grid went
    // to its first row, so this brings back the row where the edit started.
    IrParaIndice();
}

// Closing: the clerk already answered the window's question.
void TF_Geren_Acessos::SalvarAlteracoes()
{
    // The open drop-down is posted first here as well; otherwise closing the window would save
    // without the last choice.
    PostarCelula();
    GravarAcessos();
}

// The rights as stored, read again.
void TF_Geren_Acessos::EdicaoCancelada()
{
    // Going through Navegar repeats the load for the same node, which also clears the search and
    // shows the page as after a click in the tree.
    Navegar(ArvoreAtiva()->currentItem());
}

void TF_Geren_Acessos::rdgAcessosLoteClick(int item)
{
    const QString valor = gac_ValoresAcesso.value(item);
    QList<int> posicoes;
    // Selected rows are filter rows, so each is mapped to the source and kept by its IdAcesso. Ids
    // remain usable even if changing the values makes the filter move rows.
    for (const QModelIndex &i : grdAcessos->selectionModel()->selectedRows())
        posicoes.append(FDireitos->Linhas().at(FFiltroDireitos->mapToSource(i).row()).IdAcesso);
    if (posicoes.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Aplicar acesso em lote"), QStringLiteral("Por favor selecione ao menos um registro!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    if (!Dialogos().Pergunta(QStringLiteral("Aplicar acesso em lote"),
                             QStringLiteral("Deseja alterar todos os acessos selecionados para ") + valor + u'?'))
        return;
    FDireitos->AtualizarAcessosLote(posicoes, valor);
    // An exclusive group keeps one button checked; clearing it needs the
    // exclusivity off for a moment.
    grpAcessosLote->setExclusive(false);
    // setChecked does not send idClicked, so clearing the buttons does not start this handler
    // again.
    for (QAbstractButton *b : grpAcessosLote->buttons())
        b->setChecked(false);
    grpAcessosLote->setExclusive(true);
}

void TF_Geren_Acessos::AoMudarPesquisaAcessos(const QString &texto)
{
    FFiltroDireitos->DefinirPesquisa(texto);
}

void TF_Geren_Acessos::btnExportarClick()
{
    ExecutarAcao(this, [&] {
        const QString arquivo = ExportaCxGrid(*grdAcessos, true, QStringLiteral("XLS"));
        // An empty name means that no file was produced, so nothing is entered in the audit.
        if (arquivo.isEmpty())
            return;
        TAuditoria().AuditarAcesso(QStringLiteral("UVE_USERS_SUPER"),
                                   QStringLiteral("Exportou os acessos (") + lblTituloAcesso1->text() + QStringLiteral(", ") +
                                       lblTituloAcesso2->text() + QStringLiteral("); Criou arquivo ") + arquivo);
    }, gac_Titulo);
}

void TF_Geren_Acessos::mniGridAcessosClick()
{
    ExecutarAcao(this, [&] {
        // The active search text goes along with the two titles, because the grid being printed
        // may be showing only part of the rights.
        PrintCxGrid(*grdAcessos,
                    QStringLiteral("Lista de acessos\n") + lblTituloAcesso1->text() + u'\n' + lblTituloAcesso2->text(),
                    FFiltroDireitos->Pesquisa(), true, 40000, 0);
    }, gac_Titulo);
}

// ---- Groups and users of the pop-up menus

void TF_Geren_Acessos::PrepararMenuGrupos()
{
    const bool temNo = trlGrupos->currentItem() != nullptr;
    mniEditarGrupo->setVisible(temNo);
    mniExcluirGrupo->setVisible(temNo);
}

// Besides setting up the menu it refreshes FUsuarioMenu, which is why the edit and state handlers
// call it again before acting. An active user gets edit and deactivate, a blocked one edit and
// unblock, an inactive one only reactivate.
void TF_Geren_Acessos::PrepararMenuUsuarios()
{
    QTreeWidgetItem *usuario = FocusedItem(trlUsuarios);
    FUsuarioMenu = usuario ? gac_Id(usuario) : 0;
    // The inactive value used without a user has no effect, since each entry below also requires
    // one.
    const TSituacaoUsuario situacao =
        usuario ? SituacaoUsuario(gac_Extra(usuario).toString()) : TSituacaoUsuario::Inativo;
    mniEditarUsuario->setVisible(usuario && situacao != TSituacaoUsuario::Inativo);
    mniReativarUsuario->setVisible(usuario && situacao == TSituacaoUsuario::Inativo);
    mniInativarUsuario->setVisible(usuario && situacao == TSituacaoUsuario::Ativo);
    mniDesbloquearUsuario->setVisible(usuario && situacao == TSituacaoUsuario::Bloqueado);
}

void TF_Geren_Acessos::mniNovoGrupoClick()
{
    // Code 0 asks for a new group; the edit below passes the id of an existing one. The tree is
    // reloaded only after a confirmed dialog.
    if (TF_Cad_Grupos::CadastroGrupo(0))
        CarregarLista(abaGrupos);
}

void TF_Geren_Acessos::mniEditarGrupoClick()
{
    // The focus may be on a folder or an item, and the action still concerns the group at the
    // root.
    QTreeWidgetItem *grupo = FocusedItem(trlGrupos);
    if (grupo && TF_Cad_Grupos::CadastroGrupo(gac_Id(grupo)))
        CarregarLista(abaGrupos);
}

void TF_Geren_Acessos::mniExcluirGrupoClick()
{
    QTreeWidgetItem *grupo = FocusedItem(trlGrupos);
    if (!grupo)
        return;
    if (!Dialogos().Pergunta(QStringLiteral("Excluir grupo"),
                             QStringLiteral("Deseja realmente excluir o grupo ") + gac_Nome(grupo) + u'?'))
        return;
    ExecutarAcao(this, [&] {
        TAcoesAcessos(FEscopo).ExcluirGrupo(gac_Id(grupo));
    }, gac_Titulo);
    // Placed outside ExecutarAcao, so the tree is read again from the stored data after the
    // attempt.
    CarregarLista(abaGrupos);
}

void TF_Geren_Acessos::mniNovoUsuarioClick()
{
    if (TF_Cad_User::NovoUsuario())
        CarregarLista(abaUsuarios);
}

void TF_Geren_Acessos::mniEditarUsuarioClick()
{
    PrepararMenuUsuarios();
    if (FUsuarioMenu > 0 && TF_Cad_User::EditarUsuario(FUsuarioMenu))
        CarregarLista(abaUsuarios);
}

void TF_Geren_Acessos::mniReativarUsuarioClick(int tag)
{
    PrepararMenuUsuarios();
    if (FUsuarioMenu <= 0)
        return;
    // The menu passes 0 to deactivate, 1 to reactivate and 2 to unblock, so the enumerators of
    // TAcaoEstado must keep that order.
    const auto acao = static_cast<TAcoesAcessos::TAcaoEstado>(tag);
    const QString verbo = TAcoesAcessos::Verbo(acao);
    // The focused item is not null here: FUsuarioMenu is above 0 only when PrepararMenuUsuarios
    // found a user.
    const QString login = gac_Nome(FocusedItem(trlUsuarios));
    if (!Dialogos().Pergunta(verbo + QStringLiteral(" Usuário"),
                             QStringLiteral("Deseja realmente %1 o usuário %2?").arg(verbo.toLower(), login)))
        return;
    ExecutarAcao(this, [&] {
        TAcoesAcessos(FEscopo).MudarEstadoUsuario(FUsuarioMenu, acao);
    }, gac_Titulo);
    CarregarLista(abaUsuarios);
}

// ---- Pages of modules and members

QList<QVariant> TF_Geren_Acessos::Selecionados(QTableView *grade, int coluna)
{
    QList<QVariant> valores;
    // Prefers the value under UserRole and falls back to the displayed text when there is none.
    for (const QModelIndex &i : grade->selectionModel()->selectedRows(coluna))
        valores.append(i.data(Qt::UserRole).isValid() ? i.data(Qt::UserRole) : i.data());
    return valores;
}

void TF_Geren_Acessos::PreencherModulos(QTableView *grade, const QList<TModuloPagina> &modulos)
{
    auto *modelo = static_cast<QStandardItemModel *>(grade->model());
    // clear() drops the headers and columns along with the rows, so the labels, the hidden column
    // and the width are set again on each fill.
    modelo->clear();
    modelo->setHorizontalHeaderLabels({QStringLiteral("Módulo"), QStringLiteral("Descrição"), QStringLiteral("ACESSO")});
    for (const TModuloPagina &m : modulos) {
        QList<QStandardItem *> itens{new QStandardItem(m.Modulo), new QStandardItem(m.Descricao),
                                     new QStandardItem(QString::number(m.Acesso))};
        // The same mark as in AddItem: without total access, bold shows the modules with access 1.
        if (!FEscopo.AcessoTotal && m.Acesso == 1)
            for (QStandardItem *i : itens) {
                QFont negrito = i->font();
                negrito.setBold(true);
                i->setFont(negrito);
            }
        // The model takes ownership of the items, which are deleted by the next clear().
        modelo->appendRow(itens);
    }
    grade->setColumnHidden(gac_ColOculta, true);
    grade->setColumnWidth(gac_ColChave, 70);
}

void TF_Geren_Acessos::PreencherUsuarios(QTableView *grade, const QList<TUsuarioPagina> &usuarios)
{
    auto *modelo = static_cast<QStandardItemModel *>(grade->model());
    modelo->clear();
    modelo->setHorizontalHeaderLabels({QStringLiteral("Usuário"), QStringLiteral("Nome Completo"), QStringLiteral("ID Usuário")});
    for (const TUsuarioPagina &u : usuarios)
        modelo->appendRow({new QStandardItem(u.Usuario), new QStandardItem(u.NomeCompleto),
                           new QStandardItem(QString::number(u.Codigo))});
    grade->setColumnHidden(gac_ColOculta, true);
    grade->setColumnWidth(gac_ColChave, 110);
}

void TF_Geren_Acessos::ReabrirPaginas()
{
    if (!linha)
        return;
    const int codigo = gac_Id(gac_Raiz(linha));
    if (linha->treeWidget() == trlGrupos && gac_Pasta(linha) == 0) {
        PreencherModulos(grdModulosDisponiveisGrupo, ModulosDisponiveisGrupo(FEscopo, codigo));
        PreencherModulos(grdModulosGrupo, ModulosDoGrupo(FEscopo, codigo));
    } else if (linha->treeWidget() == trlGrupos) {
        PreencherUsuarios(grdUsuariosDisponiveisGrupo, UsuariosDisponiveisGrupo(codigo));
        PreencherUsuarios(grdUsuariosGrupo, UsuariosDoGrupo(codigo));
    } else {
        PreencherModulos(grdModulosDisponiveisUsuario, ModulosDisponiveisUsuario(FEscopo, codigo));
        PreencherModulos(grdModulosUsuario, ModulosDoUsuario(FEscopo, codigo));
    }
}

namespace {

// The selected rows of a page grid: key, description and hidden column,
// in selection order.
struct TLinhaPagina
{
    QString Chave;
    QString Descricao;
    QString Oculta;
};

QList<TLinhaPagina> gac_LinhasSelecionadas(QTableView *grade)
{
    QList<TLinhaPagina> linhas;
    const QAbstractItemModel *modelo = grade->model();
    for (const QModelIndex &i : grade->selectionModel()->selectedRows())
        linhas.append({modelo->index(i.row(), gac_ColChave).data().toString(),
                       modelo->index(i.row(), gac_ColDescricao).data().toString(),
                       modelo->index(i.row(), gac_ColOculta).data().toString()});
    return linhas;
}

bool gac_Confirmar(const QList<TLinhaPagina> &linhas, const QString &titulo, const QString &aviso, const QString &pergunta)
{
    if (linhas.isEmpty()) {
        Dialogos().Mensagem(titulo, aviso, IDialogos::TIcone::Aviso);
        return false;
    }
    return Dialogos().Pergunta(titulo, pergunta);
}

} // namespace

void TF_Geren_Acessos::btnAddModuloGrupoClick()
{
    const QList<TLinhaPagina> linhas = gac_LinhasSelecionadas(grdModulosDisponiveisGrupo);
    if (!linha || !gac_Confirmar(linhas, QStringLiteral("Adicionar Módulo"),
                                 QStringLiteral("Não há módulos selecionados para adicionar ao grupo!"),
                                 QStringLiteral("Somente serão adicionados módulos que o usuário atual tenha acesso de supervisão.\n"
                                                "Deseja realmente adicionar o(s) módulo(s) selecionado(s) ao grupo?")))
        return;
    TAcoesAcessos acoes(FEscopo);
    ExecutarAcao(this, [&] {
        for (const TLinhaPagina &l : linhas)
            if (acoes.AdicionarModuloGrupo(gac_Id(gac_Raiz(linha)), l.Chave))
                AddItem(trlGrupos, linha, 1, l.Descricao, l.Chave, 0, gac_IconeModulo);
    }, gac_Titulo);
    ReabrirPaginas();
    btnAddModuloGrupo->setEnabled(grdModulosDisponiveisGrupo->model()->rowCount() > 0);
}

void TF_Geren_Acessos::btnRemModuloGrupoClick()
{
    const QList<TLinhaPagina> linhas = gac_LinhasSelecionadas(grdModulosGrupo);
    if (!linha || !gac_Confirmar(linhas, QStringLiteral("Remover Módulo"),
                                 QStringLiteral("Não há módulos selecionados para remover do grupo!"),
                                 QStringLiteral("Somente serão removidos módulos que o usuário atual tenha acesso de supervisão.\n"
                                                "Deseja realmente remover o(s) módulo(s) selecionado(s) do grupo?")))
        return;
    TAcoesAcessos acoes(FEscopo);
    ExecutarAcao(this, [&] {
        for (const TLinhaPagina &l : linhas)
            if (acoes.RemoverModuloGrupo(gac_Id(gac_Raiz(linha)), l.Chave))
                RemoveChildNodeByName(linha, l.Chave);
    }, gac_Titulo);
    ReabrirPaginas();
    btnRemModuloGrupo->setEnabled(grdModulosGrupo->model()->rowCount() > 0);
}

void TF_Geren_Acessos::btnAddUsuarioGrupoClick()
{
    const QList<TLinhaPagina> linhas = gac_LinhasSelecionadas(grdUsuariosDisponiveisGrupo);
    if (!linha || !gac_Confirmar(linhas, QStringLiteral("Adicionar Usuário"),
                                 QStringLiteral("Não há usuários selecionados para adicionar ao grupo!"),
                                 QStringLiteral("Deseja realmente adicionar o(s) usuário(s) selecionado(s) ao grupo?")))
        return;
    TAcoesAcessos acoes(FEscopo);
    ExecutarAcao(this, [&] {
        for (const TLinhaPagina &l : linhas) {
            acoes.AdicionarUsuarioGrupo(gac_Id(gac_Raiz(linha)), l.Oculta.toInt());
            AddItem(trlGrupos, linha, 0, l.Descricao, l.Chave, l.Oculta.toInt(), gac_IconeUsuario);
        }
    }, gac_Titulo);
    ReabrirPaginas();
}

void TF_Geren_Acessos::btnRemUsuarioGrupoClick()
{
    const QList<TLinhaPagina> linhas = gac_LinhasSelecionadas(grdUsuariosGrupo);
    if (!linha || !gac_Confirmar(linhas, QStringLiteral("Remover Usuário"),
                                 QStringLiteral("Não há usuários selecionados para remover do grupo!"),
                                 QStringLiteral("Deseja realmente remover o(s) usuário(s) selecionado(s) do grupo?")))
        return;
    TAcoesAcessos acoes(FEscopo);
    ExecutarAcao(this, [&] {
        for (const TLinhaPagina &l : linhas) {
            acoes.RemoverUsuarioGrupo(gac_Id(gac_Raiz(linha)), l.Oculta.toInt());
            RemoveChildNodeByName(linha, l.Chave);
        }
    }, gac_Titulo);
    ReabrirPaginas();
}

void TF_Geren_Acessos::btnAddModuloUsuarioClick()
{
    const QList<TLinhaPagina> linhas = gac_LinhasSelecionadas(grdModulosDisponiveisUsuario);
    if (!linha || !gac_Confirmar(linhas, QStringLiteral("Adicionar Módulo"),
                                 QStringLiteral("Não há módulos selecionados para adicionar ao usuário!"),
                                 QStringLiteral("Deseja realmente adicionar o(s) módulo(s) selecionado(s) ao usuário?")))
        return;
    TAcoesAcessos acoes(FEscopo);
    ExecutarAcao(this, [&] {
        for (const TLinhaPagina &l : linhas) {
            acoes.AdicionarModuloUsuario(gac_Id(gac_Raiz(linha)), l.Chave);
            AddItem(trlUsuarios, linha, 1, l.Descricao, l.Chave, 0, gac_IconeModulo);
        }
    }, gac_Titulo);
    ReabrirPaginas();
}

void TF_Geren_Acessos::btnRemModuloUsuarioClick()
{
    const QList<TLinhaPagina> linhas = gac_LinhasSelecionadas(grdModulosUsuario);
    if (!linha || !gac_Confirmar(linhas, QStringLiteral("Remover Módulo"),
                                 QStringLiteral("Não há módulos selecionados para remover do usuário!"),
                                 QStringLiteral("Deseja realmente remover o(s) módulo(s) selecionado(s) do usuário?")))
        return;
    TAcoesAcessos acoes(FEscopo);
    ExecutarAcao(this, [&] {
        for (const TLinhaPagina &l : linhas) {
            acoes.RemoverModuloUsuario(gac_Id(gac_Raiz(linha)), l.Chave);
            RemoveChildNodeByName(linha, l.Chave);
        }
    }, gac_Titulo);
    ReabrirPaginas();
}

// ---- "Visualizar"

void TF_Geren_Acessos::mniTodosAcessosClick(bool detalhado, int tag)
{
    const QString opcao = tag == 0 ? QStringLiteral("T") : tag == 1 ? QStringLiteral("S") : QStringLiteral("N");
    const int aba = pgcModosAcesso->currentIndex();
    QTreeWidgetItem *no = FocusedItem(ArvoreAtiva());
    const QString titulo = QStringLiteral("Imprimir Acessos");
    ExecutarAcao(this, [&] {
        if (aba == abaGrupos) {
            if (!no)
                return Dialogos().Mensagem(titulo, QStringLiteral("Selecione um grupo!"), IDialogos::TIcone::Aviso);
            ImprimirAcessoGrupo(gac_Id(no), gac_Nome(no), detalhado, opcao);
        } else if (aba == abaUsuarios) {
            if (!no)
                return Dialogos().Mensagem(titulo, QStringLiteral("Selecione um usuário!"), IDialogos::TIcone::Aviso);
            ImprimirAcessoUsuario(gac_Id(no), gac_Nome(no), detalhado, opcao, GetIntruso(gac_Extra(no).toString()),
                                  gac_Descricao(no));
        } else {
            if (!no)
                return Dialogos().Mensagem(titulo, QStringLiteral("Selecione um módulo!"), IDialogos::TIcone::Aviso);
            ImprimirAcessoModulo(gac_Nome(no), gac_Descricao(no), detalhado, opcao);
        }
    }, gac_Titulo);
}

void TF_Geren_Acessos::mniUltimosAcessosClick()
{
    ExecutarAcao(this, [&] {
        TfrmVisualizarAcessos::Visualizar(pgcModosAcesso->currentIndex() == abaModulos, chkExibirInativos->isChecked());
    }, gac_Titulo);
}

void TF_Geren_Acessos::mniUsuarioPorAcessoClick()
{
    QStringList posicoes;
    for (const QModelIndex &i : grdAcessos->selectionModel()->selectedRows())
        posicoes.append(QString::number(FDireitos->Linhas().at(FFiltroDireitos->mapToSource(i).row()).IdAcesso));
    ExecutarAcao(this, [&] {
        ImprimirUsuariosPorAcesso(posicoes.join(QStringLiteral(", ")), FModuloSelecionado);
    }, gac_Titulo);
}

void RegistrarGerenciadorAcessos()
{
    RegistrarJanela(QStringLiteral("TF_Geren_Acessos"), [](QWidget *dono) { return new TF_Geren_Acessos(dono); });
}

#include "moc_F_Geren_Acessos.cpp"
