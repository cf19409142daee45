#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// A stopwatch of the searches and runs a window times: started, stopped,
// read while running or after. A second start after a stop goes on from
// the first start.
class TCronometro
{
public:
    enum class TSituacao { Zerado, Correndo, Parado };
    using TRelogio = std::function<QDateTime()>;

    // relogio gives the current time (the workstation's by default).
    explicit TCronometro(TRelogio relogio = {});

    void Zerar();
    void Iniciar();
    void Parar();

    TSituacao Situacao() const { return FSituacao; }
    // Milliseconds from the start to now while running, to the stop after;
    // 0 before any start.
    qint64 Tempo() const;
    // The time as "hh:mm:ss" (hours above 23 keep counting).
    QString TempoFormatado() const;

private:
    TRelogio FRelogio;
    TSituacao FSituacao = TSituacao::Zerado;
    QDateTime FInicio;
    QDateTime FTermino;
};

// Seconds as "hh:mm:ss".
QString FormatarDuracao(qint64 segundos);
