#pragma once

#include "F_Padrao.h"

class QLineEdit;
class QPushButton;

// "Aditamento por Inscrição": the value amendments of the debts of one
// origin inscription.
class TF_Aditamento : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_Aditamento(QWidget *pai = nullptr);

    QLineEdit *Edit1 = nullptr;
    QPushButton *btnVisualizar = nullptr;
    QPushButton *BT_Fechar = nullptr;

    void btnVisualizarClick();
};
