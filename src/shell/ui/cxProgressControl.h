#pragma once

#include "ContagemProgresso.h"
#include "ControleProgresso.h"

#include <QPointer>

class QProgressBar;

// The progress control of a window's own progress bar: writes the counter
// ("<text> - <n> de <maximum>") and, when asked, the elapsed and estimated
// remaining times into the bar, and lets the window repaint after each
// item. The window owns the bar; the control only writes to it.
class TcxProgressControl : public IControleProgresso
{
public:
    explicit TcxProgressControl(QProgressBar *AProgress);

    void InitProgress(int AMax, const QString &AProgressText, bool AShowTimes) override;
    void UpdateProgress(const QString &AComplementaryText = QString()) override;
    void EndProgress() override;

    // The counter and its clock.
    TContagemProgresso Contagem;

private:
    void MostrarTexto(const QString &texto);

    QPointer<QProgressBar> FProgress;
};
