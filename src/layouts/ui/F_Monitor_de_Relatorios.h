#pragma once

#include "F_Padrao.h"

#include <functional>
#include <memory>

class QPlainTextEdit;
class QPushButton;
class TGradeKolt;
class TMonitorRelatorios;

// "Monitor de Relatórios": the stored reports of the running module that
// the user may see, previewed or printed on the report connection (the
// rules are TMonitorRelatorios'). The connection is held from the first
// show until the window closes.
class TF_Monitor_de_Relatorios : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_Monitor_de_Relatorios(QWidget *pai = nullptr);
    ~TF_Monitor_de_Relatorios() override;

    // Null before the first show and after closing.
    TMonitorRelatorios *Monitor() const { return FMonitor.get(); }

    void BT_VisualizarClick();
    void BT_ImprimirClick();

    TGradeKolt *grdRelatorios = nullptr;
    QPlainTextEdit *mmAplicacao = nullptr;
    QPushButton *BT_Visualizar = nullptr;
    QPushButton *BT_Imprimir = nullptr;
    QPushButton *BT_Fechar = nullptr;

protected:
    void FormShow() override;
    void FormClose(TCloseAction &acao) override;

private:
    void MostrarAplicacao();
    // The subtitle for the next preview or print, asked with the report's
    // description as its start value; cancelling keeps the description.
    QString PedirSubTitulo() const;

    std::unique_ptr<TMonitorRelatorios> FMonitor;
};
