#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

// The arithmetic of the calculator's date and time pages.
//
// Adding to a date counts the period inclusively: a period of n days that
// starts on a date ends n - 1 days later (so adding 1 day gives the date
// itself, and adding 1 month to the first of a month gives its last day).
// Subtracting is not inclusive. A difference between two dates counts both
// ends, whichever of the two comes first.
//
// Times are times of day: adding and subtracting wrap past midnight in both
// directions; differences take the later minus the earlier.

// The operations of the date page, in the order of its list.
enum TOperacaoData {
    odSomarDias,
    odSubtrairDias,
    odSomarSemanas,
    odSubtrairSemanas,
    odSomarMeses,
    odSubtrairMeses,
    odSomarAnos,
    odSubtrairAnos,
    odDiferenca,
    odDiferencaDias,
    odDiferencaSemanas,
    odDiferencaMeses,
    odDiferencaAnos,
};

// The operations of the time page, in the order of its list.
enum TOperacaoHora {
    ohSomarSegundos,
    ohSubtrairSegundos,
    ohSomarMinutos,
    ohSubtrairMinutos,
    ohSomarHoras,
    ohSubtrairHoras,
    ohSomarHorarios,
    ohDiferenca,
    ohDiferencaSegundos,
    ohDiferencaMinutos,
    ohDiferencaHoras,
};

// The texts of the two operation lists.
QStringList OperacoesDeDatas();
QStringList OperacoesDeHoras();

// The operation takes a second date (time) instead of a count.
bool OperacaoUsaSegundaData(int operacao);
bool OperacaoUsaSegundaHora(int operacao);
// The caption of the count of an operation that takes one ("Dias:",
// "Semanas:", "Meses:", "Anos:"; "Segundo:", "Minutos:", "Horas:").
QString RotuloQuantidadeData(int operacao);
QString RotuloQuantidadeHora(int operacao);

// A date moved by whole months: the same day of the month, or the target
// month's last day when that month is shorter.
QDate MoverMeses(const QDate &data, int meses);
// The days between two dates counting both ends (1 for the same date).
int DiasEntreDatas(const QDate &data1, const QDate &data2);
// "A ano(s), M mês(es) e D dia(s)" between two dates, counting both ends.
QString AnosMesesDias(const QDate &data1, const QDate &data2);

// The result text of a date operation: a date "dd/MM/yyyy" or a count with
// its unit. Both dates must be valid where the operation reads them.
QString CalcularDatas(int operacao, const QDate &data1, const QDate &data2, int quantidade);
// The result text of a time operation: a time "hh:mm:ss" or a count with
// its unit.
QString CalcularHoras(int operacao, const QTime &hora1, const QTime &hora2, int quantidade);
