#pragma once

#include "ConjuntoDados.h"
#include "F_Padrao.h"
#include "LoteExecucao.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class TfrmExecucaoCritica;
class TfrmExecucaoPreAjuizamento;

// "Execução Fiscal": the life of the open execution batches. Four steps on
// the left switch the pages: the list of open batches (new, edit the
// description, delete), the items of the current batch (add by filter,
// import from notice batches, remove, export), the critique and the
// pre-filing. Only the batch's opener changes its items.
class TfrmExecucao : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmExecucao(QWidget *dono = nullptr);
    // The form embedded in another window: no border, filling the parent,
    // shown at once.
    TfrmExecucao(QWidget *dono, QWidget *pai);

    // Opens the items page of the batch (after debts were added to it).
    void AbrirLote(int lote);
    int LoteAtual() const;

    QRadioButton *rbSelecionarLote = nullptr;
    QRadioButton *rbAdicionarRemover = nullptr;
    QRadioButton *rbCriticar = nullptr;
    QRadioButton *rbPreAjuizar = nullptr;
    QStackedWidget *pgPaginas = nullptr;

    TGradeKolt *grdLotes = nullptr;
    QPushButton *btNovo = nullptr;
    QPushButton *btEditar = nullptr;
    QPushButton *btExcluir = nullptr;
    QPushButton *btFecharLotes = nullptr;

    TGradeKolt *grdItens = nullptr;
    QLabel *lbLote = nullptr;
    QLabel *lbInscricoes = nullptr;
    QLabel *lbSelecionadas = nullptr;
    QToolButton *btExpandir = nullptr;
    QToolButton *btRetrair = nullptr;
    QPushButton *btMarcarTodos = nullptr;
    QPushButton *btAdicionar = nullptr;
    QPushButton *btImportar = nullptr;
    QPushButton *btRemover = nullptr;
    QPushButton *btNumerarCDA = nullptr;
    QPushButton *btExportar = nullptr;
    QPushButton *btFecharItens = nullptr;

    TfrmExecucaoCritica *pgCritica = nullptr;
    TfrmExecucaoPreAjuizamento *pgPreAjuizamento = nullptr;

    TConjuntoDados &Lotes() { return FLotes; }
    TConjuntoDados &Itens() { return FItens; }

protected:
    void FormShow() override;

private:
    void Construir();
    QWidget *PaginaLotes();
    QWidget *PaginaItens();
    QWidget *PaginaCritica();
    QWidget *PaginaPreAjuizamento();
    void AbrirLotes(int localizar = 0);
    void LoteMudou();
    void MostrarLotes();
    void MostrarItens();
    void MostrarCritica();
    void MostrarPreAjuizamento();
    void ItensCriticados(int restantes);
    void VoltarAosLotes();
    bool PodeCriticar(const TLoteExecucao &lote, bool apenasOProprio) const;
    void AbrirItens();
    void AtualizarBotoesItens();
    void AtualizarAgrupamento();
    void Novo();
    void Editar();
    void Excluir();
    void Adicionar();
    void Importar();
    void Remover();
    void NumerarCDA();
    void Exportar();
    TLoteExecucao Atual() const;

    TConjuntoDados FLotes;
    TConjuntoDados FItens;
    QWidget *FPassos = nullptr;
    bool FGerencia = false;
    bool FAdicionar = false;
    bool FCritica = false;
    TParametrosLoteExecucao FParametros;
};
