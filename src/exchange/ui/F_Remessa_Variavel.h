#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class TMotorRemessa;

// "Nova Variável": the name of a parameter copied within a layout. "&Ok"
// checks the name against the layout's engine (TMotorRemessa::
// VerificarNovaVariavel: a new "T_" name is declared there) and keeps it;
// a refused name keeps the dialog open with the focus on the edit.
class TF_Remessa_Variavel : public QDialog
{
    Q_OBJECT

public:
    // resultaAtual: the copied row's name; inicial: the edit's start text.
    TF_Remessa_Variavel(TMotorRemessa &motor, QString resultaAtual, const QString &inicial, QWidget *pai = nullptr);

    // "&Ok": true when the name passed and the dialog was accepted.
    bool Confirmar();
    // The name accepted, trimmed.
    const QString &Variavel() const { return FVariavel; }

    QLineEdit *edVariavel = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    TMotorRemessa &FMotor;
    QString FResultaAtual;
    QString FVariavel;
};
