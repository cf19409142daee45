#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates, business days, competence texts and the server clock. Every stored
// or compared timestamp comes from the database server, never from the
// workstation: ServerNow asks the server, ServerToday is the server's date
// taken when the session was initialised.

// Date-time numbers (days since 30/12/1899, the fraction being the time of
// day), as formulas and layouts use them. They are computed on the calendar
// alone, never through a time zone: 04/11/2018 00:00 is 43408 in every zone,
// also where that local midnight never existed (a daylight-saving start).
// Before the origin the fraction still counts forward from the day: -1.25 is
// 29/12/1899 06:00. Times are kept to the millisecond; a fraction that rounds
// to a whole day is the next day away from the origin.
double DataParaNumero(const QDate &data);
// An invalid hora counts as 00:00.
double DataHoraParaNumero(const QDate &data, const QTime &hora);
// The date and the time of day that dataHora shows, in its own zone: a
// server timestamp gives the number of the server's wall clock.
double DataHoraParaNumero(const QDateTime &dataHora);
void NumeroParaDataHora(double numero, QDate &data, QTime &hora);
// The same date and time of day as a QDateTime in UTC, the one kind of
// QDateTime without daylight-saving gaps: read its date() and time(), or give
// it back to DataHoraParaNumero; comparing it with a local timestamp (the
// server clock) compares instants, hours apart.
QDateTime NumeroParaDataHora(double numero);

// Names the workstation's zone (TZ) for the C library when nothing does,
// so that it is read once: otherwise every conversion of a local date-time
// (each timestamp read or stamped) looks at the zone file again. Called
// once, at the start of the process.
void FixarFusoHorarioLocal();

// The server's current date and time: one query on AliasPadrao per call
// (outside a TRelogioDoLote).
// 30/12/1899 00:00 when UVE_CLIENTES has no row; database errors reach the
// caller as EBancoDados.
QDateTime ServerNow();

// While one lives on this thread (a batch), ServerNow asks the server once
// and then counts on from that answer by the local clock: the rows a batch
// stamps by the thousand cost no query each. Nested ones share the first
// answer.
class TRelogioDoLote
{
public:
    TRelogioDoLote();
    ~TRelogioDoLote();
    TRelogioDoLote(const TRelogioDoLote &) = delete;
    TRelogioDoLote &operator=(const TRelogioDoLote &) = delete;
};
// Info.Data: the server date of the last initialisation of the session.
QDate ServerToday();

enum class TDiaUtil { td_dia = 0, td_Semana = 1, td_Mes = 2, td_Ano = 3, td_dia_util_anterior = 4 };

// A holiday of this module's side in UVE_CALENDARIO on that date.
bool Feriado(const QDate &data);
// The business day asked for. Sunday never works, Saturday only with
// sabadoUtil; holidays never.
QDate DiaUtil(const QDate &data, TDiaUtil tipo, bool sabadoUtil);
QDate PrimeiroDiadoMes(const QDate &data);
// Throws EErroFaixa "Valor do mês inválido - L2137 QELM2000" for a month
// outside 1..12.
QDate UltimoDiadoMes(int mes, int ano);
QDate UltimoDiadoMes(const QDate &data);
bool DateBetween(const QDateTime &inicial, const QDateTime &final, const QDateTime &data);

// A date typed as "dd/mm/yyyy" with a four-digit year that exists.
bool ValidarData(const QString &data);
// The text of an empty masked date edit ("  /  /    ").
bool DataVazia(const QString &data, QChar caractereBranco = QLatin1Char(' '));
// The two largest non-zero units: 90061 → "1d 1h".
QString SecondsToTimeString(qint64 segundos);
// Converts with the formats and separators given ("dd/mm/yyyy hh:nn:ss"
// style; blank words take those defaults). An invalid QDateTime (the
// date-time number 0) when the text does not convert.
QDateTime StrDateToDateTime(const QString &data, const QString &formato, QChar separadorData,
                            QChar separadorHora);
// Converts a text written without the separators of the format
// ("dd.mm.yyyy hh:nn"). An invalid QDateTime when it does not convert.
QDateTime NoSeparatorDateToDateTime(const QString &formato, const QString &data);
bool TryNoSeparatorDate(const QString &formato, const QString &data);

// A competence "yyyymm" in words: "Janeiro de 2024", "Jan de 2024",
// "Exercício de 2024" when it has no month.
QString Compete_Extenso(const QString &competencia, bool curto);
// The text of the competence panel of the main window's status bar.
QString Disp_Compete(const QString &competencia, int situacao, const QString &suplementar);
// The title of a supplementary run of a module, or an empty text.
QString Suplementar_Extenso(int indice, const QString &modulo);
