#include "AuxiliarFormula.h"

#include "Calculo.h"
#include "CodigoRapido.h"
#include "MathParser.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <typeinfo>
#include <vector>

namespace {

// The value exactly: its kind and, for numbers and dates, the bits of the
// double; or the class and message of the failure.
QString ValorExato(const TValor &valor)
{
    if (valor.Tipo() == TTipoValor::Numero || valor.Tipo() == TTipoValor::Data) {
        quint64 bits;
        const double numero = valor.ValorDouble();
        std::memcpy(&bits, &numero, sizeof bits);
        return DescreverValor(valor) + QStringLiteral("#%1").arg(bits, 16, 16, QLatin1Char('0'));
    }
    return DescreverValor(valor);
}

template <typename F>
QString Resultado(F avaliar)
{
    try {
        return ValorExato(avaliar());
    } catch (const std::exception &e) {
        return QString::fromLatin1(typeid(e).name()) + QLatin1Char(':') + QString::fromUtf8(e.what());
    }
}

// Both ways on the same code, now.
struct TComparacao {
    QString Geral;
    QString Rapida;
    bool FoiRapida;
};

TComparacao Comparar(TMathParser &parser, TCodigoRapido &rapido)
{
    TComparacao c;
    c.Rapida = Resultado([&] { return rapido.Avaliar(); });
    c.FoiRapida = rapido.UltimaFoiRapida();
    c.Geral = Resultado([&] { return parser.ExecComp(rapido.Codigo()); });
    return c;
}

// ---- Random expressions over the operators, IF, constants, the global
// variables, texts, a few functions and six variables of changing kinds.

const char *const RapidoOperadores[] = {"+", "-", "*", "/", "^", "=", "<>", ">=", ">", "<=", "<", "&", "|"};
const char *const RapidoNumeros[] = {"0", "1", "2", "3", "0.5", "2.5", "-3", "100", "1E300", "-0.5", "$7FFFFFFF", "3000000000", ".25"};
const char *const RapidoVariaveis[] = {"A", "B", "C", "D", "E", "F"};

class TGeradorExpressoes
{
public:
    explicit TGeradorExpressoes(unsigned semente) : FAleatorio(semente) {}

    QString Expressao(int profundidade)
    {
        if (profundidade == 0 || Sorteio(10) < 3)
            return Folha();
        const QString op = QString::fromLatin1(RapidoOperadores[Sorteio(13)]);
        switch (Sorteio(10)) {
        case 6:
            return QStringLiteral("IF(%1;%2;%3)")
                .arg(Expressao(profundidade - 1), Expressao(profundidade - 1), Expressao(profundidade - 1));
        case 7:
            return Funcao(profundidade - 1);
        case 8:
            return Expressao(profundidade - 1) + op + Expressao(profundidade - 1);
        default:
            return QLatin1Char('(') + Expressao(profundidade - 1) + op + Expressao(profundidade - 1) + QLatin1Char(')');
        }
    }

    // A value of a kind drawn with the weights a formula meets: mostly
    // numbers, then integers, booleans, texts, nulls and dates.
    TValor Valor()
    {
        static const double numeros[] = {0, 1, -1, 2.5, 0.5, 3, 1e308, -7.25, 2147483647.0, 0.1, 100, -2.5};
        static const qint32 inteiros[] = {0, 1, -1, 7, 2147483647, -2147483647 - 1, 46341};
        static const char *const textos[] = {"3", "x", "2,5", "", "true"};
        const int sorteio = Sorteio(100);
        if (sorteio < 55)
            return TValor::Numero(numeros[Sorteio(12)]);
        if (sorteio < 70)
            return TValor::Inteiro(inteiros[Sorteio(7)]);
        if (sorteio < 80)
            return TValor::Booleano(Sorteio(2) == 0);
        if (sorteio < 88)
            return TValor::Texto(QString::fromLatin1(textos[Sorteio(5)]));
        if (sorteio < 93)
            return TValor::Nulo();
        if (sorteio < 98)
            return TValor::Data(45000.5);
        return TValor::Numero(std::numeric_limits<double>::quiet_NaN());
    }

    int Sorteio(int n) { return int(FAleatorio() % unsigned(n)); }

private:
    QString Folha()
    {
        const int sorteio = Sorteio(100);
        if (sorteio < 50)
            return QString::fromLatin1(RapidoVariaveis[Sorteio(6)]);
        if (sorteio < 80)
            return QString::fromLatin1(RapidoNumeros[Sorteio(13)]);
        if (sorteio < 88)
            return Sorteio(2) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        if (sorteio < 92)
            return QStringLiteral("NULL");
        if (sorteio < 96)
            return Sorteio(2) ? QStringLiteral("'7'") : QStringLiteral("'x'");
        return QStringLiteral("LENGTH('ab')");
    }

    QString Funcao(int profundidade)
    {
        switch (Sorteio(4)) {
        case 0: return QStringLiteral("ROUND(%1;2)").arg(Expressao(profundidade));
        case 1: return QStringLiteral("ABS(%1)").arg(Expressao(profundidade));
        case 2: return QStringLiteral("MAX(%1;%2)").arg(Expressao(profundidade), Expressao(profundidade));
        default: return QStringLiteral("NUM(%1)").arg(Expressao(profundidade));
        }
    }

    std::mt19937 FAleatorio;
};

struct TCasoRapido {
    const char *nome;
    const char *texto;
    // Values of A, B and C before each evaluation, in turn.
    std::vector<std::array<TValor, 3>> valores;
    bool rapidaNoFim;   // the last evaluation ran on the typed form
};

TValor N(double x) { return TValor::Numero(x); }
TValor I(qint32 x) { return TValor::Inteiro(x); }
TValor L(bool x) { return TValor::Booleano(x); }
TValor T(const char *x) { return TValor::Texto(QString::fromLatin1(x)); }

} // namespace

// A few thousand random expressions, each evaluated both ways while its
// variables change value and kind: the same value, or the same failure,
// every time. A good share must run on the typed form, or the test would
// only compare the evaluator with itself.
TEST(CodigoRapido, ExpressoesAleatoriasDaoOMesmoQueOAvaliador)
{
    TLocalidadeBrasil brasil;
    TGeradorExpressoes gerador(20260309);
    int avaliacoes = 0, rapidas = 0;
    for (int e = 0; e < 3000; ++e) {
        TMathParser parser;
        for (const char *nome : RapidoVariaveis)
            parser.SetVar(QString::fromLatin1(nome), gerador.Valor());
        const QString texto = gerador.Expressao(1 + e % 5);
        QByteArray codigo;
        try {
            codigo = parser.Compile(texto);
        } catch (const EParserError &erro) {
            ADD_FAILURE() << "não compilou: " << qPrintable(texto) << " " << qPrintable(erro.Mensagem());
            continue;
        }
        TCodigoRapido rapido(parser, codigo);
        for (int rodada = 0; rodada < 8; ++rodada) {
            // Mostly numbers after the first rounds, as in a batch, so that
            // the kinds settle and the code is translated again.
            for (const char *nome : RapidoVariaveis) {
                const TValor valor = rodada > 2 && gerador.Sorteio(4) ? TValor::Numero(gerador.Sorteio(7) - 2.5) : gerador.Valor();
                parser.SetVar(QString::fromLatin1(nome), valor);
            }
            const TComparacao c = Comparar(parser, rapido);
            ASSERT_EQ(c.Rapida, c.Geral) << qPrintable(texto) << " rodada " << rodada;
            ++avaliacoes;
            rapidas += c.FoiRapida ? 1 : 0;
        }
    }
    EXPECT_GT(rapidas, avaliacoes / 4) << rapidas << " de " << avaliacoes;
}

// Chosen shapes: the kinds of the result, the failures and kind changes
// that must leave the typed form, the IF shapes it jumps over, and the
// translation again when the kinds change for good.
TEST(CodigoRapido, CasosEscolhidos)
{
    TLocalidadeBrasil brasil;
    const TCasoRapido casos[] = {
        {"atualização de débito", "IF(A>0;(B+C)*(1+2*A/100)+(B+C)*2/100;B+C)",
         {{N(3), N(100), N(5)}, {N(0), N(100), N(5)}, {N(2), N(7.5), N(0.25)}}, true},
        {"inteiros ficam inteiros e passam a número ao estourar", "A+B*C",
         {{I(1), I(2), I(3)}, {I(2147483647), I(1), I(1)}, {I(-5), I(46341), I(46341)}}, false},
        {"lógicos contam -1 na aritmética", "(A>B)+(B>C)*2+TRUE",
         {{N(3), N(2), N(1)}, {L(true), L(false), I(4)}, {N(1), N(1), N(1)}}, true},
        {"& e | bit a bit e lógicos", "(A&B)|C",
         {{N(6), N(3), N(8)}, {L(true), L(true), L(false)}, {N(2.5), N(3.5), I(0)}, {N(3e9), N(1), N(0)}}, false},
        {"divisão por zero falha pelo avaliador", "A/(B-C)",
         {{N(1), N(2), N(2)}, {N(1), N(2), N(1)}, {N(1), N(0), N(0)}}, false},
        {"estouro de ponto flutuante", "A*B^C",
         {{N(1e300), N(10), N(10)}, {N(2), N(2), N(10)}}, true},
        {"IF dentro da condição", "IF(IF(A>0;B>1;C>2);10;20)",
         {{N(1), N(2), N(0)}, {N(1), N(0), N(9)}, {N(-1), N(9), N(3)}, {N(-1), N(9), N(1)}}, true},
        {"partes do IF de tipos diferentes", "IF(A>0;B;C)",
         {{N(1), N(2), I(3)}, {N(-1), N(2), I(3)}}, false},
        {"condição constante só traduz a parte escolhida", "IF(1>0;A*2;'x'+NULL)",
         {{N(4), N(0), N(0)}, {N(5), N(0), N(0)}}, true},
        {"texto numa variável deixa o avaliador somar", "A+B",
         {{N(1), N(2), N(0)}, {T("ab"), T("cd"), N(0)}, {N(1), T("2,5"), N(0)}, {N(1), N(2), N(0)}}, true},
        {"NaN nas comparações", "(A=B)+(A<>B)*2+(A>=1)*4+(L<TRUE)",
         {{N(std::nan("")), I(1), N(0)}, {N(std::nan("")), N(1), N(0)}, {N(1), N(1), N(0)}}, false},
        {"tipos mudam de vez: traduz de novo", "A*2+B",
         {{I(1), I(2), N(0)}, {N(1.5), N(2), N(0)}, {N(2.5), N(2), N(0)}, {N(3.5), N(2), N(0)}, {N(4.5), N(2), N(0)}},
         true},
    };
    for (const TCasoRapido &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TMathParser parser;
        parser.SetVar(QStringLiteral("A"), caso.valores.front()[0]);
        parser.SetVar(QStringLiteral("B"), caso.valores.front()[1]);
        parser.SetVar(QStringLiteral("C"), caso.valores.front()[2]);
        parser.SetVar(QStringLiteral("L"), TValor::Booleano(false));
        TCodigoRapido rapido(parser, parser.Compile(QString::fromLatin1(caso.texto)));
        bool foiRapida = false;
        for (const auto &valores : caso.valores) {
            parser.SetVar(QStringLiteral("A"), valores[0]);
            parser.SetVar(QStringLiteral("B"), valores[1]);
            parser.SetVar(QStringLiteral("C"), valores[2]);
            const TComparacao c = Comparar(parser, rapido);
            EXPECT_EQ(c.Rapida, c.Geral);
            foiRapida = c.FoiRapida;
        }
        EXPECT_EQ(foiRapida, caso.rapidaNoFim);
    }
}

// The code reads slots, not names: a deleted variable's slot taken by the
// next new variable is read by code compiled before, both ways; an empty
// slot, and a stack the evaluator cannot hold, stay the evaluator's.
TEST(CodigoRapido, SlotsReusadosEPilhaCheia)
{
    TMathParser parser;
    parser.SetVar(QStringLiteral("X"), TValor::Numero(1));
    TCodigoRapido rapido(parser, parser.Compile(QStringLiteral("X*10")));
    EXPECT_EQ(DescreverValor(rapido.Avaliar()), QStringLiteral("Numero:10"));
    EXPECT_TRUE(rapido.UltimaFoiRapida());
    parser.SetVar(QStringLiteral("X"), TValor());
    TComparacao c = Comparar(parser, rapido);
    EXPECT_EQ(c.Rapida, c.Geral);
    EXPECT_FALSE(c.FoiRapida);
    parser.SetVar(QStringLiteral("Y"), TValor::Numero(2));
    EXPECT_EQ(DescreverValor(rapido.Avaliar()), QStringLiteral("Numero:20"));

    auto aninhado = [](int n) { return QStringLiteral("1+(").repeated(n) + QStringLiteral("Y") + QStringLiteral(")").repeated(n); };
    TCodigoRapido cabe(parser, parser.Compile(aninhado(98)));
    EXPECT_EQ(DescreverValor(cabe.Avaliar()), QStringLiteral("Numero:100"));
    EXPECT_TRUE(cabe.UltimaFoiRapida());
    TCodigoRapido estoura(parser, parser.Compile(aninhado(99)));
    EXPECT_THROW(estoura.Avaliar(), EErroFaixa);
}

// SetVar by name remembers the slots of the texts it met last; a deleted
// variable must not leave a remembered slot that another variable takes.
TEST(CodigoRapido, SetVarLembraSlotsAteUmaExclusao)
{
    TMathParser parser;
    const QString a = QStringLiteral("a");
    const QString maiusculo = QStringLiteral("A");
    parser.SetVar(a, TValor::Numero(1));
    parser.SetVar(maiusculo, TValor::Numero(2));
    parser.SetVar(a, TValor::Numero(3));
    EXPECT_EQ(DescreverValor(parser.GetVar(maiusculo)), QStringLiteral("Numero:3"));
    EXPECT_EQ(parser.NomesVariaveis(), QStringList({QStringLiteral("a")}));

    parser.SetVar(maiusculo, TValor());
    parser.SetVar(QStringLiteral("B"), TValor::Numero(10));   // takes A's slot
    parser.SetVar(a, TValor::Numero(4));
    EXPECT_EQ(DescreverValor(parser.GetVar(QStringLiteral("B"))), QStringLiteral("Numero:10"));
    EXPECT_EQ(DescreverValor(parser.GetVar(maiusculo)), QStringLiteral("Numero:4"));
    EXPECT_NE(parser.SlotVariavel(a), parser.SlotVariavel(QStringLiteral("B")));

    parser.ClearVars();
    parser.SetVar(QStringLiteral("C"), TValor::Numero(5));
    parser.SetVar(a, TValor::Numero(6));
    EXPECT_EQ(DescreverValor(parser.GetVar(QStringLiteral("C"))), QStringLiteral("Numero:5"));
    EXPECT_EQ(DescreverValor(parser.GetVar(a)), QStringLiteral("Numero:6"));
}

// The walk over a formula's lines runs each line's typed form, made at its
// first run: the temporaries declared 0 (integers) that come to hold
// amounts are translated again, and a line whose code was replaced runs
// its new code.
TEST(CodigoRapido, PercursoDasLinhasUsaOCodigoAtual)
{
    TFormulaRec formula;
    formula.Parser = std::make_unique<TMathParser>();
    TMathParser &parser = *formula.Parser;
    parser.SetVar(QStringLiteral("I_X"), TValor::Numero(0));
    parser.SetVar(QStringLiteral("T_A"), TValor::Inteiro(0));
    parser.SetVar(QStringLiteral("T_B"), TValor::Inteiro(0));
    parser.SetVar(QStringLiteral("T_C"), TValor::Inteiro(0));
    const QStringList expressoes = {QStringLiteral("I_X*2.5+T_C"), QStringLiteral("IF(T_A>5;T_A+1;T_A-1)"),
                                    QStringLiteral("0.5-0.5")};
    formula.Lista_Re = {QStringLiteral("T_A"), QStringLiteral("T_B"), QStringLiteral("T_C")};
    for (const QString &expressao : expressoes) {
        formula.Lista_Ex.append(parser.Compile(expressao));
        formula.Lista_St.append(expressao);
    }
    auto percorrer = [&](double x) {
        parser.SetVar(QStringLiteral("I_X"), TValor::Numero(x));
        TPercursoFormula percurso(formula);
        while (!percurso.Terminou())
            percurso.Passo();
        return DescreverValor(parser.GetVar(QStringLiteral("T_B")));
    };
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(percorrer(x), QStringLiteral("Numero:%1").arg(x * 2.5 > 5 ? x * 2.5 + 1 : x * 2.5 - 1));
    // The first line met T_C as the integer 0 first, and as a number since.
    ASSERT_EQ(formula.Lista_Rapida.size(), size_t(3));
    EXPECT_TRUE(formula.Lista_Rapida[0]->UltimaFoiRapida());
    EXPECT_TRUE(formula.Lista_Rapida[1]->UltimaFoiRapida());

    formula.Lista_Ex[0] = parser.Compile(QStringLiteral("I_X*10"));
    EXPECT_EQ(percorrer(1), QStringLiteral("Numero:11"));
    EXPECT_EQ(percorrer(0.25), QStringLiteral("Numero:1.5"));
}
