#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TMathParser;
class TValor;

// "Avaliar/Modificar": evaluates a text with the parser of the formula
// being stepped, and changes the value of a variable. Closing it only
// hides it; the debugger frees it when the evaluation ends.
class TF_DebugEvaluate : public QDialog
{
    Q_OBJECT

public:
    TF_DebugEvaluate(TMathParser &parser, QWidget *pai = nullptr);

    QLineEdit *edExpressao = nullptr;
    QLineEdit *edResultado = nullptr;
    QLineEdit *edNovoValor = nullptr;
    QPushButton *btAvaliar = nullptr;
    QPushButton *btModificar = nullptr;

    // "&Avaliar": the value of "&Expressão" in "&Resultado"; a failure
    // shows its message there.
    void Avaliar();
    // "&Modificar": the value of "&Novo Valor" goes to the variable named
    // in "&Expressão", which is then evaluated again.
    void Modificar();

    // The text the debugger shows for a value: "Null", "[Array]" or the
    // value's text.
    static QString TextoValor(const TValor &valor);

private:
    TMathParser &FParser;
};
