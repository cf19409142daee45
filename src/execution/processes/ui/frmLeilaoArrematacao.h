#pragma once

#include "LeilaoArrematacao.h"

#include <QDateTime>
#include <QDialog>

class QCheckBox;
class QDateTimeEdit;
class QPushButton;

// "Leilão / Arrematação": the auction date and the adjudication flag of an
// execution process, each change justified by its occurrence.
class TfrmLeilaoArrematacao : public QDialog
{
    Q_OBJECT

public:
    TfrmLeilaoArrematacao(int idExecucao, int arrematado, const QDateTime &dataLeilao, QWidget *pai = nullptr);

    // Shows the dialog: 1 when the values were saved, 2 otherwise.
    static int GereLeilaoArrematacao(int idExecucao, int arrematado, const QDateTime &dataLeilao,
                                     QWidget *pai = nullptr);

    QDateTimeEdit *DataLeilao() const { return edtData; }
    QCheckBox *Arrematado() const { return chkArrematado; }
    QPushButton *Salvar() const { return btnSalvar; }

private:
    void SalvarClick();

    int FIdExecucao;
    TLeilaoArrematacao FLeilao;
    QDateTimeEdit *edtData = nullptr;
    QCheckBox *chkArrematado = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
};
