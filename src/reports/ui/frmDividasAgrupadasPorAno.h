#pragma once

#include "F_Padrao.h"

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;
struct TOpcoesDividasAjuizar;

// "Dívidas à Ajuizar": the roll of open, not yet filed debts of one origin
// module and year of collection, with what each inscription accumulates.
class TfrmDividasAgrupadasPorAno : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmDividasAgrupadasPorAno(QWidget *pai = nullptr);

    QComboBox *edModulo = nullptr;
    QSpinBox *edAnoIni = nullptr;
    QSpinBox *edAnoFim = nullptr;
    QDoubleSpinBox *edValMin = nullptr;
    QDoubleSpinBox *edValMax = nullptr;
    QPushButton *bbImprimir = nullptr;
    QPushButton *bbFechar = nullptr;

    TOpcoesDividasAjuizar Opcoes() const;
    void bbImprimirClick();
};
