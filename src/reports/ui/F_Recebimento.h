#pragma once

#include "F_Padrao.h"

class QCheckBox;
class QDateTimeEdit;
class QListWidget;
class QPushButton;
struct TOpcoesRecebimentos;

// "Recebimentos" by tribute: what was received in a period on the
// agreement instalments and on the payment guides, for debts of the chosen
// origin modules, printed simple or detailed.
class TF_Recebimento : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_Recebimento(QWidget *pai = nullptr);

    QDateTimeEdit *dtInicial = nullptr;
    QDateTimeEdit *dtFinal = nullptr;
    QCheckBox *ckTodas = nullptr;
    QListWidget *ckOrigem = nullptr;
    QCheckBox *chkVisualTributo = nullptr;
    QPushButton *spdImprimir = nullptr;
    QPushButton *BT_Fechar = nullptr;

    TOpcoesRecebimentos Opcoes(bool detalhado) const;
    void Imprimir(bool detalhado);
};
