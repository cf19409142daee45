#pragma once

#include "ConjuntoDados.h"
#include "F_Padrao.h"
#include "PeticoesLote.h"

#include <QHash>

class QCheckBox;
class QComboBox;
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
class TfrmPeticaoLote : public TF_Padrao
{
    Q_OBJECT

public:
    enum TPagina { pgLotes = 0, pgNovoLote = 1, pgPeticoes = 2, pgEncerrado = 3, pgModelos = 4 };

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
    void ExcluirModelo();
    void Adicionar();

protected:
    void FormShow() override;
    bool AlteracoesPendentes() const override { return Editando(); }
    void SalvarAlteracoes() override { SalvarLote(); }
    void DescartarAlteracoes() override { CancelarLote(); }

private:
    QWidget *CriarPaginaLotes();
    QWidget *CriarPaginaNovoLote();
    QWidget *CriarPaginaPeticoes();
    QWidget *CriarPaginaEncerrado();
    QWidget *CriarPaginaModelos();
    void EtapaEscolhida(int etapa);
    void LoteMudou();
    void AbrirLotes(int posicionar = 0);
    void CarregarModelosAtivos();
    void AtualizarAgrupamento();
    void ColorirCritica(bool colorir);
    QList<int> Marcadas();

    TConjuntoDados FLotes;
    TConjuntoDados FPeticoes;
    TConjuntoDados FModelos;
    TCondicaoPeticao FFiltro;
    bool FCriticaVisivel = false;
};
