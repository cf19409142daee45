#pragma once

#include <QDialog>

#include <exception>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// "Processando Fórmula": the progress window of a formula run. The work
// (Proc) runs once, when the window is first painted, and processes the
// window's events as it goes so that "Cancelar" is heard; the work reads
// terminou before every record and stops when it is set. Cancelling
// (the button, Esc or closing the window) asks first.
class TF_Processo : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Processo(QWidget *pai = nullptr);

    // The work has started.
    bool Flag = false;
    // The run is over or was cancelled.
    bool terminou = false;
    // The work; when it returns the window closes.
    std::function<void()> Proc;
    // What the work threw, for the caller to raise after the window closed.
    std::exception_ptr Falha;

    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *btCancelar = nullptr;

    // "Cancelar": asks "Confirma o cancelamento do processo ?"; Yes sets
    // terminou. Nothing is asked once the run is over.
    void Cancelar();
    // Sets the bar and the label and lets the window's events through.
    void Progresso(int posicao, int maximo, const QString &texto);

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    void Executar();
};
