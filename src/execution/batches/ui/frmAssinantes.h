#pragma once

#include "F_Padrao.h"

class QComboBox;
class QPushButton;

// "Configuração de Assinantes": the first and second signers of the
// pre-filing documents among the responsible persons still in office.
// "OK" writes both signatures and closes; "Cancel" closes.
class TfrmAssinantes : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmAssinantes(QWidget *pai = nullptr);

    QComboBox *lcbPreAss1 = nullptr;
    QComboBox *lcbPreAss2 = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

protected:
    void FormShow() override;

private:
    void Gravar();
};
