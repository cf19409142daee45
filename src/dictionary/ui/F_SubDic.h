#pragma once

#include "Fabricas.h"
#include "SubDicionario.h"
#include "frmCicloCadastro.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class TConjuntoDados;
class TGradeDicionario;
class TGradeKolt;
class TPaginasDicionario;

// The record sheet of the table's rows that meet the condition, in the order
// given, under the title.
class IFichaSubDic : public IChamada<void(const QString &tabela, const QString &condicao, const QString &ordem,
                                          const QString &titulo, qint64 refPai)>
{
};

// The designed reports of a document kind over the grid and the record (a
// window of the layouts, above the dictionary).
class IRelatorioSubDic : public IChamada<void(int tipo, TConjuntoDados &grade, TConjuntoDados &registro)>
{
};

// The sub-dictionary window: the rows of a sub-dictionary (TSubDicionario)
// that belong to one record of its parent register, in a grid on the first
// page ("Informações Principais"), the generated edit pages after it, and
// the buttons to add, edit, save, cancel, inactivate or reactivate, delete,
// show the history and print. The parent's generated pages embed one per
// sub-dictionary; it can also stand alone. New, edit, save, cancel and
// delete run on the record cycle, each also under the sub-dictionary's own
// right (TAcessoSubDic); inactivating writes a new version of the row
// without an edit, an extra of the cycle. The save goes through the
// dictionary engine, which writes every save as a new version of the row.
class TF_SubDic : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_SubDic(QWidget *pai = nullptr);
    ~TF_SubDic() override;

    // Creates the window inside owner (a page of the parent), prepares it
    // and shows it. Null when the sub-dictionary cannot be shown (after a
    // message saying why).
    static TF_SubDic *CriaSubDic(const QString &Table, qint64 ParentKey, QWidget *Owner, bool Manage);
    // Prepares the window for the table's rows of the parent record
    // ParentKey; with Parent, embeds it there, filling it. Manage is what
    // the caller allows (the parent window's manage right); the access rows
    // of the sub-dictionary narrow it. False when the dictionary refused.
    bool PreparaSubDic(const QString &Table, qint64 ParentKey, QWidget *Parent, bool Manage);
    // Shows the rows of another parent record; nothing when it is the
    // current one.
    void SubDicOn(qint64 ParentKey);
    QString GetFiltro() const { return FSub.GetFiltro(); }
    // The right and the list given to the record cycle, and the buttons
    // drawn from it.
    void Botoes();

    qint64 RefPai() const { return FSub.RefPai(); }
    int RefSubDic() const { return FSub.RefSubDic(); }
    bool Gerencia() const { return FSub.Gerencia(); }
    QString FiltroPadrao() const { return FSub.FiltroPadrao(); }
    const TAcessoSubDic &Acesso() const { return FSub.Acesso(); }
    TSubDicionario &SubDicionario() { return FSub; }
    TDicionario_Dados &Dic() { return FSub.Dic(); }

    // A page change the clerk asks for (a click on a tab): leaving
    // "Informações Principais" needs rows in the grid, and coming back to it
    // while a row is being edited is refused with "Grave ou cancele antes de
    // continuar". False when refused.
    bool MudarPagina(int indice);

    // ---- The four colours of the rows and of the legend.
    static QColor CorAtivo();
    static QColor CorInativo();
    static QColor CorAtivoSelecionado();
    static QColor CorInativoSelecionado();
    // The background of a grid row, by ATIVO and selection.
    static QColor CorDaLinha(bool ativo, bool selecionada);

    // ---- Printing goes through the windows the program registers
    // (IFichaSubDic, IRelatorioSubDic); until one is, the item does nothing.

    // ---- Components
    QWidget *Panel1 = nullptr;
    QPushButton *BT_Incluir = nullptr;    // "&Novo"
    QPushButton *BT_Alterar = nullptr;    // "Edi&tar"
    QPushButton *BT_Gravar = nullptr;     // "&Salvar"
    QPushButton *BT_Fechar = nullptr;     // "&Fechar"
    QPushButton *BT_Cancelar = nullptr;   // "Cancelar"
    QTabWidget *PGC_Dic = nullptr;
    QWidget *Tab_Principal = nullptr;     // "Informações Principais"
    TGradeKolt *dxDBGrid_Dic = nullptr;
    QPushButton *BT_Excluir = nullptr;    // "E&xcluir"
    QPushButton *BT_Memoria = nullptr;    // "Memória"
    QPushButton *btnInativar = nullptr;   // "&Inativar" / "&Ativar"
    QPushButton *btnSituacao = nullptr;   // "Situação"
    QMenu *ppmSituacao = nullptr;
    QAction *mniAtivo = nullptr;          // "&Ativos", checked at start
    QAction *mniInativo = nullptr;        // "&Inativos"
    QPushButton *btnImprimir = nullptr;   // "Imprimir"
    QMenu *ppmImprimir = nullptr;
    QMenu *mniFichaCadastral = nullptr;   // "Ficha Cadastral"
    QAction *mniIndividual = nullptr;     // "Individual"
    QAction *mniTodosGrid = nullptr;      // "Todos do Grid"
    QAction *mniRelatorio = nullptr;      // "Relatório"
    QLabel *Lbl_Legenda = nullptr;        // "Legenda:"
    QLabel *lblBarraLegendaAtivo = nullptr;
    QLabel *lblBarraLegendaInativo = nullptr;
    QFrame *shpAtivo = nullptr;
    QFrame *shpInativo = nullptr;
    QFrame *shpAtivoSel = nullptr;
    QFrame *shpInativoSel = nullptr;

    // ---- Actions
    void btnInativarClick();
    void BT_MemoriaClick();
    void BT_FecharClick();
    void mniAtivoClick();
    void mniInativoClick();
    void mniIndividualClick();
    void mniTodosGridClick();
    void mniRelatorioClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    // ---- The record cycle's steps
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    // "Confirma a Exclusão?" with OK and Cancelar.
    bool ConfirmarExclusao() override;
    void ExcluirRegistro() override;

private:
    void CriarComponentes();
    void DefinirAcoes();
    void CriarLegenda(QWidget *pai);
    void CriarMenus();
    void Executar(const std::function<void()> &acao);
    void RegistroMudou();
    bool LinhaAtiva(int linha) const;
    void AlternarSituacao(bool inativos);
    void ImprimirFichaCom(const QString &condicao);

    TSubDicionario FSub;
    std::unique_ptr<TPaginasDicionario> FPaginas;
    TGradeDicionario *FGrade = nullptr;
    bool FEmbutida = false;
};
