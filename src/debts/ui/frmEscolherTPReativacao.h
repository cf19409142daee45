#pragma once

#include <QDialog>

class QButtonGroup;
class QPushButton;
class QRadioButton;

// "Reativação de Dívidas": which debts a reactivation takes, by their
// status: 0 suspended and cancelled, 1 cancelled only, 2 suspended only.
class TfrmEscolherTPReativacao : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmEscolherTPReativacao(QWidget *pai = nullptr);

    // Shows the window; the chosen kind, -1 when cancelled.
    static int Escolher(QWidget *pai = nullptr);

    // The kind stored by "Confirmar".
    int tpReativarCancSusp = -1;

    QButtonGroup *rgTipo = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    void btnConfirmarClick();
};
