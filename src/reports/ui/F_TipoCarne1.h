#pragma once

#include "F_Padrao.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct TOpcoesTipoCarne;

// "Relatório de Acordos por Tipo de Carnê": the agreements grouped by carnê
// type under one of four selections, inside or outside fiscal execution.
class TF_TipoCarne1 : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_TipoCarne1(QWidget *pai = nullptr);

    QComboBox *cbFiltro = nullptr;
    QDateTimeEdit *dedDataBase = nullptr;
    QButtonGroup *RadioGroup1 = nullptr;
    QCheckBox *cbQuitado = nullptr;
    QCheckBox *cbPagamento = nullptr;
    QLineEdit *edtDias = nullptr;
    QLineEdit *edtParcelas = nullptr;
    QCheckBox *cbIntercalado = nullptr;
    QTableWidget *grdTipos = nullptr;
    QPushButton *btnTodos = nullptr;
    QPushButton *btnNenhum = nullptr;
    QPushButton *Btn_Visualizar = nullptr;
    QPushButton *btnFechar = nullptr;

    TOpcoesTipoCarne Opcoes() const;
    void cbFiltroChange();
    void Btn_VisualizarClick();

private:
    void CarregarTipos();
    void MarcarTodos(bool marcado);
    void BloquearData(bool bloqueada);

    QLabel *lblDias = nullptr;
    QLabel *lblUnidadeDias = nullptr;
    QLabel *lblParcelas = nullptr;
};
