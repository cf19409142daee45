/*
 * Converts dates to and from day numbers and texts, finds business days and reads the database
 * server's clock. The text readers meet in datas_Converter, which turns the suite's format letters
 * into a Qt pattern before parsing. DiaUtil steps day by day through datas_DiaUtil, and each day
 * not ruled out by its weekday costs a holiday query in Feriado. ServerNow queries the server on
 * each call unless a TRelogioDoLote lives on the thread; then it works from a thread-local record
 * that the last such object to go resets. ServerToday, Feriado and Suplementar_Extenso also depend
 * on the session values held in Info.
 */
#include "FuncoesDatas.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Constantes.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "Info.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <ctime>

namespace {

// Day zero of the date-time numbers: 01/01/1900 is 2. It is also what ServerNow gives when its
// query returns no row.
const QDate datas_Origem(1899, 12, 30);

// The suite's date and time format letters (d, m, yyyy, h, n, s, z) to Qt's. In
// the date word "m" is the month, in the time word the minute.
QString datas_FormatoQt(const QString &formato, bool hora)
{
    // Every character that is not a format letter is quoted, so Qt takes it literally: the date
    // word "dd/mm/yyyy" becomes "dd'/'MM'/'yyyy". Hours become "H", the 24-hour form.
    QString qt;
    for (const QChar c : formato) {
        const QChar minuscula = c.toLower();
        if (minuscula == QLatin1Char('m'))
            qt += hora ? QLatin1Char('m') : QLatin1Char('M');
        else if (minuscula == QLatin1Char('n'))
            qt += QLatin1Char('m');
        else if (minuscula == QLatin1Char('h'))
            qt += QLatin1Char('H');
        else if (minuscula == QLatin1Char('d') || minuscula == QLatin1Char('y')
                 || minuscula == QLatin1Char('s') || minuscula == QLatin1Char('z'))
            qt += minuscula;
        else
            qt += QLatin1Char('\'') + QString(c) + QLatin1Char('\'');
    }
    return qt;
}

QDateTime datas_Converter(const QString &texto, QString formatoData, QString formatoHora,
                          QChar separadorData, QChar separadorHora)
{
    formatoData.replace(QLatin1Char('/'), separadorData);
    formatoHora.replace(QLatin1Char(':'), separadorHora);
    const QString qtData = datas_FormatoQt(formatoData, false);
    const QString qtHora = datas_FormatoQt(formatoHora, true);
    const QString limpo = texto.trimmed();

    // Date and time together are tried first. A text with the date alone fails that pattern and is
    // read by the date pattern, giving the start of that local day.
    QDateTime resultado = QDateTime::fromString(limpo, qtData + QLatin1Char(' ') + qtHora);
    if (!resultado.isValid()) {
        const QDate data = QDate::fromString(limpo, qtData);
        if (data.isValid())
            resultado = data.startOfDay();
    }
    return resultado.isValid() ? resultado : QDateTime();
}

QString datas_Palavra(const QString &texto, int indice, const QString &padrao)
{
    // Runs of blanks count as one separator, so an empty or blank format has no words and each
    // index gives padrao.
    const QStringList palavras = texto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return indice < palavras.size() ? palavras.at(indice) : padrao;
}

// The suite's numbering of week days: Sunday 1 ... Saturday 7.
int datas_DiaDaSemana(const QDate &data)
{
    // Qt counts Monday 1 to Sunday 7: Sunday is 7 % 7 + 1 = 1 and Saturday 6 % 7 + 1 = 7.
    return data.dayOfWeek() % 7 + 1;
}

bool datas_DiaUtil(const QDate &data, bool sabadoUtil)
{
    // The weekday is tested first, so a Sunday, or a Saturday that does not work, costs no query.
    const int dia = datas_DiaDaSemana(data);
    if (dia == 1 || (dia == 7 && !sabadoUtil))
        return false;
    return !Feriado(data);
}

// Returns data itself when it is a business day, otherwise moves by passo (1 forward, -1 back)
// until one is found. From a Sunday with passo -1 and sabadoUtil false, Saturday is refused and
// Friday is returned unless it is a holiday.
QDate datas_ProximoDiaUtil(QDate data, bool sabadoUtil, int passo)
{
    while (!datas_DiaUtil(data, sabadoUtil))
        data = data.addDays(passo);
    return data;
}

// This program belongs to the tax-administration side of the suite, whose
// modules see the holidays of origin 1.
bool datas_ModuloTributario(const QString &modulo)
{
    return modulo == QLatin1String("KOLT");
}

} // namespace

double DataParaNumero(const QDate &data)
{
    // An invalid date gives 0, the same number as the origin, because daysTo returns 0 for it.
    return double(datas_Origem.daysTo(data));
}

double DataHoraParaNumero(const QDate &data, const QTime &hora)
{
    const double dias = DataParaNumero(data);
    const double fracao = hora.isValid() ? hora.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    // Before the origin the fraction still counts forward from the day.
    return dias < 0 ? dias - fracao : dias + fracao;
}

double DataHoraParaNumero(const QDateTime &dataHora)
{
    return DataHoraParaNumero(dataHora.date(), dataHora.time());
}

void NumeroParaDataHora(double numero, QDate &data, QTime &hora)
{
    // trunc cuts toward zero, and the size of what is left is the time: -1.25 splits into day -1
    // and 0.25, 06:00. This mirrors the subtraction in DataHoraParaNumero.
    double dias = std::trunc(numero);
    qint64 ms = std::llround(std::fabs(numero - dias) * 86400000.0);
    // 1.999999999 leaves 86399999.9 ms, which rounds to 86400000. That is no valid time of day, so
    // it becomes 00:00 of day 2.
    if (ms >= 86400000) { // a fraction that rounds up to a whole day
        ms = 0;
        dias += numero < 0 ? -1 : 1;
    }
    data = datas_Origem.addDays(qint64(dias));
    hora = QTime::fromMSecsSinceStartOfDay(int(ms));
}

QDateTime NumeroParaDataHora(double numero)
{
    QDate data;
    QTime hora;
    NumeroParaDataHora(numero, data, hora);
    return QDateTime(data, hora, Qt::UTC);
}

namespace {

// The server's clock as a batch of this thread reads it: its first answer
// and the local time passed since.
struct TRelogioLote
{
    // Number of TRelogioDoLote objects alive on this thread; above zero, ServerNow may reuse
    // Resposta.
    int Ativos = 0;
    bool Lido = false;
    QDateTime Resposta;
    QElapsedTimer Desde;
};

TRelogioLote &datas_Relogio()
{
    // One record per thread, so batches on different threads neither share an answer nor need a
    // lock.
    thread_local TRelogioLote relogio;
    return relogio;
}

QDateTime datas_LerServidor()
{
    // A select of no table: the answer must not depend on the client row
    // existing (a new database has none).
    TConsulta consulta(AliasPadrao);
    // The dialect comes from the query's own connection, so the SQL text suits the database that
    // will run it.
    const TDialeto dialeto = TDialeto::DaConexao(consulta.Conexao());
    consulta.Preparar(dialeto.SelectSemTabela(dialeto.Agora()));
    consulta.Executar();
    // The answer is a local timestamp, and so is the one for no row.
    if (!consulta.Proximo())
        return datas_Origem.startOfDay();
    return consulta.Valor(0).toDateTime();
}

} // namespace

TRelogioDoLote::TRelogioDoLote()
{
    ++datas_Relogio().Ativos;
}

TRelogioDoLote::~TRelogioDoLote()
{
    // Only the outermost object clears the record; an inner one must leave the answer for the
    // batch still running. The next batch then asks the server again.
    TRelogioLote &relogio = datas_Relogio();
    if (--relogio.Ativos == 0)
        relogio = TRelogioLote();
}

void FixarFusoHorarioLocal()
{
#ifdef Q_OS_UNIX
    const char *const zona = "/etc/localtime";
    // A TZ already set is respected. The variable must be set before tzset, which makes the C
    // library read it. Changing the environment is not thread-safe, hence the call at the start of
    // the process.
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QString::fromLatin1(zona))) {
        qputenv("TZ", QByteArray(":") + zona);
        tzset();
    }
#endif
}

QDateTime ServerNow()
{
    TRelogioLote &relogio = datas_Relogio();
    if (relogio.Ativos == 0)
        return datas_LerServidor();
    // Lido is set last: when the query throws, it stays false and the next call asks the server
    // again. The timer starts once the answer has arrived, so later calls add only the time since
    // then.
    if (!relogio.Lido) {
        relogio.Resposta = datas_LerServidor();
        relogio.Desde.start();
        relogio.Lido = true;
        return relogio.Resposta;
    }
    return relogio.Resposta.addMSecs(relogio.Desde.elapsed());
}

QDate ServerToday()
{
    return Info.Data;
}

bool Feriado(const QDate &data)
{
    // An entry with anual 'S' matches its day and month in every year; one with 'N' or null must
    // match the year too. The text ends inside an open parenthesis, which the origin condition and
    // the final ")" complete. Origin 0 counts for every module.
    static const QString sqlBase = QStringLiteral(
        "select * from uve_calendario where extract(day from data) = :dia "
        "and extract(month from data) = :mes and"
        "((coalesce(anual, 'N') = 'N' and extract(year from data) = :ano) or (anual = 'S'))"
        " and( (ORIGEM = 0) OR ");
    const QString origem = datas_ModuloTributario(Info.Modulo) ? QStringLiteral("(ORIGEM = 1) ")
                                                               : QStringLiteral("(ORIGEM = 2) ");
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sqlBase + origem + QStringLiteral(")"));
    consulta.Vincular(QStringLiteral("dia"), data.day());
    consulta.Vincular(QStringLiteral("mes"), data.month());
    consulta.Vincular(QStringLiteral("ano"), data.year());
    consulta.Executar();
    return consulta.Proximo();
}

QDate DiaUtil(const QDate &data, TDiaUtil tipo, bool sabadoUtil)
{
    switch (tipo) {
    case TDiaUtil::td_dia:
        return datas_ProximoDiaUtil(data, sabadoUtil, 1);
    case TDiaUtil::td_dia_util_anterior:
        return datas_ProximoDiaUtil(data, sabadoUtil, -1);
    case TDiaUtil::td_Semana: {
        // Gives the Monday from the weekday number alone: Sunday (1) moves forward one day, the
        // others go back dia - 2 days. Wednesday (4) goes back two, Saturday (7) five.
        const int dia = datas_DiaDaSemana(data);
        if (dia == 1)
            return data.addDays(1);
        return data.addDays(-(dia - 2));
    }
    case TDiaUtil::td_Mes:
        return datas_ProximoDiaUtil(QDate(data.year(), data.month(), 1), sabadoUtil, 1);
    case TDiaUtil::td_Ano:
        return datas_ProximoDiaUtil(QDate(data.year(), 1, 1), sabadoUtil, 1);
    }
    return data;
}

QDate PrimeiroDiadoMes(const QDate &data)
{
    return QDate(data.year(), data.month(), 1);
}

QDate UltimoDiadoMes(int mes, int ano)
{
    // Checked before the QDate is built, because an invalid date has no month length. February of
    // 2024 gives 29.
    if (mes < 1 || mes > 12)
        throw EErroFaixa(QStringLiteral("Valor do mês inválido - L2137 QELM2000"));
    const QDate primeiro(ano, mes, 1);
    return QDate(ano, mes, primeiro.daysInMonth());
}

QDate UltimoDiadoMes(const QDate &data)
{
    // An invalid date has month 0, so it ends in the EErroFaixa of the other overload.
    return UltimoDiadoMes(data.month(), data.year());
}

bool DateBetween(const QDateTime &inicial, const QDateTime &final, const QDateTime &data)
{
    // Both ends belong to the interval; with inicial after final nothing is inside.
    return inicial <= data && data <= final;
}

bool ValidarData(const QString &data)
{
    // Blanks are dropped wherever they stand, so a masked " 5/ 3/2024" is read as "5/3/2024".
    QString semBrancos = data;
    semBrancos.remove(QLatin1Char(' '));
    const QString ano = semBrancos.mid(semBrancos.lastIndexOf(QLatin1Char('/')) + 1);
    if (ano.size() < 4)
        return false;
    static const QRegularExpression formato(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch partes = formato.match(semBrancos);
    if (!partes.hasMatch())
        return false;
    // The pattern checks only the shape; QDate refuses days that do not exist, such as 31/02/2024.
    return QDate(partes.captured(3).toInt(), partes.captured(2).toInt(), partes.captured(1).toInt()).isValid();
}

bool DataVazia(const QString &data, QChar caractereBranco)
{
    // An empty text also counts as empty, since no character contradicts it.
    for (const QChar c : data) {
        if (c != QChar(0) && c != QLatin1Char(' ') && c != QLatin1Char('/') && c != caractereBranco)
            return false;
    }
    return true;
}

QString SecondsToTimeString(qint64 segundos)
{
    struct TUnidade
    {
        qint64 Segundos;
        const char *Letra;
    };
    // Largest unit first, each taking its share before the next. A year counts 365 days and a
    // month 31. Months and minutes share the letter "m": 31536060 gives "1a 1m", one year and one
    // minute, as zero units are skipped. Zero seconds gives an empty text.
    static const TUnidade unidades[] = {
        {31536000, "a"}, {2678400, "m"}, {86400, "d"}, {3600, "h"}, {60, "m"}, {1, "s"},
    };
    QStringList partes;
    for (const TUnidade &u : unidades) {
        const qint64 quantidade = segundos / u.Segundos;
        if (quantidade == 0)
            continue;
        segundos -= quantidade * u.Segundos;
        partes.append(QString::number(quantidade) + QLatin1String(u.Letra));
        if (partes.size() == 2)
            break;
    }
    return partes.join(QLatin1Char(' '));
}

QDateTime StrDateToDateTime(const QString &data, const QString &formato, QChar separadorData,
                            QChar separadorHora)
{
    return datas_Converter(data, datas_Palavra(formato, 0, QStringLiteral("dd/mm/yyyy")),
                           datas_Palavra(formato, 1, QStringLiteral("hh:nn:ss")), separadorData,
                           separadorHora);
}

QDateTime NoSeparatorDateToDateTime(const QString &formato, const QString &data)
{
    QString texto = data;
    // Going left to right keeps positions in step, as each inserted separator shifts the rest to
    // where the format expects it. With "dd.mm.yyyy hh:nn", "01012024 1030" gains dots at 2 and 5
    // and a colon at 13: "01.01.2024 10:30". The size test keeps insert from padding a short text
    // with blanks.
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar c = formato.at(i);
        if ((c == QLatin1Char('.') || c == QLatin1Char(':')) && i <= texto.size())
            texto.insert(i, c);
    }
    QString formatoData = datas_Palavra(formato, 0, QString());
    QString formatoHora = datas_Palavra(formato, 1, QString());
    // The format's own separators are "." and ":"; datas_Converter reads
    // "/" and ":" as the separators, so give it the date word with "/".
    formatoData.replace(QLatin1Char('.'), QLatin1Char('/'));
    return datas_Converter(texto, formatoData, formatoHora, QLatin1Char('.'), QLatin1Char(':'));
}

bool TryNoSeparatorDate(const QString &formato, const QString &data)
{
    return NoSeparatorDateToDateTime(formato, data).isValid();
}

QString Compete_Extenso(const QString &competencia, bool curto)
{
    const QString ano = competencia.left(4);
    const QString textoMes = competencia.mid(4, 2);
    if (textoMes.trimmed().isEmpty())
        return QStringLiteral("Exercício de ") + ano;
    bool ok = false;
    const int mes = textoMes.trimmed().toInt(&ok);
    if (!ok)
        throw EErroConversao(QStringLiteral("'%1' não é um mês válido").arg(textoMes));
    // "202400" is treated like "2024", as a competence without a month. There is no upper limit
    // here: larger numbers go to the month table as they are.
    if (mes < 1)
        return QStringLiteral("Exercício de ") + ano;
    QString nome = vt_MesCompete13.Texto(mes);
    if (curto)
        nome = nome.left(3);
    return nome + QStringLiteral(" de ") + ano;
}

QString Disp_Compete(const QString &competencia, int situacao, const QString &suplementar)
{
    // A competence whose month is not a number throws EErroConversao from Compete_Extenso, and it
    // reaches the caller.
    return Compete_Extenso(competencia, false) + QLatin1Char(' ') + suplementar + QStringLiteral(" -> ")
        + vt_SituacaoCompete.Texto(situacao);
}

QString Suplementar_Extenso(int indice, const QString &modulo)
{
    QString sql = QStringLiteral("select titulo\nfrom uve_suplementar\nwhere (modulo = :pmod) and (num_supl = :pnum)");
    // Numbers 0 and 101 to 104 are looked up by module and number alone; the others also by the
    // session's competence. The same flag guards the binding below, so the parameter is bound only
    // when the SQL contains it.
    const bool porCompetencia = indice != 0 && (indice < 101 || indice > 104);
    if (porCompetencia)
        sql += QStringLiteral("\n  and (competencia = :competencia)");
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("pmod"), modulo);
    consulta.Vincular(QStringLiteral("pnum"), indice);
    if (porCompetencia)
        consulta.Vincular(QStringLiteral("competencia"), Info.Competencia);
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toString() : QString();
}
