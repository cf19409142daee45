#pragma once

#include "RelatoriosAcesso.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;

// "Opções": which users the module's access report lists, by status, and
// the active users who never logged in.
class TfrmSelOpcaoUsu : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSelOpcaoUsu(QWidget *pai = nullptr);

    // The options of the ticked boxes.
    TOpcoesStatus Opcoes() const;

    // Shows the dialog modally; true, with the options, when confirmed.
    static bool SelecionarStatus(TOpcoesStatus &opcoes);

    QGroupBox *grpStatus = nullptr;
    QCheckBox *chkAtivo = nullptr;
    QCheckBox *chkInativo = nullptr;
    QCheckBox *chkBloqueado = nullptr;
    QCheckBox *chkBloqueadoRH = nullptr;
    QCheckBox *chkPrimeiroAcesso = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    void btnConfirmarClick();
};
