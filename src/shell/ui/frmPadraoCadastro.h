#pragma once

#include "CadastroPadrao.h"
#include "LigacaoCampos.h"
#include "frmCicloCadastro.h"
#include "ServicosDicionario.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TConjuntoDados;
class TGradeKolt;

// The base of the simple list-and-detail register windows: a searchable
// list of the rows of one table (page tsPrincipal), an active / inactive /
// both status filter, an optional filter composer, a details page for the
// current row (tsDetalhes) and the edit cycle new, edit, save, cancel with a
// required-field check, audit lines and a per-field change memory.
//
// How a register window is made:
//   class TfrmTipos : public TfrmPadraoCadastro {
//   public:
//       explicit TfrmTipos(QWidget *pai = nullptr) : TfrmPadraoCadastro(QStringLiteral("Tipos"), pai)
//       {
//           NomeTabela = "TIPOS"; NomeCampoID = "ID"; NomeGeradorID = "TIPOS_G01";
//           NomeCampoPesquisa = "NOME"; NomeCampoStatus = "ATIVO";
//           ChaveAcesso = "KOLT_GERE_TIPOS"; TabelaMemoria = "TIPOS_M";
//           quPadrao->DefinirSQL("select * from TIPOS where %pesquisa and %ativos order by NOME");
//           quPadraoEdicao->DefinirSQL("select * from TIPOS where ID = :id");
//           // fields of both data sets (TCampo: Rotulo, Obrigatorio, Tag ...)
//           // controls on tsDetalhes, each bound with LigarCampo(editor, "NOME")
//           FormCreate();                 // the base set-up, after the fields above
//           AuditoriaCriar = "o novo tipo";   // audit words after FormCreate
//       }
//   };
// Pages: the dynamic property "Tag" of a page of PageControl1 (0 the list,
// 1 editable during an edit, 2 hides the list buttons). Fields: TCampo::Tag
// of an edit field is the index of the page holding its control; of a list
// field, > 0 offers it to the filter composer (2: with a value table of the
// field's own name).
//
// Saving writes the row, its memory rows and its audit line in one
// transaction (TCadastroPadrao::Gravar): a failed save leaves none of them.
//
// The edit cycle is the record cycle of the base (Ciclo()): new and edit
// enter it, save and cancel leave it; the ten steps below draw the buttons
// from what the cycle allows.
class TfrmPadraoCadastro : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TfrmPadraoCadastro(const QString &titulo, QWidget *pai = nullptr);
    ~TfrmPadraoCadastro() override;

    // ---- Components (subclasses and tests address them by these names)
    QWidget *Panel1 = nullptr;
    QWidget *pnlInputPesquisar = nullptr;
    QLabel *Label1 = nullptr;             // "Pesquisa:"
    QLineEdit *edPesquisa = nullptr;      // upper-case input
    QWidget *pnlBotaoPesquisa = nullptr;
    QPushButton *btPesquisar = nullptr;   // "&Pesquisar"
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsPrincipal = nullptr;       // "In&formações principais", Tag 0
    QWidget *tsDetalhes = nullptr;        // "&Detalhes", Tag 1
    TGradeKolt *dxDBGrid1 = nullptr;      // the list, over quPadrao
    QToolButton *btnExpandir = nullptr;   // group buttons (hidden: the list is not grouped)
    QToolButton *btnRetrair = nullptr;
    QWidget *Panel2 = nullptr;
    QToolButton *btVisualizar = nullptr;  // drops PopupMenu1
    QToolButton *btPrimeiro = nullptr;
    QToolButton *btAnterior = nullptr;
    QToolButton *btProximo = nullptr;
    QToolButton *btUltimo = nullptr;
    QPushButton *btMemoria = nullptr;     // "&Memória"
    QPushButton *btNovo = nullptr;        // "&Novo"
    QPushButton *btEditar = nullptr;      // "&Editar"
    QPushButton *btImprimir = nullptr;    // "&Imprimir"
    QPushButton *btFiltrar = nullptr;     // "&Filtrar"
    QPushButton *btSalvar = nullptr;      // "&Salvar"
    QPushButton *btCancelar = nullptr;    // "&Cancelar"
    QPushButton *btFechar = nullptr;      // "&Fechar"
    QMenu *PopupMenu1 = nullptr;
    QAction *mnAtivos = nullptr;          // "&Ativos" (checked at start)
    QAction *mnInativos = nullptr;        // "&Inativos"
    QAction *mnAmbos = nullptr;           // "A&mbos"
    TConjuntoDados *quPadrao = nullptr;        // the list: keeps %pesquisa, %ativos (and %Filtro)
    TConjuntoDados *quPadraoEdicao = nullptr;  // the edited row: keeps :id
    TConstrutorDeFiltro ConstrutorDeFiltro1;   // SQL mode, no row limit

    // ---- Set by the subclass before FormCreate
    QString NomeTabela;          // the register's table
    QString NomeGeradorID;       // generator of new keys; empty: the subclass fills the key
    QString NomeCampoID;         // integer key column
    QString NomeCampoPesquisa;   // column searched by the search box ("NOME" or "a.NOME")
    QString NomeCampoStatus;     // status column (1 active, 0 inactive)
    QString ChaveAcesso;         // key(s) that allow changes, ";" list; key of the audit lines
    QString TabelaMemoria;       // change-memory table ("<table>_M"); empty: no memory
    bool BotaoFiltro = false;    // offer the filter composer

    // ---- Set by FormCreate (audit words may be changed after it; the
    // manage right, ChaveAcesso, is Ciclo().Gerencia())
    QString CabecalhoRelatorio;  // title of the printed list (GeraCabecalho)
    QString AuditoriaForm;       // "Formulário: " + caption + " || "
    QString AuditoriaCriar;      // "o novo registro"
    QString AuditoriaEditar;     // "o registro"
    QString AuditoriaImprimir;   // the caption
    QString AuditoriaCampo;      // identifying field appended to audit texts
    QString AuditoriaValor;      //   and its value; cleared after every save and cancel
    bool CanUngroup = true;
    bool Frame = false;          // true: btFechar closes the nearest owning window
    QPointer<QWidget> UltimaGuia;   // page active before the current page change

    // The list statement's macros ("pesquisa", "ativos", "Filtro").
    TMacrosSQL Macros;

    // True when the memory table exists and its insert prepares.
    bool QueryMemoria() const { return FCadastro.MemoriaAtiva(); }

    // ---- Data-aware editors of the details page
    // Binds a QLineEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox,
    // QDateTimeEdit (or QDateEdit) or QCheckBox (1 / 0) to a field of
    // quPadraoEdicao: the editor shows the current row and writes the field
    // while editing.
    void LigarCampo(QWidget *editor, const QString &campo);
    // The editor bound to a field, or null.
    QWidget *ControleDoCampo(const QString &campo) const;

    // ---- Actions of the buttons (also for tests). The buttons run them
    // inside the window's error boundary; called directly, a failure
    // reaches the caller.
    void btPesquisarClick();
    void btNovoClick();
    void btEditarClick();
    // True when the row was saved; false when a check refused it (and said
    // why) or nothing was being edited.
    bool btSalvarClick();
    void btCancelarClick();
    void btImprimirClick();
    void btFiltrarClick();
    void btMemoriaClick();
    void btFecharClick();
    void btPrimeiroClick();
    void btAnteriorClick();
    void btProximoClick();
    void btUltimoClick();
    void mnAtivosClick();
    void mnInativosClick();
    void mnAmbosClick();
    // Expand or collapse every group of the list, then focus the list.
    void btnExpandirClick();
    void btnRetrairClick();
    // After a change of the list's grouping (or of its rows): the group
    // panel shows when CanUngroup and the list is grouped; the group
    // buttons when it is grouped, the panel shows and the list has rows.
    void dxDBGrid1ReloadGroupList();

    // ---- The ten steps a subclass may override (call the base first)
    virtual void BotoesPesquisa();
    virtual void BotoesEdicao();
    virtual void BotoesNavegacao();
    virtual void AtivaEdicao();
    virtual void DesativaEdicao();
    virtual void FiltraStatus(const QString &Valor);
    virtual void NovoRegistro();
    virtual void EditaRegistro();
    virtual void EntradaForm();
    virtual void GeraCabecalho();

protected:
    // The INI file where the window's grid layouts are kept, and its folder.
    QString PastaLayout() const;
    QString ArquivoLayout() const;
    // The base set-up; the subclass calls it at the end of its constructor,
    // after setting the fields above, the SQL texts and the fields of both
    // data sets.
    void FormCreate();
    void FormShow() override;
    void FormClose(TCloseAction &acao) override;
    // The cycle's steps: NovoRegistro and EditaRegistro open the row, the
    // save checks the required fields and writes it with TCadastroPadrao.
    void IniciarInsercao() override { NovoRegistro(); }
    void IniciarEdicao() override { EditaRegistro(); }
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;

    // The page's Tag (dynamic property "Tag"; 0 when not set).
    static int TagPagina(const QWidget *pagina);
    // Shows a page as the program does: the list page's hide and show
    // handlers run (while attached), the clerk's checks do not.
    void MudarPagina(int indice);

private:
    void MontarComponentes();
    void MontarPainelBotoes();
    // The buttons' pictures, by the standard numbers.
    void ColocarFiguras();
    void OrdenarTabulacao();
    void AbrirLista();
    void AbrirEdicao(const QVariant &id);
    void ReabrirEdicaoNaLinhaAtual();
    bool Editando() const;
    bool ListaVazia() const;
    void tsPrincipalHide();
    void tsPrincipalShow();
    void PaginaMudou(int pagina);
    bool PageControl1Changing(int anterior);
    void PageControl1Change(int pagina);
    int LinhaDaGrade() const;
    int LinhaDaGradeDoRegistro() const;
    void MoverGradePara(int linha);
    void GradeMudouDeLinha(const QModelIndex &atual);
    void ListaMudouDeLinha();
    void Navegar(int linha);
    void DeclararCamposFiltro();
    void AplicarMaiusculas();
    void MaiusculasNoTexto(QPlainTextEdit *editor);
    void SincronizarTextosAuditoria();
    QString IdEdicao() const;

    TCadastroPadrao FCadastro;
    TLigacaoCampos FLigacao;
    QActionGroup *FGrupoStatus = nullptr;
    QString FSQLLista;                // the list statement with its macros
    QString FSQLExpandido;            // the text last given to quPadrao
    bool FHandlersPrincipal = true;   // the list page's hide / show handlers are attached
    bool FMudandoPagina = false;
    bool FSincronizando = false;
    bool FMaiusculas = false;
    int FPaginaAtual = 0;
};
