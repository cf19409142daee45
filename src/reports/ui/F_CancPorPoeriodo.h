#pragma once

#include "F_Padrao.h"

class QCheckBox;
class QDateTimeEdit;
class QFrame;
class QListWidget;
class QPushButton;
class TListasOcorrencias;

// "Filtro de Cancelamento por Periodo": the period, the tributes and,
// under "Filtro extra", the occurrence kinds and occurrences a cancelled
// debt must carry; "&Imprimir" previews the cancelled debts.
class TF_CancPorPoeriodo : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_CancPorPoeriodo(QWidget *pai = nullptr);

    QDateTimeEdit *dtpINI = nullptr;
    QDateTimeEdit *dtpFIM = nullptr;
    QListWidget *clbTributos = nullptr;
    QCheckBox *ckTributos = nullptr;
    QPushButton *btnFiltroExtra = nullptr;
    QFrame *pnFiltro = nullptr;
    QListWidget *ckTpOcorrencia = nullptr;
    QListWidget *ckOcorrencia = nullptr;
    QCheckBox *ckSelecionarTodos = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

private:
    void btnFiltroExtraClick();
    void btnImprimirClick();

    TListasOcorrencias *FOcorrencias = nullptr;
};
