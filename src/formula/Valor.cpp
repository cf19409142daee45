/*
 * Implements how the formula language's values are made from outside data, converted between kinds
 * and turned into text. The conversions switch on the kind held; texts go through the local
 * readers, which return false on bad input, and the conversion then throws. Number reading and
 * writing share the default locale's decimal separator, so a finite number written by
 * TextoDoNumero can be read back under the same locale. Dates travel as a single double through
 * DataHoraParaNumero and NumeroParaDataHora. The Windows-1252 functions share one table for the
 * bytes 0x80 to 0x9F, in both directions.
 */
#include "Valor.h"

#include "Banco.h"
#include "FuncoesDatas.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// Characters of the bytes 0x80..0x9F of Windows-1252. The five undefined
// bytes stand for the character of the same number.
constexpr char16_t valor_Win1252Altos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Being noreturn lets the conversions end with this call, with no return value after their switch.
[[noreturn]] void valor_FalhaConversao(const TValor &valor, const QString &destino)
{
    throw EErroConversao(QStringLiteral("Não é possível converter o valor do tipo %1 em %2")
                             .arg(TValor::NomeTipo(valor.Tipo()), destino));
}

[[noreturn]] void valor_FalhaTexto(const QString &texto, const QString &destino)
{
    throw EErroConversao(QStringLiteral("'%1' não é %2 válido").arg(texto, destino));
}

// A text read as a number: blanks around it ignored, "." or the locale's
// separator as the decimal point, an optional exponent. The whole text must
// be used.
bool valor_LerNumero(const QString &texto, double &numero)
{
    const QString aparado = texto.trimmed();
    if (aparado.isEmpty())
        return false;
    // With a comma as separator, both "1,5" and "1.5" give 1.5, while "1.234,5" becomes "1.234.5"
    // and is refused: thousands separators are not understood.
    const QChar separador = SeparadorDecimalFormula();
    QByteArray ascii;
    ascii.reserve(aparado.size());
    for (const QChar c : aparado) {
        // Tested before the ASCII check, because a locale's separator may itself lie outside
        // ASCII.
        if (c == separador)
            ascii += '.';
        else if (c.unicode() < 128)
            ascii += char(c.unicode());
        else
            return false;
    }
    // Only digits, one point, signs and an exponent: strtod alone would also
    // take "inf", "nan" and hexadecimal numbers.
    for (const char c : ascii) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
            return false;
    }
    bool ok = false;
    numero = ascii.toDouble(&ok);
    return ok && std::isfinite(numero);
}

bool valor_LerBooleano(const QString &texto, bool &valor)
{
    const QString aparado = texto.trimmed();
    if (aparado.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        valor = true;
        return true;
    }
    if (aparado.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        valor = false;
        return true;
    }
    // Other than the two words, any readable number counts: "0" is false, "-1" and "0.5" are true.
    // An empty text is refused.
    double numero = 0;
    if (!valor_LerNumero(aparado, numero))
        return false;
    valor = numero != 0;
    return true;
}

// One field of digits of a date or time text.
bool valor_LerCampo(const QString &texto, int minimo, int maximo, int &valor)
{
    // The limits count digits, not values. Callers allow four at most, so toInt below cannot
    // overflow.
    if (texto.size() < minimo || texto.size() > maximo)
        return false;
    for (const QChar c : texto) {
        // isDigit also accepts digits of other scripts, hence the ASCII limit. Signs and blanks
        // fail here too.
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    }
    valor = texto.toInt();
    return true;
}

bool valor_LerHora(const QString &texto, QTime &hora)
{
    const QStringList partes = texto.split(QLatin1Char(':'));
    if (partes.size() < 2 || partes.size() > 3)
        return false;
    int h = 0, m = 0, s = 0;
    if (!valor_LerCampo(partes[0], 1, 2, h) || !valor_LerCampo(partes[1], 1, 2, m))
        return false;
    if (partes.size() == 3 && !valor_LerCampo(partes[2], 1, 2, s))
        return false;
    // QTime does the range check: "8:5" is 08:05:00, while "24:00" and "10:60" are invalid.
    hora = QTime(h, m, s);
    return hora.isValid();
}

} // namespace

// ---- Making values

TValor TValor::Moeda(double valor)
{
    // Halves round away from zero, unlike in ParaInteiro. 12.34567 scales to 123456.7 and is kept
    // as 123457, that is 12.3457.
    const double escalado = std::round(valor * 10000.0);
    // Must come before the cast, since converting a double outside the qint64 range is undefined.
    // The limit sits just below the qint64 maximum (about 9.22e18), so amounts reach about 9.2e14;
    // infinities and NaN are refused as well.
    if (!std::isfinite(escalado) || std::fabs(escalado) >= 9.2e18)
        throw EErroCalculo(QStringLiteral("Valor monetário fora da faixa"));
    TValor v;
    v.FTipo = TTipoValor::Moeda;
    v.FMoeda = qint64(escalado);
    return v;
}

TValor TValor::DeQVariant(const QVariant &valor)
{
    // An invalid QVariant also reports isNull, so this test must come first or Vazio would turn
    // into Nulo.
    if (!valor.isValid())
        return TValor();
    if (valor.isNull())
        return Nulo();
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return Booleano(valor.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Inteiro(valor.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        // Comparing as double covers signed and unsigned types with one test. 3000000000 does not
        // fit 32 bits and becomes a Numero; beyond 2^53 a Numero may lose the last digits.
        const double numero = valor.toDouble();
        if (numero >= std::numeric_limits<qint32>::min() && numero <= std::numeric_limits<qint32>::max())
            return Inteiro(qint32(valor.toLongLong()));
        return Numero(numero);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return Numero(valor.toDouble());
    case QMetaType::QDate:
        return Data(DataHoraParaNumero(valor.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime: {
        const QDateTime dataHora = valor.toDateTime();
        return Data(DataHoraParaNumero(dataHora.date(), dataHora.time()));
    }
    case QMetaType::QString:
        return Texto(valor.toString());
    case QMetaType::QByteArray:
        return Texto(TextoDoCampo(valor));
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        TListaValores itens;
        // Recursive, so lists inside lists become arrays inside arrays and each item follows the
        // same rules.
        for (const QVariant &item : valor.toList())
            itens.push_back(DeQVariant(item));
        return Vetor(std::move(itens));
    }
    default:
        return Texto(valor.toString());
    }
}

QVariant TValor::ParaQVariant() const
{
    switch (FTipo) {
    case TTipoValor::Vazio:
        return QVariant();
    case TTipoValor::Nulo:
        return QVariant(QMetaType(QMetaType::Nullptr));
    case TTipoValor::Booleano:
        return FBooleano;
    case TTipoValor::Inteiro:
        return FInteiro;
    case TTipoValor::Numero:
        return FNumero;
    case TTipoValor::Moeda:
        // The kind is lost on the way out: passed back through DeQVariant, this double becomes a
        // Numero, not a Moeda.
        return double(FMoeda) / 10000.0;
    case TTipoValor::Data: {
        QDate data;
        QTime hora;
        NumeroParaDataHora(FNumero, data, hora);
        // Midnight and "no time" are the same number, so a date-time at 00:00 comes out as a plain
        // QDate. DeQVariant maps both to the same value.
        if (hora == QTime(0, 0))
            return data;
        return QDateTime(data, hora);
    }
    case TTipoValor::Texto:
        return FTexto;
    case TTipoValor::Vetor: {
        QVariantList lista;
        for (const TValor &item : *FVetor)
            lista.append(item.ParaQVariant());
        return lista;
    }
    }
    return QVariant();
}

QString TValor::NomeTipo(TTipoValor tipo)
{
    switch (tipo) {
    case TTipoValor::Vazio: return QStringLiteral("Vazio");
    case TTipoValor::Nulo: return QStringLiteral("Nulo");
    case TTipoValor::Booleano: return QStringLiteral("Lógico");
    case TTipoValor::Inteiro: return QStringLiteral("Inteiro");
    case TTipoValor::Numero: return QStringLiteral("Número");
    case TTipoValor::Moeda: return QStringLiteral("Moeda");
    case TTipoValor::Data: return QStringLiteral("Data");
    case TTipoValor::Texto: return QStringLiteral("Texto");
    case TTipoValor::Vetor: return QStringLiteral("Vetor");
    }
    return QString();
}

// ---- Conversions

double TValor::ParaNumero() const
{
    switch (FTipo) {
    case TTipoValor::Vazio:
        return 0;
    case TTipoValor::Booleano:
        return FBooleano ? -1 : 0;
    case TTipoValor::Inteiro:
        return FInteiro;
    case TTipoValor::Numero:
    case TTipoValor::Data:
        return FNumero;
    case TTipoValor::Moeda:
        return double(FMoeda) / 10000.0;
    case TTipoValor::Texto: {
        double numero = 0;
        // An empty text throws here, although Vazio counts as 0.
        if (!valor_LerNumero(FTexto, numero))
            valor_FalhaTexto(FTexto, QStringLiteral("um número"));
        return numero;
    }
    // These kinds have no number; they leave the switch and reach the throw at the end.
    case TTipoValor::Nulo:
    case TTipoValor::Vetor:
        break;
    }
    valor_FalhaConversao(*this, QStringLiteral("Número"));
}

qint32 TValor::ParaInteiro() const
{
    if (FTipo == TTipoValor::Inteiro)
        return FInteiro;
    if (FTipo == TTipoValor::Booleano)
        return FBooleano ? -1 : 0;
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. Rounding precedes the range
    // test, so 2147483647.4 still fits while 2147483647.5 goes up to 2147483648 and throws.
    const double numero = std::nearbyint(ParaNumero());   // ties to even
    // Written as a negated "in range" so that NaN, for which both comparisons are false, throws
    // too.
    if (!(numero >= std::numeric_limits<qint32>::min() && numero <= std::numeric_limits<qint32>::max()))
        throw EErroFaixa(QStringLiteral("Valor fora da faixa de um inteiro: %1").arg(TextoDoNumero(ParaNumero())));
    return qint32(numero);
}

bool TValor::ParaBooleano() const
{
    switch (FTipo) {
    case TTipoValor::Vazio:
        return false;
    case TTipoValor::Booleano:
        return FBooleano;
    case TTipoValor::Inteiro:
        return FInteiro != 0;
    case TTipoValor::Numero:
    case TTipoValor::Data:
        return FNumero != 0;
    case TTipoValor::Moeda:
        // The scaled integer is tested, so the smallest amount, 0.0001, is kept as 1 and is true.
        return FMoeda != 0;
    case TTipoValor::Texto: {
        bool valor = false;
        if (!valor_LerBooleano(FTexto, valor))
            valor_FalhaTexto(FTexto, QStringLiteral("um valor lógico"));
        return valor;
    }
    case TTipoValor::Nulo:
    case TTipoValor::Vetor:
        break;
    }
    valor_FalhaConversao(*this, QStringLiteral("Lógico"));
}

QString TValor::ParaTexto() const
{
    switch (FTipo) {
    case TTipoValor::Vazio:
        return QString(QLatin1String(""));
    case TTipoValor::Booleano:
        return FBooleano ? QStringLiteral("True") : QStringLiteral("False");
    case TTipoValor::Inteiro:
        return QString::number(FInteiro);
    case TTipoValor::Numero:
        return TextoDoNumero(FNumero);
    case TTipoValor::Moeda:
        // Unscaled first: 123457 is shown as 12.3457, with the locale's separator.
        return TextoDoNumero(double(FMoeda) / 10000.0);
    case TTipoValor::Data:
        return TextoDaDataHora(FNumero);
    case TTipoValor::Texto:
        return FTexto;
    case TTipoValor::Nulo:
    case TTipoValor::Vetor:
        break;
    }
    valor_FalhaConversao(*this, QStringLiteral("Texto"));
}

double TValor::ParaData() const
{
    if (FTipo == TTipoValor::Texto) {
        double numero = 0;
        // The text must have the date form: "45000" is refused here, although a Numero 45000 is
        // accepted as a date below.
        if (!LerDataHora(FTexto, true, numero))
            valor_FalhaTexto(FTexto, QStringLiteral("uma data válida"));
        return numero;
    }
    // Caught here so that the message names Data as the target; ParaNumero would throw the same
    // error naming Número.
    if (FTipo == TTipoValor::Nulo || FTipo == TTipoValor::Vetor)
        valor_FalhaConversao(*this, QStringLiteral("Data"));
    return ParaNumero();
}

// ---- Windows-1252

int CodigoWin1252(QChar caractere)
{
    const char16_t c = caractere.unicode();
    // In these ranges the byte equals the Unicode number, so only 0x80 to 0x9F need the table. The
    // euro sign, at index 0, gives 0x80.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (valor_Win1252Altos[i] == c)
            return 0x80 + i;
    }
    return '?';
}

QChar CaractereWin1252(int codigo)
{
    // Keeps the low eight bits, so any int is accepted and the table index below stays within 0 to
    // 31.
    codigo &= 0xFF;
    if (codigo >= 0x80 && codigo < 0xA0)
        return QChar(valor_Win1252Altos[codigo - 0x80]);
    return QChar(char16_t(codigo));
}

QByteArray TextoParaBytesWin1252(const QString &texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar c : texto)
        bytes += char(CodigoWin1252(c));
    return bytes;
}

QString BytesWin1252ParaTexto(const char *bytes, int tamanho)
{
    // The loop below fills every position, so the buffer need not be cleared first. The length
    // comes from tamanho alone: no terminating zero is needed, and zero bytes are kept as
    // characters.
    QString texto(tamanho, Qt::Uninitialized);
    QChar *destino = texto.data();
    for (int i = 0; i < tamanho; ++i)
        destino[i] = CaractereWin1252(static_cast<unsigned char>(bytes[i]));
    return texto;
}

int CompararTextosWin1252(const QString &a, const QString &b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // The order is that of the bytes, not of Unicode: the euro sign (0x80) sorts before "é"
        // (0xE9). Case counts, and characters the code page cannot hold all compare as "?".
        const int ca = CodigoWin1252(a[i]);
        const int cb = CodigoWin1252(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // With an equal common part, the shorter text comes first.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// ---- Number and date texts

QChar SeparadorDecimalFormula()
{
    // Read on each call, so a change of the default locale takes effect at once, for reading and
    // writing alike.
    const QString ponto = QLocale().decimalPoint();
    return ponto.isEmpty() ? QChar(u'.') : ponto.at(0);
}

QString TextoDoNumero(double valor)
{
    // Fifteen digits hide the binary remainder: 0.1 + 0.2 gives "0.3". The text uses "." whatever
    // the locale, so the separator is replaced at the end.
    QString texto = QString::number(valor, 'g', 15);
    const qsizetype e = texto.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // "1e-05" as "1E-5", "1e+20" as "1E20".
        QString expoente = texto.mid(e + 1);
        bool negativo = expoente.startsWith(QLatin1Char('-'));
        if (expoente.startsWith(QLatin1Char('+')) || negativo)
            expoente.remove(0, 1);
        // Stops at one digit, so an exponent is never left empty.
        while (expoente.size() > 1 && expoente.startsWith(QLatin1Char('0')))
            expoente.remove(0, 1);
        texto = texto.left(e) + QLatin1Char('E') + (negativo ? QStringLiteral("-") : QString()) + expoente;
    }
    const QChar separador = SeparadorDecimalFormula();
    if (separador != QLatin1Char('.'))
        texto.replace(QLatin1Char('.'), separador);
    return texto;
}

QString TextoDaDataHora(double numeroData)
{
    QDate data;
    QTime hora;
    NumeroParaDataHora(numeroData, data, hora);
    // In Qt formats "MM" is the month and "mm" the minutes. Number 0 gives "30/12/1899" and 1.5
    // gives "31/12/1899 12:00:00".
    QString texto = data.toString(QStringLiteral("dd/MM/yyyy"));
    if (hora != QTime(0, 0))
        texto += QLatin1Char(' ') + hora.toString(QStringLiteral("hh:mm:ss"));
    return texto;
}

bool LerDataHora(const QString &texto, bool comTempo, double &numeroData)
{
    const QString aparado = texto.trimmed();
    QString parteData = aparado;
    QString parteHora;
    const qsizetype espaco = aparado.indexOf(QLatin1Char(' '));
    // Splits at the first blank; further blanks before the time are trimmed away. With comTempo
    // false, a text with anything after the date is refused, not cut.
    if (espaco >= 0) {
        if (!comTempo)
            return false;
        parteData = aparado.left(espaco);
        parteHora = aparado.mid(espaco + 1).trimmed();
    }
    const QStringList partes = parteData.split(QLatin1Char('/'));
    if (partes.size() < 2 || partes.size() > 3)
        return false;
    int dia = 0, mes = 0;
    // Stays in force when only day and month are given, so whether "29/02" is valid depends on the
    // current year.
    int ano = QDate::currentDate().year();
    if (!valor_LerCampo(partes[0], 1, 2, dia) || !valor_LerCampo(partes[1], 1, 2, mes))
        return false;
    if (partes.size() == 3) {
        if (!valor_LerCampo(partes[2], 1, 4, ano))
            return false;
        // Decided by the digits typed, not by the value: "24" and "5" become 2024 and 2005, while
        // "0024" stays year 24.
        if (partes[2].size() <= 2)
            ano += 2000;
    }
    // QDate rejects impossible days such as 31/02, which the digit checks let through.
    const QDate data(ano, mes, dia);
    if (!data.isValid())
        return false;
    QTime hora(0, 0);
    if (!parteHora.isEmpty() && !valor_LerHora(parteHora, hora))
        return false;
    // Set only once everything has been read, so on false the caller's number is unchanged.
    numeroData = DataHoraParaNumero(data, hora);
    return true;
}
