/*
 * Does the arithmetic of a date and time calculator and returns each result as text ready to show.
 * An operation number ties the parts together: the lists name the operations, the OperacaoUsa
 * functions tell whether a second operand or a quantity is needed, the Rotulo functions label the
 * quantity, and CalcularDatas or CalcularHoras computes. No state is kept between calls. Periods
 * between dates count both end dates, and times stay within a single day.
 */
#include "CalculadoraDatas.h"

#include <cstdlib>

// The captions follow the order of the cases in CalcularDatas: eight operations with a quantity,
// then five with two dates. Keep both in step when adding one.
QStringList OperacoesDeDatas()
{
    return {
        QStringLiteral("Somar dias a uma data"),
        QStringLiteral("Subtrair dias de uma data"),
        QStringLiteral("Somar semanas a uma data"),
        QStringLiteral("Subtrair semanas de uma data"),
        QStringLiteral("Somar meses a uma data"),
        QStringLiteral("Subtrair meses de uma data"),
        QStringLiteral("Somar anos a uma data"),
        QStringLiteral("Subtrair anos de uma data"),
        QStringLiteral("Diferença entre duas datas"),
        QStringLiteral("Diferença de dias entre duas datas"),
        QStringLiteral("Diferença de semanas entre duas datas"),
        QStringLiteral("Diferença de meses entre duas datas"),
        QStringLiteral("Diferença de anos entre duas datas"),
    };
}

// Same order as the cases in CalcularHoras: six operations with a quantity, then five with two
// times.
QStringList OperacoesDeHoras()
{
    return {
        QStringLiteral("Somar segundos a um horário"),
        QStringLiteral("Subtrair segundos de um horário"),
        QStringLiteral("Somar minutos a um horário"),
        QStringLiteral("Subtrair minutos de um horário"),
        QStringLiteral("Somar horas a um horário"),
        QStringLiteral("Subtrair horas de um horário"),
        QStringLiteral("Somar dois horários"),
        QStringLiteral("Diferença entre dois horários"),
        QStringLiteral("Diferença de segundos entre dois horários"),
        QStringLiteral("Diferença de minutos entre dois horários"),
        QStringLiteral("Diferença de horas entre dois horários"),
    };
}

// Relies on the numbering: operations on two dates come from odDiferenca onwards, so a new one
// with a quantity must be numbered before it.
bool OperacaoUsaSegundaData(int operacao)
{
    return operacao >= odDiferenca;
}

// Here the limit is ohSomarHorarios, since adding two times needs the second one as much as the
// differences do.
bool OperacaoUsaSegundaHora(int operacao)
{
    return operacao >= ohSomarHorarios;
}

QString RotuloQuantidadeData(int operacao)
{
    switch (operacao) {
    case odSomarSemanas:
    case odSubtrairSemanas:
        return QStringLiteral("Semanas:");
    case odSomarMeses:
    case odSubtrairMeses:
        return QStringLiteral("Meses:");
    case odSomarAnos:
    case odSubtrairAnos:
        return QStringLiteral("Anos:");
    // Covers the day operations and also the differences, which use no quantity.
    default:
        return QStringLiteral("Dias:");
    }
}

QString RotuloQuantidadeHora(int operacao)
{
    switch (operacao) {
    case ohSomarMinutos:
    case ohSubtrairMinutos:
        return QStringLiteral("Minutos:");
    case ohSomarHoras:
    case ohSubtrairHoras:
        return QStringLiteral("Horas:");
    default:
        return QStringLiteral("Segundo:");
    }
}

// A negative count moves back. One month after 31/01/2023 is 28/02/2023, and after 31/01/2024 it
// is 29/02/2024.
QDate MoverMeses(const QDate &data, int meses)
{
    // QDate::addMonths keeps the day, or takes the last day of a shorter
    // target month.
    return data.addMonths(meses);
}

// The order of the dates does not matter and both ends count: 01/03 to 10/03 gives 9 + 1 = 10
// days, and a date with itself gives 1.
int DiasEntreDatas(const QDate &data1, const QDate &data2)
{
    return static_cast<int>(std::llabs(data1.daysTo(data2))) + 1;
}

QString AnosMesesDias(const QDate &data1, const QDate &data2)
{
    const QDate inicio = qMin(data1, data2);
    // The day after the later date closes the period counting both ends.
    const QDate fimMaisUm = qMax(data1, data2).addDays(1);

    // The parts are subtracted separately and may come out negative; from 01/11/2023 to 31/01/2024
    // the closing day is 01/02/2024, giving 0 days, -9 months and 1 year.
    int dias = fimMaisUm.day() - inicio.day();
    int meses = fimMaisUm.month() - inicio.month();
    int anos = fimMaisUm.year() - inicio.year();
    if (dias < 0) {
        // The days borrowed are those of the closing month.
        dias += fimMaisUm.daysInMonth();
        --meses;
    }
    // Must follow the day step, which can itself take the months to -1. In the example above, -9 +
    // 12 = 3 months and 1 - 1 = 0 years.
    if (meses < 0) {
        meses += 12;
        --anos;
    }
    return QStringLiteral("%1 ano(s), %2 mês(es) e %3 dia(s)").arg(anos).arg(meses).arg(dias);
}

namespace {

// An invalid date gives an empty text.
QString calcdatas_Texto(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString CalcularDatas(int operacao, const QDate &data1, const QDate &data2, int quantidade)
{
    // Held in 64 bits so that multiplying by 7 below cannot overflow.
    const qint64 n = quantidade;
    const int dias = OperacaoUsaSegundaData(operacao) ? DiasEntreDatas(data1, data2) : 0;
    switch (operacao) {
    // Adding counts the starting date as the first day: 10 days from 01/03 end on 10/03.
    case odSomarDias:
        return calcdatas_Texto(data1.addDays(n - 1));
    // Subtracting does not count the starting date: 10 days before 11/03 is 01/03.
    case odSubtrairDias:
        return calcdatas_Texto(data1.addDays(-n));
    // Two weeks from 01/03 cover 14 days and end on 14/03.
    case odSomarSemanas:
        return calcdatas_Texto(data1.addDays(7 * n - 1));
    case odSubtrairSemanas:
        return calcdatas_Texto(data1.addDays(-7 * n));
    case odSomarMeses:
        // The day is taken off before the months are added, so one month from 15/01 ends on 14/02.
        return calcdatas_Texto(MoverMeses(data1.addDays(-1), quantidade));
    case odSubtrairMeses:
        return calcdatas_Texto(MoverMeses(data1, -quantidade));
    case odSomarAnos:
        // A year is moved as 12 months: from 01/01/2024 the step back gives 31/12/2023, and one
        // year later is 31/12/2024.
        return calcdatas_Texto(MoverMeses(data1.addDays(-1), 12 * quantidade));
    case odSubtrairAnos:
        return calcdatas_Texto(MoverMeses(data1, -12 * quantidade));
    case odDiferenca:
        return AnosMesesDias(data1, data2);
    case odDiferencaDias:
        return QStringLiteral("%1 dia(s)").arg(dias);
    case odDiferencaSemanas:
        // Whole weeks only: 10 days give 1.
        return QStringLiteral("%1 semana(s)").arg(dias / 7);
    case odDiferencaMeses:
        // 30.4375 is the average month, 365.25 / 12. The cast drops the fraction, so 31 days give
        // 1 and 30 give 0.
        return QStringLiteral("%1 mês(es)").arg(static_cast<int>(dias / 30.4375));
    case odDiferencaAnos:
        return QStringLiteral("%1 ano(s)").arg(static_cast<int>(dias / 365.25));
    default:
        return QString();
    }
}

QString CalcularHoras(int operacao, const QTime &hora1, const QTime &hora2, int quantidade)
{
    const int n = quantidade;
    const QString formato = QStringLiteral("hh:mm:ss");
    // The distance within one day, whatever the order: 23:00 and 01:00 are 22 hours apart, not 2.
    const int segundos = std::abs(hora1.secsTo(hora2));
    switch (operacao) {
    case ohSomarSegundos:
        // addSecs wraps at midnight, here and in the cases below: 23:59:50 plus 20 seconds is
        // 00:00:10.
        return hora1.addSecs(n).toString(formato);
    case ohSubtrairSegundos:
        return hora1.addSecs(-n).toString(formato);
    case ohSomarMinutos:
        return hora1.addSecs(60 * n).toString(formato);
    case ohSubtrairMinutos:
        return hora1.addSecs(-60 * n).toString(formato);
    case ohSomarHoras:
        return hora1.addSecs(3600 * n).toString(formato);
    case ohSubtrairHoras:
        return hora1.addSecs(-3600 * n).toString(formato);
    case ohSomarHorarios:
        // The second time is turned into seconds since midnight and added: 20:00 plus 05:30 wraps
        // to 01:30:00.
        return hora1.addSecs(QTime(0, 0).secsTo(hora2)).toString(formato);
    case ohDiferenca:
        // The distance is shown as a time of day, which fits because it is under 24 hours: 08:15
        // to 10:00 is 6300 seconds, or 01:45:00.
        return QTime(0, 0).addSecs(segundos).toString(formato);
    case ohDiferencaSegundos:
        return QStringLiteral("%1 segundo(s)").arg(segundos);
    case ohDiferencaMinutos:
        // Integer division leaves out the incomplete unit, here and for hours: 6300 seconds are
        // 105 minutes but only 1 hour.
        return QStringLiteral("%1 minuto(s)").arg(segundos / 60);
    case ohDiferencaHoras:
        return QStringLiteral("%1 hora(s)").arg(segundos / 3600);
    default:
        return QString();
    }
}
