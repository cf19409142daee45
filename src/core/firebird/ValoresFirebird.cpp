/*
 * Converts values in both directions between QVariant and the SQLDA buffers of the Firebird client
 * library. On the way in, VincularParametroFirebird settles nulls first, then picks a binder by
 * the type the server described; the binder converts the value, reserves memory in the descriptor
 * and copies the bytes there. On the way out, LerColunaFirebird picks by the column's type and
 * copies the raw bytes into a typed value. Numbers bound to numeric parameters pass through
 * decimal text, so that rounding works on written digits and not on binary fractions. Blobs alone
 * use the connection and transaction handles, since the buffer holds just their id. No state is
 * kept between calls, and a failure returns false with erro filled.
 */
#include "ValoresFirebird.h"

#include "Banco.h"
#include "ErroFirebird.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <cstring>

namespace {

// Firebird counts days from 17 November 1858.
constexpr qint64 vfb_DiaZero = 2400001;
// and time in ten-thousandths of a second.
constexpr int vfb_FracoesPorMs = 10;

// The two failures are kept apart because vfb_VincularInteiro tries a NaoNumero text again as an
// exponent form, while GrandeDemais is final.
enum class TLeituraNumero { Ok, NaoNumero, GrandeDemais };

// A decimal text (sign, digits, an optional point and digits) as a whole
// number of units of 10^-casas, rounded half away from zero.
TLeituraNumero vfb_InteiroEscalado(const QString &texto, int casas, qint64 *saida)
{
    // Traced with "1.005" and two decimals: the digits 1, 0, 0 give 100, the 5 sets arredondar,
    // and the result is 101. The output is written just before Ok is returned, so on failure the
    // caller's value stays as it was.
    qsizetype i = 0;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+'))
        negativo = texto[i++] == u'-';
    quint64 unidades = 0;
    int digitos = 0;
    int decimais = -1;   // digits read after the point; -1 before it
    bool arredondar = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'.' && decimais < 0) {
            decimais = 0;
            continue;
        }
        // isDigit also accepts decimal digits of other scripts, whose codes lie above '9'; the
        // subtraction of '0' below would turn them into wrong values.
        if (!c.isDigit() || c.unicode() > u'9')
            return TLeituraNumero::NaoNumero;
        ++digitos;
        // Digits past the kept decimals are checked for validity but not added, so a long fraction
        // cannot overflow the total.
        if (decimais >= 0 && decimais >= casas) {
            // The first digit past the decimals kept decides the rounding.
            if (decimais == casas)
                arredondar = c >= u'5';
            ++decimais;
            continue;
        }
        if (decimais >= 0)
            ++decimais;
        // The limit leaves room for the multiplication by ten plus a digit of 9, so the next step
        // stays within INT64_MAX.
        if (unidades > (quint64(INT64_MAX) - 9) / 10)
            return TLeituraNumero::GrandeDemais;
        unidades = unidades * 10 + (c.unicode() - u'0');
    }
    // An empty text, a lone sign or a lone point ends here.
    if (digitos == 0)
        return TLeituraNumero::NaoNumero;
    // Fills in the decimals the text did not have: "1.5" with two decimals arrives as 15 and
    // becomes 150. A text with enough decimals skips the loop.
    for (int faltam = casas - std::max(decimais, 0); faltam > 0; --faltam) {
        if (unidades > quint64(INT64_MAX) / 10)
            return TLeituraNumero::GrandeDemais;
        unidades *= 10;
    }
    if (arredondar)
        ++unidades;
    if (unidades > quint64(INT64_MAX))
        return TLeituraNumero::GrandeDemais;
    *saida = negativo ? -qint64(unidades) : qint64(unidades);
    return TLeituraNumero::Ok;
}

// The decimal text of a number, as short as reads back the same double;
// a text as it stands (trimmed).
QString vfb_TextoNumerico(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double numero = valor.toDouble();
        // The empty text makes infinities and NaN fail later as not a number, in both the integer
        // and the floating-point binder.
        if (!std::isfinite(numero))
            return QString();
        // The 'f' format avoids an exponent, which vfb_InteiroEscalado does not read.
        return QString::number(numero, 'f', QLocale::FloatingPointShortest);
    }
    // QVariant would spell a boolean as "true" or "false", which no numeric parser here accepts.
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return valor.toString().trimmed();
    }
}

QString vfb_ErroNumero(const QVariant &valor)
{
    return QStringLiteral("O valor \"%1\" não é um número válido.").arg(valor.toString());
}

QString vfb_ErroGrande(const QVariant &valor)
{
    return QStringLiteral("O valor \"%1\" é grande demais para o campo.").arg(valor.toString());
}

// Returns false in every case, so that a binder can fill erro and leave in a single return
// statement.
bool vfb_Recusar(const QString &texto, QSqlError *erro)
{
    *erro = ErroDriverFirebird(texto, QSqlError::StatementError);
    return false;
}

// Tells whether the value arrived as text or bytes, whatever its content. Such values get the
// stricter check for decimals and the second try for exponents.
bool vfb_TextoInteiro(const QVariant &valor)
{
    return valor.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QByteArray;
}

// A whole number parameter (with or without decimals): sent as a 64-bit
// number with the parameter's scale; the server checks its range.
bool vfb_VincularInteiro(TDescritorFirebird &parametros, int indice, const QVariant &valor, QSqlError *erro)
{
    // Firebird gives the scale as a power of ten, negative for decimals: a NUMERIC(15,2) has
    // sqlscale -2, so casas is 2.
    const int casas = -parametros.Descrito(indice).sqlscale;
    const QString texto = vfb_TextoNumerico(valor);
    // A text meeting a column without decimals must be a whole number, as
    // the other server demands.
    if (casas == 0 && vfb_TextoInteiro(valor) && texto.contains(u'.'))
        return vfb_Recusar(vfb_ErroNumero(valor), erro);
    qint64 unidades = 0;
    TLeituraNumero leitura = vfb_InteiroEscalado(texto, casas, &unidades);
    if (leitura == TLeituraNumero::NaoNumero && vfb_TextoInteiro(valor)) {
        // An exponent ("1e3"): read as a double first.
        bool ok = false;
        // "1e3" becomes 1000.0, then the text "1000", which the second pass reads as a plain
        // number. If this fails too, leitura still says NaoNumero.
        const double numero = texto.toDouble(&ok);
        if (ok && std::isfinite(numero))
            leitura = vfb_InteiroEscalado(vfb_TextoNumerico(numero), casas, &unidades);
    }
    if (leitura == TLeituraNumero::NaoNumero)
        return vfb_Recusar(vfb_ErroNumero(valor), erro);
    if (leitura == TLeituraNumero::GrandeDemais)
        return vfb_Recusar(vfb_ErroGrande(valor), erro);
    char *memoria = parametros.ReservarParametro(indice, sizeof(ISC_INT64));
    std::memcpy(memoria, &unidades, sizeof unidades);
    XSQLVAR &parametro = parametros.Variavel(indice);
    // The low bit marks a variable whose null indicator is in use. sqlscale is left alone, because
    // unidades is already counted in units of that scale.
    parametro.sqltype = SQL_INT64 | 1;
    parametro.sqllen = sizeof(ISC_INT64);
    return true;
}

// A floating-point parameter. One that holds a column with decimals (in a
// dialect 1 database a NUMERIC(15,2) is a double) gets the number rounded
// to them.
bool vfb_VincularReal(TDescritorFirebird &parametros, int indice, const QVariant &valor, QSqlError *erro)
{
    bool ok = false;
    double numero = vfb_TextoNumerico(valor).toDouble(&ok);
    if (!ok || !std::isfinite(numero))
        return vfb_Recusar(vfb_ErroNumero(valor), erro);
    const int casas = -parametros.Descrito(indice).sqlscale;
    qint64 unidades = 0;
    // With two decimals, 1.005 gives 101 units and then 1.01. A number too large for 64-bit units
    // keeps its value unrounded instead of being refused, since a double can still hold it.
    if (casas > 0 && vfb_InteiroEscalado(vfb_TextoNumerico(numero), casas, &unidades) == TLeituraNumero::Ok)
        numero = double(unidades) / std::pow(10.0, casas);
    char *memoria = parametros.ReservarParametro(indice, sizeof(double));
    std::memcpy(memoria, &numero, sizeof numero);
    XSQLVAR &parametro = parametros.Variavel(indice);
    parametro.sqltype = SQL_DOUBLE | 1;
    parametro.sqllen = sizeof(double);
    // The double already carries its decimals, so no scale may be applied to it again.
    parametro.sqlscale = 0;
    return true;
}

// Text: sent as the bytes it is (UTF-8, the connection's character set);
// the server converts it to the parameter's type and refuses what does
// not fit.
void vfb_VincularTexto(TDescritorFirebird &parametros, int indice, const QByteArray &bytes)
{
    char *memoria = parametros.ReservarParametro(indice, static_cast<int>(bytes.size()));
    std::memcpy(memoria, bytes.constData(), bytes.size());
    XSQLVAR &parametro = parametros.Variavel(indice);
    parametro.sqltype = SQL_TEXT | 1;
    // sqllen is a short, so the caller must limit the size first; VincularParametroFirebird
    // refuses anything above 32765 bytes.
    parametro.sqllen = static_cast<short>(bytes.size());
    parametro.sqlscale = 0;
}

// Bytes pass unchanged; anything else goes as its QVariant text, so the number 5 bound to a text
// column is sent as "5".
QByteArray vfb_Bytes(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::QByteArray)
        return valor.toByteArray();
    return valor.toString().toUtf8();
}

QDateTime vfb_DataHora(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate().startOfDay();
    // A text must be in ISO form, with or without milliseconds. Anything else gives an invalid
    // date, which vfb_VincularDataHora refuses.
    if (valor.typeId() == QMetaType::QString)
        return QDateTime::fromString(valor.toString().trimmed(), Qt::ISODateWithMs);
    return valor.toDateTime();
}

ISC_DATE vfb_Dia(const QDate &data)
{
    // 1 January 2000 is Julian day 2451545, which becomes 51544. vfb_Data adds the same constant
    // back when reading.
    return static_cast<ISC_DATE>(data.toJulianDay() - vfb_DiaZero);
}

ISC_TIME vfb_Hora(const QTime &hora)
{
    // 08:30 is 30600000 ms and becomes 306000000.
    return static_cast<ISC_TIME>(hora.msecsSinceStartOfDay()) * vfb_FracoesPorMs;
}

// Writes the data alone and leaves sqltype and sqllen as they stand, so T must have exactly the
// layout of the type the server described.
template <typename T>
void vfb_Copiar(TDescritorFirebird &parametros, int indice, const T &valor)
{
    char *memoria = parametros.ReservarParametro(indice, sizeof(T));
    std::memcpy(memoria, &valor, sizeof(T));
}

bool vfb_VincularDataHora(TDescritorFirebird &parametros, int indice, const QVariant &valor, QSqlError *erro)
{
    const short tipo = parametros.Descrito(indice).sqltype & ~1;
    if (tipo == SQL_TYPE_TIME) {
        // A full timestamp meeting a TIME parameter gives its time of day and loses the date.
        const QTime hora = valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().time() : valor.toTime();
        if (!hora.isValid())
            return vfb_Recusar(QStringLiteral("O valor \"%1\" não é uma hora válida.").arg(valor.toString()), erro);
        vfb_Copiar(parametros, indice, vfb_Hora(hora));
        return true;
    }
    const QDateTime momento = vfb_DataHora(valor);
    if (!momento.isValid())
        return vfb_Recusar(QStringLiteral("O valor \"%1\" não é uma data válida.").arg(valor.toString()), erro);
    // A DATE parameter takes the day alone; any time of day in the value is dropped.
    if (tipo == SQL_TYPE_DATE) {
        vfb_Copiar(parametros, indice, vfb_Dia(momento.date()));
        return true;
    }
    // Wall-clock time, as the clerk sees it; no time zone is stored.
    ISC_TIMESTAMP carimbo{vfb_Dia(momento.date()), vfb_Hora(momento.time())};
    vfb_Copiar(parametros, indice, carimbo);
    return true;
}

// The bytes go into a new blob and the parameter receives its id. The blob belongs to
// acesso.Transacao, so the statement has to run in that same transaction.
bool vfb_VincularBlob(TDescritorFirebird &parametros, int indice, const QByteArray &bytes, const TAcessoFirebird &acesso,
                      QSqlError *erro)
{
    ISC_STATUS_ARRAY status{};
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    if (isc_create_blob2(status, acesso.Banco, acesso.Transacao, &blob, &id, 0, nullptr)) {
        *erro = ErroFirebird(QStringLiteral("Não foi possível gravar o blob"), status, QSqlError::StatementError);
        return false;
    }
    // A segment holds at most 64 KB.
    constexpr qsizetype segmento = 32768;
    // 70000 bytes go as segments of 32768, 32768 and 4464. Empty bytes skip the loop and still
    // produce a blob, one of length zero and not a null.
    for (qsizetype inicio = 0; inicio < bytes.size(); inicio += segmento) {
        const auto tamanho = static_cast<unsigned short>(std::min(segmento, bytes.size() - inicio));
        if (isc_put_segment(status, &blob, tamanho, bytes.constData() + inicio)) {
            *erro = ErroFirebird(QStringLiteral("Não foi possível gravar o blob"), status, QSqlError::StatementError);
            // A half-written blob is dropped. The outcome of the cancel goes to an array of its
            // own, as the error to report is the one from the failed write.
            ISC_STATUS_ARRAY descarte{};
            isc_cancel_blob(descarte, &blob);
            return false;
        }
    }
    if (isc_close_blob(status, &blob)) {
        *erro = ErroFirebird(QStringLiteral("Não foi possível gravar o blob"), status, QSqlError::StatementError);
        return false;
    }
    // The id is handed over only after the close has succeeded, so a parameter never points at an
    // unfinished blob.
    vfb_Copiar(parametros, indice, id);
    return true;
}

} // namespace

bool VincularParametroFirebird(TDescritorFirebird &parametros, int indice, const QVariant &valor,
                               const TAcessoFirebird &acesso, QSqlError *erro)
{
    // Nulls are settled before the type is looked at, so no binder has to handle them and no blob
    // is created for one.
    if (ValorNulo(valor)) {
        parametros.ParametroNulo(indice);
        return true;
    }
    // The low bit says only whether the variable may be null, so it is masked off before the types
    // are compared.
    switch (parametros.Descrito(indice).sqltype & ~1) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return vfb_VincularInteiro(parametros, indice, valor, erro);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return vfb_VincularReal(parametros, indice, valor, erro);
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
        return vfb_VincularDataHora(parametros, indice, valor, erro);
    case SQL_BLOB:
        return vfb_VincularBlob(parametros, indice, vfb_Bytes(valor), acesso, erro);
    // A text follows QVariant's rule: empty, "0" and "false" are false, anything else is true.
    case SQL_BOOLEAN: {
        const FB_BOOLEAN logico = valor.toBool() ? FB_TRUE : FB_FALSE;
        vfb_Copiar(parametros, indice, logico);
        return true;
    }
    case SQL_TEXT:
    case SQL_VARYING:
    // SQL_NULL is what the server describes for a parameter tested only with "? IS NULL"; a value
    // that is present goes as plain text.
    case SQL_NULL: {
        // The limit counts UTF-8 bytes and not characters: an accented letter such as "ã" takes
        // two.
        const QByteArray bytes = vfb_Bytes(valor);
        // The longest text Firebird takes outside a blob.
        if (bytes.size() > 32765)
            return vfb_Recusar(QStringLiteral("O texto é grande demais para o campo (%1 bytes).").arg(bytes.size()), erro);
        vfb_VincularTexto(parametros, indice, bytes);
        return true;
    }
    default:
        return vfb_Recusar(QStringLiteral("Tipo de parâmetro não suportado (%1).").arg(parametros.Descrito(indice).sqltype),
                           erro);
    }
}

namespace {

// Firebird's character set number for bytes with no text in them.
constexpr int vfb_CharsetOctets = 1;

bool vfb_Octetos(const XSQLVAR &coluna)
{
    // The low byte of the subtype is the character set and the high byte the collation, so the
    // mask keeps the test independent of the collation.
    return (coluna.sqlsubtype & 0xFF) == vfb_CharsetOctets;
}

} // namespace

// Also gives nulls their type in LerColunaFirebird, so a change here must match the values read
// there. The precision policy is not considered: a column with decimals is announced as double
// even when it is read as text or a whole number.
QMetaType TipoColunaFirebird(const XSQLVAR &coluna)
{
    switch (coluna.sqltype & ~1) {
    case SQL_TEXT:
    case SQL_VARYING:
        return QMetaType(vfb_Octetos(coluna) ? QMetaType::QByteArray : QMetaType::QString);
    case SQL_SHORT:
    case SQL_LONG:
        return QMetaType(coluna.sqlscale < 0 ? QMetaType::Double : QMetaType::Int);
    case SQL_INT64:
        return QMetaType(coluna.sqlscale < 0 ? QMetaType::Double : QMetaType::LongLong);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QMetaType(QMetaType::Double);
    case SQL_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case SQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case SQL_TYPE_TIME:
        return QMetaType(QMetaType::QTime);
    case SQL_BLOB:
        return QMetaType(QMetaType::QByteArray);
    case SQL_BOOLEAN:
        return QMetaType(QMetaType::Bool);
    default:
        return QMetaType();
    }
}

namespace {

QVariant vfb_Texto(const XSQLVAR &coluna, const char *dados, int tamanho)
{
    if (vfb_Octetos(coluna))
        return QByteArray(dados, tamanho);
    return QString::fromUtf8(dados, tamanho);
}

// Units of 10^-casas as the exact decimal text.
QString vfb_TextoEscalado(qint64 unidades, int casas)
{
    // The sign is removed in unsigned arithmetic because the lowest 64-bit value has no positive
    // counterpart and would overflow as a signed number.
    QString texto = QString::number(unidades < 0 ? -(quint64)unidades : (quint64)unidades);
    // Guarantees a digit before the point: 5 units with two decimals becomes "005" and then
    // "0.05".
    if (texto.size() <= casas)
        texto.prepend(QString(casas - texto.size() + 1, u'0'));
    texto.insert(texto.size() - casas, u'.');
    return unidades < 0 ? u'-' + texto : texto;
}

QVariant vfb_Escalado(qint64 unidades, int casas, QSql::NumericalPrecisionPolicy precisao)
{
    switch (precisao) {
    case QSql::HighPrecision:
        return vfb_TextoEscalado(unidades, casas);
    case QSql::LowPrecisionInt32:
        // llround rounds halves away from zero: -25 units with one decimal are -2.5 and give -3.
        return int(std::llround(double(unidades) / std::pow(10.0, casas)));
    case QSql::LowPrecisionInt64:
        return qlonglong(std::llround(double(unidades) / std::pow(10.0, casas)));
    default:
        // Division gives the double nearest to the decimal (1.15, not
        // 1.1500000000000001).
        return double(unidades) / std::pow(10.0, casas);
    }
}

QVariant vfb_Inteiro(const XSQLVAR &coluna, qint64 valor, QSql::NumericalPrecisionPolicy precisao)
{
    if (coluna.sqlscale < 0)
        return vfb_Escalado(valor, -coluna.sqlscale, precisao);
    if ((coluna.sqltype & ~1) == SQL_INT64)
        return qlonglong(valor);
    // SMALLINT and INTEGER both fit an int, matching the type TipoColunaFirebird announces.
    return int(valor);
}

// Copies instead of casting the pointer, so the buffer need not be aligned for T.
template <typename T>
T vfb_Ler(const char *dados)
{
    T valor;
    std::memcpy(&valor, dados, sizeof(T));
    return valor;
}

QDate vfb_Data(ISC_DATE dia)
{
    return QDate::fromJulianDay(qint64(dia) + vfb_DiaZero);
}

QTime vfb_Horario(ISC_TIME fracoes)
{
    // The division drops what is finer than a millisecond: 12345 units, or 1.2345 s, read as 1234
    // ms.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(fracoes / vfb_FracoesPorMs));
}

bool vfb_LerBlob(const ISC_QUAD &id, const TAcessoFirebird &acesso, QVariant *valor, QSqlError *erro)
{
    ISC_STATUS_ARRAY status{};
    isc_blob_handle blob = 0;
    // The client library takes a pointer to a modifiable id, so it gets a copy.
    ISC_QUAD copia = id;
    if (isc_open_blob2(status, acesso.Banco, acesso.Transacao, &blob, &copia, 0, nullptr)) {
        *erro = ErroFirebird(QStringLiteral("Não foi possível ler o blob"), status, QSqlError::StatementError);
        return false;
    }
    QByteArray bytes("");
    char pedaco[32768];
    for (;;) {
        unsigned short lido = 0;
        // isc_segment is not a failure: the segment was larger than the buffer and its rest comes
        // with the next call. A segment of 60000 bytes arrives as 32768 and then 27232.
        const ISC_STATUS resultado = isc_get_segment(status, &blob, &lido, sizeof pedaco, pedaco);
        if (resultado != 0 && resultado != isc_segment)
            break;
        bytes.append(pedaco, lido);
    }
    // The library reports the end of the blob as an error code too, so the loop's exit alone does
    // not tell success from failure.
    const bool fim = status[1] == isc_segstr_eof;
    if (!fim)
        *erro = ErroFirebird(QStringLiteral("Não foi possível ler o blob"), status, QSqlError::StatementError);
    // The handle is closed on both outcomes, with a separate status array so that the result of
    // the read is not overwritten.
    ISC_STATUS_ARRAY fechamento{};
    isc_close_blob(fechamento, &blob);
    if (fim)
        *valor = bytes;
    return fim;
}

} // namespace

bool LerColunaFirebird(const XSQLVAR &coluna, const TAcessoFirebird &acesso, QSql::NumericalPrecisionPolicy precisao,
                       QVariant *valor, QSqlError *erro)
{
    // The indicator has a meaning only when the low bit of the type is set; -1 there marks a null,
    // and the data buffer is then not read.
    if ((coluna.sqltype & 1) && *coluna.sqlind == -1) {
        *valor = QVariant(TipoColunaFirebird(coluna));
        return true;
    }
    const char *dados = coluna.sqldata;
    switch (coluna.sqltype & ~1) {
    case SQL_TEXT:
        *valor = vfb_Texto(coluna, dados, coluna.sqllen);
        break;
    // A VARCHAR buffer starts with a two-byte length followed by the text; sqllen is the declared
    // maximum and not the size of this value.
    case SQL_VARYING:
        *valor = vfb_Texto(coluna, dados + 2, vfb_Ler<short>(dados));
        break;
    case SQL_SHORT:
        *valor = vfb_Inteiro(coluna, vfb_Ler<short>(dados), precisao);
        break;
    case SQL_LONG:
        *valor = vfb_Inteiro(coluna, vfb_Ler<ISC_LONG>(dados), precisao);
        break;
    case SQL_INT64:
        *valor = vfb_Inteiro(coluna, vfb_Ler<ISC_INT64>(dados), precisao);
        break;
    case SQL_FLOAT:
        *valor = double(vfb_Ler<float>(dados));
        break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        *valor = vfb_Ler<double>(dados);
        break;
    case SQL_TIMESTAMP: {
        const auto carimbo = vfb_Ler<ISC_TIMESTAMP>(dados);
        *valor = QDateTime(vfb_Data(carimbo.timestamp_date), vfb_Horario(carimbo.timestamp_time));
        break;
    }
    case SQL_TYPE_DATE:
        *valor = vfb_Data(vfb_Ler<ISC_DATE>(dados));
        break;
    case SQL_TYPE_TIME:
        *valor = vfb_Horario(vfb_Ler<ISC_TIME>(dados));
        break;
    case SQL_BOOLEAN:
        *valor = vfb_Ler<FB_BOOLEAN>(dados) != FB_FALSE;
        break;
    case SQL_BLOB:
        // Reading a blob calls the server and can fail, so its result is returned directly; the
        // other types are decoded from memory already fetched.
        return vfb_LerBlob(vfb_Ler<ISC_QUAD>(dados), acesso, valor, erro);
    default:
        *valor = QVariant();
        break;
    }
    return true;
}
