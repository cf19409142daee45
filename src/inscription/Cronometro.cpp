/*
 * Measures the time between two readings of a clock that the caller may replace. The state selects
 * what Tempo compares with the start: the clock itself while running, the stored end once stopped.
 */
#include "Cronometro.h"

TCronometro::TCronometro(TRelogio relogio)
    : FRelogio(relogio ? std::move(relogio) : TRelogio([] { return QDateTime::currentDateTime(); }))
{
    Zerar();
}

void TCronometro::Zerar()
{
    FSituacao = TSituacao::Zerado;
    FInicio = QDateTime();
    FTermino = QDateTime();
}

void TCronometro::Iniciar()
{
    // Only a reset watch takes a new start: started at 10:00:00, stopped at 10:00:05 and started
    // again at 10:01:00, it reads 60 seconds at once, the pause included.
    if (FSituacao == TSituacao::Zerado)
        FInicio = FRelogio();
    FSituacao = TSituacao::Correndo;
}

void TCronometro::Parar()
{
    if (FSituacao != TSituacao::Correndo)
        return;
    FTermino = FRelogio();
    FSituacao = TSituacao::Parado;
}

qint64 TCronometro::Tempo() const
{
    switch (FSituacao) {
    case TSituacao::Zerado:
        return 0;
    case TSituacao::Correndo:
        return FInicio.msecsTo(FRelogio());
    case TSituacao::Parado:
        break;
    }
    return FInicio.msecsTo(FTermino);
}

QString TCronometro::TempoFormatado() const
{
    return FormatarDuracao(Tempo() / 1000);
}

QString FormatarDuracao(qint64 segundos)
{
    // A clock set back gives a negative difference, shown as 00:00:00.
    if (segundos < 0)
        segundos = 0;
    return QStringLiteral("%1:%2:%3")
        .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
        .arg((segundos / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(segundos % 60, 2, 10, QLatin1Char('0'));
}
