/*
 * Checks CalcularDatas and CalcularHoras against tables of cases, each giving an operation, its
 * operands and the exact text expected. The helpers turn the readable texts of the tables into
 * QDate and QTime.
 */
#include "CalculadoraDatas.h"

#include <gtest/gtest.h>

namespace {

// An empty text gives an invalid QDate, which is what the cases with a single date pass as the
// second one.
QDate calctst_Data(const char *texto)
{
    return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy"));
}

QTime calctst_Hora(const char *texto)
{
    return QTime::fromString(QString::fromLatin1(texto), QStringLiteral("hh:mm:ss"));
}

} // namespace

// Adding counts the period inclusively, subtracting does not; months keep
// the day or take the last day of a shorter month; differences count both
// ends, in either order, and borrow the days of the closing month.
TEST(CalculadoraDatas, OperacoesDeDatas)
{
    struct Caso {
        const char *nome;
        int operacao;
        const char *data1;
        const char *data2;
        // Zero in the difference cases, where the two dates decide the result.
        int quantidade;
        // Total differences drop the fraction. 2024 has 366 days, and 366 / 30.4375 is 12.02, so
        // 12 months, while 30 days give 0.98, so 0. The 731 days of 2023 and 2024 over 365.25 give
        // 2 years; the 365 of 2023 alone give 0.
        const char *resultado;
    };
    // The sums in months and years fit stepping back one day first: 01/03/2024 becomes 29/02, and
    // a month later is 29/03, not 31/03. For 31/01 to 28/02, counting both ends gives 28 + 1 - 31
    // = -2 days, and borrowing February's 29 leaves 27. For 31/01 to 01/03, 1 + 1 - 31 = -29, and
    // March's 31 leave 2 days beside one month.
    const Caso casos[] = {
        {"mais 1 dia é a própria data", odSomarDias, "10/01/2024", "", 1, "10/01/2024"},
        {"mais 10 dias", odSomarDias, "10/01/2024", "", 10, "19/01/2024"},
        {"menos 1 dia", odSubtrairDias, "10/01/2024", "", 1, "09/01/2024"},
        {"mais 1 semana", odSomarSemanas, "10/01/2024", "", 1, "16/01/2024"},
        {"menos 1 semana", odSubtrairSemanas, "10/01/2024", "", 1, "03/01/2024"},
        {"mais 1 mês do dia primeiro", odSomarMeses, "01/01/2024", "", 1, "31/01/2024"},
        {"mais 1 mês de março", odSomarMeses, "01/03/2024", "", 1, "29/03/2024"},
        {"mais 1 mês para fevereiro curto", odSomarMeses, "31/01/2024", "", 1, "29/02/2024"},
        {"menos 1 mês para fevereiro curto", odSubtrairMeses, "31/03/2024", "", 1, "29/02/2024"},
        {"mais 1 ano a partir de 01/03 bissexto", odSomarAnos, "01/03/2024", "", 1, "28/02/2025"},
        {"menos 1 ano de 29/02", odSubtrairAnos, "29/02/2024", "", 1, "28/02/2023"},
        {"ano inteiro", odDiferenca, "01/01/2024", "31/12/2024", 0, "1 ano(s), 0 mês(es) e 0 dia(s)"},
        {"ano inteiro invertido", odDiferenca, "31/12/2024", "01/01/2024", 0, "1 ano(s), 0 mês(es) e 0 dia(s)"},
        {"mesma data", odDiferenca, "10/01/2024", "10/01/2024", 0, "0 ano(s), 0 mês(es) e 1 dia(s)"},
        {"31/01 a 01/03", odDiferenca, "31/01/2024", "01/03/2024", 0, "0 ano(s), 1 mês(es) e 2 dia(s)"},
        {"31/01 a 28/02 empresta fevereiro", odDiferenca, "31/01/2024", "28/02/2024", 0,
         "0 ano(s), 0 mês(es) e 27 dia(s)"},
        {"dias do ano inteiro", odDiferencaDias, "01/01/2024", "31/12/2024", 0, "366 dia(s)"},
        {"dias da mesma data", odDiferencaDias, "10/01/2024", "10/01/2024", 0, "1 dia(s)"},
        {"dias de 31/01 a 28/02", odDiferencaDias, "28/02/2024", "31/01/2024", 0, "29 dia(s)"},
        {"semanas truncadas", odDiferencaSemanas, "01/01/2024", "13/01/2024", 0, "1 semana(s)"},
        {"meses por 30,4375 dias", odDiferencaMeses, "01/01/2024", "31/12/2024", 0, "12 mês(es)"},
        {"meses truncados", odDiferencaMeses, "01/01/2024", "30/01/2024", 0, "0 mês(es)"},
        {"anos por 365,25 dias", odDiferencaAnos, "01/01/2023", "31/12/2024", 0, "2 ano(s)"},
        {"ano de 365 dias ainda não conta", odDiferencaAnos, "01/01/2023", "31/12/2023", 0, "0 ano(s)"},
    };
    for (const Caso &c : casos) {
        // Names the case in a failure message; EXPECT_EQ lets the remaining cases run after a
        // failure.
        SCOPED_TRACE(c.nome);
        // The expected texts hold accented letters, so they are read as UTF-8, unlike the plain
        // digits of the dates.
        EXPECT_EQ(CalcularDatas(c.operacao, calctst_Data(c.data1), calctst_Data(c.data2), c.quantidade),
                  QString::fromUtf8(c.resultado));
    }
}

// Times are times of day: sums and subtractions wrap past midnight both
// ways; differences are the later minus the earlier, in whole units.
TEST(CalculadoraDatas, OperacoesDeHoras)
{
    struct Caso {
        const char *nome;
        int operacao;
        const char *hora1;
        // Cases that need one time pass midnight here, a valid time, unlike the empty second date
        // above.
        const char *hora2;
        int quantidade;
        const char *resultado;
    };
    // Whole days fall away: 99999 hours are 4166 days and 15 hours, giving 15:00:00, and 22:30:00
    // plus 03:45:10 is 26:15:10, giving 02:15:10. Differences do not wrap, and their units are
    // cut, not rounded: 1:59:59 is 119 minutes or 1 hour.
    const Caso casos[] = {
        {"23h mais 2 horas", ohSomarHoras, "23:00:00", "00:00:00", 2, "01:00:00"},
        {"1h menos 2 horas", ohSubtrairHoras, "01:00:00", "00:00:00", 2, "23:00:00"},
        {"mais 90 segundos", ohSomarSegundos, "10:00:00", "00:00:00", 90, "10:01:30"},
        {"menos 1 segundo da meia-noite", ohSubtrairSegundos, "00:00:00", "00:00:00", 1, "23:59:59"},
        {"mais 75 minutos", ohSomarMinutos, "10:50:00", "00:00:00", 75, "12:05:00"},
        {"menos 30 minutos", ohSubtrairMinutos, "00:10:00", "00:00:00", 30, "23:40:00"},
        {"contagem máxima de horas", ohSomarHoras, "00:00:00", "00:00:00", 99999, "15:00:00"},
        {"soma de dois horários", ohSomarHorarios, "22:30:00", "03:45:10", 0, "02:15:10"},
        {"diferença em qualquer ordem", ohDiferenca, "18:00:00", "08:30:15", 0, "09:29:45"},
        {"segundos", ohDiferencaSegundos, "08:00:00", "08:01:01", 0, "61 segundo(s)"},
        {"minutos truncados", ohDiferencaMinutos, "08:00:00", "09:59:59", 0, "119 minuto(s)"},
        {"horas truncadas", ohDiferencaHoras, "09:59:59", "08:00:00", 0, "1 hora(s)"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(CalcularHoras(c.operacao, calctst_Hora(c.hora1), calctst_Hora(c.hora2), c.quantidade),
                  QString::fromUtf8(c.resultado));
    }
}
