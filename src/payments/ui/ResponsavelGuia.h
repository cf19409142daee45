#pragma once

#include <QGroupBox>

class QLineEdit;
class QToolButton;

// "Responsável pela guia": the person a guide is made for, chosen with the
// taxpayer picker; the first button clears it. Shown only where the module
// parameter RESPGUIA of KOLT is "S".
class TResponsavelGuia : public QGroupBox
{
    Q_OBJECT

public:
    explicit TResponsavelGuia(QWidget *pai = nullptr);

    // RESPGUIA "S".
    static bool Visivel();

    // The chosen person; 0 when none.
    int Pessoa() const { return FPessoa; }
    void Definir(int pessoa, const QString &nome);
    void Limpar() { Definir(0, QString()); }

    QLineEdit *edNome = nullptr;
    QToolButton *btnLimpar = nullptr;
    QToolButton *btnPesquisar = nullptr;

private:
    void Pesquisar();

    int FPessoa = 0;
};
