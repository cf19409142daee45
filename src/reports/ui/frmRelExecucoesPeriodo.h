#pragma once

#include "F_Padrao.h"

#include <QList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
struct TOpcoesExecucoesPeriodo;

// "Processos de Execução por Período": the kind of period (the agreement or
// the filing), its first and last month and the thirteen summary switches;
// "&Imprimir" previews the processes and their summary.
class TfrmRelExecucoesPeriodo : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmRelExecucoesPeriodo(QWidget *pai = nullptr);

    // The choices as the report takes them.
    TOpcoesExecucoesPeriodo Opcoes() const;

    QButtonGroup *rdgFiltro = nullptr;
    QComboBox *cmbMesInicio = nullptr;
    QComboBox *cmbAnoInicio = nullptr;
    QComboBox *cmbMesFim = nullptr;
    QComboBox *cmbAnoFim = nullptr;
    // The summary switches by index (chkEmAberto ... chkPagoUnica).
    QList<QCheckBox *> chkOpcoes;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    void rdgFiltroClick();
    void btnImprimirClick();
};
