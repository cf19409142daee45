#pragma once

#include "InscricaoIndividual.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// "Alterar Situação da Parcela": for a pending or partly refunded
// instalment met by an individual inscription, the clerk says whether it
// goes in as unpaid ("Sem Pagamento") or is written off by hand ("Baixa
// Manual"). It only answers; the inscription records the change.
class TfrmMudaStatusParcela : public QDialog
{
    Q_OBJECT

public:
    TfrmMudaStatusParcela(const TParcelaIndividual &parcela, QWidget *pai = nullptr);

    // The choice confirmed; Cancelada when the dialog was cancelled.
    TNovaSituacaoParcela Escolha() const;
    // Shows the dialog modally and answers the choice.
    static TNovaSituacaoParcela Perguntar(const TParcelaIndividual &parcela, QWidget *pai);

    QLineEdit *edParcela = nullptr;
    QLineEdit *edReferencial = nullptr;
    QLineEdit *edVencimento = nullptr;
    QLineEdit *edValor = nullptr;
    QLineEdit *edDataPagamento = nullptr;
    QLineEdit *edValorPago = nullptr;
    QLineEdit *edSituacao = nullptr;
    QRadioButton *rbSemPagamento = nullptr;
    QRadioButton *rbBaixaManual = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;
};
