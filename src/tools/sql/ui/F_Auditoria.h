#pragma once

#include "AuditoriaSistemas.h"
#include "F_Padrao.h"

#include <QDateTime>
#include <QList>
#include <QPair>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class TConjuntoDados;
class TGradeKolt;

// "Auditoria dos Sistemas": the lines of the audit trail of a period,
// filtered by user, module and text, printed, and watched live: while
// monitoring, every few seconds (5 by default, 1 to 120) the window checks
// whether new lines match the filter and refreshes the list when they do.
class TF_Auditoria : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_Auditoria(QWidget *pai = nullptr);

    TGradeKolt *dxDBGrid1 = nullptr;
    TConjuntoDados *TB_Auditoria = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *RxDBLookupCombo1 = nullptr;   // users
    QComboBox *RxDBLookupCombo2 = nullptr;   // modules
    QDateEdit *DateEdit1 = nullptr;
    QDateEdit *DateEdit2 = nullptr;
    QLineEdit *Edit_ocorrencia = nullptr;
    QSpinBox *SpinEdit1 = nullptr;
    QPushButton *BT_Filtrar = nullptr;
    QPushButton *BT_Imprimir = nullptr;
    QPushButton *BT_Excluir = nullptr;
    QPushButton *BT_Monitorar = nullptr;
    QPushButton *BT_Sair = nullptr;
    QTimer *Timer1 = nullptr;

    // The filter the panel holds now.
    TFiltroAuditoria FiltroDoPainel() const;
    bool Monitorando() const;
    QDateTime DataFinal() const { return FDataFinal; }

public slots:
    // False when no condition was chosen (the clerk was told).
    bool BT_FiltrarClick();
    void BT_ImprimirClick();
    void BT_MonitorarClick();
    // One tick of the monitor: refreshes the list when the table holds
    // matching lines the list does not show.
    void Timer1Timer();

protected:
    // Closing the window ends monitoring with it.
    void FormClose(TCloseAction &acao) override;

private:
    void SpinEdit1Change(int segundos);
    void DateEdit1AcceptDate();
    void DateEdit2AcceptDate();
    void CarregarEscolhas();
    void AjustarBotoes();
    void PararMonitoracao();

    QList<QPair<int, QString>> FUsuarios;   // code, login, in the combo's order (after the blank)
    QDateTime FDataFinal;
    TFiltroAuditoria FFiltroAtivo;   // the filter of the list shown
    TMarcaAuditoria FMarca;          // what the list shown holds
    bool FNoTique = false;
};
