#pragma once

#include "LayoutsRemessa.h"

#include <QDialog>
#include <QList>

class QTableWidget;
class QPushButton;

// "Parâmetros do Arquivo Remessa": the values of a layout's parameters for
// one run, typed in the column "Expressão" beside each description. A value
// is checked by its kind when its cell is left and on "&Ok"; a refused
// value keeps the dialog open on its row.
class TF_Remessa_Parametros : public QDialog
{
    Q_OBJECT

public:
    TF_Remessa_Parametros(QList<TItemRemessa> parametros, QWidget *pai = nullptr);

    // The rows with the values as kept (numbers rounded).
    const QList<TItemRemessa> &Parametros() const { return FParametros; }

    // "&Ok": true when every value passed and the dialog was accepted.
    bool Confirmar();

    QTableWidget *grdParametros = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    bool VerificarLinha(int linha);

    QList<TItemRemessa> FParametros;
    bool FVerificando = false;
};
