/*
 * Runs a window's progress bar through InitProgress, an UpdateProgress per item and EndProgress.
 * Contagem keeps the position and composes the text; the first two calls end by handling pending
 * events, which is when a press on the stop button arrives. The bar and the button may be missing
 * or destroyed: the counting goes on without them.
 */
#include "cxProgressControl.h"

#include "Dialogos.h"
#include "TravaFechamento.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QProgressBar>
#include <QRegularExpression>

TcxProgressControl::TcxProgressControl(QProgressBar *AProgress, QAbstractButton *AParar)
    : FProgress(AProgress)
    , FParar(AParar)
{
    if (FParar) {
        FParar->setEnabled(false);
        FLigacaoParar = QObject::connect(FParar, &QAbstractButton::clicked, [this] { PararClick(); });
    }
}

TcxProgressControl::~TcxProgressControl()
{
    // The connection has no receiver object that would end it, and its lambda holds this: a button
    // that outlives the control would call into freed memory.
    QObject::disconnect(FLigacaoParar);
}

void TcxProgressControl::PararClick()
{
    if (EmExecucao()
        && Dialogos().Pergunta(QStringLiteral("Atenção!!!"), QStringLiteral("Deseja Encerrar o Processamento?")))
        SolicitarParada();
}

// The bar reads "%p", "%v" and "%m" in its format as its own placeholders
// and has no escape for them: an invisible zero-width space after the "%"
// keeps such a text as written.
void TcxProgressControl::MostrarTexto(const QString &texto)
{
    if (!FProgress)
        return;
    static const QRegularExpression marcador(QStringLiteral("%(?=[pvm])"));
    FProgress->setTextVisible(true);
    FProgress->setFormat(QString(texto).replace(marcador, QStringLiteral("%\u200B")));
}

void TcxProgressControl::InitProgress(int AMax, const QString &AProgressText, bool AShowTimes)
{
    const QString texto = Contagem.InitProgress(AMax, AProgressText, AShowTimes);
    FParadaSolicitada = false;
    FEmExecucao = true;
    // A second InitProgress without an EndProgress between them keeps the lock it already has.
    if (FProgress && !FTrava)
        FTrava = std::make_unique<TTravaFechamento>(FProgress);
    if (FParar)
        FParar->setEnabled(true);
    if (FProgress) {
        FProgress->setRange(0, AMax);
        FProgress->setValue(0);
        MostrarTexto(texto);
        FProgress->setVisible(true);
    }
    QCoreApplication::processEvents();
}

void TcxProgressControl::UpdateProgress(const QString &AComplementaryText)
{
    const QString texto = Contagem.UpdateProgress(AComplementaryText);
    if (FProgress) {
        FProgress->setValue(Contagem.Posicao());
        MostrarTexto(texto);
    }
    QCoreApplication::processEvents();
}

void TcxProgressControl::EndProgress()
{
    // The stop request is left as it is, so ParadaSolicitada still tells after the run whether a
    // stop was asked; the next InitProgress clears it.
    FEmExecucao = false;
    FTrava.reset();
    if (FParar)
        FParar->setEnabled(false);
    if (FProgress)
        FProgress->setVisible(false);
}
