#pragma once

#include "F_Padrao.h"

class QComboBox;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Lotes de Acordos Cancelados": the agreements one active batch of this
// module gathered, one row per agreement, which the clerk may group by
// columns and print as grouped.
class TfrmConsultaLotesAcCancel : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmConsultaLotesAcCancel(QWidget *pai = nullptr);

    QComboBox *cbLote = nullptr;    // "Escolha o Lote:"
    TGradeKolt *grdLotesCancel = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

    TConjuntoDados &Acordos() const { return *FAcordos; }

    void btnFiltrarClick();
    void btnImprimirClick();

private:
    void MontarJanela();
    void CarregarLotes();

    TConjuntoDados *FAcordos = nullptr;
};
