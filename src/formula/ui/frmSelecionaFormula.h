#pragma once

#include "F_Padrao.h"

#include <QVariant>

class QComboBox;
class QPushButton;

// "Selecionar Fórmula": asks which calculation formula of the module to use
// when several could apply. The clerk must choose one and press OK; the
// window cannot be closed otherwise.
class TfrmSelecionaFormula : public TfrmBase
{
    Q_OBJECT

public:
    explicit TfrmSelecionaFormula(QWidget *pai = nullptr);

    // The code of the formula the clerk chose among the module's formulas
    // that meet the condition (SQL over the formula table, alias "a"), or
    // Null, without showing anything, when none does. The condition is
    // SQL written by the calling code, never by a user: it is placed in
    // the statement as it stands.
    static QVariant SelecionarFormula(const QString &condicao);

    // Loads the formulas meeting the condition; answers how many.
    int Abrir(const QString &condicao);
    // Shows the window modally until a formula is confirmed.
    void Exibir();
    void btOKClick();
    QVariant Escolhida() const;

    QComboBox *cbFormula;
    QPushButton *btOK;

signals:
    void Confirmada();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    bool Ffechar = false;
};
