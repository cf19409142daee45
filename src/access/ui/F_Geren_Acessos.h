#pragma once

#include "AcoesAcessos.h"
#include "ArvoreAcessos.h"
#include "DireitosGrade.h"
#include "frmCicloCadastro.h"

#include <QList>
#include <QString>

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// "Gerenciamento de Acessos": who may do what in every module of the suite.
// Left, the groups, users and modules trees with a search box; right, the
// page of the selected node: the rights grid of a group or user in a module,
// the modules or members of a group, the modules of a user, or information
// panels. Changes of modules, members and status are written at once; the
// rights grid is edited and then saved.
//
// A suite supervisor (UVE_USERS_SUPER) sees everything; anyone else only
// the modules he supervises, starting on the modules tab.
class TF_Geren_Acessos : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_Geren_Acessos(QWidget *dono = nullptr);
    ~TF_Geren_Acessos() override;

    // Tab numbers of pgcModosAcesso.
    enum { abaGrupos = 0, abaUsuarios = 1, abaModulos = 2 };

    // Makes the tab active and shows the information page on the right.
    void IniciarPage(int aba);
    // Loads the tree of a tab.
    void CarregarLista(int aba);
    // The focused node of a tree climbed up to level 0, or null.
    static QTreeWidgetItem *FocusedItem(QTreeWidget *arvore);
    // The picture number of a node (groups 1, modules 3, users 4, blocked
    // users 6, inactive users 7, folders 0, 1, 2, groups in folders 5).
    static int IconeDoNo(const QTreeWidgetItem *no);

    bool AcessoTotal() const { return FEscopo.AcessoTotal; }
    bool EmEdicao() const { return Ciclo().EmEdicao(); }
    const QString &ModuloSelecionado() const { return FModuloSelecionado; }
    TModeloDireitos *Direitos() const { return FDireitos; }

    // ---- Left
    QTabWidget *pgcModosAcesso = nullptr;
    QTreeWidget *trlGrupos = nullptr;
    QTreeWidget *trlUsuarios = nullptr;
    QTreeWidget *trlModulos = nullptr;
    QWidget *pnlPesquisa = nullptr;
    QLineEdit *edtPesquisar = nullptr;
    QToolButton *btnPesquisar = nullptr;

    // ---- Right
    QStackedWidget *pgcAcessos = nullptr;
    QWidget *tabAcessos = nullptr;
    QWidget *tabVazio = nullptr;
    QWidget *tabAddModuloGrupo = nullptr;
    QWidget *tabAddUsuarioGrupo = nullptr;
    QWidget *tabAddModuloUsuario = nullptr;

    QWidget *pnlDadosGrupo = nullptr;
    QLabel *lblNomeGrupo = nullptr;
    QLabel *lblDescricaoGrupo = nullptr;
    QWidget *pnlDadosUsuario = nullptr;
    QLabel *lblNomeUsuario = nullptr;
    QLabel *lblDescricaoUsuario = nullptr;
    QWidget *pnlDadosModulo = nullptr;
    QLabel *lblNomeModulo = nullptr;
    QLabel *lblDescricaoModulo = nullptr;

    // The rights page.
    QLabel *lblTituloAcesso1 = nullptr;
    QLabel *lblTituloAcesso2 = nullptr;
    QLineEdit *edtPesquisaAcessos = nullptr;
    QTableView *grdAcessos = nullptr;
    QGroupBox *rdgAcessosLote = nullptr;
    QButtonGroup *grpAcessosLote = nullptr;
    QPushButton *btnExportar = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;

    // The pages of modules and members.
    QLabel *lblGrupoModulo = nullptr;
    QTableView *grdModulosDisponiveisGrupo = nullptr;
    QTableView *grdModulosGrupo = nullptr;
    QPushButton *btnAddModuloGrupo = nullptr;
    QPushButton *btnRemModuloGrupo = nullptr;
    QLabel *lblGrupoUsuario = nullptr;
    QTableView *grdUsuariosDisponiveisGrupo = nullptr;
    QTableView *grdUsuariosGrupo = nullptr;
    QPushButton *btnAddUsuarioGrupo = nullptr;
    QPushButton *btnRemUsuarioGrupo = nullptr;
    QLabel *lblUsuarioModulo = nullptr;
    QTableView *grdModulosDisponiveisUsuario = nullptr;
    QTableView *grdModulosUsuario = nullptr;
    QPushButton *btnAddModuloUsuario = nullptr;
    QPushButton *btnRemModuloUsuario = nullptr;

    // ---- Bottom
    QWidget *pnlBotoes = nullptr;
    QCheckBox *chkExibirInativos = nullptr;
    QToolButton *btnVisualizar = nullptr;
    QPushButton *btnFechar = nullptr;

    // ---- Menus
    QMenu *ppmGrupos = nullptr;
    QAction *mniNovoGrupo = nullptr;
    QAction *mniEditarGrupo = nullptr;
    QAction *mniExcluirGrupo = nullptr;
    QMenu *ppmUsuarios = nullptr;
    QAction *mniNovoUsuario = nullptr;
    QAction *mniEditarUsuario = nullptr;
    QAction *mniInativarUsuario = nullptr;
    QAction *mniReativarUsuario = nullptr;
    QAction *mniDesbloquearUsuario = nullptr;
    QMenu *ppmVisualizar = nullptr;
    QAction *mniGridAcessos = nullptr;
    QAction *mniUltimosAcessos = nullptr;
    QAction *mniUsuarioPorAcesso = nullptr;

    // ---- The clerk's actions (public so that tests drive them)
    void btnEditarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    // An item of the batch choice: 0 "Sim", 1 "Não", 2 "Restringir".
    void rdgAcessosLoteClick(int item);
    void btnExportarClick();
    void mniGridAcessosClick();
    void mniNovoGrupoClick();
    void mniEditarGrupoClick();
    void mniExcluirGrupoClick();
    void mniNovoUsuarioClick();
    void mniEditarUsuarioClick();
    // Tag 0 inactivate, 1 reactivate, 2 unblock.
    void mniReativarUsuarioClick(int tag);
    void btnAddModuloGrupoClick();
    void btnRemModuloGrupoClick();
    void btnAddUsuarioGrupoClick();
    void btnRemUsuarioGrupoClick();
    void btnAddModuloUsuarioClick();
    void btnRemModuloUsuarioClick();
    // "Acessos Simples" (detalhado false) or "Acessos Detalhados", Tag 0, 1
    // or 2 of the entry.
    void mniTodosAcessosClick(bool detalhado, int tag);
    void mniUltimosAcessosClick();
    void mniUsuarioPorAcessoClick();
    // Prepares the users tree's pop-up menu for its focused node.
    void PrepararMenuUsuarios();
    void PrepararMenuGrupos();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &acao) override;
    // Rights being changed are saved or dropped before the window closes.
    void SalvarAlteracoes() override;
    // The rights grid is the window's record cycle: Editar opens the
    // grid, Salvar writes the rights, Cancelar reads them again.
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void EdicaoCancelada() override;
    void EstadoMudou() override;

private:
    void CriarEsquerda(QWidget *esquerda);
    QWidget *CriarPaginaAcessos();
    QWidget *CriarPaginaVazia();
    QWidget *CriarPaginaDupla(QLabel *&cabecalho, const QString &titulo, const QString &tituloDisponiveis,
                              const QString &tituloCadastrados, QTableView *&disponiveis, QTableView *&cadastrados,
                              QPushButton *&adicionar, QPushButton *&remover);
    void CriarMenus();
    void MudaIcones();

    QTreeWidget *ArvoreAtiva() const;
    void CarregarArvore(QTreeWidget *arvore, const QList<TLinhaArvore> &linhas, int aba);
    QTreeWidgetItem *AddItem(QTreeWidget *arvore, QTreeWidgetItem *pai, const QVariant &extra,
                             const QString &descricao, const QString &nome, const QVariant &id, int icone);
    static void RemoveChildNodeByName(QTreeWidgetItem *no, const QString &nome);
    void Navegar(QTreeWidgetItem *atual);
    void NavegarGrupos(QTreeWidgetItem *atual);
    void NavegarUsuarios(QTreeWidgetItem *atual);
    void NavegarModulos(QTreeWidgetItem *atual);
    void MostrarVazio(bool grupo, bool usuario, bool modulo);
    void MostrarDireitos(TTitularDireitos titular, int codigo, const QString &modulo, const QString &titulo1,
                         const QString &titulo2);
    void AbaMudando(int nova);
    bool PodeMudarAba(int nova) const;
    bool ValidarGrupo() const;
    void ValidaAcesso();
    void LigarCiclo();
    void IrParaIndice();
    void ReabrirPaginas();

    // The selected rows' values in a page grid's column.
    static QList<QVariant> Selecionados(QTableView *grade, int coluna);
    void PreencherModulos(QTableView *grade, const QList<TModuloPagina> &modulos);
    void PreencherUsuarios(QTableView *grade, const QList<TUsuarioPagina> &usuarios);
    void AoMudarPesquisaAcessos(const QString &texto);

    TEscopoAcessos FEscopo;
    QWidget *FEsquerda = nullptr;   // the trees and the search box
    TModeloDireitos *FDireitos = nullptr;
    TFiltroDireitos *FFiltroDireitos = nullptr;
    // Posts the value still in the grid's cell editor.
    void PostarCelula();
    // Writes the rights in edit; false when refused (the clerk was told why).
    bool GravarAcessos();
    int Indice = 0;
    QString FModuloSelecionado;
    int FAbaAtual = abaGrupos;
    bool FCarregando = false;
    // The node the page on the right belongs to: a folder of a group (its
    // modules or members) or of a user (his modules).
    QTreeWidgetItem *linha = nullptr;
    int FUsuarioMenu = 0;   // user of the users tree's pop-up menu
};

// The global reference to the open window (null when none is open).
extern TF_Geren_Acessos *F_Geren_Acessos;

// Registers TF_Geren_Acessos for the dispatcher.
void RegistrarGerenciadorAcessos();
