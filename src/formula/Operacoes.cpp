/*
 * Evaluates the binary operators of the formula language on dynamically typed values. Operar picks
 * a path by the operator and then by the types of both operands; the first test that matches wins,
 * so the order of its tests is part of the language's rules. The helpers in the unnamed namespace
 * do the arithmetic for one pairing of types and share the checks for overflow and division by
 * zero. Comparisons go through CompararValores, which gives only a sign that Operar turns into a
 * boolean.
 */
#include "Operacoes.h"

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void operacoes_FalhaVetor()
{
    throw EErroConversao(QStringLiteral("Um vetor não pode ser operando de uma operação"));
}

double operacoes_Finito(double resultado)
{
    // Catches NaN as well as infinity, so a power such as (-8) ^ 0.5 fails here too instead of
    // passing NaN on to later operators.
    if (!std::isfinite(resultado))
        throw EErroCalculo(QStringLiteral("Estouro de ponto flutuante"));
    return resultado;
}

double operacoes_Dividir(double a, double b)
{
    // Tested before dividing so that a zero divisor gets its own message; 1 / 0 would otherwise
    // surface as an overflow.
    if (b == 0)
        throw EErroCalculo(QStringLiteral("Divisão por zero"));
    return operacoes_Finito(a / b);
}

// An integer result, or a double when it does not fit in 32 bits.
TValor operacoes_Inteiro(qint64 resultado)
{
    // The caller computes in 64 bits, so the range can be tested after the fact: 2000000000 +
    // 2000000000 arrives as 4000000000 and leaves as a double.
    if (resultado < std::numeric_limits<qint32>::min() || resultado > std::numeric_limits<qint32>::max())
        return TValor::Numero(double(resultado));
    return TValor::Inteiro(qint32(resultado));
}

bool operacoes_EhOrdenacao(int operador)
{
    // Relies on the comparison operators standing together in TOperador, from opIgual to opMenor;
    // an operator inserted between them would be taken for a comparison.
    return operador >= opIgual && operador <= opMenor;
}

bool operacoes_ResultadoComparacao(int operador, int comparacao)
{
    // The default stands for opMenor, so call this only with an operator that
    // operacoes_EhOrdenacao accepts.
    switch (operador) {
    case opIgual: return comparacao == 0;
    case opDiferente: return comparacao != 0;
    case opMaiorIgual: return comparacao >= 0;
    case opMaior: return comparacao > 0;
    case opMenorIgual: return comparacao <= 0;
    default: return comparacao < 0;
    }
}

// Vazio stands for 0, or for an empty text beside a text.
TValor operacoes_SemVazio(const TValor &valor, const TValor &outro)
{
    // Decided by the other operand as it was given: Vazio + "A" joins an empty text, Vazio + 5
    // adds 0, and two Vazio become two zeros.
    if (!valor.EhVazio())
        return valor;
    if (outro.EhTexto())
        return TValor::Texto(QString(QLatin1String("")));
    return TValor::Inteiro(0);
}

TValor operacoes_ComNulo(int operador, const TValor &esquerdo, const TValor &direito)
{
    // With two nulls this picks the right one, which is not a boolean, and the result is null.
    // Only a real boolean can decide the outcome: null & false is false, but null & 0 stays null.
    const TValor &outro = esquerdo.EhNulo() ? direito : esquerdo;
    if (operador == opE && outro.Tipo() == TTipoValor::Booleano && !outro.ValorBooleano())
        return TValor::Booleano(false);
    if (operador == opOu && outro.Tipo() == TTipoValor::Booleano && outro.ValorBooleano())
        return TValor::Booleano(true);
    return TValor::Nulo();
}

TValor operacoes_Bits(int operador, qint32 a, qint32 b)
{
    // Whatever is not opE is combined as "or", so callers must have dealt with the other operators
    // first.
    return TValor::Inteiro(operador == opE ? (a & b) : (a | b));
}

TValor operacoes_Numeros(int operador, double a, double b)
{
    switch (operador) {
    case opSoma: return TValor::Numero(operacoes_Finito(a + b));
    case opSubtracao: return TValor::Numero(operacoes_Finito(a - b));
    case opMultiplicacao: return TValor::Numero(operacoes_Finito(a * b));
    case opDivisao: return TValor::Numero(operacoes_Dividir(a, b));
    default: break;
    }
    // Only "&" and "|" get this far, because Operar handles comparisons and powers earlier. The
    // doubles are wrapped in a TValor so that the conversion to 32 bits is the one values use
    // everywhere else.
    return operacoes_Bits(operador, TValor::Numero(a).ParaInteiro(), TValor::Numero(b).ParaInteiro());
}

TValor operacoes_Inteiros(int operador, qint32 a, qint32 b)
{
    switch (operador) {
    // One operand is widened before the operation, so the sum, difference or product of two 32-bit
    // integers cannot overflow; operacoes_Inteiro then decides the type of the result.
    case opSoma: return operacoes_Inteiro(qint64(a) + b);
    case opSubtracao: return operacoes_Inteiro(qint64(a) - b);
    case opMultiplicacao: return operacoes_Inteiro(qint64(a) * b);
    case opDivisao: return TValor::Numero(operacoes_Dividir(a, b));
    default: return operacoes_Bits(operador, a, b);
    }
}

TValor operacoes_Textos(int operador, const TValor &a, const TValor &b)
{
    // Only "+" treats the texts as texts: "2" + "3" is "23", while "2" * "3" goes through numbers
    // and gives 6.
    if (operador == opSoma)
        return TValor::Texto(a.ValorTexto() + b.ValorTexto());
    if (operador == opE || operador == opOu)
        return operacoes_Bits(operador, a.ParaInteiro(), b.ParaInteiro());
    return operacoes_Numeros(operador, a.ParaNumero(), b.ParaNumero());
}

// A text beside a date: a date text, or a number of days.
double operacoes_NumeroJuntoAData(const TValor &valor, bool &ehData)
{
    ehData = valor.Tipo() == TTipoValor::Data;
    if (!valor.EhTexto())
        return valor.ParaNumero();
    double numero = 0;
    // The date reading is tried first, so a text that can be read as a date counts as one, and
    // only the rest is converted as a number.
    if (LerDataHora(valor.ValorTexto(), true, numero)) {
        ehData = true;
        return numero;
    }
    return valor.ParaNumero();
}

TValor operacoes_ComData(int operador, const TValor &a, const TValor &b)
{
    bool aData = false, bData = false;
    const double x = operacoes_NumeroJuntoAData(a, aData);
    const double y = operacoes_NumeroJuntoAData(b, bData);
    switch (operador) {
    case opSoma:
        return TValor::Data(operacoes_Finito(x + y));
    // The flags matter only here. A date minus a text holding a date gives the days between them
    // as a number, whereas a date minus "5" gives the date five days earlier.
    case opSubtracao:
        if (aData && bData)
            return TValor::Numero(x - y);
        return TValor::Data(operacoes_Finito(x - y));
    default:
        return operacoes_Numeros(operador, x, y);
    }
}

bool operacoes_EhInteiroOuLogico(const TValor &valor)
{
    return valor.Tipo() == TTipoValor::Inteiro || valor.Tipo() == TTipoValor::Booleano;
}

int operacoes_CompararNumeros(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

void Operar(int operador, TValor &esquerdo, const TValor &direito)
{
    // Comparisons come before the null test because null has a place in the ordering: null = null
    // is true, not null.
    if (operacoes_EhOrdenacao(operador)) {
        esquerdo = TValor::Booleano(operacoes_ResultadoComparacao(operador, CompararValores(esquerdo, direito)));
        return;
    }
    // Also ahead of the null test, so that a null operand reaches the numeric conversion instead
    // of quietly giving null.
    if (operador == opPotencia) {
        if (esquerdo.EhVetor() || direito.EhVetor())
            operacoes_FalhaVetor();
        esquerdo = TValor::Numero(operacoes_Finito(std::pow(esquerdo.ParaNumero(), direito.ParaNumero())));
        return;
    }
    if (esquerdo.EhNulo() || direito.EhNulo()) {
        esquerdo = operacoes_ComNulo(operador, esquerdo, direito);
        return;
    }
    if (esquerdo.EhVetor() || direito.EhVetor())
        operacoes_FalhaVetor();

    // Both substitutions look at the original operands. From here on neither a nor b is Vazio, and
    // a Vazio beside a text has become a text, so the pair takes the text path below.
    const TValor a = operacoes_SemVazio(esquerdo, direito);
    const TValor b = operacoes_SemVazio(direito, esquerdo);
    if (a.EhTexto() && b.EhTexto()) {
        esquerdo = operacoes_Textos(operador, a, b);
        return;
    }
    if (a.Tipo() == TTipoValor::Data || b.Tipo() == TTipoValor::Data) {
        esquerdo = operacoes_ComData(operador, a, b);
        return;
    }
    // Without this case two booleans would fall to the integer path, and true & true would come
    // out as an integer. Other operators on booleans do go there.
    if (a.Tipo() == TTipoValor::Booleano && b.Tipo() == TTipoValor::Booleano
        && (operador == opE || operador == opOu)) {
        const bool resultado = operador == opE ? (a.ValorBooleano() && b.ValorBooleano())
                                               : (a.ValorBooleano() || b.ValorBooleano());
        esquerdo = TValor::Booleano(resultado);
        return;
    }
    if (operacoes_EhInteiroOuLogico(a) && operacoes_EhInteiroOuLogico(b)) {
        esquerdo = operacoes_Inteiros(operador, a.ParaInteiro(), b.ParaInteiro());
        return;
    }
    // What remains has a double or currency operand, or a text beside a value that is neither text
    // nor date: "5" + 3 gives the double 8.
    esquerdo = operacoes_Numeros(operador, a.ParaNumero(), b.ParaNumero());
}

int CompararValores(const TValor &a, const TValor &b)
{
    // Nulls are settled before the array test, so a null compared with an array gives an order
    // instead of an error.
    if (a.EhNulo() || b.EhNulo()) {
        if (a.EhNulo() && b.EhNulo())
            return 0;
        return a.EhNulo() ? -1 : 1;
    }
    if (a.EhVetor() || b.EhVetor())
        throw EErroConversao(QStringLiteral("Um vetor não pode ser comparado"));
    if (a.EhVazio() && b.EhVazio())
        return 0;

    const TValor x = operacoes_SemVazio(a, b);
    const TValor y = operacoes_SemVazio(b, a);
    if (x.EhTexto() && y.EhTexto())
        return CompararTextosWin1252(x.ValorTexto(), y.ValorTexto());
    if (x.EhTexto() || y.EhTexto()) {
        const TValor &texto = x.EhTexto() ? x : y;
        const TValor &outro = x.EhTexto() ? y : x;
        // The comparisons below put the text first, so the sign is turned when the text was the
        // right operand: for 5 against "7", comparing 7 with 5 gives 1, and the result is -1.
        const int sinal = x.EhTexto() ? 1 : -1;
        if (outro.Tipo() == TTipoValor::Booleano) {
            // True counts as -1, as in arithmetic, which places true below false.
            const int t = texto.ParaBooleano() ? -1 : 0;
            const int o = outro.ValorBooleano() ? -1 : 0;
            return sinal * operacoes_CompararNumeros(t, o);
        }
        if (outro.Tipo() == TTipoValor::Data)
            return sinal * operacoes_CompararNumeros(texto.ParaData(), outro.ValorDouble());
        return sinal * operacoes_CompararNumeros(texto.ParaNumero(), outro.ParaNumero());
    }
    if (x.Tipo() == TTipoValor::Inteiro && y.Tipo() == TTipoValor::Inteiro)
        return operacoes_CompararNumeros(x.ValorInteiro(), y.ValorInteiro());
    if (x.Tipo() == TTipoValor::Moeda && y.Tipo() == TTipoValor::Moeda) {
        // Compares the scaled 64-bit integers directly, since a double cannot tell neighbouring
        // values apart beyond 2^53.
        const qint64 m = x.ValorMoedaEscalado(), n = y.ValorMoedaEscalado();
        return m < n ? -1 : (m > n ? 1 : 0);
    }
    return operacoes_CompararNumeros(x.ParaNumero(), y.ParaNumero());
}
