/*
 * Builds the text of a progress counter and estimates the time left from the pace so far.
 * InitProgress must come first: it sets the start time, the maximum and the zeroed counters that
 * UpdateProgress works from. Both write their text through Texto, which adds the times only when
 * ShowTimes is on.
 */
#include "ContagemProgresso.h"

#include "FuncoesDatas.h"

const QString TContagemProgresso::TimeText =
    QStringLiteral(". Tempo Decorrido: %s - Tempo Restante Estimado: %s");

QString TContagemProgresso::Texto(const QString &posicao, const QString &decorrido, const QString &restante) const
{
    QString texto = FTexto + QStringLiteral(" - ") + posicao + QStringLiteral(" de ") + QString::number(FMaximo);
    if (ShowTimes) {
        QString tempos = TimeText;
        // Each replace fills the first "%s" still left, so the elapsed time has to go in before
        // the remaining one.
        tempos.replace(tempos.indexOf(QLatin1String("%s")), 2, decorrido);
        tempos.replace(tempos.indexOf(QLatin1String("%s")), 2, restante);
        texto += tempos;
    }
    return texto;
}

// The first text shows item 1 (and times 0) although none is done yet.
QString TContagemProgresso::InitProgress(int maximo, const QString &texto, bool mostrarTempos)
{
    Start = Relogio();
    AntEstimate = 0;
    AntRemaining = 0;
    FTexto = texto;
    FPosicao = 0;
    FMaximo = maximo;
    ShowTimes = mostrarTempos;
    return Texto(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"));
}

QString TContagemProgresso::UpdateProgress(const QString &textoComplementar)
{
    ++FPosicao;
    if (!ShowTimes)
        return Texto(QString::number(FPosicao), QString(), QString()) + textoComplementar;

    const qint64 decorrido = Start.secsTo(Relogio());
    // The increment above keeps the divisor at 1 or more. With 10 items and 2 done in 6 s: 3 s per
    // item, 8 left, 24 s.
    const double segundosPorItem = static_cast<double>(decorrido) / FPosicao;
    const qint64 estimativa = static_cast<qint64>((FMaximo - FPosicao) * segundosPorItem);
    if (decorrido != AntRemaining) {
        AntRemaining = decorrido;
        AntEstimate = estimativa;
    }
    return Texto(QString::number(FPosicao), SecondsToTimeString(AntRemaining), SecondsToTimeString(AntEstimate))
           + textoComplementar;
}
