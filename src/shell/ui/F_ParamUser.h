#pragma once

#include "F_Padrao.h"

class QCheckBox;

// The user's own preferences of the shell: whether new module windows open
// maximised (section "Parametros", key "AbrirMaximizado" of the user's INI
// file).
class TF_ParamUser : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_ParamUser(QWidget *pai = nullptr);

    QCheckBox *CheckBox1 = nullptr;

    void BT_OkClick();
    void BT_CancelarClick();
};
