#pragma once

#include "F_Padrao.h"

class QLabel;
class TExecutavel;

// "Gerador de Relatórios": runs the suite's outside report generator inside
// this window. The generator is started on the window's first paint, with
// the call of LinhaComandoGerador.h, and its window is adopted into this
// one and kept at its size; closing this window ends the generator.
//
// The window opens only when the administration module is at version 9.74
// or later; otherwise the clerk is told so ("Validação de Versão") and the
// creation throws EAbortado. A missing executable is told ("Validação")
// and closes the window; so does a generator that never shows its window.
class TfrmGeradorRelatorios : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmGeradorRelatorios(QWidget *pai = nullptr);
    ~TfrmGeradorRelatorios() override;

    // The user may manage reports in the generator (value 9 of the call).
    bool Gerencia = false;
    // The report to open; nothing sets it yet, so the generator opens its
    // list.
    int IDRelatorio = 0;

    // Starts the generator once (the first call) and sizes its window to
    // this one's client area. Paints and resizes call it through the event
    // loop.
    void Executar();
    // The launcher; null until the first Executar.
    TExecutavel *AbrirExe() const { return FAbrirExe; }

    // Shown until the generator's window is adopted.
    QLabel *lblAguarde;

protected:
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void FormClose(TCloseAction &acao) override;

private:
    void AgendarExecucao();
    void IniciarGerador();
    void DepoisExecutar(QObject *sender);
    void ErroExecutar(QObject *sender);

    TExecutavel *FAbrirExe = nullptr;
    bool FExecucaoAgendada = false;
};
