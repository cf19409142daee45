#pragma once

#include "Aditamentos.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// "Aditamentos": one amendment given at once to several instalments of a
// debt; the instalments that cannot take it are listed afterwards under
// "Parcelas não aditadas".
class TfrmAditamentos : public QDialog
{
    Q_OBJECT

public:
    TfrmAditamentos(int refDivida, const QList<TParcelaAditamento> &parcelas, QWidget *pai = nullptr);

    // Shows the window for the register's list ("reference;principal;number"
    // per line); true when the amendments were written.
    static bool AditarValores(int ARefLdivida, const QStringList &ARefParcelas, QWidget *pai = nullptr);

    bool Alterou() const { return FAlterou; }
    // Something was typed and not written.
    bool AlteracoesPendentes() const;

    QLabel *lbData = nullptr;
    QComboBox *cbForma = nullptr;
    QComboBox *cbConta = nullptr;
    QLabel *lbConta = nullptr;
    QComboBox *cbTipo = nullptr;
    QLineEdit *edProcesso = nullptr;
    QLineEdit *edAno = nullptr;
    QRadioButton *rbValor = nullptr;
    QRadioButton *rbPorcentagem = nullptr;
    QDoubleSpinBox *edValorParcela = nullptr;
    QDoubleSpinBox *edValorDividir = nullptr;
    QDoubleSpinBox *edPorcentagem = nullptr;
    QPlainTextEdit *mmObs = nullptr;
    QLabel *lbLembrete = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;

    bool btnOKClick();
    // Spreads "Valor a dividir pelo nº de parcelas" over the instalments.
    void Dividir();

protected:
    void reject() override;

private:
    void TrocarTipoValor();

    int FDivida;
    QList<TParcelaAditamento> FParcelas;
    bool FAlterou = false;
};
