#pragma once

#include "CadastroDepositoJudicial.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Cadastro de Depósitos Judiciais": records one judicial deposit for each
// process handed over. The clerk gives the date, has the debts brought to
// it ("C&alcular"), types the amount and chooses the parts; what is
// computed and recorded is TCadastroDepositoJudicial's.
class TfrmCadastroDepositoJudicial : public QDialog
{
    Q_OBJECT

public:
    // Runs the window for the processes; true when a deposit was saved.
    static bool Novo(const QList<TProcessoDepositoJudicial> &processos, QWidget *pai = nullptr);

    explicit TfrmCadastroDepositoJudicial(const QList<TProcessoDepositoJudicial> &processos, QWidget *pai = nullptr);

    const TCadastroDepositoJudicial &Cadastro() const { return FCadastro; }

    QDateTimeEdit *dtpData = nullptr;
    QPlainTextEdit *memObservacoes = nullptr;
    QCheckBox *chkGuia = nullptr;
    QGroupBox *grpValor = nullptr;
    QLineEdit *edtValor = nullptr;
    QPushButton *btnValorMaximo = nullptr;
    QLabel *lblValorMaximo = nullptr;
    QLineEdit *edtValorMaximo = nullptr;
    QLineEdit *edtValorRendimento = nullptr;
    QLineEdit *edtValorTotal = nullptr;
    QGroupBox *grpComposicao = nullptr;
    QLineEdit *edtValorDivida = nullptr;
    QCheckBox *chkHonorarios = nullptr;
    QLineEdit *edtHonorarios = nullptr;
    QCheckBox *chkDespesas = nullptr;
    QLineEdit *edtDespesas = nullptr;
    QLineEdit *edtValorRendimentoP = nullptr;
    QPushButton *btnCalcular = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;

    void Calcular();
    void ValorDigitado();
    void RendimentoDigitado();
    void Salvar();

private:
    void Montar();
    void Habilitar(bool calculado);
    void MostrarValores();

    TCadastroDepositoJudicial FCadastro;
};
