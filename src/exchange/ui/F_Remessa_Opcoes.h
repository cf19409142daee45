#pragma once

#include "LayoutsRemessa.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QRadioButton;
class TMotorRemessa;

// "Opções do Arquivo Remessa": copies the current layout (from "Ar&quivos")
// or the selected step (from "S&eções"), exports the current layout to its
// exchange file or imports one. The rules live in TrocaRemessa.h; the
// questions and messages are asked and shown here.
class TF_Remessa_Opcoes : public QDialog
{
    Q_OBJECT

public:
    // What the layout window hands over.
    struct TContexto
    {
        int Layout = 0;               // the current layout; 0: none
        bool Secoes = false;          // opened from "S&eções"
        TItemRemessa Item;            // the selected step there (Referencial 0: none)
        QString Legenda;              // the window's audit caption
        QString ChaveGerencia;        // its manage key, for the audit lines
    };

    TF_Remessa_Opcoes(TContexto contexto, TMotorRemessa &motor, QWidget *pai = nullptr);

    // "&Ok": runs the chosen option and closes. arquivo stands for the file
    // dialog's answer when given.
    void OkClick(const QString &arquivo = QString());

    // The layout a copy or an import created (0: none) and the step a copy
    // created (Referencial 0: none), for the window to show them.
    int NovoLayout() const { return FNovoLayout; }
    const TItemRemessa &NovoItem() const { return FNovoItem; }

    QRadioButton *rbCopiar = nullptr;
    QRadioButton *rbImportar = nullptr;
    QRadioButton *rbExportar = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    void Copiar();
    void Exportar(QString arquivo);
    void Importar(QString arquivo);

    TContexto FContexto;
    TMotorRemessa &FMotor;
    int FNovoLayout = 0;
    TItemRemessa FNovoItem;
};
