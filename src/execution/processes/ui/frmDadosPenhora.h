#pragma once

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

// "Penhora": the small dialog that asks a lot's closing date and seized
// value, its suspension date, or a lot guide's due date and value; and the
// choices of the batch seizure.
class TfrmDadosPenhora : public QDialog
{
    Q_OBJECT

public:
    // What ObterValores asks for.
    enum TAcao { acaoEncerrar = 0, acaoSuspender = 1, acaoGuia = 2 };

    explicit TfrmDadosPenhora(QWidget *pai = nullptr);

    // The date (from the server's date on, never earlier) and, but for a
    // suspension, a value from 0,01; a maximum above 0 is shown for
    // reference only. True on "&Confirmar".
    static bool ObterValores(int acao, QDate &data, double maximo, double &valor, QWidget *pai = nullptr);
    // The batch seizure's choices, preset from the arguments; the update
    // box is enabled as asked. True on "&Confirmar".
    static bool PenhoraLote(int &tipo, bool &comAcordo, bool &atualizar, bool &projetar, bool podeAtualizar,
                            QWidget *pai = nullptr);

    // The values page for an action, the date starting at hoje.
    void PrepararValores(int acao, const QDate &hoje, double maximo);
    // The batch page.
    void PrepararLote(int tipo, bool comAcordo, bool atualizar, bool projetar, bool podeAtualizar);

    QDateTimeEdit *edtData = nullptr;
    QDoubleSpinBox *edtValor = nullptr;
    QLabel *lblData = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblMaximo = nullptr;
    QComboBox *cbxTipo = nullptr;
    QCheckBox *chkAcordo = nullptr;
    QCheckBox *chkAtualizar = nullptr;
    QCheckBox *chkProjetar = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    void Confirmar();

    QWidget *FValores = nullptr;
    QWidget *FLote = nullptr;
    QDate FHoje;
};
