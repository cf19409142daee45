#pragma once

#include "F_Padrao.h"

#include <memory>

class QComboBox;
class QProgressBar;
class QPushButton;
class TcxProgressControl;

// "Devedores": the debtors under agreement. The pass runs behind the
// window's own bar, which "&Cancelar" stops before the next agreement;
// a finished pass previews "Relação de Devedores" and is audited.
class TF_RelDevedores : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_RelDevedores(QWidget *pai = nullptr);
    ~TF_RelDevedores() override;

    QComboBox *ComboBox1 = nullptr;
    QPushButton *BT_Imprimir = nullptr;
    QPushButton *BT_Fechar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

private:
    void BT_ImprimirClick();
    void imprimirNaoVencidas();
    void EmPassagem(bool passando);

    std::unique_ptr<TcxProgressControl> FProgresso;
};
