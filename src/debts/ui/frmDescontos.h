#pragma once

#include "CicloCadastro.h"
#include "Descontos.h"

#include <QDialog>
#include <QList>

#include <memory>

class QCheckBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TConjuntoDados;
class TGradeKolt;
class TcxProgressControl;

// "Desconto": the discounts of debts. In instalment mode (instalments of one
// debt given) one value or percentage goes to each listed instalment; in
// debt mode a value is spread over every instalment of the ticked debts by
// their balances, or a percentage given to each. Lists the discounts
// (grouped by debt) and reverses them.
class TfrmDescontos : public QDialog
{
    Q_OBJECT

public:
    TfrmDescontos(bool execucao, bool usarPercentual, const QList<int> &parcelas, const QList<int> &dividas,
                  QWidget *pai = nullptr);
    ~TfrmDescontos() override;

    // Shows the window; true when a discount was given or reversed.
    static bool Descontar(bool AExecucao, bool AUsarPercentual, const QList<int> &AListaParcelas,
                          const QList<int> &AListaDividas, QWidget *pai = nullptr);

    bool EmEdicao() const { return FCiclo.EmEdicao(); }
    bool Alterou() const { return FAlterou; }
    double VlMaximo() const { return FVlMaximo; }
    QList<int> DividasSelecionadas() const;

    QTabWidget *pcDescontos = nullptr;
    TGradeKolt *grdDividas = nullptr;
    TGradeKolt *grdDescontos = nullptr;
    QCheckBox *chkSelecao = nullptr;
    QCheckBox *chkEstornados = nullptr;
    QRadioButton *rbValor = nullptr;
    QRadioButton *rbPorcentagem = nullptr;
    QDoubleSpinBox *edValor = nullptr;
    QDoubleSpinBox *edPorcentagem = nullptr;
    QDateTimeEdit *edData = nullptr;
    QLineEdit *edProcesso = nullptr;
    QLineEdit *edAno = nullptr;
    QPlainTextEdit *mmObs = nullptr;
    // Copies a standard history text into the note.
    QPushButton *btnModelo = nullptr;
    QLabel *lbMaximo = nullptr;
    QLabel *lbTotal = nullptr;
    QLabel *lbSaldo = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEstornar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;

    void btnNovoClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnEstornarClick();
    void btnImprimirClick();
    void btnModeloClick();

protected:
    void reject() override;

private:
    void MontarDividas();
    void Recarregar();
    void AtualizarDividas();
    // The buttons, tabs and fields from the cycle's state.
    void DesenharEdicao();
    void LigarCiclo();
    void TrocarTipo();
    void MostrarDescontoAtual();
    void MarcarTodas(bool marcar);
    bool Salvar();

    bool FExecucao;
    bool FUsarPercentual;
    QList<int> FParcelas;
    QList<int> FDividas;
    // A new discount is typed on the record cycle (inserting).
    TCicloCadastro FCiclo;
    bool FAlterou = false;
    double FVlMaximo = 0;
    QList<TLinhaDesconto> FLinhas;
    std::unique_ptr<TConjuntoDados> FListaDividas;
    std::unique_ptr<TConjuntoDados> FListaDescontos;
    std::unique_ptr<TcxProgressControl> FProgresso;
};
