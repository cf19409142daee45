/*
 * Checks the functions a formula can call, through tables of formulas and the described value or
 * exception expected from each. The formulas go through the whole parser, so a row depends on
 * literals, separators and conversions as well as on the function it names. Tables are grouped by
 * numbers and choices, texts, and dates, and the rows of a table share one parser. The last test
 * covers functions added from outside: they are first published globally and then taken by name
 * into a single parser.
 */
#include "AuxiliarFormula.h"

#include "MathParser.h"
#include "ParserRegFunc.h"

#include "ValoresTeste.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

struct TCasoFuncao {
    const char *texto;
    const char *esperado;
};

// Formulas and results are read as UTF-8, so accented letters in the rows reach the parser as
// characters and not as separate bytes.
void VerificarFuncoes(TMathParser &parser, std::initializer_list<TCasoFuncao> casos)
{
    for (const TCasoFuncao &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(AvaliarTexto(parser, QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado));
    }
}

// Reads its first argument without looking at the count, so a formula must pass one; the
// conversion gives a number whatever kind of number came in.
void FuncaoDobro(TMathParser &, const TArgumentos &argumentos, TValor &resultado)
{
    resultado = TValor::Numero(argumentos[0].ParaNumero() * 2);
}

} // namespace

// The list of names is static and holds the built-in functions, so adding or removing one requires
// a new number here.
TEST(ParserFuncLib, QuarentaESeteFuncoesInternas)
{
    TMathParser parser;
    EXPECT_EQ(TMathParser::NomesFuncoesInternas().size(), 47);
}

// Null is handled function by function: MIN gives null if it meets one, MAX skips it in
// MAX(NULL;2), NUM turns it into 0, EMPTY accepts it, and ROUND refuses it with a conversion
// error.
TEST(ParserFuncLib, NumerosEEscolhas)
{
    TLocalidadeBrasil brasil;
    TMathParser parser;
    // Used by the CASE rows. With a number first, CASE picks by position from zero:
    // CASE(1;'a';'b';'c') is 'b'. With a condition first, it reads pairs of condition and value,
    // and a lone last argument is the default: for X = 1 neither X>5 nor X>2 holds, so the answer
    // is 'small'. With no match and no default the result is null.
    parser.SetVar(QStringLiteral("X"), TValor::Numero(1));
    // ROUND takes halves away from zero, 2.5 to 3 and -2.5 to -3, while TRUNC cuts towards zero.
    // MOD first brings its operands to integers by rounding, so MOD(7.5;2) is 8 mod 2 = 0, and its
    // result takes the sign of the dividend.
    VerificarFuncoes(parser, {
        {"MAX(3;7;5)", "Numero:7"},
        {"MIN(3;NULL;1)", "Nulo"},
        {"MAX(NULL;2)", "Numero:2"},
        {"MAX()", "EErroFaixa"},
        {"ROUND(2.5)", "Numero:3"},
        {"ROUND(-2.5)", "Numero:-3"},
        {"ROUND(1.2345;2)", "Numero:1.23"},
        {"ROUND(1.005;2;9)", "Numero:1"},
        {"ROUND(NULL;2)", "EErroConversao"},
        {"TRUNC(-1.99)", "Numero:-1"},
        {"TRUNC(1.999;2)", "Numero:1.99"},
        {"TRUNC(3000000000)", "EErroFaixa"},
        {"MOD(7;3)", "Inteiro:1"},
        {"MOD(-7;3)", "Inteiro:-1"},
        {"MOD(7.5;2)", "Inteiro:0"},
        {"MOD(1;0)", "EErroCalculo"},
        {"ABS(-2)", "Numero:2"},
        {"NUM('12,5')", "Numero:12.5"},
        {"NUM('abc')", "Numero:0"},
        {"NUM(NULL)", "Numero:0"},
        {"NUM(LENGTH('ab'))", "Inteiro:2"},
        {"NOT(TRUE)", "Booleano:false"},
        {"NOT(0)", "Inteiro:-1"},
        {"EMPTY(0)", "Booleano:true"},
        {"EMPTY('')", "Booleano:true"},
        {"EMPTY(NULL)", "Booleano:true"},
        {"EMPTY(' ')", "Booleano:false"},
        {"EMPTY(FALSE)", "Booleano:false"},
        {"CASE(1;'a';'b';'c')", "Texto:b"},
        {"CASE(0;'a';'b')", "Texto:a"},
        {"CASE(3;'a';'b')", "EErroFaixa"},
        {"CASE(X>5;'big';X>2;'mid';'small')", "Texto:small"},
        {"CASE(X>0;'pos';'neg')", "Texto:pos"},
        {"CASE(FALSE;1)", "Nulo"},
    });
}

// FORMATNUM shows an amount as every window does: rounded by RoundDec.
TEST(ParserFuncLib, FormatNumArredondaComoOPrograma)
{
    TLocalidadeBrasil brasil;
    TMathParser parser;
    for (const TValorExibido &c : ValoresExibidos()) {
        SCOPED_TRACE(c.Nome);
        // Seventeen significant digits are enough to give back the same double when the literal is
        // read again. With fewer, a value next to half a cent could change sides before it is
        // rounded. QString::number writes a decimal point whatever the locale.
        const QString expressao = QStringLiteral("FORMATNUM(%1;7;2;TRUE)").arg(QString::number(c.Valor, 'g', 17));
        // The width of 12 is 7 digits, 2 thousands separators, the comma and 2 decimals. The
        // separators come on top of the width asked for, not out of it.
        EXPECT_EQ(AvaliarTexto(parser, expressao), QStringLiteral("Texto:") + QString::fromUtf8(c.DuasCasas).rightJustified(12));
    }
}

// Lengths and positions count characters, so LENGTH('ação') is 4, but UPPER and LOWER change plain
// ASCII letters and leave accented ones alone. Positions start at 1 and POS gives 0 when nothing
// is found. EXTRACTLINE counts from 1 as well, takes 0 as the first line and gives an empty text
// past the last.
TEST(ParserFuncLib, Textos)
{
    TLocalidadeBrasil brasil;
    TMathParser parser;
    // STRZERO pads but does not cut: 98765 in 3 places stays whole, and the zeros of -5 go before
    // the sign. FORMATNUM shows asterisks when the number does not fit. DIGITOS puts a zero before
    // the digits it finds, so a text without digits gives "0". The letter given to ALINHAR is
    // case-sensitive, and 'e' leaves the result empty.
    VerificarFuncoes(parser, {
        {"STRZERO(42;6)", "Texto:000042"},
        {"STRZERO(3.14159;8;2)", "Texto:00003.14"},
        {"STRZERO(98765;3)", "Texto:98765"},
        {"STRZERO(-5;4)", "Texto:00-5"},
        {"FORMATNUM(1234.5;6;2)", "Texto:  1234,50"},
        {"FORMATNUM(1234.5;6;2;TRUE)", "Texto:  1.234,50"},
        {"FORMATNUM(-123456;7;0;TRUE)", "Texto: -123.456"},
        {"FORMATNUM(98765;3;0)", "Texto:***"},
        {"FORMATSTR(98765432100;'999.999.999-99')", "Texto:987.654.321-00"},
        {"ALINHAR('D';5;'ab')", "Texto:   ab"},
        {"ALINHAR('E';3;'abcdef')", "Texto:abc"},
        {"ALINHAR('C';6;'ab')", "Texto:  ab  "},
        {"ALINHAR('e';3;'ab')", "Vazio"},
        {"DIGITOS('987.654.321-00')", "Texto:098765432100"},
        {"DIGITOS('abc')", "Texto:0"},
        {"ALFADIGITOS('a-b 1ç')", "Texto:ab1"},
        {"CHR(65)+CHR(128)", "Texto:A€"},
        {"ORD('€')", "Inteiro:128"},
        {"ORD('')", "EErroFaixa"},
        {"POS('c';'abc')", "Inteiro:3"},
        {"POS('C';'abc')", "Inteiro:0"},
        {"COPY('abcdef';2;3)", "Texto:bcd"},
        {"COPY('abc';5;1)", "Texto:"},
        {"REPLACESTR('a-b-c';'-';'+')", "Texto:a+b+c"},
        {"LTRIM('  a ')+'|'", "Texto:a |"},
        {"RTRIM('  a ')+'|'", "Texto:  a|"},
        {"ALLTRIM('  a ')+'|'", "Texto:a|"},
        {"PREENCHER('*';3)", "Texto:***"},
        {"PREENCHER('';3)", "EErroFaixa"},
        {"STR(NULL)", "Texto:"},
        {"STR(1.5)", "Texto:1,5"},
        {"STR(LENGTH('abc'))", "Texto:3"},
        {"STR(TRUE)", "Texto:True"},
        {"LENGTH('ação')", "Inteiro:4"},
        {"LENGTH(NULL)", "EErroConversao"},
        {"UPPER('ação')", "Texto:AçãO"},
        {"LOWER('AÇÃO')", "Texto:aÇÃo"},
        {"UPPER(NULL)", "EErroConversao"},
        {"EXTRACTLINE('abc';2)", "Texto:"},
        {"EXTRACTLINE('a'+CHR(13)+CHR(10)+'b';2)", "Texto:b"},
        {"EXTRACTLINE('a'+CHR(13)+CHR(10)+'b';0)", "Texto:a"},
    });
}

// NEXTDATE moves on by one month unless told otherwise and holds the day to the end of the target
// month: day 31 in February becomes 28, or 29 in 2020. ANOSDIF and MESESDIF count completed
// periods, so 10/05/2000 to 09/05/2010 is 9 years, and ANOSDIF gives the same in either order.
// Texts are accepted as dates, but a plain number such as 36000 is refused.
TEST(ParserFuncLib, Datas)
{
    TLocalidadeBrasil brasil;
    TMathParser parser;
    // DATE()-CTOD(DTOC(DATE())) is 0 because DATE carries no time of day; a fraction would survive
    // the subtraction, as the trip through text drops it.
    VerificarFuncoes(parser, {
        {"NEXTDATE(CTOD('31/01/2021'))", "Data:28/02/2021"},
        {"NEXTDATE(CTOD('15/01/2021');31;1)", "Data:28/02/2021"},
        {"NEXTDATE(CTOD('15/01/2020');31;1)", "Data:29/02/2020"},
        {"NEXTDATE(CTOD('10/11/2021');5;3)", "Data:05/02/2022"},
        {"NEXTDATE(CTOD('10/11/2021');0)", "EErroConversao"},
        {"ANOSDIF(CTOD('10/05/2000');CTOD('09/05/2010'))", "Inteiro:9"},
        {"ANOSDIF(CTOD('09/05/2010');CTOD('10/05/2000'))", "Inteiro:9"},
        {"ANOSDIF('10/05/2000';'10/05/2010')", "Inteiro:10"},
        {"ANOSDIF(NULL;CTOD('10/05/2000'))", "Inteiro:0"},
        {"ANOSDIF(36000;CTOD('10/05/2000'))", "EErroConversao"},
        {"MESESDIF(CTOD('31/01/2021');CTOD('28/02/2021'))", "Inteiro:0"},
        {"MESESDIF(CTOD('15/01/2020');CTOD('20/03/2021'))", "Inteiro:14"},
        {"CTOD('5/1/21')", "Data:05/01/2021"},
        {"CTOD('31/02/2021')", "EErroConversao"},
        {"DTOC(CTOD('5/1/2021'))", "Texto:05/01/2021"},
        {"DAY(CTOD('05/01/2021'))+MONTH(CTOD('05/01/2021'))*100", "Numero:105"},
        {"YEAR('05/01/2021')", "Inteiro:2021"},
        {"PRIMEIRODIAMES(CTOD('10/02/2024'))", "Data:01/02/2024"},
        {"ULTIMODIAMES(CTOD('10/02/2024'))", "Data:29/02/2024"},
        {"STRTODATETIME('10/02/2024 13:45')", "Data:10/02/2024 13:45:00"},
        {"STRTODATETIME('xx')", "EErroConversao"},
        {"DATETIMETOSTR(STRTODATETIME('10/02/2024 13:45:10'))", "Texto:10/02/2024 13:45:10"},
        {"FORMATDATETIME('dd/mm/yyyy hh:nn';STRTODATETIME('05/01/2021 08:07'))", "Texto:05/01/2021 08:07"},
        {"FORMATDATETIME('d \"de\" mmmm';CTOD('05/01/2021'))", "Texto:5 de janeiro"},
        {"DATE()-CTOD(DTOC(DATE()))", "Numero:0"},
    });
    // Built by Qt with a fixed pattern, independently of the parser, to compare with NOW once DTOC
    // has dropped its time.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("DTOC(NOW())")), QStringLiteral("Texto:") + hoje);
}

TEST(ParserFuncLib, RegistroGlobalDeFuncoes)
{
    // Publishing makes the function known by name; a parser can call it after ParserAddFunction
    // has brought it in. The two calls and the formula spell the name differently, since case does
    // not matter.
    ParserRegFunction(QStringLiteral("dobro_teste"), FuncaoDobro);
    TMathParser parser;
    ParserAddFunction(parser, QStringLiteral("Dobro_Teste"));
    EXPECT_TRUE(parser.ExisteFuncao(QStringLiteral("DOBRO_TESTE")));
    EXPECT_EQ(AvaliarTexto(parser, QStringLiteral("dobro_teste(21)")), QStringLiteral("Numero:42"));
    try {
        ParserAddFunction(parser, QStringLiteral("Nao_Publicada"));
        FAIL() << "achou uma função não publicada";
    } catch (const EParserError &e) {
        // The message keeps the spelling the caller used, while the list below holds names in
        // upper case.
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Função 'Nao_Publicada' não encontrada"));
    }
    // The built-in functions are not in this list, and the failed addition left nothing in it.
    EXPECT_EQ(parser.NomesFuncoes(), QStringList{QStringLiteral("DOBRO_TESTE")});
}
