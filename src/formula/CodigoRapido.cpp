#include "CodigoRapido.h"

#include "Operacoes.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using TTipo = TCodigoRapido::TTipo;
using TInstrucao = TCodigoRapido::TInstrucao;
using TCarga = TCodigoRapido::TCarga;

// ---- The byte code instructions this form reads (the compiler's numbers)
constexpr uchar rapido_bcNumero = 0x02;
constexpr uchar rapido_bcOperador = 0x7F;
constexpr uchar rapido_bcGlobal = 0x83;
constexpr uchar rapido_bcVariavel = 0x84;
constexpr uchar rapido_bcSe = 0x85;

// Values an evaluation may hold besides the bottom null of the stack.
constexpr size_t rapido_LimitePilha = size_t(TMathParser::TamanhoPilha - 1);
// Evaluations in a row with other kinds of variables before the code is
// translated again, and how often it may be translated.
constexpr int rapido_DesencontrosParaTraduzir = 3;
constexpr int rapido_LimiteTraducoes = 16;
// Registers are 16-bit; temporaries are marked by the high bit until the
// number of fixed registers is known.
constexpr quint16 rapido_MarcaTemporario = 0x8000;

// ---- Instructions of the typed form. Every value is a double: integers
// exactly, booleans as -1 (true) and 0 (false), as the language counts
// them in arithmetic. Each operation writes Destino from A and B.
enum TOpRapido : quint8 {
    orSoma,           // numbers: +, -, *, /, ^ (a double, finite)
    orSubtracao,
    orMultiplicacao,
    orDivisao,
    orPotencia,
    orSomaI,          // integers and booleans: +, -, * (a 32-bit integer)
    orSubtracaoI,
    orMultiplicacaoI,
    orE,              // & and |: bit by bit on 32-bit integers
    orOu,
    orIgual,          // two doubles compared directly
    orDiferente,
    orMaiorIgual,
    orMaior,
    orMenorIgual,
    orMenor,
    orIgual3,         // any other pair: ordered as CompararValores does
    orDiferente3,
    orMaiorIgual3,
    orMaior3,
    orMenorIgual3,
    orMenor3,
    orMover,          // Destino := A
    orSalto,          // go to Alvo
    orSaltoSeFalso,   // go to Alvo when A is false
    orSaltoSeNaoIgual,  // a comparison and its jump: go to Alvo unless
    orSaltoSeNaoDiferente,  // A <op> B holds
    orSaltoSeNaoMaiorIgual,
    orSaltoSeNaoMaior,
    orSaltoSeNaoMenorIgual,
    orSaltoSeNaoMenor,
    orFim,            // the end of the code: the value is ready
    // Two number operations in one: Destino := (A <interna> B) <externa> C,
    // or C <externa> (A <interna> B); interna and externa each one of
    // orSoma..orDivisao. The code is orComposta + (interna * 4 + externa)
    // * 2, plus 1 when the inner result is the right operand.
    orComposta,
    QuantidadeOpRapido = orComposta + 32,
};

bool rapido_CabeEm32(double x)
{
    return x >= double(std::numeric_limits<qint32>::min()) && x <= double(std::numeric_limits<qint32>::max());
}

// The order of two values as CompararValores gives it for numbers:
// neither below nor above is equal (so a NaN equals anything).
int rapido_Ordem(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

double rapido_Logico(bool valor)
{
    return valor ? -1.0 : 0.0;
}

// One operation. False when the evaluator's rules end it otherwise (a
// failure, or a result of another kind): the caller then leaves the whole
// evaluation to the evaluator, which gives that outcome.
template <quint8 Op>
inline bool rapido_Operar(double a, double b, double &r)
{
    if constexpr (Op == orSoma) {
        r = a + b;
        return std::isfinite(r);
    } else if constexpr (Op == orSubtracao) {
        r = a - b;
        return std::isfinite(r);
    } else if constexpr (Op == orMultiplicacao) {
        r = a * b;
        return std::isfinite(r);
    } else if constexpr (Op == orDivisao) {
        if (b == 0)
            return false;
        r = a / b;
        return std::isfinite(r);
    } else if constexpr (Op == orPotencia) {
        r = std::pow(a, b);
        return std::isfinite(r);
    } else if constexpr (Op == orSomaI || Op == orSubtracaoI || Op == orMultiplicacaoI) {
        // Integers up to 32 bits: sums and differences are exact in a
        // double, and a product is exact whenever it fits in 32 bits.
        r = Op == orSomaI ? a + b : (Op == orSubtracaoI ? a - b : a * b);
        return rapido_CabeEm32(r);
    } else if constexpr (Op == orE || Op == orOu) {
        // Rounded to the nearest integer, ties to even, as ParaInteiro.
        const double x = std::nearbyint(a);
        const double y = std::nearbyint(b);
        if (!rapido_CabeEm32(x) || !rapido_CabeEm32(y))
            return false;
        const qint32 i = qint32(x), j = qint32(y);
        r = double(Op == orE ? (i & j) : (i | j));
        return true;
    } else if constexpr (Op == orIgual) {
        r = rapido_Logico(a == b);
    } else if constexpr (Op == orDiferente) {
        r = rapido_Logico(a != b);
    } else if constexpr (Op == orMaiorIgual) {
        r = rapido_Logico(a >= b);
    } else if constexpr (Op == orMaior) {
        r = rapido_Logico(a > b);
    } else if constexpr (Op == orMenorIgual) {
        r = rapido_Logico(a <= b);
    } else if constexpr (Op == orMenor) {
        r = rapido_Logico(a < b);
    } else if constexpr (Op == orIgual3) {
        r = rapido_Logico(rapido_Ordem(a, b) == 0);
    } else if constexpr (Op == orDiferente3) {
        r = rapido_Logico(rapido_Ordem(a, b) != 0);
    } else if constexpr (Op == orMaiorIgual3) {
        r = rapido_Logico(rapido_Ordem(a, b) >= 0);
    } else if constexpr (Op == orMaior3) {
        r = rapido_Logico(rapido_Ordem(a, b) > 0);
    } else if constexpr (Op == orMenorIgual3) {
        r = rapido_Logico(rapido_Ordem(a, b) <= 0);
    } else {
        static_assert(Op == orMenor3);
        r = rapido_Logico(rapido_Ordem(a, b) < 0);
    }
    return true;
}

// The same for an operation known only when translating (to fold
// constants).
bool rapido_Calcular(quint8 op, double a, double b, double &r)
{
    switch (op) {
    case orSoma: return rapido_Operar<orSoma>(a, b, r);
    case orSubtracao: return rapido_Operar<orSubtracao>(a, b, r);
    case orMultiplicacao: return rapido_Operar<orMultiplicacao>(a, b, r);
    case orDivisao: return rapido_Operar<orDivisao>(a, b, r);
    case orPotencia: return rapido_Operar<orPotencia>(a, b, r);
    case orSomaI: return rapido_Operar<orSomaI>(a, b, r);
    case orSubtracaoI: return rapido_Operar<orSubtracaoI>(a, b, r);
    case orMultiplicacaoI: return rapido_Operar<orMultiplicacaoI>(a, b, r);
    case orE: return rapido_Operar<orE>(a, b, r);
    case orOu: return rapido_Operar<orOu>(a, b, r);
    case orIgual: return rapido_Operar<orIgual>(a, b, r);
    case orDiferente: return rapido_Operar<orDiferente>(a, b, r);
    case orMaiorIgual: return rapido_Operar<orMaiorIgual>(a, b, r);
    case orMaior: return rapido_Operar<orMaior>(a, b, r);
    case orMenorIgual: return rapido_Operar<orMenorIgual>(a, b, r);
    case orMenor: return rapido_Operar<orMenor>(a, b, r);
    case orIgual3: return rapido_Operar<orIgual3>(a, b, r);
    case orDiferente3: return rapido_Operar<orDiferente3>(a, b, r);
    case orMaiorIgual3: return rapido_Operar<orMaiorIgual3>(a, b, r);
    case orMaior3: return rapido_Operar<orMaior3>(a, b, r);
    case orMenorIgual3: return rapido_Operar<orMenorIgual3>(a, b, r);
    case orMenor3: return rapido_Operar<orMenor3>(a, b, r);
    default: return false;
    }
}

template <quint8 Interna, quint8 Externa, bool Direita>
inline bool rapido_Composta(double *registros, const TInstrucao &instrucao)
{
    double dentro, r;
    if (!rapido_Operar<Interna>(registros[instrucao.A], registros[instrucao.B], dentro))
        return false;
    if (!(Direita ? rapido_Operar<Externa>(registros[instrucao.C], dentro, r)
                  : rapido_Operar<Externa>(dentro, registros[instrucao.C], r)))
        return false;
    registros[instrucao.Destino] = r;
    return true;
}

template <quint8 Op>
inline bool rapido_Passo(double *registros, const TInstrucao &instrucao)
{
    double r;
    if (!rapido_Operar<Op>(registros[instrucao.A], registros[instrucao.B], r))
        return false;
    registros[instrucao.Destino] = r;
    return true;
}

bool rapido_TipoDoValor(TTipoValor tipo, TTipo &saida)
{
    switch (tipo) {
    case TTipoValor::Numero: saida = TTipo::Numero; return true;
    case TTipoValor::Inteiro: saida = TTipo::Inteiro; return true;
    case TTipoValor::Booleano: saida = TTipo::Booleano; return true;
    default: return false;
    }
}

int rapido_Ler16(const uchar *p)
{
    return p[0] | (p[1] << 8);
}

// ---- The translation of byte code into the typed form. It follows the
// evaluator's stack: each value the evaluator would push is an entry here,
// which names the register that holds it and its kind.
class TTradutorRapido
{
public:
    explicit TTradutorRapido(const std::vector<TValor> &valores) : FSlots(valores) {}

    // False when the code has a shape the typed form does not cover.
    bool Traduzir(const QByteArray &codigo)
    {
        const uchar *inicio = reinterpret_cast<const uchar *>(codigo.constData());
        if (codigo.isEmpty() || !Trecho(inicio, inicio + codigo.size()) || FPilha.size() != 1)
            return false;
        if (FRegistros.size() + rapido_LimitePilha >= rapido_MarcaTemporario)
            return false;
        // The temporaries follow the fixed registers.
        const quint16 fixos = quint16(FRegistros.size());
        auto final = [fixos](quint16 r) {
            return (r & rapido_MarcaTemporario) ? quint16(fixos + (r & ~rapido_MarcaTemporario)) : r;
        };
        for (TInstrucao &i : FInstrucoes) {
            i.Destino = final(i.Destino);
            i.A = final(i.A);
            i.B = final(i.B);
            i.C = final(i.C);
        }
        for (TCarga &c : FCargas)
            c.Registro = final(c.Registro);
        FInstrucoes.push_back(TInstrucao{orFim, 0, 0, 0, 0, 0});
        FResultado = final(FPilha.back().Registro);
        FTipoResultado = FPilha.back().Tipo;
        FRegistros.resize(size_t(fixos) + rapido_LimitePilha, 0.0);
        return true;
    }

    // The kinds met differ from what the form can hold (a variable of
    // another kind, an IF whose parts give different kinds): the form is
    // complete but must not run with these kinds.
    bool FalhaTipo = false;
    std::vector<TCarga> FCargas;
    std::vector<TInstrucao> FInstrucoes;
    std::vector<double> FRegistros;
    quint16 FResultado = 0;
    TTipo FTipoResultado = TTipo::Numero;

private:
    struct TEntrada {
        TTipo Tipo;
        quint16 Registro;
        bool Constante;
    };

    bool Trecho(const uchar *p, const uchar *fim)
    {
        while (p < fim) {
            const qptrdiff resta = fim - p;
            switch (*p) {
            case rapido_bcNumero: {
                if (resta < 9)
                    return false;
                double numero;
                std::memcpy(&numero, p + 1, 8);
                if (!EmpilharConstante(TTipo::Numero, numero))
                    return false;
                p += 9;
                break;
            }
            case rapido_bcVariavel:
                if (resta < 3 || !EmpilharVariavel(quint16(rapido_Ler16(p + 1))))
                    return false;
                p += 3;
                break;
            case rapido_bcGlobal: {
                // FALSE and TRUE; NULL is left to the evaluator.
                if (resta < 3)
                    return false;
                const int slot = rapido_Ler16(p + 1);
                if ((slot != 1 && slot != 2) || !EmpilharConstante(TTipo::Booleano, rapido_Logico(slot == 2)))
                    return false;
                p += 3;
                break;
            }
            case rapido_bcOperador:
                if (resta < 2 || p[1] >= QuantidadeOperadores || FPilha.size() < 2 || !Operador(p[1]))
                    return false;
                p += 2;
                break;
            case rapido_bcSe:
                if (!Se(p, fim))
                    return false;
                break;
            default:
                return false;
            }
        }
        return true;
    }

    static quint16 Temporario(size_t posicao) { return quint16(rapido_MarcaTemporario | posicao); }

    bool Empilhar(TEntrada entrada)
    {
        if (FPilha.size() >= rapido_LimitePilha)
            return false;   // the evaluator's stack overflows here
        FPilha.push_back(entrada);
        return true;
    }

    bool EmpilharConstante(TTipo tipo, double valor)
    {
        if (FRegistros.size() >= rapido_MarcaTemporario)
            return false;
        FRegistros.push_back(valor);
        return Empilhar(TEntrada{tipo, quint16(FRegistros.size() - 1), true});
    }

    bool EmpilharVariavel(quint16 slot)
    {
        for (const TCarga &c : FCargas) {
            if (c.Slot == slot)
                return Empilhar(TEntrada{TipoDaCarga(c), c.Registro, false});
        }
        if (FRegistros.size() >= rapido_MarcaTemporario)
            return false;
        const TTipoValor tipo = size_t(slot) < FSlots.size() ? FSlots[slot].Tipo() : TTipoValor::Vazio;
        FRegistros.push_back(0.0);
        const TCarga carga{slot, quint16(FRegistros.size() - 1), tipo};
        FCargas.push_back(carga);
        return Empilhar(TEntrada{TipoDaCarga(carga), carga.Registro, false});
    }

    TTipo TipoDaCarga(const TCarga &carga)
    {
        TTipo tipo = TTipo::Numero;
        if (!rapido_TipoDoValor(carga.Tipo, tipo))
            FalhaTipo = true;
        return tipo;
    }

    // The instruction and the kind of its result, by the kinds of the
    // operands, as Operar decides them.
    static void Escolher(int operador, TTipo a, TTipo b, quint8 &op, TTipo &tipo)
    {
        if (operador >= opIgual && operador <= opMenor) {
            const int deslocamento = operador - opIgual;
            op = quint8((a == TTipo::Numero && b == TTipo::Numero ? orIgual : orIgual3) + deslocamento);
            tipo = TTipo::Booleano;
            return;
        }
        const bool inteiros = a != TTipo::Numero && b != TTipo::Numero;
        switch (operador) {
        case opPotencia: op = orPotencia; tipo = TTipo::Numero; return;
        case opDivisao: op = orDivisao; tipo = TTipo::Numero; return;
        case opE:
        case opOu:
            op = operador == opE ? orE : orOu;
            tipo = a == TTipo::Booleano && b == TTipo::Booleano ? TTipo::Booleano : TTipo::Inteiro;
            return;
        case opSoma: op = inteiros ? orSomaI : orSoma; break;
        case opSubtracao: op = inteiros ? orSubtracaoI : orSubtracao; break;
        default: op = inteiros ? orMultiplicacaoI : orMultiplicacao; break;
        }
        tipo = inteiros ? TTipo::Inteiro : TTipo::Numero;
    }

    bool Operador(int operador)
    {
        const TEntrada b = FPilha.back();
        FPilha.pop_back();
        const TEntrada a = FPilha.back();
        FPilha.pop_back();
        quint8 op;
        TTipo tipo;
        Escolher(operador, a.Tipo, b.Tipo, op, tipo);
        // Constants are folded, unless the operation must fail or change
        // kind, which is left for the evaluation to meet.
        double valor;
        if (a.Constante && b.Constante && rapido_Calcular(op, FRegistros[a.Registro], FRegistros[b.Registro], valor))
            return EmpilharConstante(tipo, valor);
        const quint16 destino = Temporario(FPilha.size());
        if (!Compor(op, destino, a, b))
            FInstrucoes.push_back(TInstrucao{op, destino, a.Registro, b.Registro, 0, 0});
        FUltimaLivre = FInstrucoes.size() - 1;
        FPilha.push_back(TEntrada{tipo, destino, false});
        return true;
    }

    static bool EhAritmetica(quint8 op) { return op <= orDivisao; }

    // An arithmetic operation on the result of the arithmetic operation
    // emitted just before (nothing jumping between them) takes its place:
    // that result is read here only, as every value of the stack is read
    // once.
    bool Compor(quint8 op, quint16 destino, const TEntrada &a, const TEntrada &b)
    {
        if (!EhAritmetica(op) || FInstrucoes.empty() || FUltimaLivre != FInstrucoes.size() - 1)
            return false;
        TInstrucao &anterior = FInstrucoes.back();
        if (!EhAritmetica(anterior.Op))
            return false;
        const bool direita = anterior.Destino == b.Registro;
        if (!direita && anterior.Destino != a.Registro)
            return false;
        anterior.Op = quint8(orComposta + (anterior.Op * 4 + op) * 2 + (direita ? 1 : 0));
        anterior.C = direita ? a.Registro : b.Registro;
        anterior.Destino = destino;
        return true;
    }

    // IF: the condition, a jump over the first part when it is false, the
    // first part, a jump over the second, the second part. Both parts leave
    // their value in the same temporary.
    bool Se(const uchar *&p, const uchar *fim)
    {
        if (fim - p < 2 || p[1] != 0)
            return false;
        const uchar *partes[3];
        const uchar *fins[3];
        const uchar *q = p + 2;
        for (int i = 0; i < 3; ++i) {
            if (fim - q < 2)
                return false;
            const int tamanho = rapido_Ler16(q);
            q += 2;
            if (fim - q < tamanho)
                return false;
            partes[i] = q;
            fins[i] = q + tamanho;
            q += tamanho;
        }
        p = q;

        const size_t base = FPilha.size();
        if (!Trecho(partes[0], fins[0]) || FPilha.size() != base + 1)
            return false;
        const TEntrada condicao = FPilha.back();
        FPilha.pop_back();
        if (condicao.Constante) {
            // Only the chosen part is ever evaluated.
            const int escolhida = FRegistros[condicao.Registro] != 0 ? 1 : 2;
            return Trecho(partes[escolhida], fins[escolhida]) && FPilha.size() == base + 1;
        }

        // A condition that is a comparison of two numbers jumps on the
        // comparison itself.
        if (!FInstrucoes.empty() && FUltimaLivre == FInstrucoes.size() - 1 && FInstrucoes.back().Destino == condicao.Registro
            && FInstrucoes.back().Op >= orIgual && FInstrucoes.back().Op <= orMenor)
            FInstrucoes.back().Op = quint8(orSaltoSeNaoIgual + (FInstrucoes.back().Op - orIgual));
        else
            FInstrucoes.push_back(TInstrucao{orSaltoSeFalso, 0, condicao.Registro, 0, 0, 0});
        const size_t indiceSaltoFalso = FInstrucoes.size() - 1;

        const quint16 destino = Temporario(base);
        TTipo tipoVerdadeiro;
        if (!Parte(partes[1], fins[1], base, destino, tipoVerdadeiro))
            return false;
        const size_t indiceSaltoFim = FInstrucoes.size();
        FInstrucoes.push_back(TInstrucao{orSalto, 0, 0, 0, 0, 0});
        FInstrucoes[indiceSaltoFalso].Alvo = quint32(FInstrucoes.size());
        TTipo tipoFalso;
        if (!Parte(partes[2], fins[2], base, destino, tipoFalso))
            return false;
        FInstrucoes[indiceSaltoFim].Alvo = quint32(FInstrucoes.size());
        // The end of the IF is a jump target: what was emitted last is no
        // longer the only way here.
        FUltimaLivre = Nenhuma;
        if (tipoVerdadeiro != tipoFalso)
            FalhaTipo = true;
        FPilha.push_back(TEntrada{tipoVerdadeiro, destino, false});
        return true;
    }

    // One part of an IF, its value moved into destino.
    bool Parte(const uchar *inicio, const uchar *fim, size_t base, quint16 destino, TTipo &tipo)
    {
        if (!Trecho(inicio, fim) || FPilha.size() != base + 1)
            return false;
        const TEntrada valor = FPilha.back();
        FPilha.pop_back();
        if (valor.Registro != destino)
            FInstrucoes.push_back(TInstrucao{orMover, destino, valor.Registro, 0, 0, 0});
        tipo = valor.Tipo;
        return true;
    }

    static constexpr size_t Nenhuma = size_t(-1);

    const std::vector<TValor> &FSlots;
    std::vector<TEntrada> FPilha;
    // The operation emitted last by Operador, while nothing may jump past
    // it.
    size_t FUltimaLivre = Nenhuma;
};

} // namespace

TCodigoRapido::TCodigoRapido(TMathParser &parser, const QByteArray &codigo)
    : FParser(&parser)
    , FCodigo(codigo)
{
}

void TCodigoRapido::Traduzir()
{
    TTradutorRapido tradutor(FParser->ValoresSlots());
    FEstrutural = tradutor.Traduzir(FCodigo);
    FTipado = FEstrutural && !tradutor.FalhaTipo;
    FCargas = std::move(tradutor.FCargas);
    FInstrucoes = std::move(tradutor.FInstrucoes);
    FRegistros = std::move(tradutor.FRegistros);
    FResultado = tradutor.FResultado;
    FTipoResultado = tradutor.FTipoResultado;
    FTraduzido = true;
    FDesencontros = 0;
    ++FTraducoes;
}

bool TCodigoRapido::TiposMudaram() const
{
    const std::vector<TValor> &valores = FParser->ValoresSlots();
    for (const TCarga &c : FCargas) {
        const TTipoValor agora = size_t(c.Slot) < valores.size() ? valores[c.Slot].Tipo() : TTipoValor::Vazio;
        if (agora != c.Tipo)
            return true;
    }
    return false;
}

TCodigoRapido::TSaida TCodigoRapido::Executar()
{
    const std::vector<TValor> &valores = FParser->ValoresSlots();
    double *r = FRegistros.data();
    for (const TCarga &c : FCargas) {
        if (size_t(c.Slot) >= valores.size())
            return TSaida::OutrosTipos;
        const TValor &valor = valores[c.Slot];
        if (valor.Tipo() != c.Tipo)
            return TSaida::OutrosTipos;
        switch (c.Tipo) {
        case TTipoValor::Inteiro: r[c.Registro] = valor.ValorInteiro(); break;
        case TTipoValor::Booleano: r[c.Registro] = rapido_Logico(valor.ValorBooleano()); break;
        default: r[c.Registro] = valor.ValorDouble(); break;
        }
    }

    // Each instruction goes on to the next by its own jump (labels as
    // values, in the order of TOpRapido), which the processor predicts far
    // better than one switch shared by all.
    static const void *const rotulos[] = {
        &&rSoma, &&rSubtracao, &&rMultiplicacao, &&rDivisao, &&rPotencia, &&rSomaI, &&rSubtracaoI,
        &&rMultiplicacaoI, &&rE, &&rOu, &&rIgual, &&rDiferente, &&rMaiorIgual, &&rMaior, &&rMenorIgual,
        &&rMenor, &&rIgual3, &&rDiferente3, &&rMaiorIgual3, &&rMaior3, &&rMenorIgual3, &&rMenor3, &&rMover,
        &&rSalto, &&rSaltoSeFalso, &&rSaltoSeNaoIgual, &&rSaltoSeNaoDiferente, &&rSaltoSeNaoMaiorIgual,
        &&rSaltoSeNaoMaior, &&rSaltoSeNaoMenorIgual, &&rSaltoSeNaoMenor, &&rFim,
        &&rSomaSomaE, &&rSomaSomaD, &&rSomaSubtracaoE, &&rSomaSubtracaoD, &&rSomaMultiplicacaoE,
        &&rSomaMultiplicacaoD, &&rSomaDivisaoE, &&rSomaDivisaoD, &&rSubtracaoSomaE, &&rSubtracaoSomaD,
        &&rSubtracaoSubtracaoE, &&rSubtracaoSubtracaoD, &&rSubtracaoMultiplicacaoE,
        &&rSubtracaoMultiplicacaoD, &&rSubtracaoDivisaoE, &&rSubtracaoDivisaoD, &&rMultiplicacaoSomaE,
        &&rMultiplicacaoSomaD, &&rMultiplicacaoSubtracaoE, &&rMultiplicacaoSubtracaoD,
        &&rMultiplicacaoMultiplicacaoE, &&rMultiplicacaoMultiplicacaoD, &&rMultiplicacaoDivisaoE,
        &&rMultiplicacaoDivisaoD, &&rDivisaoSomaE, &&rDivisaoSomaD, &&rDivisaoSubtracaoE,
        &&rDivisaoSubtracaoD, &&rDivisaoMultiplicacaoE, &&rDivisaoMultiplicacaoD, &&rDivisaoDivisaoE,
        &&rDivisaoDivisaoD,
    };
    static_assert(sizeof rotulos / sizeof *rotulos == QuantidadeOpRapido);
    const TInstrucao *const inicio = FInstrucoes.data();
    const TInstrucao *i = inicio;
    goto *rotulos[i->Op];

rSoma:
    if (!rapido_Passo<orSoma>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSubtracao:
    if (!rapido_Passo<orSubtracao>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rMultiplicacao:
    if (!rapido_Passo<orMultiplicacao>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rDivisao:
    if (!rapido_Passo<orDivisao>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rPotencia:
    if (!rapido_Passo<orPotencia>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSomaI:
    if (!rapido_Passo<orSomaI>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSubtracaoI:
    if (!rapido_Passo<orSubtracaoI>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rMultiplicacaoI:
    if (!rapido_Passo<orMultiplicacaoI>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rE:
    if (!rapido_Passo<orE>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rOu:
    if (!rapido_Passo<orOu>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rIgual:
    rapido_Passo<orIgual>(r, *i);
    ++i;
    goto *rotulos[i->Op];
rDiferente:
    rapido_Passo<orDiferente>(r, *i);
    ++i;
    goto *rotulos[i->Op];
rMaiorIgual:
    rapido_Passo<orMaiorIgual>(r, *i);
    ++i;
    goto *rotulos[i->Op];
rMaior:
    rapido_Passo<orMaior>(r, *i);
    ++i;
    goto *rotulos[i->Op];
rMenorIgual:
    rapido_Passo<orMenorIgual>(r, *i);
    ++i;
    goto *rotulos[i->Op];
rMenor:
    rapido_Passo<orMenor>(r, *i);
    ++i;
    goto *rotulos[i->Op];
rIgual3:
    rapido_Passo<orIgual3>(r, *i);
    ++i;
    goto *rotulos[i->Op];
rDiferente3:
    rapido_Passo<orDiferente3>(r, *i);
    ++i;
    goto *rotulos[i->Op];
rMaiorIgual3:
    rapido_Passo<orMaiorIgual3>(r, *i);
    ++i;
    goto *rotulos[i->Op];
rMaior3:
    rapido_Passo<orMaior3>(r, *i);
    ++i;
    goto *rotulos[i->Op];
rMenorIgual3:
    rapido_Passo<orMenorIgual3>(r, *i);
    ++i;
    goto *rotulos[i->Op];
rMenor3:
    rapido_Passo<orMenor3>(r, *i);
    ++i;
    goto *rotulos[i->Op];
rMover:
    r[i->Destino] = r[i->A];
    ++i;
    goto *rotulos[i->Op];
rSalto:
    i = inicio + i->Alvo;
    goto *rotulos[i->Op];
rSaltoSeFalso:
    i = r[i->A] == 0 ? inicio + i->Alvo : i + 1;
    goto *rotulos[i->Op];
rSaltoSeNaoIgual:
    i = r[i->A] == r[i->B] ? i + 1 : inicio + i->Alvo;
    goto *rotulos[i->Op];
rSaltoSeNaoDiferente:
    i = r[i->A] != r[i->B] ? i + 1 : inicio + i->Alvo;
    goto *rotulos[i->Op];
rSaltoSeNaoMaiorIgual:
    i = r[i->A] >= r[i->B] ? i + 1 : inicio + i->Alvo;
    goto *rotulos[i->Op];
rSaltoSeNaoMaior:
    i = r[i->A] > r[i->B] ? i + 1 : inicio + i->Alvo;
    goto *rotulos[i->Op];
rSaltoSeNaoMenorIgual:
    i = r[i->A] <= r[i->B] ? i + 1 : inicio + i->Alvo;
    goto *rotulos[i->Op];
rSaltoSeNaoMenor:
    i = r[i->A] < r[i->B] ? i + 1 : inicio + i->Alvo;
    goto *rotulos[i->Op];
rFim:
    return TSaida::Pronto;
rSomaSomaE:
    if (!rapido_Composta<orSoma, orSoma, false>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSomaSomaD:
    if (!rapido_Composta<orSoma, orSoma, true>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSomaSubtracaoE:
    if (!rapido_Composta<orSoma, orSubtracao, false>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSomaSubtracaoD:
    if (!rapido_Composta<orSoma, orSubtracao, true>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSomaMultiplicacaoE:
    if (!rapido_Composta<orSoma, orMultiplicacao, false>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSomaMultiplicacaoD:
    if (!rapido_Composta<orSoma, orMultiplicacao, true>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSomaDivisaoE:
    if (!rapido_Composta<orSoma, orDivisao, false>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSomaDivisaoD:
    if (!rapido_Composta<orSoma, orDivisao, true>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSubtracaoSomaE:
    if (!rapido_Composta<orSubtracao, orSoma, false>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSubtracaoSomaD:
    if (!rapido_Composta<orSubtracao, orSoma, true>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSubtracaoSubtracaoE:
    if (!rapido_Composta<orSubtracao, orSubtracao, false>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSubtracaoSubtracaoD:
    if (!rapido_Composta<orSubtracao, orSubtracao, true>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSubtracaoMultiplicacaoE:
    if (!rapido_Composta<orSubtracao, orMultiplicacao, false>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSubtracaoMultiplicacaoD:
    if (!rapido_Composta<orSubtracao, orMultiplicacao, true>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSubtracaoDivisaoE:
    if (!rapido_Composta<orSubtracao, orDivisao, false>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rSubtracaoDivisaoD:
    if (!rapido_Composta<orSubtracao, orDivisao, true>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rMultiplicacaoSomaE:
    if (!rapido_Composta<orMultiplicacao, orSoma, false>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rMultiplicacaoSomaD:
    if (!rapido_Composta<orMultiplicacao, orSoma, true>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rMultiplicacaoSubtracaoE:
    if (!rapido_Composta<orMultiplicacao, orSubtracao, false>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rMultiplicacaoSubtracaoD:
    if (!rapido_Composta<orMultiplicacao, orSubtracao, true>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rMultiplicacaoMultiplicacaoE:
    if (!rapido_Composta<orMultiplicacao, orMultiplicacao, false>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rMultiplicacaoMultiplicacaoD:
    if (!rapido_Composta<orMultiplicacao, orMultiplicacao, true>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rMultiplicacaoDivisaoE:
    if (!rapido_Composta<orMultiplicacao, orDivisao, false>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rMultiplicacaoDivisaoD:
    if (!rapido_Composta<orMultiplicacao, orDivisao, true>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rDivisaoSomaE:
    if (!rapido_Composta<orDivisao, orSoma, false>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rDivisaoSomaD:
    if (!rapido_Composta<orDivisao, orSoma, true>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rDivisaoSubtracaoE:
    if (!rapido_Composta<orDivisao, orSubtracao, false>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rDivisaoSubtracaoD:
    if (!rapido_Composta<orDivisao, orSubtracao, true>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rDivisaoMultiplicacaoE:
    if (!rapido_Composta<orDivisao, orMultiplicacao, false>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rDivisaoMultiplicacaoD:
    if (!rapido_Composta<orDivisao, orMultiplicacao, true>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rDivisaoDivisaoE:
    if (!rapido_Composta<orDivisao, orDivisao, false>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
rDivisaoDivisaoD:
    if (!rapido_Composta<orDivisao, orDivisao, true>(r, *i))
        return TSaida::Geral;
    ++i;
    goto *rotulos[i->Op];
}

TValor TCodigoRapido::Avaliar()
{
    if (!FTraduzido)
        Traduzir();
    FUltimaRapida = false;
    if (FEstrutural) {
        TSaida saida = FTipado ? Executar() : (TiposMudaram() ? TSaida::OutrosTipos : TSaida::Geral);
        if (saida == TSaida::OutrosTipos && ++FDesencontros >= rapido_DesencontrosParaTraduzir
            && FTraducoes < rapido_LimiteTraducoes) {
            Traduzir();
            saida = FTipado ? Executar() : TSaida::Geral;
        }
        if (saida == TSaida::Pronto) {
            FDesencontros = 0;
            FUltimaRapida = true;
            const double valor = FRegistros[FResultado];
            switch (FTipoResultado) {
            case TTipo::Inteiro: return TValor::Inteiro(qint32(valor));
            case TTipo::Booleano: return TValor::Booleano(valor != 0);
            case TTipo::Numero: return TValor::Numero(valor);
            }
        }
        if (saida == TSaida::Geral)
            FDesencontros = 0;
    }
    return FParser->ExecComp(FCodigo);
}
