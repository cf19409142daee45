#pragma once

#include "F_Padrao.h"

#include <QList>

class QButtonGroup;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
struct TFiltroSituacaoCarnes;

// "Situação dos Carnês": lists the agreement carnês in a chosen situation,
// by agreement type and by where their debts stand, and previews the list
// (TrelSituacaoCarnes) at the chosen level of detail. The situations read
// against a base date less tolerance days show the base-date panel; the
// others the period panel.
class TfrmSituacaoCarnes : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmSituacaoCarnes(QWidget *pai = nullptr);

    QComboBox *cbxOpcoes = nullptr;
    QPlainTextEdit *mmDescricao = nullptr;
    QGroupBox *pnlDataBase = nullptr;
    QLabel *lblDataBase = nullptr;
    QDateTimeEdit *dedDataBase = nullptr;
    QLabel *lblDiasTolerancia = nullptr;
    QLineEdit *edtDiasTolerancia = nullptr;
    QLabel *lblParcelas = nullptr;
    QLineEdit *edParcelas = nullptr;
    QGroupBox *pnlPeriodo = nullptr;
    QDateTimeEdit *dedDataInicial = nullptr;
    QDateTimeEdit *dedDataFinal = nullptr;
    QGroupBox *rdgFiltroData = nullptr;
    QList<QRadioButton *> rdgFiltroDataItens;   // "Data de criação", "Data de pagamento"
    QList<QRadioButton *> RadioGroup1;          // the execution filter
    QList<QRadioButton *> RadioGroup2;          // the level of detail
    QListWidget *grdTipos = nullptr;
    QPushButton *btnTodos = nullptr;
    QPushButton *btnNenhum = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

    void cbxOpcoesChange();
    void btnImprimirClick();

private:
    QWidget *MontarFiltros();
    void PreencherTipos();
    void MarcarTipos(bool marcar);
    TFiltroSituacaoCarnes Filtro() const;
};
