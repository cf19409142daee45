#pragma once

#include "ContagemProgresso.h"
#include "ControleProgresso.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>

class QAbstractButton;
class QProgressBar;
class TTravaFechamento;

// The progress control of a window's own progress bar: writes the counter
// ("<text> - <n> de <maximum>") and, when asked, the elapsed and estimated
// remaining times into the bar, and lets the window repaint after each
// item. The window owns the bar; the control only writes to it.
//
// From InitProgress to EndProgress the window holding the bar refuses to
// close (TTravaFechamento), and its stop button, when it has one, is
// enabled: pressed, it asks "Deseja Encerrar o Processamento?" and a Yes
// becomes the stop request the loop reads before its next item.
class TcxProgressControl : public IControleProgresso
{
public:
    explicit TcxProgressControl(QProgressBar *AProgress, QAbstractButton *AParar = nullptr);
    ~TcxProgressControl() override;

    TcxProgressControl(const TcxProgressControl &) = delete;
    TcxProgressControl &operator=(const TcxProgressControl &) = delete;

    void InitProgress(int AMax, const QString &AProgressText, bool AShowTimes) override;
    void UpdateProgress(const QString &AComplementaryText = QString()) override;
    void EndProgress() override;
    bool ParadaSolicitada() const override { return FParadaSolicitada; }

    // Asks the run to stop before its next item, without a question.
    void SolicitarParada() { FParadaSolicitada = true; }
    // Between InitProgress and EndProgress.
    bool EmExecucao() const { return FEmExecucao; }

    // The counter and its clock.
    TContagemProgresso Contagem;

private:
    void MostrarTexto(const QString &texto);
    void PararClick();

    QPointer<QProgressBar> FProgress;
    QPointer<QAbstractButton> FParar;
    QMetaObject::Connection FLigacaoParar;
    std::unique_ptr<TTravaFechamento> FTrava;
    bool FParadaSolicitada = false;
    bool FEmExecucao = false;
};
