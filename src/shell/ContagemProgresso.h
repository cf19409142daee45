#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The counter of a progress bar: the text "<text> - <n> de <maximum>",
// with the elapsed time and an estimate of the remaining time when asked.
// The estimate is the average time per item so far times the items left,
// and changes at most once per elapsed second. The bar widget that shows
// it is TcxProgressControl.
class TContagemProgresso
{
public:
    // ". Tempo Decorrido: %s - Tempo Restante Estimado: %s"
    static const QString TimeText;

    // The clock; local time now unless a test gives another.
    std::function<QDateTime()> Relogio = [] { return QDateTime::currentDateTime(); };

    // Starts a run of maximo items; the first text.
    QString InitProgress(int maximo, const QString &texto, bool mostrarTempos);
    // One item done; the new text, followed by the complementary text.
    QString UpdateProgress(const QString &textoComplementar);

    int Posicao() const { return FPosicao; }
    int Maximo() const { return FMaximo; }

private:
    QString Texto(const QString &posicao, const QString &decorrido, const QString &restante) const;

    QDateTime Start;
    qint64 AntEstimate = 0;     // remaining seconds last shown
    qint64 AntRemaining = 0;    // elapsed seconds last shown
    QString FTexto;
    bool ShowTimes = false;
    int FPosicao = 0;
    int FMaximo = 0;
};
