/*
 * Implements the built-in functions of the formula language and registers them with the parser. A
 * routine reads its arguments from the list, converts them through TValor and leaves its result in
 * r; the parser reference it receives goes unused. RegisterFunctions ties the names formulas use
 * to these routines, so a new routine also needs an entry in its table. Date functions turn day
 * numbers into QDate and QTime, work on those and convert back, and FormatarDataHora is kept
 * outside the unnamed namespaces so that other code can call it.
 */
#include "ParserFuncLib.h"

#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "MathParser.h"
#include "Operacoes.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <QTime>

#include <cmath>
#include <limits>

// Every function reads its arguments through TArgumentos, so an argument
// that a call left out fails with EErroFaixa; optional ones are read only
// when Quantidade() says they were given. A value that does not convert
// fails with the value's own conversion error.

namespace {

// ---- Shared conversions

// "The text of X": numbers, dates and booleans as text; a null fails.
QString funcoes_Texto(const TValor &valor)
{
    return valor.ParaTexto();
}

bool funcoes_Opcional(const TArgumentos &a, int indice)
{
    // The index counts from 0, so argument 2 was given when there are at least three.
    return a.Quantidade() > indice;
}

QDate funcoes_Data(const TValor &valor)
{
    QDate data;
    QTime hora;
    // The time of day is read too, but dropped.
    NumeroParaDataHora(valor.ParaData(), data, hora);
    return data;
}

TValor funcoes_ValorData(const QDate &data)
{
    // Midnight is used, so a date built here carries no time of day.
    return TValor::Data(DataHoraParaNumero(data, QTime(0, 0)));
}

int funcoes_DiasDoMes(int mes, int ano)
{
    if (mes == 2)
        return QDate::isLeapYear(ano) ? 29 : 28;
    if (mes == 4 || mes == 6 || mes == 9 || mes == 11)
        return 30;
    return 31;
}

bool funcoes_EhBrancoOuControle(QChar c)
{
    // Covers the space and every control character below it, including tab and line breaks; a
    // non-breaking space (U+00A0) is not covered.
    return c.unicode() <= 32;
}

// ---- Comparison and logic

void funcoes_Max(TMathParser &, const TArgumentos &a, TValor &r)
{
    // Starts from the first argument and replaces it only by a strictly greater one, so of equal
    // values the earliest is kept, with its type. Null orders below everything, so it wins only
    // when all arguments are null.
    r = a[0];
    for (int i = 1; i < a.Quantidade(); ++i) {
        if (CompararValores(a[i], r) > 0)
            r = a[i];
    }
}

void funcoes_Min(TMathParser &, const TArgumentos &a, TValor &r)
{
    // The mirror of Max, with a different effect for nulls: as null orders lowest, a single null
    // argument makes the result null.
    r = a[0];
    for (int i = 1; i < a.Quantidade(); ++i) {
        if (CompararValores(a[i], r) < 0)
            r = a[i];
    }
}

void funcoes_Empty(TMathParser &, const TArgumentos &a, TValor &r)
{
    const TValor &v = a[0];
    bool vazio = false;
    switch (v.Tipo()) {
    case TTipoValor::Vazio:
    case TTipoValor::Nulo:
        vazio = true;
        break;
    case TTipoValor::Inteiro:
    case TTipoValor::Numero:
    case TTipoValor::Moeda:
    case TTipoValor::Data:
        // Zero counts as empty for the numeric types, and so does a date whose number is 0.
        vazio = v.ParaNumero() == 0;
        break;
    case TTipoValor::Texto:
        // The text is not trimmed, so one made only of spaces is not empty.
        vazio = v.ValorTexto().isEmpty();
        break;
    case TTipoValor::Booleano:
    // Booleans and arrays are never empty: Empty(false) is false although false counts as 0 in
    // arithmetic.
    case TTipoValor::Vetor:
        break;
    }
    r = TValor::Booleano(vazio);
}

// Logical not of a boolean (and of a text "true"/"false"), bit-wise not of
// the integer of anything else; null stays null.
void funcoes_Not(TMathParser &, const TArgumentos &a, TValor &r)
{
    const TValor &v = a[0];
    if (v.EhNulo()) {
        r = TValor::Nulo();
        return;
    }
    if (v.Tipo() == TTipoValor::Booleano) {
        r = TValor::Booleano(!v.ValorBooleano());
        return;
    }
    if (v.EhTexto()) {
        // Only these two words are taken as logical. Another text goes on to the bit-wise case,
        // where "1" becomes -2.
        const QString texto = v.ValorTexto().trimmed();
        if (texto.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || texto.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            r = TValor::Booleano(!v.ParaBooleano());
            return;
        }
    }
    // Complements all 32 bits: 0 gives -1 and 5 gives -6.
    r = TValor::Inteiro(~v.ParaInteiro());
}

// ---- Numbers

void funcoes_Num(TMathParser &, const TArgumentos &a, TValor &r)
{
    const TValor &v = a[0];
    // A numeric value passes through with its own type; only the other cases produce a double.
    if (v.EhNumerico()) {
        r = v;
        return;
    }
    double numero = 0;
    if (v.EhTexto()) {
        // Turns a failed conversion into 0, so a text that is no number does not stop the formula.
        // Values that are neither numeric nor text keep the 0 set above.
        try {
            numero = v.ParaNumero();
        } catch (const EErroConversao &) {
            numero = 0;
        }
    }
    r = TValor::Numero(numero);
}

void funcoes_Abs(TMathParser &, const TArgumentos &a, TValor &r)
{
    // The result is a double even for an integer argument.
    r = TValor::Numero(std::fabs(a[0].ParaNumero()));
}

void funcoes_Mod(TMathParser &, const TArgumentos &a, TValor &r)
{
    const qint32 dividendo = a[0].ParaInteiro();
    const qint32 divisor = a[1].ParaInteiro();
    if (divisor == 0)
        throw EErroCalculo(QStringLiteral("Divisão por zero"));
    // Widened to 64 bits because the lowest 32-bit integer % -1 overflows in 32 bits. The sign
    // follows the dividend: -7 and 3 give -1.
    r = TValor::Inteiro(qint32(qint64(dividendo) % divisor));
}

// Half away from zero: the integer part of x * 10^n + 0.5 (- 0.5 for a
// negative x), divided by 10^n.
void funcoes_Round(TMathParser &, const TArgumentos &a, TValor &r)
{
    const double x = a[0].ParaNumero();
    const double meio = x >= 0 ? 0.5 : -0.5;
    // The number of decimals may be negative: 1234 with -2 becomes 12.34, then 12, and dividing by
    // 0.01 gives 1200.
    const double potencia = a.Quantidade() == 2 ? std::pow(10.0, a[1].ParaInteiro()) : 1.0;
    const double inteiro = std::trunc(x * potencia + meio);
    // Keeps the cast to qint64 below within its range. Written as a negated "less than" so that
    // NaN, for which every comparison is false, is refused as well.
    if (!(std::fabs(inteiro) < 9.2e18))
        throw EErroFaixa(QStringLiteral("Valor fora da faixa em ROUND"));
    r = TValor::Numero(double(qint64(inteiro)) / potencia);
}

// Cut toward zero; the integer part must fit in 32 bits.
void funcoes_Trunc(TMathParser &, const TArgumentos &a, TValor &r)
{
    const double x = a[0].ParaNumero();
    const double potencia = a.Quantidade() == 2 ? std::pow(10.0, a[1].ParaInteiro()) : 1.0;
    const double inteiro = std::trunc(x * potencia);
    // The limit applies to the scaled number, so more decimals leave less room: 30000000 passes
    // with no decimals, but with 2 it becomes 3000000000 and fails. The negated test refuses NaN
    // too.
    if (!(inteiro >= std::numeric_limits<qint32>::min() && inteiro <= std::numeric_limits<qint32>::max()))
        throw EErroFaixa(QStringLiteral("Valor fora da faixa em TRUNC"));
    r = TValor::Numero(inteiro / potencia);
}

// ---- Texts

void funcoes_Chr(TMathParser &, const TArgumentos &a, TValor &r)
{
    // Only the low byte of the code counts: 321 gives the same character as 65, "A".
    r = TValor::Texto(QString(CaractereWin1252(a[0].ParaInteiro() & 0xFF)));
}

void funcoes_Ord(TMathParser &, const TArgumentos &a, TValor &r)
{
    const QString texto = funcoes_Texto(a[0]);
    // There is no first character to take a code from, and at(0) needs one.
    if (texto.isEmpty())
        throw EErroFaixa(QStringLiteral("ORD de um texto vazio"));
    r = TValor::Inteiro(CodigoWin1252(texto.at(0)));
}

void funcoes_Pos(TMathParser &, const TArgumentos &a, TValor &r)
{
    const QString parte = funcoes_Texto(a[0]);
    const QString texto = funcoes_Texto(a[1]);
    // Positions count from 1, and indexOf gives -1 when nothing is found, so adding 1 yields 0 for
    // "not found". An empty search text is handled apart because indexOf would report it at the
    // start, as position 1.
    r = TValor::Inteiro(parte.isEmpty() ? 0 : qint32(texto.indexOf(parte) + 1));
}

QString funcoes_AparaEsquerda(const QString &texto)
{
    // If the whole text is blank the index reaches its end and mid gives an empty text.
    qsizetype i = 0;
    while (i < texto.size() && funcoes_EhBrancoOuControle(texto.at(i)))
        ++i;
    return texto.mid(i);
}

QString funcoes_AparaDireita(const QString &texto)
{
    qsizetype n = texto.size();
    while (n > 0 && funcoes_EhBrancoOuControle(texto.at(n - 1)))
        --n;
    return texto.left(n);
}

void funcoes_Ltrim(TMathParser &, const TArgumentos &a, TValor &r)
{
    r = TValor::Texto(funcoes_AparaEsquerda(funcoes_Texto(a[0])));
}

void funcoes_Rtrim(TMathParser &, const TArgumentos &a, TValor &r)
{
    r = TValor::Texto(funcoes_AparaDireita(funcoes_Texto(a[0])));
}

void funcoes_AllTrim(TMathParser &, const TArgumentos &a, TValor &r)
{
    r = TValor::Texto(funcoes_AparaDireita(funcoes_AparaEsquerda(funcoes_Texto(a[0]))));
}

void funcoes_Copy(TMathParser &, const TArgumentos &a, TValor &r)
{
    const QString texto = funcoes_Texto(a[0]);
    // A start below 1 is moved to 1 without shortening the count: from "ABC", start 0 and count 2
    // give "AB".
    const qint32 inicio = qMax(a[1].ParaInteiro(), 1);
    const qint32 quantidade = a[2].ParaInteiro();
    // Also keeps a negative count away from mid, which would take it as "up to the end". A count
    // that runs past the end is simply cut by mid.
    if (quantidade <= 0 || inicio > texto.size())
        r = TValor::Texto(QString(QLatin1String("")));
    else
        r = TValor::Texto(texto.mid(inicio - 1, quantidade));
}

void funcoes_ReplaceStr(TMathParser &, const TArgumentos &a, TValor &r)
{
    QString texto = funcoes_Texto(a[0]);
    const QString procura = funcoes_Texto(a[1]);
    const QString troca = funcoes_Texto(a[2]);
    // QString::replace with an empty search text would insert the replacement between all
    // characters, so the text is left unchanged instead.
    if (!procura.isEmpty())
        texto.replace(procura, troca, Qt::CaseSensitive);
    r = TValor::Texto(texto);
}

// Mode "E" left-aligned, "D" right-aligned, "C" centred; the text first cut
// to the width. Another mode gives no value.
void funcoes_Alinhar(TMathParser &, const TArgumentos &a, TValor &r)
{
    const QString modo = funcoes_Texto(a[0]);
    const int largura = qMax(a[1].ParaInteiro(), 0);
    const QString texto = funcoes_Texto(a[2]).left(largura);
    const QChar branco(u' ');
    // The mode letters are compared exactly, so a lower-case "e" is not recognised and r is left
    // as it came in.
    if (modo == QLatin1String("E")) {
        r = TValor::Texto(texto.leftJustified(largura, branco));
    } else if (modo == QLatin1String("D")) {
        r = TValor::Texto(texto.rightJustified(largura, branco));
    } else if (modo == QLatin1String("C")) {
        // Halves are cut separately, then the right side is filled up to the width: "AB" in 7 gets
        // 3 - 1 = 2 spaces before and 3 after.
        const int antes = qMax(int(largura / 2 - texto.size() / 2), 0);
        r = TValor::Texto((QString(antes, branco) + texto).leftJustified(largura, branco));
    }
}

void funcoes_FormatStr(TMathParser &, const TArgumentos &a, TValor &r)
{
    const QString mascara = funcoes_Texto(a[1]);
    // The result never gets longer than the mask; what exceeds it is cut on the right.
    r = TValor::Texto(FormatStr(funcoes_Texto(a[0]), mascara).left(mascara.size()));
}

// The number rounded by RoundDec to that many decimals, with the locale's
// decimal separator and, when asked, its thousands separator.
QString funcoes_NumeroFormatado(double valor, int decimais, bool milhar)
{
    const QString texto = QString::number(RoundDec(valor, decimais), 'f', decimais);
    // The sign is set aside before grouping; otherwise -123456 would be counted as seven
    // characters and get a separator right after the minus.
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    const QString semSinal = negativo ? texto.mid(1) : texto;
    const qsizetype ponto = semSinal.indexOf(QLatin1Char('.'));
    QString inteiro = ponto >= 0 ? semSinal.left(ponto) : semSinal;
    const QString fracao = ponto >= 0 ? semSinal.mid(ponto + 1) : QString();
    if (milhar) {
        const QString separador = QLocale().groupSeparator();
        // Goes from right to left, so an insertion does not shift the positions still to come:
        // 1234567 gets separators at 4 and then at 1. Stopping at 0 avoids a leading separator.
        for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
            inteiro.insert(i, separador);
    }
    QString resultado = (negativo ? QStringLiteral("-") : QString()) + inteiro;
    if (!fracao.isEmpty())
        resultado += SeparadorDecimalFormula() + fracao;
    return resultado;
}

void funcoes_FormatNum(TMathParser &, const TArgumentos &a, TValor &r)
{
    const double valor = a[0].ParaNumero();
    const int digitos = a[1].ParaInteiro();
    const int decimais = a[2].ParaInteiro();
    const bool milhar = funcoes_Opcional(a, 3) && a[3].ParaBooleano();
    // The width is the integer digits plus, with decimals, those and the separator. For 6 digits
    // and 2 decimals that is 9, and one more with thousands, (6 - 1) / 3 = 1, which just holds
    // 123456 with its separators. No place is reserved for a minus sign.
    int largura = decimais <= 0 ? digitos : digitos + decimais + 1;
    if (milhar)
        largura += (digitos - 1) / 3;
    largura = qMax(largura, 0);
    const QString texto = funcoes_NumeroFormatado(valor, qMax(decimais, 0), milhar);
    // A number that does not fit is shown as a full field of asterisks instead of being cut, which
    // would read as another number: -1234.5 with 4 digits and 2 decimals needs 8 places out of 7.
    if (texto.size() > largura)
        r = TValor::Texto(QString(largura, QLatin1Char('*')));
    else
        r = TValor::Texto(texto.rightJustified(largura, QLatin1Char(' ')));
}

void funcoes_Preencher(TMathParser &, const TArgumentos &a, TValor &r)
{
    const QString texto = funcoes_Texto(a[0]);
    if (texto.isEmpty())
        throw EErroFaixa(QStringLiteral("PREENCHER sem caractere"));
    // Only the first character of the text is repeated; a negative count gives an empty text.
    r = TValor::Texto(QString(qMax(a[1].ParaInteiro(), 0), texto.at(0)));
}

void funcoes_Str(TMathParser &, const TArgumentos &a, TValor &r)
{
    const TValor &v = a[0];
    // Null is tested first because converting it to text fails; here it becomes an empty text.
    r = TValor::Texto(v.EhNulo() ? QString(QLatin1String("")) : v.ParaTexto());
}

void funcoes_StrZero(TMathParser &, const TArgumentos &a, TValor &r)
{
    // Two arguments mean no decimals.
    const int decimais = funcoes_Opcional(a, 2) ? a[2].ParaInteiro() : 0;
    r = TValor::Texto(StrZero(a[0].ParaNumero(), a[1].ParaInteiro(), decimais));
}

void funcoes_Length(TMathParser &, const TArgumentos &a, TValor &r)
{
    // Counts UTF-16 units as QString does, without trimming.
    r = TValor::Inteiro(qint32(funcoes_Texto(a[0]).size()));
}

void funcoes_Upper(TMathParser &, const TArgumentos &a, TValor &r)
{
    QString texto = funcoes_Texto(a[0]);
    for (QChar &c : texto) {
        // Changes only the letters a to z, which lie 32 above their capitals in the code table.
        // Accented letters stay as they are, so "ação" becomes "AçãO".
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    r = TValor::Texto(texto);
}

void funcoes_Lower(TMathParser &, const TArgumentos &a, TValor &r)
{
    QString texto = funcoes_Texto(a[0]);
    for (QChar &c : texto) {
        // The reverse of Upper, with the same limit to plain letters: accented capitals are kept.
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    r = TValor::Texto(texto);
}

// Lines end with CR LF (a lone CR or LF also ends one); a break at the end
// starts no further line.
void funcoes_ExtractLine(TMathParser &, const TArgumentos &a, TValor &r)
{
    const QString texto = funcoes_Texto(a[0]);
    // Lines count from 1, and a lower number is read as the first line.
    const int numero = qMax(a[1].ParaInteiro(), 1);
    QStringList linhas;
    qsizetype inicio = 0;
    qsizetype i = 0;
    while (i < texto.size()) {
        const QChar c = texto.at(i);
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        // Closes a line at each break, so two breaks in a row give an empty line that keeps its
        // number.
        linhas.append(texto.mid(inicio, i - inicio));
        // Skips CR LF as one break; skipping a single character would count an extra empty line
        // after every CR LF.
        i += (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n') ? 2 : 1;
        inicio = i;
    }
    // Adds the last line when no break closes it. "A", CR LF, "B" and "B" followed by CR LF
    // therefore both hold two lines.
    if (inicio < texto.size())
        linhas.append(texto.mid(inicio));
    // A number past the last line gives an empty text, not an error.
    r = TValor::Texto(numero <= linhas.size() ? linhas.at(numero - 1) : QString(QLatin1String("")));
}

void funcoes_Digitos(TMathParser &, const TArgumentos &a, TValor &r)
{
    // The leading zero is always added, so the result is never empty.
    r = TValor::Texto(QLatin1Char('0') + Digitos(funcoes_Texto(a[0])));
}

void funcoes_AlfaDigitos(TMathParser &, const TArgumentos &a, TValor &r)
{
    QString resultado;
    for (const QChar c : funcoes_Texto(a[0])) {
        // Keeps plain letters and digits only; accented letters are dropped along with punctuation
        // and spaces.
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            resultado += c;
    }
    r = TValor::Texto(resultado);
}

// ---- Dates

void funcoes_Date(TMathParser &, const TArgumentos &, TValor &r)
{
    r = funcoes_ValorData(QDate::currentDate());
}

void funcoes_Time(TMathParser &, const TArgumentos &, TValor &r)
{
    // A time needs some date beside it for the conversion; 1899-12-30 is the zero day of OLE
    // Automation dates.
    r = TValor::Data(DataHoraParaNumero(QDate(1899, 12, 30), QTime::currentTime()));
}

void funcoes_Now(TMathParser &, const TArgumentos &, TValor &r)
{
    // The result is a plain number, unlike that of Date and Time, so Operar handles it as one: Now
    // + 1 stays a number.
    r = TValor::Numero(DataHoraParaNumero(QDate::currentDate(), QTime::currentTime()));
}

void funcoes_Day(TMathParser &, const TArgumentos &a, TValor &r)
{
    r = TValor::Inteiro(funcoes_Data(a[0]).day());
}

void funcoes_Month(TMathParser &, const TArgumentos &a, TValor &r)
{
    r = TValor::Inteiro(funcoes_Data(a[0]).month());
}

void funcoes_Year(TMathParser &, const TArgumentos &a, TValor &r)
{
    r = TValor::Inteiro(funcoes_Data(a[0]).year());
}

double funcoes_LerDataTexto(const QString &texto, bool comTempo)
{
    double numero = 0;
    // Turns the reader's false into a conversion error that names the text, so a bad date never
    // goes on as 0.
    if (!LerDataHora(texto, comTempo, numero))
        throw EErroConversao(QStringLiteral("'%1' não é uma data válida").arg(texto));
    return numero;
}

void funcoes_StrToDateTime(TMathParser &, const TArgumentos &a, TValor &r)
{
    // Accepts a time of day along with the date, whereas CtoD asks the reader for a date without
    // one.
    r = TValor::Data(funcoes_LerDataTexto(funcoes_Texto(a[0]), true));
}

void funcoes_DateTimeToStr(TMathParser &, const TArgumentos &a, TValor &r)
{
    r = TValor::Texto(TextoDaDataHora(a[0].ParaData()));
}

void funcoes_CtoD(TMathParser &, const TArgumentos &a, TValor &r)
{
    r = TValor::Data(funcoes_LerDataTexto(funcoes_Texto(a[0]), false));
}

void funcoes_DtoC(TMathParser &, const TArgumentos &a, TValor &r)
{
    // Any time of day in the argument is dropped.
    r = TValor::Texto(funcoes_Data(a[0]).toString(QStringLiteral("dd/MM/yyyy")));
}

void funcoes_PrimeiroDiaMes(TMathParser &, const TArgumentos &a, TValor &r)
{
    const QDate data = funcoes_Data(a[0]);
    r = funcoes_ValorData(QDate(data.year(), data.month(), 1));
}

void funcoes_UltimoDiaMes(TMathParser &, const TArgumentos &a, TValor &r)
{
    const QDate data = funcoes_Data(a[0]);
    r = funcoes_ValorData(QDate(data.year(), data.month(), funcoes_DiasDoMes(data.month(), data.year())));
}

// The date of the given day (the start date's by default) a number of
// months (1 by default) after the start date (today by default); a day
// past the end of that month is its last day.
void funcoes_NextDate(TMathParser &, const TArgumentos &a, TValor &r)
{
    // The arguments are optional by position, so giving the number of months means giving the
    // start date and the day as well.
    const QDate inicio = funcoes_Opcional(a, 0) ? funcoes_Data(a[0]) : QDate::currentDate();
    const int dia = funcoes_Opcional(a, 1) ? a[1].ParaInteiro() : inicio.day();
    const int meses = funcoes_Opcional(a, 2) ? a[2].ParaInteiro() : 1;
    // Only the month and year of this date are used. addMonths itself shortens the day where
    // needed, so the wanted day is applied afterwards.
    const QDate mes = inicio.addMonths(meses);
    // From 31 January, one month on, day 31 becomes 28 or 29 by the year. A wanted day below 1 is
    // not raised and fails in the test that follows.
    const int diaFinal = qMin(dia, funcoes_DiasDoMes(mes.month(), mes.year()));
    const QDate resultado(mes.year(), mes.month(), diaFinal);
    if (diaFinal < 1 || !resultado.isValid())
        throw EErroConversao(QStringLiteral("'%1/%2/%3' não é uma data válida")
                                 .arg(diaFinal).arg(mes.month()).arg(mes.year()));
    r = funcoes_ValorData(resultado);
}

// Whole calendar years and months between two dates, whatever their order.
// Dates are taken as they are; anything else is read as a date text.
QDate funcoes_DataDeDiferenca(const TValor &valor)
{
    // A date value is used directly; going through text would only add a conversion that can fail.
    if (valor.Tipo() == TTipoValor::Data)
        return funcoes_Data(valor);
    QDate data;
    QTime hora;
    NumeroParaDataHora(funcoes_LerDataTexto(funcoes_Texto(valor), true), data, hora);
    return data;
}

void funcoes_Diferenca(const TArgumentos &a, int &anos, int &meses)
{
    anos = 0;
    meses = 0;
    // One null is enough for the difference to be 0, even if the other argument holds a date; that
    // one is then not read at all.
    if (a[0].EhNulo() || a[1].EhNulo())
        return;   // both taken as today
    QDate d1 = funcoes_DataDeDiferenca(a[0]);
    QDate d2 = funcoes_DataDeDiferenca(a[1]);
    // Puts the earlier date first, so the result is never negative and the borrowing below works
    // in one direction only.
    if (d2 < d1)
        std::swap(d1, d2);
    anos = d2.year() - d1.year();
    // Borrows a year when the later date falls in an earlier month: from 20 November 2020 to 10
    // February 2021 the years go from 1 to 0 and the months become 12 + 2 - 11 = 3.
    if (d2.month() < d1.month()) {
        meses += 12;
        anos -= 1;
    }
    meses += d2.month() - d1.month();
    // The last month is not complete yet, so it is taken off: the 3 above become 2. With 0 months
    // a year is borrowed, as from 15 January 2020 to 10 January 2021, which gives 0 years and 11
    // months. The years cannot go below 0, because the dates are in order.
    if (d2.day() < d1.day()) {
        if (meses == 0) {
            anos -= 1;
            meses = 11;
        } else {
            meses -= 1;
        }
    }
}

void funcoes_AnosDif(TMathParser &, const TArgumentos &a, TValor &r)
{
    int anos = 0, meses = 0;
    funcoes_Diferenca(a, anos, meses);
    r = TValor::Inteiro(anos);
}

void funcoes_MesesDif(TMathParser &, const TArgumentos &a, TValor &r)
{
    int anos = 0, meses = 0;
    funcoes_Diferenca(a, anos, meses);
    // Joins both parts into months: 1 year and 2 months give 14.
    r = TValor::Inteiro(anos * 12 + meses);
}

// ---- FormatDateTime: the suite's date format letters (d m y h n s z, t c,
// am/pm, / and :, quoted literals); "m" right after an hour is the minute.

QString funcoes_DoisDigitos(int n)
{
    // Only pads: a number with more than two digits is not cut.
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

int funcoes_Repeticoes(const QString &formato, qsizetype i)
{
    // Counts the run from position i regardless of case, so "Dd" counts as two; the result is at
    // least 1.
    const QChar c = formato.at(i).toLower();
    int n = 1;
    while (i + n < formato.size() && formato.at(i + n).toLower() == c)
        ++n;
    return n;
}

} // namespace

QString FormatarDataHora(const QString &formato, const QDate &data, const QTime &hora)
{
    const QLocale brasil = LocaleBrasil();
    QString saida;
    bool aposHora = false;
    qsizetype i = 0;
    while (i < formato.size()) {
        const QChar c = formato.at(i);
        const QChar m = c.toLower();
        if (c == u'\'' || c == u'"') {
            // A literal ends at the same kind of quote that opened it, so the other kind can stand
            // inside. Without a closing quote the rest of the format is the literal.
            const qsizetype fim = formato.indexOf(c, i + 1);
            const qsizetype ate = fim < 0 ? formato.size() : fim;
            saida += formato.mid(i + 1, ate - i - 1);
            i = ate + 1;
            continue;
        }
        // Tested before single letters, since the "m" in it would otherwise be read as a month.
        // The longer form also comes before "a/p".
        if (formato.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            saida += hora.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (formato.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            saida += hora.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
            continue;
        }
        // A whole run of one letter is a single item, and its length selects the form of the
        // output.
        const int n = funcoes_Repeticoes(formato, i);
        bool eraHora = false;
        if (m == u'd') {
            // One to four letters give the day number, the padded number, the short and the long
            // weekday name; five give the numeric date and more the long date of the Brazilian
            // locale.
            if (n == 1) saida += QString::number(data.day());
            else if (n == 2) saida += funcoes_DoisDigitos(data.day());
            else if (n == 3) saida += brasil.dayName(data.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4) saida += brasil.dayName(data.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5) saida += data.toString(QStringLiteral("dd/MM/yyyy"));
            else saida += brasil.toString(data, QLocale::LongFormat);
        } else if (m == u'm' && aposHora && n <= 2) {
            saida += n == 1 ? QString::number(hora.minute()) : funcoes_DoisDigitos(hora.minute());
        } else if (m == u'm') {
            if (n == 1) saida += QString::number(data.month());
            else if (n == 2) saida += funcoes_DoisDigitos(data.month());
            else if (n == 3) saida += brasil.monthName(data.month(), QLocale::ShortFormat);
            else saida += brasil.monthName(data.month(), QLocale::LongFormat);
        } else if (m == u'y') {
            // One or two letters keep the last two digits, so 2005 gives "05"; three or more give
            // the year in at least four digits.
            saida += n <= 2 ? funcoes_DoisDigitos(data.year() % 100) : QString::number(data.year()).rightJustified(4, QLatin1Char('0'));
        } else if (m == u'h') {
            saida += n == 1 ? QString::number(hora.hour()) : funcoes_DoisDigitos(hora.hour());
            eraHora = true;
        } else if (m == u'n') {
            saida += n == 1 ? QString::number(hora.minute()) : funcoes_DoisDigitos(hora.minute());
        } else if (m == u's') {
            saida += n == 1 ? QString::number(hora.second()) : funcoes_DoisDigitos(hora.second());
        } else if (m == u'z') {
            saida += n < 3 ? QString::number(hora.msec()) : QString::number(hora.msec()).rightJustified(3, QLatin1Char('0'));
        } else if (m == u't') {
            saida += hora.toString(n == 1 ? QStringLiteral("hh:mm") : QStringLiteral("hh:mm:ss"));
        } else if (m == u'c') {
            saida += data.toString(QStringLiteral("dd/MM/yyyy"));
            // Midnight counts as "no time", so a pure date is written without 00:00:00.
            if (hora != QTime(0, 0))
                saida += QLatin1Char(' ') + hora.toString(QStringLiteral("hh:mm:ss"));
        } else {
            // Characters without a meaning of their own are copied as often as they occur, in
            // their original case.
            saida += QString(n, c);
        }
        aposHora = eraHora;
        i += n;
    }
    return saida;
}

namespace {

void funcoes_FormatDateTime(TMathParser &, const TArgumentos &a, TValor &r)
{
    const QString formato = funcoes_Texto(a[0]);
    QDate data;
    QTime hora;
    // The number is split once, so the date and time parts come from the same value.
    NumeroParaDataHora(a[1].ParaData(), data, hora);
    r = TValor::Texto(FormatarDataHora(formato, data, hora));
}

// ---- Choice and arrays

// CASE(i; v0; v1; ...) by a number; otherwise CASE(c1; v1; c2; v2; ...;
// [default]) by the first true condition.
void funcoes_Case(TMathParser &, const TArgumentos &a, TValor &r)
{
    const TValor &primeiro = a[0];
    // The type of the first argument chooses the form. Only integers and doubles select by number;
    // a boolean or a text is read as a condition.
    if (primeiro.Tipo() == TTipoValor::Inteiro || primeiro.Tipo() == TTipoValor::Numero) {
        // The selector counts from 0 and the values start at argument 1, so it is shifted by one:
        // CASE(1; "a"; "b") takes argument 2, "b". The message below takes the shift off again.
        const qint32 indice = primeiro.ParaInteiro() + 1;
        if (indice < 1 || indice >= a.Quantidade())
            throw EErroFaixa(QStringLiteral("CASE sem o valor de número %1").arg(indice - 1));
        r = a[indice];
        return;
    }
    int i = 0;
    // Walks the pairs and stops before an unpaired last argument, so a default is never tested as
    // a condition.
    for (; i + 1 < a.Quantidade(); i += 2) {
        if (a[i].ParaBooleano()) {
            r = a[i + 1];
            return;
        }
    }
    // An odd count means a default closes the list; with an even count and no true condition the
    // result is null.
    r = a.Quantidade() % 2 == 1 ? a[a.Alto()] : TValor::Nulo();
}

void funcoes_Array(TMathParser &, const TArgumentos &a, TValor &r)
{
    TListaValores itens;
    itens.reserve(size_t(a.Quantidade()));
    // Elements keep their order and their own types, so one array may mix them; without arguments
    // it is empty.
    for (int i = 0; i < a.Quantidade(); ++i)
        itens.push_back(a[i]);
    r = TValor::Vetor(std::move(itens));
}

} // namespace

void RegisterFunctions()
{
    struct TFuncaoInterna {
        const char *Nome;
        TRotinaFuncao Rotina;
    };
    // The names are the ones handed to the parser, written in Latin-1, and must match the spelling
    // formulas rely on. The position in the table has no effect here beyond the order of
    // registration.
    static const TFuncaoInterna funcoes[] = {
        {"Max", funcoes_Max},
        {"Min", funcoes_Min},
        {"Chr", funcoes_Chr},
        {"Ord", funcoes_Ord},
        {"Empty", funcoes_Empty},
        {"Not", funcoes_Not},
        {"Num", funcoes_Num},
        {"Pos", funcoes_Pos},
        {"Ltrim", funcoes_Ltrim},
        {"Rtrim", funcoes_Rtrim},
        {"AllTrim", funcoes_AllTrim},
        {"Copy", funcoes_Copy},
        {"ReplaceStr", funcoes_ReplaceStr},
        {"Alinhar", funcoes_Alinhar},
        {"FormatStr", funcoes_FormatStr},
        {"FormatNum", funcoes_FormatNum},
        {"Preencher", funcoes_Preencher},
        {"Str", funcoes_Str},
        {"StrZero", funcoes_StrZero},
        {"Length", funcoes_Length},
        {"Upper", funcoes_Upper},
        {"Lower", funcoes_Lower},
        {"ExtractLine", funcoes_ExtractLine},
        {"Date", funcoes_Date},
        {"Time", funcoes_Time},
        {"Now", funcoes_Now},
        {"Day", funcoes_Day},
        {"Month", funcoes_Month},
        {"Year", funcoes_Year},
        {"StrToDateTime", funcoes_StrToDateTime},
        {"DateTimeToStr", funcoes_DateTimeToStr},
        {"FormatDateTime", funcoes_FormatDateTime},
        {"AnosDif", funcoes_AnosDif},
        {"MesesDif", funcoes_MesesDif},
        {"CtoD", funcoes_CtoD},
        {"DtoC", funcoes_DtoC},
        {"PrimeiroDiaMes", funcoes_PrimeiroDiaMes},
        {"UltimoDiaMes", funcoes_UltimoDiaMes},
        {"NextDate", funcoes_NextDate},
        {"Abs", funcoes_Abs},
        {"Mod", funcoes_Mod},
        {"Round", funcoes_Round},
        {"Trunc", funcoes_Trunc},
        {"Digitos", funcoes_Digitos},
        {"AlfaDigitos", funcoes_AlfaDigitos},
        {"CASE", funcoes_Case},
        {"Array", funcoes_Array},
    };
    // Registers with the parser class, not with one parser object, which is why no instance is
    // needed.
    for (const TFuncaoInterna &f : funcoes)
        TMathParser::RegisterClassFunction(QString::fromLatin1(f.Nome), f.Rotina);
}
