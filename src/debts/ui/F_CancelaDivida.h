#pragma once

#include "CancelaDivida.h"
#include "F_Padrao.h"

#include <QList>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class TConjuntoDados;
class TDicionario_Dados;
class TGradeDicionario;
class TGradeKolt;
class TcxProgressControl;

// "Cancelamento de Dívida Ativa": the clerk finds debts by a quick filter
// or the filter composer, gathers them in a list and cancels the list under
// one numbered batch (TCancelaDivida); the batches of earlier runs are
// listed on the tab "Lote".
class TF_CancelaDivida : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_CancelaDivida(QWidget *pai = nullptr);
    ~TF_CancelaDivida() override;

    QTabWidget *pcPaginas = nullptr;
    // Principal
    QWidget *pnlFiltroRapido = nullptr;
    QComboBox *cbTipoFiltro = nullptr;       // "Filtro Rápido:"
    QLineEdit *edFiltro = nullptr;
    QPushButton *btnDevedor = nullptr;
    QPushButton *btnOK = nullptr;
    QLabel *lblCancelarDebitos = nullptr;
    QComboBox *cbCancelarDebitos = nullptr;  // "Em Cobrança Amigável", "Em Execução", "Ambos"
    TGradeKolt *grdDividas = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnAdicionar = nullptr;
    // The list to cancel
    TGradeKolt *grdLista = nullptr;
    QPushButton *btnRetirar = nullptr;
    QPushButton *btnAcoes = nullptr;
    QPushButton *btnCancelarDivida = nullptr;
    // Batches
    QComboBox *cbLote = nullptr;             // "Lote.:"
    QPushButton *btnCarregar = nullptr;
    TGradeKolt *grdLote = nullptr;
    QPushButton *btnImprimirLote = nullptr;
    QPushButton *btnExportarLote = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QPushButton *btnFechar = nullptr;

    TDicionario_Dados &Dicionario() const { return *FDicionario; }
    TCancelaDivida &Cancelamento() { return FCancela; }
    TConjuntoDados &Lista() const { return *FLista; }
    TConjuntoDados &DividasLote() const { return *FDividasLote; }
    // The person the quick filter "Devedor" takes (the picker fills it).
    int Pessoa = 0;

    void btnOKClick();
    void cbTipoFiltroChange();
    void btnDevedorClick();
    void btnFiltrarClick();
    void cbCancelarDebitosChange();
    void btnAdicionarClick();
    void btnRetirarClick();
    void btnCancelarDividaClick();
    void CarregarLotes();
    void btnCarregarClick();

private:
    void MontarJanela();
    QWidget *PaginaPrincipal();
    QWidget *PaginaLista();
    QWidget *PaginaLote();
    void AplicarCondicao();
    void MostrarLista();
    void Botoes();
    TEstagioCancela Estagio() const;

    std::unique_ptr<TDicionario_Dados> FDicionario;
    std::unique_ptr<TGradeDicionario> FGradeDicionario;
    std::unique_ptr<TcxProgressControl> FProgresso;
    TConjuntoDados *FLista = nullptr;
    TConjuntoDados *FDividasLote = nullptr;
    TCancelaDivida FCancela;
    QString FFiltro = QStringLiteral("0=0");
    QString FFiltroEstagio;
    bool FEscolheEstagio = false;
    bool FPesquisou = false;
    int FEstagioAnterior = 2;
};
