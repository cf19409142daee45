#pragma once

#include "F_Padrao.h"

#include <memory>

class QPushButton;
class QSpinBox;
class TGradeKolt;
class TNotificacoesLote;

// "Relatório de Notificação de Dívida": finds a notice batch by its number
// and shows or prints again the stored notice, or the stored payoff guide,
// of the selected row; every actual print is audited, with the grid's
// filter when its filter row holds a condition.
class TfrmRelNotificacaoDivida : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmRelNotificacaoDivida(QWidget *pai = nullptr);
    ~TfrmRelNotificacaoDivida() override;

    TNotificacoesLote &Notificacoes() { return *FNotificacoes; }

    QSpinBox *edtLote = nullptr;
    QPushButton *btnPesquisar = nullptr;
    TGradeKolt *grdNotificacoes = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

    void btnPesquisarClick();
    void ImprimirNotificacao();
    void ImprimirGuia();

private:
    // The model's row of the selected grid row; -1 when none.
    int LinhaSelecionada() const;

    std::unique_ptr<TNotificacoesLote> FNotificacoes;
};
