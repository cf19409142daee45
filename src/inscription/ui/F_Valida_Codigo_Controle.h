#pragma once

#include "EmissaoCertidao.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Validação de Certidão": generates the control code of an inscription's
// certificate, or checks a code somebody presents. The rules are
// GerarCodigoControle's and ValidarCodigoControle's.
class TF_Valida_Codigo_Controle : public QDialog
{
    Q_OBJECT

public:
    enum class TModo { Gerar, Validar };
    explicit TF_Valida_Codigo_Controle(TModo modo, QWidget *pai = nullptr);

    // What generating needs besides the typed inscription (set by the
    // certificate window).
    TGeracaoCodigo Geracao;

    QLabel *lblCodigo = nullptr;
    QLineEdit *edInscricao = nullptr;
    QLineEdit *edCodigo = nullptr;
    QPushButton *btnAcao = nullptr;
    QPushButton *btnFechar = nullptr;

    void GerarClick();
    void ValidarClick();

private:
    TModo FModo;
};
