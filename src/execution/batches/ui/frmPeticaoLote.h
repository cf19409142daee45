#pragma once

#include "CicloCadastro.h"
#include "ConjuntoDados.h"
#include "EditoresGrade.h"
#include "PeticoesLote.h"
#include "frmCicloCadastro.h"

#include <QHash>
#include <QList>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class TGradeKolt;

// "Petição em Lote": the petition lots, their petitions and the petition
// models, on four pages chosen from the steps on the left. The rules are in
// PeticoesLote.h; this window asks the questions and shows the refusals.
// A new lot and a model are records on the shell's record cycle, one cycle
// each: while either is edited no step is taken, and closing the window
// asks about the unsaved record.
class TfrmPeticaoLote : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    enum TPagina { pgLotes = 0, pgNovoLote = 1, pgPeticoes = 2, pgEncerrado = 3, pgModelos = 4, pgCadastroModelo = 5 };

    explicit TfrmPeticaoLote(QWidget *pai = nullptr);
    ~TfrmPeticaoLote() override;

    // A new lot or a model is being edited: every page change is refused.
    bool Editando() const;
    int LoteAtual() const;
    void MostrarPagina(TPagina pagina);

    QListWidget *lstEtapas = nullptr;
    QStackedWidget *pgcPaginas = nullptr;
    QLabel *lblCabecalho = nullptr;
    // Lots.
    TGradeKolt *grdLotes = nullptr;
    QPushButton *btnAtivar = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnExcluir = nullptr;
    QCheckBox *chkInativos = nullptr;
    QComboBox *cbFiltro = nullptr;
    QLineEdit *edFiltro = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QLineEdit *edDescricao = nullptr;
    QAction *acLegendaLotes = nullptr;       // the lot grid's popup "Legenda"
    QFrame *pnLegendaLotes = nullptr;
    // Petitions.
    TGradeKolt *grdPeticoes = nullptr;
    QToolButton *btnExpandir = nullptr;
    QToolButton *btnRetrair = nullptr;
    QToolButton *btnColunas = nullptr;
    QCheckBox *chkTodos = nullptr;
    QPushButton *btnAtribuir = nullptr;
    QComboBox *cbModelo = nullptr;
    QPushButton *btnImprimirLista = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnCriticar = nullptr;
    QLabel *lblTotal = nullptr;
    QPushButton *btnLegenda = nullptr;
    QFrame *pnLegendaPeticoes = nullptr;
    // Closed lot.
    TGradeKolt *grdEncerrado = nullptr;
    QComboBox *cbImpressora = nullptr;
    QSpinBox *edCopias = nullptr;
    QPushButton *btnImprimirEncerrado = nullptr;
    QLabel *lblTotalEncerrado = nullptr;
    // Models.
    TGradeKolt *grdModelos = nullptr;
    QCheckBox *chkModelosInativos = nullptr;
    QPushButton *btnAtivarModelo = nullptr;
    QPushButton *btnExcluirModelo = nullptr;
    QPushButton *btnNovoModelo = nullptr;
    QPushButton *btnEditarModelo = nullptr;
    QPushButton *btnFecharModelos = nullptr;
    // The model's register page.
    QLineEdit *edDescricaoModelo = nullptr;
    QComboBox *cbRelatorio = nullptr;         // the petition layouts
    QComboBox *cbSituacaoModelo = nullptr;    // "Situação da Processo"
    QPushButton *btnSalvarModelo = nullptr;
    QPushButton *btnCancelarModelo = nullptr;

    TCicloCadastro &CicloLote() { return FCicloLote; }
    TCicloCadastro &CicloModelo() { return Ciclo(); }

    TConjuntoDados &Lotes() { return FLotes; }
    TConjuntoDados &Peticoes() { return FPeticoes; }

    void AplicarFiltro();
    void NovoLote();
    void SalvarLote();
    void CancelarLote();
    void AlternarLote();
    void ExcluirLote();
    void SelecionarTodos(bool marcar);
    void AtribuirModelo();
    void Remover();
    void CriticarOuEncerrar();
    void ImprimirLista();
    void ImprimirModelos(bool visualizar);
    void ImprimirEspelho(bool todos);
    void AbrirPeticoes();
    void AbrirModelos();
    void AlternarModelo();
    void NovoModelo();
    void EditarModelo();
    void SalvarModelo();
    void CancelarModelo();
    void ExcluirModelo();
    void Adicionar();

protected:
    void FormShow() override;
    bool AlteracoesPendentes() const override { return Editando(); }
    void SalvarAlteracoes() override;
    void DescartarAlteracoes() override;
    // The models' register is the base window's cycle; a new lot keeps a
    // cycle of its own.
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void ExcluirRegistro() override;
    void EstadoMudou() override;

private:
    QWidget *CriarPaginaLotes();
    QWidget *CriarPaginaNovoLote();
    QWidget *CriarPaginaPeticoes();
    QWidget *CriarPaginaEncerrado();
    QWidget *CriarPaginaModelos();
    QWidget *CriarPaginaCadastroModelo();
    void PrepararCicloLote();
    void PrepararCicloModelo();
    void CarregarLayouts();
    // The page of the current step (a step's record pages show under it).
    int EtapaDaPagina(int pagina) const;
    // The models' pick list of the petition grids: the active models, and
    // the row's own model when it is not one of them.
    QList<TItemLista> ModelosDaLinha(int linha) const;
    void ModeloDaLinhaMudou(const QModelIndex &inicio, const QModelIndex &fim);
    void EtapaEscolhida(int etapa);
    void LoteMudou();
    void AbrirLotes(int posicionar = 0);
    void CarregarModelosAtivos();
    void AtualizarAgrupamento();
    void ColorirCritica(bool colorir);
    QList<int> Marcadas();

    TCicloCadastro FCicloLote;
    int FLoteCriado = 0;
    int FModeloGravado = 0;
    QList<TItemLista> FModelosAtivos;
    TConjuntoDados FLotes;
    TConjuntoDados FPeticoes;
    TConjuntoDados FModelos;
    TCondicaoPeticao FFiltro;
    bool FCriticaVisivel = false;
};
