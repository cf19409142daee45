#pragma once

#include "LoteExecucao.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Novo Lote": the new execution batch. The modes follow EFMANUAL, the
// grouping list LOTEGRUP; "Confirmar" creates the batch (TLotesExecucao)
// and closes with OK, a refusal keeps the dialog open with the focus on
// the field at fault.
class TfrmExecucaoLote : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmExecucaoLote(QWidget *pai = nullptr);

    // Shows the dialog; the new batch's number, 0 when the clerk gave up.
    static int Executar(QWidget *pai);

    int Lote() const { return FLote; }
    // The grouping of the batch for the chosen-debts window: 0 when the
    // dialog offered a single choice, otherwise the chosen position + 1.
    int Agrupamento() const;

    QLineEdit *edDescricao = nullptr;
    QComboBox *cbModo = nullptr;
    QPlainTextEdit *mmObs = nullptr;
    QCheckBox *ckAcordo = nullptr;
    QComboBox *cbAgrupamento = nullptr;
    QPushButton *btConfirmar = nullptr;
    QPushButton *btCancelar = nullptr;

private:
    void Confirmar();

    TParametrosLoteExecucao FParametros;
    TAgrupamentoNovoLote FAgrupamentos;
    int FLote = 0;
};
