#pragma once

#include "F_Padrao.h"

#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class TcxProgressControl;
class TRelDivida;

// "Relatório Anual de Dívida Ativa": the annual summary of the agreement
// instalments for a year and the chosen origins. "&Processar" fills the
// twelve months behind the window's bar ("&Cancelar" stops between
// months); "&Visualizar" previews the report and "&Gráfico" opens the
// chart of the months, both until a choice changes.
class TF_Relatorio_Divida : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_Relatorio_Divida(QWidget *pai = nullptr);
    ~TF_Relatorio_Divida() override;

    // The picked year as four digits; the marked origin codes in list order.
    QString Ano() const;
    QStringList Origem() const;
    TRelDivida &Relatorio() { return *FRelatorio; }

    QDateEdit *edtAno = nullptr;
    QCheckBox *ckTodas = nullptr;
    QListWidget *ckOrigem = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnVisualizar = nullptr;
    QPushButton *btnGrafico = nullptr;
    QPushButton *btnFechar = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

private:
    void btnProcessarClick();
    void btnVisualizarClick();
    void btnGraficoClick();
    void ckTodasClick();
    // Back to the state before processing (the bar's text kept when asked).
    void NaoProcessado(bool esconderTexto = true);
    void EmProcessamento(bool processando);

    std::unique_ptr<TRelDivida> FRelatorio;
    std::unique_ptr<TcxProgressControl> FProgresso;
};
