#pragma once

#include <QDate>
#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TConjuntoDados;
class TGradeKolt;
class TGuiasProcesso;

// "Dados da Baixa": the value paid (typed with the decimal comma) and the
// payment date of a manual posting.
class TfrmDadosBaixa : public QDialog
{
    Q_OBJECT

public:
    TfrmDadosBaixa(double valor, const QDate &data, QWidget *pai = nullptr);

    // The value typed (decimal comma); false when it is not a number.
    bool Valor(double &valor) const;
    QDate Data() const;

    QLineEdit *edValorPago = nullptr;
    QDateTimeEdit *edDataPagamento = nullptr;
    QPushButton *btConfirmar = nullptr;
    QPushButton *btCancelar = nullptr;

private:
    void Confirmar();
};

// "&Guias de Quitação" of the process window: the payoff guides of the
// process's debts, the debt lines and the bank payments of the current
// guide, and cancelling, posting by hand, refunding and printing a guide.
class TPaginaGuiasProcesso : public QWidget
{
    Q_OBJECT

public:
    explicit TPaginaGuiasProcesso(QWidget *pai = nullptr);
    ~TPaginaGuiasProcesso() override;

    void Abrir(int execucao);

    // The actions of the buttons.
    void CancelarGuia();
    void Baixar();
    void Restituir();
    void ImprimirBoleto();
    void ImprimirDadosGuia();

    // How the posting dialog is asked (a test scripts it): false when the
    // clerk leaves it, else the value and the date given.
    using TPedirBaixa = std::function<bool(double &valor, QDate &data)>;
    void DefinirPedidoBaixa(TPedirBaixa pedido) { FPedirBaixa = std::move(pedido); }

    QCheckBox *ckCanceladas = nullptr;
    TGradeKolt *grdGuias = nullptr;
    TGradeKolt *grdDividas = nullptr;
    TGradeKolt *grdPagamentos = nullptr;
    QLabel *lbPagamentos = nullptr;
    QPushButton *btCancelarGuia = nullptr;
    QPushButton *btBaixar = nullptr;
    QPushButton *btRestituir = nullptr;
    QToolButton *btImprimir = nullptr;

    TConjuntoDados *Guias() const { return FGuias; }

private:
    void Montar();
    void ReabrirGuias();
    void GuiaMudou();
    int GuiaAtual() const;

    TConjuntoDados *FGuias = nullptr;
    TConjuntoDados *FDividas = nullptr;
    TConjuntoDados *FPagamentos = nullptr;
    std::unique_ptr<TGuiasProcesso> FAcoes;
    TPedirBaixa FPedirBaixa;
};
