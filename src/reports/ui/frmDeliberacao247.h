#pragma once

#include "F_Padrao.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

// "Deliberação 247/08": the audit court's yearly annexes. The clerk picks
// the reference year, the output folder (through the folder dialog only)
// and the annexes; "&Gerar" writes them one after the other, each failing
// alone, with a progress bar while it runs; the failed ones are listed with
// their errors. A lost connection ends the run and is shown as the error.
class TfrmDeliberacao247 : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmDeliberacao247(QWidget *pai = nullptr);

    // Prepares the window class while its menu entry is visible; always
    // true.
    static bool AlteraTagForm();

    QSpinBox *sedtCompetencia = nullptr;
    QLineEdit *edtCaminhoArquivo = nullptr;
    QPushButton *btnCaminho = nullptr;
    QCheckBox *ckbTodos = nullptr;
    QListWidget *cklbAnexos = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *BTN_Fechar = nullptr;

private:
    void ckbTodosClick(bool marcado);
    void btnCaminhoClick();
    void btnGerarClick();
};
