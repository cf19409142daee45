#pragma once

#include <QDialog>

class QPushButton;
class QVBoxLayout;
class TCtrlWinLocalizarCarne;

// The base screen of the finders: a content area over the buttons
// "Voltar", "Próximo" (or "Confirma" on the last screen) and "&Fechar".
// A screen has no close box: closed in any other way than its buttons, it
// is shown again. Each screen moves the controller's FAcaoMov and closes;
// the controller shows the next one.
class TfrmPadraoLocalizar : public QDialog
{
    Q_OBJECT

public:
    TfrmPadraoLocalizar(TCtrlWinLocalizarCarne &ctrl, QWidget *pai = nullptr);

    QPushButton *btnVoltar = nullptr;
    QPushButton *btnProximo = nullptr;
    QPushButton *btnFechar = nullptr;

public slots:
    // Esc and the window manager do not close a screen.
    void reject() override {}

protected:
    // The screen's own forward step (through the error boundary).
    virtual void Proximo() = 0;
    // Where the screen's controls go.
    QVBoxLayout *Conteudo() const { return FConteudo; }
    // Goes to another screen (-1 ends the finder).
    void IrPara(int tela);

    TCtrlWinLocalizarCarne &FCtrl;

private:
    QVBoxLayout *FConteudo = nullptr;
};
