#pragma once

#include "F_Padrao.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Demonstrativo do Acordo": the number of an agreement (digits only, at
// most 8) and whether open instalments and complementary carnês print;
// "Visualizar" previews the statement (TQr_DemonstrativoDoAcordo).
class TF_REL_01 : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_REL_01(QWidget *pai = nullptr);

    QLineEdit *edtNumAcordo = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *ckComplementar = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnFechar = nullptr;

    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void Avisar(const QString &texto);
};
