#pragma once

#include "F_Padrao.h"

#include <memory>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TGradeKolt;
class TListasOcorrencias;
class TOcorrenciasExecucoes;

// "Processos de Execução / Ocorrências por Período": the occurrences of
// execution processes in a period, of the chosen kinds and occurrences and
// containing a text, in a grid with the current row's history and the
// number of processes; "&Imprimir" prints what the grid holds. Any change
// of a choice empties the grid until "&Filtrar" runs again.
class TfrmFiltroRelExecucoesOcorrencias : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmFiltroRelExecucoesOcorrencias(QWidget *pai = nullptr);
    ~TfrmFiltroRelExecucoesOcorrencias() override;

    TOcorrenciasExecucoes &Ocorrencias() { return *FOcorrencias; }

    QDateTimeEdit *dtpINI = nullptr;
    QDateTimeEdit *dtpFIM = nullptr;
    QListWidget *ckTpOcorrencia = nullptr;
    QCheckBox *ckSelecionarTodosTipos = nullptr;
    QListWidget *ckOcorrencia = nullptr;
    QCheckBox *ckSelecionarTodos = nullptr;
    QLineEdit *edtHistorico = nullptr;
    TGradeKolt *grdProcessos = nullptr;
    QPlainTextEdit *mmHistorico = nullptr;
    QLabel *lblQtdaReg = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;

private:
    void btnFiltrarClick();
    void btnImprimirClick();
    // A choice changed: the grid no longer matches it.
    void Desfiltrar();
    void MostrarHistorico();

    std::unique_ptr<TOcorrenciasExecucoes> FOcorrencias;
    TListasOcorrencias *FListas = nullptr;
};
