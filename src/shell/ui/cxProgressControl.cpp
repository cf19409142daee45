#include "cxProgressControl.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QRegularExpression>

TcxProgressControl::TcxProgressControl(QProgressBar *AProgress)
    : FProgress(AProgress)
{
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
    if (FProgress)
        FProgress->setVisible(false);
}
