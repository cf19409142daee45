/*
 * Checks date handling in three layers: conversion between calendar dates and day numbers, parsing
 * and formatting of date texts, and business days and clocks that depend on a server. The first
 * two run without a database; the last uses a fixture that fills UVE_CALENDARIO before each test
 * and is repeated per server. Two kinds of process-wide state are involved: the TZ variable,
 * changed and restored by a scoped object, and the global Info, whose Data and Competencia steer
 * some of the functions tested.
 */
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"

#include <QThread>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Takes day, month, year, in the order the dates are written in the texts here, and turns them
// round for QDate, which wants the year first.
QDate D(int dia, int mes, int ano)
{
    return QDate(ano, mes, dia);
}

// Expected values are fixed in UTC. QDateTime equality compares instants, so a conversion that
// answered in local time would fail on a machine whose zone is not UTC.
QDateTime DH(const QDate &data, const QTime &hora)
{
    return QDateTime(data, hora, Qt::UTC);
}

TEST(FuncoesDatasNumero, DiasDesdeAOrigem)
{
    // Day 0 is 30/12/1899 and the fraction is the part of the day gone by, so 45292.5 is noon on 1
    // January 2024.
    EXPECT_EQ(DataParaNumero(D(30, 12, 1899)), 0.0);
    EXPECT_EQ(DataParaNumero(D(1, 1, 2024)), 45292.0);
    EXPECT_EQ(NumeroParaDataHora(45292.5), DH(D(1, 1, 2024), QTime(12, 0)));
    EXPECT_EQ(NumeroParaDataHora(0), DH(D(30, 12, 1899), QTime(0, 0)));
    // Before the origin the fraction still counts forward from the day.
    EXPECT_EQ(NumeroParaDataHora(-1.25), DH(D(29, 12, 1899), QTime(6, 0)));
    // The way back must agree: the day is -1 and six hours are a quarter, written as -1.25 and not
    // -0.75.
    EXPECT_EQ(DataHoraParaNumero(D(29, 12, 1899), QTime(6, 0)), -1.25);
    // A fraction that rounds to a whole day is the next day away from the origin.
    EXPECT_EQ(NumeroParaDataHora(45292.9999999999), DH(D(2, 1, 2024), QTime(0, 0)));
    EXPECT_EQ(NumeroParaDataHora(-1.9999999999), DH(D(28, 12, 1899), QTime(0, 0)));
    // A null QTime counts as midnight and does not spoil the number.
    EXPECT_EQ(DataHoraParaNumero(D(1, 1, 2024), QTime()), 45292.0);
    const QDateTime momento(D(29, 2, 2024), QTime(23, 59, 59, 500));
    // momento is in local time while the converted value is in UTC, so the round trip is compared
    // through the numbers and the time of day, not by comparing the two QDateTime values. Half a
    // second before midnight shows that milliseconds survive and do not round up to the next day.
    EXPECT_EQ(DataHoraParaNumero(NumeroParaDataHora(DataHoraParaNumero(momento))), DataHoraParaNumero(momento));
    EXPECT_EQ(NumeroParaDataHora(DataHoraParaNumero(momento)).time(), QTime(23, 59, 59, 500));
}

// The local zone of São Paulo for the life of the object; the one before
// is restored afterwards.
class datas_teste_FusoSaoPaulo
{
public:
    // The initialisers read the old zone before the body overwrites it. FTinha is kept apart from
    // the value because an unset TZ and an empty one must be restored differently.
    datas_teste_FusoSaoPaulo()
        : FTinha(qEnvironmentVariableIsSet("TZ")), FAnterior(qgetenv("TZ"))
    {
        qputenv("TZ", "America/Sao_Paulo");
        // Changing the variable is not enough: tzset makes the C library read it again. The
        // destructor needs the same call after restoring.
        tzset();
    }
    ~datas_teste_FusoSaoPaulo()
    {
        if (FTinha)
            qputenv("TZ", FAnterior);
        else
            qunsetenv("TZ");
        tzset();
    }
    // A copy would restore the zone when it died, while the original was still meant to hold it,
    // so copying is forbidden.
    datas_teste_FusoSaoPaulo(const datas_teste_FusoSaoPaulo &) = delete;
    datas_teste_FusoSaoPaulo &operator=(const datas_teste_FusoSaoPaulo &) = delete;

private:
    bool FTinha;
    QByteArray FAnterior;
};

// Under the daylight-saving rules in force in Brazil until 2019 some local
// midnights never existed (04/11/2018 began at 01:00) and some hours came
// twice (17/02/2018 23:00-24:00). The numbers go by the calendar alone.
TEST(FuncoesDatasNumero, CalendarioNoFusoDeSaoPaulo)
{
    // Must come before any local QDateTime in the test, as those depend on the zone in force.
    const datas_teste_FusoSaoPaulo fuso;
    // The zone is in force: that local midnight does not exist.
    const QDateTime meiaNoiteLocal(D(4, 11, 2018), QTime(0, 0));
    // Both ways of treating a missing local time are accepted: an invalid value or one moved to
    // another hour. If the zone were not in force, the cases below would pass without proving
    // anything, hence the fatal assertions.
    ASSERT_FALSE(meiaNoiteLocal.isValid() && meiaNoiteLocal.time() == QTime(0, 0));
    // At noon of that day daylight saving is in force, two hours behind UTC instead of the usual
    // three.
    ASSERT_EQ(QDateTime(D(4, 11, 2018), QTime(12, 0)).offsetFromUtc(), -2 * 3600);

    struct Caso {
        const char *nome;
        QDate data;
        QTime hora;
        double numero;
    };
    // The numbers follow the wall clock, not elapsed time. 4 November 2018 is day 43408 and 06:00
    // is 43408.25, although only five hours had passed since that day began at 01:00. Half an hour
    // is 1/48 of a day, so 23:30 is 47/48.
    const Caso casos[] = {
        {"midnight that did not exist", D(4, 11, 2018), QTime(0, 0), 43408.0},
        {"inside the lost hour", D(4, 11, 2018), QTime(0, 30), 43408.0 + 1.0 / 48},
        {"after the lost hour", D(4, 11, 2018), QTime(6, 0), 43408.25},
        {"the evening before", D(3, 11, 2018), QTime(23, 30), 43407.0 + 47.0 / 48},
        {"hour that came twice", D(17, 2, 2018), QTime(23, 30), 43148.0 + 47.0 / 48},
        {"midnight after the hour that came twice", D(18, 2, 2018), QTime(0, 0), 43149.0},
        {"midnight that did not exist in 2016", D(16, 10, 2016), QTime(0, 0), 42659.0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The comparison of doubles is exact on purpose: these numbers must come out the same in
        // both directions, without tolerance.
        EXPECT_EQ(DataHoraParaNumero(c.data, c.hora), c.numero);
        const QDateTime dataHora = NumeroParaDataHora(c.numero);
        EXPECT_EQ(dataHora.date(), c.data);
        EXPECT_EQ(dataHora.time(), c.hora);
        EXPECT_EQ(DataHoraParaNumero(dataHora), c.numero);
        QDate data;
        QTime hora;
        // The overload with separate date and time must agree with the one returning a QDateTime,
        // as no time zone can interfere in it.
        NumeroParaDataHora(c.numero, data, hora);
        EXPECT_EQ(data, c.data);
        EXPECT_EQ(hora, c.hora);
    }

    // No due date moves, on any day of the years with daylight saving.
    for (QDate dia = D(1, 1, 2008); dia < D(1, 1, 2020); dia = dia.addDays(1)) {
        const double numero = DataParaNumero(dia);
        ASSERT_EQ(NumeroParaDataHora(numero).date(), dia) << dia.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(NumeroParaDataHora(numero).time(), QTime(0, 0)) << dia.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(NumeroParaDataHora(numero + 0.5).time(), QTime(12, 0)) << dia.toString(Qt::ISODate).toStdString();
    }

    // A server timestamp gives the number of its wall clock.
    const QDateTime local(D(17, 2, 2018), QTime(23, 30));
    // 23:30 happened twice that evening, one hour apart in UTC. The expected number is the one in
    // the table above, taken from the date and time shown, so it carries no trace of the offset.
    EXPECT_EQ(DataHoraParaNumero(local), 43148.0 + 47.0 / 48);
}

// Day and month may have one digit and blanks around the text are ignored, but the year needs four
// digits and the separator must be a slash. 01/13/2024 fails because the day comes first and there
// is no month 13. An empty input mask is not a valid date.
TEST(FuncoesDatasTextos, ValidarData)
{
    struct Caso
    {
        const char *texto;
        bool valida;
    };
    const Caso casos[] = {
        {"01/01/2024", true}, {"29/02/2024", true}, {"1/1/2024", true}, {" 01/01/2024 ", true},
        {"31/02/2024", false}, {"29/02/2023", false}, {"01/01/24", false}, {"01/13/2024", false},
        {"", false}, {"  /  /    ", false}, {"01-01-2024", false}, {"aa/bb/cccc", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(ValidarData(QString::fromUtf8(c.texto)), c.valida);
    }
}

// The filler character of the mask has to match: underscores count as empty only when passed as
// the filler, since the default is a blank. One filled part is enough to make the date not empty.
TEST(FuncoesDatasTextos, DataVazia)
{
    EXPECT_TRUE(DataVazia(QStringLiteral("  /  /    ")));
    EXPECT_TRUE(DataVazia(QString()));
    EXPECT_TRUE(DataVazia(QStringLiteral("__/__/____"), QLatin1Char('_')));
    EXPECT_FALSE(DataVazia(QStringLiteral("__/__/____")));
    EXPECT_FALSE(DataVazia(QStringLiteral("01/  /    ")));
}

// The expected texts hold at most two units and skip those that are zero: 90061 seconds are 1d 1h
// 1m 1s and give "1d 1h", while 3605 gives "1h 5s". A year counts as 365 days and a month as 31.
// The letter m stands for both months and minutes, so 2678400 + 60 reads "1m 1m". Zero gives an
// empty text.
TEST(FuncoesDatasTextos, SecondsToTimeString)
{
    struct Caso
    {
        qint64 segundos;
        const char *texto;
    };
    const Caso casos[] = {
        {0, ""}, {59, "59s"}, {60, "1m"}, {3600, "1h"}, {3605, "1h 5s"}, {90061, "1d 1h"},
        {31536000 + 2 * 2678400 + 5, "1a 2m"}, {2678400 + 60, "1m 1m"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.segundos);
        EXPECT_EQ(SecondsToTimeString(c.segundos), QString::fromUtf8(c.texto));
    }
}

// In the format, mm is the month and nn the minutes. An empty format reads day, month and year
// with the given separator. Impossible dates and stray text give an invalid QDateTime, not an
// exception, so callers must check isValid.
TEST(FuncoesDatasTextos, ConversaoComFormatoESeparadores)
{
    EXPECT_EQ(StrDateToDateTime(QStringLiteral("15-03-2024 10:20:30"), QStringLiteral("dd-mm-yyyy hh:nn:ss"),
                                QLatin1Char('-'), QLatin1Char(':')),
              QDateTime(D(15, 3, 2024), QTime(10, 20, 30)));
    EXPECT_EQ(StrDateToDateTime(QStringLiteral("15/03/2024"), QString(), QLatin1Char('/'), QLatin1Char(':')),
              QDateTime(D(15, 3, 2024), QTime(0, 0)));
    EXPECT_FALSE(StrDateToDateTime(QStringLiteral("31/02/2024"), QString(), QLatin1Char('/'), QLatin1Char(':')).isValid());
    EXPECT_FALSE(StrDateToDateTime(QStringLiteral("lixo"), QString(), QLatin1Char('/'), QLatin1Char(':')).isValid());

    // The format is written with its separators but the text comes without them: 01022024 is read
    // as 1 February 2024. In the form with a time, the blank between date and time remains.
    EXPECT_TRUE(TryNoSeparatorDate(QStringLiteral("dd.mm.yyyy"), QStringLiteral("01022024")));
    EXPECT_FALSE(TryNoSeparatorDate(QStringLiteral("dd.mm.yyyy"), QStringLiteral("31022024")));
    EXPECT_FALSE(NoSeparatorDateToDateTime(QStringLiteral("dd.mm.yyyy"), QStringLiteral("31022024")).isValid());
    EXPECT_EQ(NoSeparatorDateToDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), QStringLiteral("01022024 1230")),
              QDateTime(D(1, 2, 2024), QTime(12, 30)));
}

TEST(FuncoesDatasTextos, UltimoEPrimeiroDiaDoMes)
{
    EXPECT_EQ(UltimoDiadoMes(2, 2024), D(29, 2, 2024));
    EXPECT_EQ(UltimoDiadoMes(2, 2023), D(28, 2, 2023));
    EXPECT_EQ(UltimoDiadoMes(D(10, 12, 2024)), D(31, 12, 2024));
    EXPECT_EQ(PrimeiroDiadoMes(D(10, 12, 2024)), D(1, 12, 2024));
    // The months just outside 1 to 12 must be refused. A try block is used instead of EXPECT_THROW
    // so that the message can be compared too; FAIL ends the test if nothing is thrown.
    for (int mes : {0, 13}) {
        try {
            UltimoDiadoMes(mes, 2024);
            FAIL() << mes;
        } catch (const EErroFaixa &erro) {
            EXPECT_EQ(erro.Mensagem(), QStringLiteral("Valor do mês inválido - L2137 QELM2000"));
        }
    }
    const QDateTime a(D(1, 1, 2024), QTime(8, 0));
    const QDateTime b(D(1, 1, 2024), QTime(18, 0));
    // Both ends belong to the interval; one second past the end is already outside.
    EXPECT_TRUE(DateBetween(a, b, a));
    EXPECT_TRUE(DateBetween(a, b, b));
    EXPECT_FALSE(DateBetween(a, b, b.addSecs(1)));
}

// The text is the year followed by the month. Month 13 is the thirteenth salary, and month 00 or
// no month at all stands for the whole year, worded the same in the short form. Trailing blanks
// are ignored. Letters raise EErroConversao, whereas a well-formed but impossible month such as 14
// raises EErroFaixa.
TEST(FuncoesDatasTextos, CompetenciaPorExtenso)
{
    struct Caso
    {
        const char *competencia;
        bool curto;
        const char16_t *texto;
    };
    const Caso casos[] = {
        {"202401", false, u"Janeiro de 2024"}, {"202401", true, u"Jan de 2024"},
        {"202403", true, u"Mar de 2024"},     {"202413", false, u"13º Salário de 2024"},
        {"202413", true, u"13º de 2024"},     {"2024", false, u"Exercício de 2024"},
        {"202400", true, u"Exercício de 2024"}, {"2024  ", false, u"Exercício de 2024"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.competencia);
        EXPECT_EQ(Compete_Extenso(QString::fromUtf8(c.competencia), c.curto), QString::fromUtf16(c.texto));
    }
    EXPECT_THROW(Compete_Extenso(QStringLiteral("2024xx"), false), EErroConversao);
    EXPECT_THROW(Compete_Extenso(QStringLiteral("202414"), false), EErroFaixa);

    // The second argument selects the status word, 2 being "Ativa"; a value without a word, such
    // as 6, is refused as out of range.
    EXPECT_EQ(Disp_Compete(QStringLiteral("202403"), 2, QStringLiteral("S1")),
              QStringLiteral("Março de 2024 S1 -> Ativa"));
    EXPECT_THROW(Disp_Compete(QStringLiteral("202403"), 6, QString()), EErroFaixa);
}

// Business days over a holiday calendar, on each server. In 2026, 1 March is
// a Sunday.
class FuncoesDatasCalendario : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before the inserts use a database that may not be there.
        if (HasFatalFailure())
            return;
        Feriado(QStringLiteral("2026-03-02"), "'N'", 0);   // Monday after 1 March
        Feriado(QStringLiteral("2000-04-21"), "'S'", 0);   // every 21 April
        Feriado(QStringLiteral("2000-01-01"), "'S'", 0);   // every 1 January
        Feriado(QStringLiteral("2020-11-20"), "'N'", 0);   // only in 2020
        Feriado(QStringLiteral("2026-06-04"), "'N'", 2);   // other modules only
        Feriado(QStringLiteral("2026-06-05"), "null", 1);  // tax modules, that year
        Feriado(QStringLiteral("2026-12-24"), "'N'", 0);   // Thursday
        Feriado(QStringLiteral("2026-12-25"), "'S'", 0);   // Friday
    }

    // anual arrives as an SQL fragment with its own quotes, which lets a row hold null as well as
    // 'S' or 'N'. This member hides the global function of the same name, so the tests must write
    // ::Feriado to reach the function being tested.
    void Feriado(const QString &data, const char *anual, int origem)
    {
        Banco().Executar(QStringLiteral("insert into UVE_CALENDARIO (DATA, ANUAL, ORIGEM) values ('%1', %2, %3)")
                             .arg(data, QLatin1String(anual))
                             .arg(origem));
    }
};

TEST_P(FuncoesDatasCalendario, FeriadosPorAnoEOrigem)
{
    // A yearly holiday matches by day and month whatever the stored year, so the row of 21/04/2000
    // also covers 1999. A row marked 'N' or null holds for its own year alone. Origin 2 is ignored
    // here, while 0 and 1 count.
    EXPECT_TRUE(::Feriado(D(2, 3, 2026)));
    EXPECT_FALSE(::Feriado(D(2, 3, 2027)));
    EXPECT_TRUE(::Feriado(D(21, 4, 2026)));
    EXPECT_TRUE(::Feriado(D(21, 4, 1999)));
    EXPECT_TRUE(::Feriado(D(20, 11, 2020)));
    EXPECT_FALSE(::Feriado(D(20, 11, 2026)));
    EXPECT_FALSE(::Feriado(D(4, 6, 2026)));
    EXPECT_TRUE(::Feriado(D(5, 6, 2026)));
    EXPECT_FALSE(::Feriado(D(5, 6, 2027)));
    EXPECT_FALSE(::Feriado(D(3, 3, 2026)));
}

TEST_P(FuncoesDatasCalendario, DiaUtilPorModo)
{
    struct Caso
    {
        const char *nome;
        QDate data;
        TDiaUtil modo;
        bool sabadoUtil;
        QDate esperado;
    };
    // td_dia moves forward and td_dia_util_anterior backward until the day is neither weekend nor
    // holiday: from Thursday 24/12, two holidays and a weekend lead to Monday 28. td_Mes and
    // td_Ano start from the first day of the month or year, whatever day is given. td_Semana gives
    // the Monday of the week, with Sunday counted towards the following Monday, and stays there
    // even on a holiday.
    const Caso casos[] = {
        {"sábado avança à segunda", D(7, 3, 2026), TDiaUtil::td_dia, false, D(9, 3, 2026)},
        {"sábado útil fica", D(7, 3, 2026), TDiaUtil::td_dia, true, D(7, 3, 2026)},
        {"sábado volta à sexta", D(7, 3, 2026), TDiaUtil::td_dia_util_anterior, false, D(6, 3, 2026)},
        {"dia útil fica", D(4, 3, 2026), TDiaUtil::td_dia, false, D(4, 3, 2026)},
        {"feriado anual avança", D(21, 4, 2026), TDiaUtil::td_dia, false, D(22, 4, 2026)},
        {"feriado de outra origem não conta", D(4, 6, 2026), TDiaUtil::td_dia, false, D(4, 6, 2026)},
        {"véspera e Natal, depois fim de semana", D(24, 12, 2026), TDiaUtil::td_dia, false, D(28, 12, 2026)},
        {"Natal volta à quarta", D(25, 12, 2026), TDiaUtil::td_dia_util_anterior, false, D(23, 12, 2026)},
        {"mês: domingo 1º e feriado 2", D(15, 3, 2026), TDiaUtil::td_Mes, false, D(3, 3, 2026)},
        {"ano: 1º de janeiro anual", D(15, 8, 2026), TDiaUtil::td_Ano, false, D(2, 1, 2026)},
        {"semana: domingo dá segunda", D(8, 3, 2026), TDiaUtil::td_Semana, false, D(9, 3, 2026)},
        {"semana: quarta dá segunda", D(11, 3, 2026), TDiaUtil::td_Semana, false, D(9, 3, 2026)},
        {"semana: ignora feriado", D(3, 3, 2026), TDiaUtil::td_Semana, false, D(2, 3, 2026)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(DiaUtil(c.data, c.modo, c.sabadoUtil), c.esperado);
    }
}

TEST_P(FuncoesDatasCalendario, MesSemFeriadoNoDiaDois)
{
    // Without the fixture's row for Monday 2 March, only the Sunday is skipped and the answer
    // moves from the 3rd to the 2nd. This shows that the holiday, and not the weekend, caused the
    // extra day above.
    Banco().Executar(QStringLiteral("delete from UVE_CALENDARIO where DATA = '2026-03-02'"));
    EXPECT_EQ(DiaUtil(D(15, 3, 2026), TDiaUtil::td_Mes, false), D(2, 3, 2026));
}

TEST_P(FuncoesDatasCalendario, RelogioDoServidor)
{
    // A new database has no client row; the clock answers all the same.
    ASSERT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_CLIENTES")).toInt(), 0);
    const QDateTime agora = ServerNow();
    // Ten minutes of tolerance absorb a difference between the two clocks but still catch an
    // answer that is hours off, as from a wrong time zone.
    EXPECT_LT(std::abs(agora.secsTo(QDateTime::currentDateTime())), 600) << agora.toString().toStdString();
    // A date set in Info takes the place of the server's date.
    Info.Data = D(1, 2, 2024);
    EXPECT_EQ(ServerToday(), D(1, 2, 2024));
}

TEST_P(FuncoesDatasCalendario, RelogioDoLoteSegueOServidor)
{
    // In a batch the server is asked once; the clock then counts on by the
    // local one, and stays with the server's.
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    // The query for the server's current time is built by the dialect, since servers differ in how
    // they select without a table.
    const QString agoraNoServidor = dialeto.SelectSemTabela(dialeto.Agora());
    QDateTime primeiro;
    QDateTime segundo;
    {
        const TRelogioDoLote relogio;
        primeiro = ServerNow();
        // A clock frozen at the first answer would give a difference of 0 ms; the pause makes that
        // visible.
        QThread::msleep(60);
        {
            // A nested guard must neither stop the clock nor, when it ends, switch off the outer
            // one: the reading after the inner block still has to be at least 60 ms past the
            // first.
            const TRelogioDoLote dentro;
            segundo = ServerNow();
        }
        EXPECT_GE(primeiro.msecsTo(ServerNow()), 60);
    }
    EXPECT_GE(primeiro.msecsTo(segundo), 60);
    // The margin of one second covers the query made in between, so the locally counted time is
    // compared with what the server itself says.
    EXPECT_LT(std::abs(segundo.msecsTo(Banco().Valor(agoraNoServidor).toDateTime())), 1000);
    // Outside the batch the server is asked again.
    EXPECT_LT(std::abs(ServerNow().msecsTo(Banco().Valor(agoraNoServidor).toDateTime())), 1000);
}

TEST_P(FuncoesDatasCalendario, TituloDoSuplementar)
{
    Banco().Executar(QStringLiteral("insert into UVE_SUPLEMENTAR (MODULO, NUM_SUPL, COMPETENCIA, TITULO)"
                                    " values ('KOLT', 1, '202401', 'Primeira')"));
    // The doubled quotes are SQL escaping; the stored title has single ones. Number 1 exists in
    // two periods, so the period has to decide which title is returned.
    Banco().Executar(QStringLiteral("insert into UVE_SUPLEMENTAR (MODULO, NUM_SUPL, COMPETENCIA, TITULO)"
                                    " values ('KOLT', 1, '202402', 'Segunda ''quinzena''')"));
    Banco().Executar(QStringLiteral("insert into UVE_SUPLEMENTAR (MODULO, NUM_SUPL, COMPETENCIA, TITULO)"
                                    " values ('KOLT', 101, '201012', 'Geral')"));
    Info.Competencia = QStringLiteral("202402");
    // The period comes from Info.Competencia and picks the second row. Number 101 is found
    // although its row belongs to 201012, so for it the period does not count. An unknown number,
    // or a module name with a quote in it, gives an empty text and no error.
    EXPECT_EQ(Suplementar_Extenso(1, QStringLiteral("KOLT")), QStringLiteral("Segunda 'quinzena'"));
    EXPECT_EQ(Suplementar_Extenso(101, QStringLiteral("KOLT")), QStringLiteral("Geral"));
    EXPECT_EQ(Suplementar_Extenso(2, QStringLiteral("KOLT")), QString());
    EXPECT_EQ(Suplementar_Extenso(1, QStringLiteral("KO'T")), QString());
    Info.Competencia = QStringLiteral("202403");
    EXPECT_EQ(Suplementar_Extenso(1, QStringLiteral("KOLT")), QString());
    // Info outlives the test, so the period is cleared to keep it from affecting those that run
    // later.
    Info.Competencia.clear();
}

// Only the calendar suite is repeated per server; the plain TEST cases above run once. It stands
// inside the unnamed namespace because the fixture is declared there.
INSTANTIATE_TEST_SUITE_P(Servidores, FuncoesDatasCalendario, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
