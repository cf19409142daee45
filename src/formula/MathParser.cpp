/*
 * Turns a formula text into byte code and runs that code on a stack of values. Compile cleans the
 * text with parser_Preparar, then TCompilador descends through it and emits operands before their
 * operator, so ExecComp mostly just runs from left to right over FStack. Variables, functions and
 * data sets are written into the code as positions, so it must be run while they keep the places
 * they had at compilation. Built-in functions and the three global values are shared by all
 * parsers; variables, own functions and data sets belong to one parser.
 */
#include "MathParser.h"

#include "ConjuntoDados.h"
#include "Operacoes.h"
#include "ParserFuncLib.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the byte code keeps numbers and slots little-endian, as this machine does");

namespace {

// ---- Byte code instructions
constexpr uchar bcTexto = 0x01;      // length byte, characters
constexpr uchar bcNumero = 0x02;     // 8-byte double
constexpr uchar bcOperador = 0x7F;   // operator number
constexpr uchar bcInterna = 0x80;    // built-in function: index, argument count
constexpr uchar bcUsuario = 0x81;    // the parser's own function: index, argument count
constexpr uchar bcNome = 0x82;       // name looked up at evaluation: length byte, characters
constexpr uchar bcGlobal = 0x83;     // global variable: 2-byte slot
constexpr uchar bcVariavel = 0x84;   // the parser's variable: 2-byte slot
constexpr uchar bcSe = 0x85;         // IF: index, then three parts of 2-byte length and code
constexpr uchar bcCampo = 0x86;      // data-set field: data-set index, 2-byte field number
// A single byte without operands: the array and the index are both taken from the stack.
constexpr uchar bcElemento = 0x87;   // element of an array

// These limits follow from the width of the operands: one byte for a length, an index or an
// argument count, two for a slot, a field number or the size of an IF part. The compiler refuses
// what exceeds them, since a wrapped value would make the evaluator read the code wrongly.
constexpr int parser_LimiteTexto = 255;
constexpr int parser_LimiteIndice = 255;
constexpr int parser_LimiteArgumentos = 255;
constexpr int parser_LimiteSlot = 0xFFFF;
constexpr int parser_LimiteParteSe = 0xFFFF;

// ---- Operator table: the position is the operator number of the code.
struct TOperadorTabela {
    const char *Texto;
    // A lower number binds tighter: ^ comes before * and /, those before + and -, and the
    // comparisons with & and | come last.
    int Nivel;
};
// The order must agree with the operator constants used in parser_OperarNumeros. OperadorAqui
// takes the first entry that matches, so "<>", ">=" and "<=" have to stand before ">" and "<";
// otherwise A<=B would be read as A<B with a stray "=" after it.
constexpr TOperadorTabela parser_Operadores[QuantidadeOperadores] = {
    {"+", 9}, {"-", 9}, {"*", 8}, {"/", 8}, {"=", 10}, {"<>", 10}, {">=", 10},
    {">", 10}, {"<=", 10}, {"<", 10}, {"&", 10}, {"|", 10}, {"^", 7},
};

// ---- The process-wide state shared by every parser: the built-in
// functions and the three global variables.
struct TEstadoGlobalParser {
    // Compiled calls hold a position in this list. Inserting or removing a function shifts the
    // ones behind it, so registration belongs before compilation.
    std::vector<TFuncaoParser> Funcoes;   // sorted by name
    // In the order of parser_NomesGlobais. Slot 0 must stay the null, because Argumentos emits
    // that slot for an argument left empty.
    std::array<TValor, 3> Globais{TValor::Nulo(), TValor::Booleano(false), TValor::Booleano(true)};
};

TEstadoGlobalParser &parser_Estado()
{
    // Built at the first call, so a registration made during the start-up of another source file
    // already finds the state ready.
    static TEstadoGlobalParser estado;
    return estado;
}

const QLatin1String parser_NomesGlobais[3] = {QLatin1String("NULL"), QLatin1String("FALSE"),
                                              QLatin1String("TRUE")};

int parser_SlotGlobal(const QString &nome)
{
    for (int i = 0; i < 3; ++i) {
        if (nome == parser_NomesGlobais[i])
            return i;
    }
    return -1;
}

// ---- Function lists

bool parser_NomeLegal(const QString &nome)
{
    // An empty name is refused because ChamadaDaLista takes the first character of each registered
    // name without testing for one.
    if (nome.isEmpty())
        return false;
    const QChar c = nome.at(0);
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

void parser_ExigirNomeLegal(const QString &nome)
{
    if (!parser_NomeLegal(nome))
        throw EParserError(9, nome);
}

// Binary search that gives the entry or, when the name is absent, the place where it must be
// inserted to keep the order. The caller has to compare the name found, and must pass the key in
// upper case, as the lists hold it.
std::vector<TFuncaoParser>::iterator parser_Procurar(std::vector<TFuncaoParser> &lista, const QString &chave)
{
    return std::lower_bound(lista.begin(), lista.end(), chave,
                            [](const TFuncaoParser &f, const QString &nome) { return f.Nome < nome; });
}

void parser_RemoverFuncao(std::vector<TFuncaoParser> &lista, const QString &nome)
{
    const QString chave = nome.toUpper();
    const auto it = parser_Procurar(lista, chave);
    if (it != lista.end() && it->Nome == chave)
        lista.erase(it);
}

// A null routine is a request to remove the name. A known name keeps its position and only changes
// its routine, so code compiled earlier reaches the new routine through the same index.
void parser_RegistrarFuncao(std::vector<TFuncaoParser> &lista, const QString &nome, TRotinaFuncao rotina)
{
    parser_ExigirNomeLegal(nome);
    if (!rotina) {
        parser_RemoverFuncao(lista, nome);
        return;
    }
    const QString chave = nome.toUpper();
    const auto it = parser_Procurar(lista, chave);
    if (it != lista.end() && it->Nome == chave)
        it->Rotina = rotina;
    else
        lista.insert(it, TFuncaoParser{chave, rotina});
}

QStringList parser_Nomes(const std::vector<TFuncaoParser> &lista)
{
    QStringList nomes;
    for (const TFuncaoParser &f : lista)
        nomes.append(f.Nome);
    return nomes;
}

// ---- Emitting code

void parser_Emitir16(QByteArray &codigo, int valor)
{
    // Low byte first: 300 is written as 0x2C 0x01, and parser_Ler16 gives back 44 + 256 = 300.
    codigo += char(valor & 0xFF);
    codigo += char((valor >> 8) & 0xFF);
}

void parser_EmitirNumero(QByteArray &codigo, double numero)
{
    codigo += char(bcNumero);
    char bytes[8];
    std::memcpy(bytes, &numero, 8);
    codigo.append(bytes, 8);
}

void parser_EmitirTextoCurto(QByteArray &codigo, uchar instrucao, const QByteArray &texto, const char *oQue)
{
    // The length goes into a single byte: 256 would be stored as 0, and the characters would then
    // be run as instructions.
    if (texto.size() > parser_LimiteTexto)
        throw EParserError(QStringLiteral("%1 com mais de 255 caracteres").arg(QLatin1String(oQue)));
    codigo += char(instrucao);
    codigo += char(texto.size());
    codigo += texto;
}

void parser_EmitirSlot(QByteArray &codigo, uchar instrucao, int slot)
{
    if (slot > parser_LimiteSlot)
        throw EParserError(QStringLiteral("Variáveis demais para o código compilado"));
    codigo += char(instrucao);
    parser_Emitir16(codigo, slot);
}

// The length in front lets ExecutarSe step over the part it does not run. A nested IF counts whole
// within the part that holds it.
void parser_EmitirParteSe(QByteArray &codigo, const QByteArray &parte)
{
    if (parte.size() > parser_LimiteParteSe)
        throw EParserError(QStringLiteral("Parte do IF com mais de 65535 bytes de código"));
    parser_Emitir16(codigo, int(parte.size()));
    codigo += parte;
}

int parser_Ler16(const uchar *p)
{
    return p[0] | (p[1] << 8);
}

// Two doubles under an operator, the case of nearly every calculation:
// the result is written over the left operand. False for an operator left
// to the general rules (the bitwise and power operators).
inline bool parser_OperarNumeros(int operador, TValor &esquerdo, double a, double b)
{
    double r;
    switch (operador) {
    case opSoma: r = a + b; break;
    case opSubtracao: r = a - b; break;
    case opMultiplicacao: r = a * b; break;
    case opDivisao:
        // Tested ahead of the finite check below, so that 0/0 as well as 5/0 is reported as a
        // division by zero and not as an overflow.
        if (b == 0)
            throw EErroCalculo(QStringLiteral("Divisão por zero"));
        r = a / b;
        break;
    // Comparisons are exact, with no tolerance: 0.1 + 0.2 compared with 0.3 gives false. They
    // return here because their result is a boolean and needs no finite check.
    case opIgual: esquerdo.DefinirBooleano(a == b); return true;
    case opDiferente: esquerdo.DefinirBooleano(a != b); return true;
    case opMaiorIgual: esquerdo.DefinirBooleano(a >= b); return true;
    case opMaior: esquerdo.DefinirBooleano(a > b); return true;
    case opMenorIgual: esquerdo.DefinirBooleano(a <= b); return true;
    case opMenor: esquerdo.DefinirBooleano(a < b); return true;
    // The left operand has not been touched at this point, so the caller can still hand both
    // operands to Operar.
    default: return false;
    }
    // An infinity or a NaN stops the calculation here instead of travelling on into later results.
    if (!std::isfinite(r))
        throw EErroCalculo(QStringLiteral("Estouro de ponto flutuante"));
    esquerdo.DefinirNumero(r);
    return true;
}

const TValor parser_ValorNulo = TValor::Nulo();

// Upper case is enough, since parser_Preparar has already raised the letters outside quoted texts.
bool parser_EhLetraNome(char c)
{
    return (c >= 'A' && c <= 'Z') || c == '_';
}

bool parser_EhCaractereNome(char c)
{
    return parser_EhLetraNome(c) || (c >= '0' && c <= '9');
}

bool parser_EhDigito(char c)
{
    return c >= '0' && c <= '9';
}

bool parser_EhHexa(char c)
{
    return parser_EhDigito(c) || (c >= 'A' && c <= 'F');
}

// The text ready for the compiler: blanks and control characters dropped
// and letters upper-cased outside quoted texts, quoted texts copied as they
// stand, a byte 0 at the end. The parentheses outside quoted texts must
// balance (error 1).
QByteArray parser_Preparar(const QString &texto)
{
    // From here on one character is one byte, which lets the compiler move by byte positions. The
    // upper-casing below covers a to z only; accented letters outside quotes stay as typed.
    const QByteArray bytes = TextoParaBytesWin1252(texto);
    const int n = int(bytes.size());
    QByteArray saida;
    saida.reserve(n + 1);
    int parenteses = 0;
    int i = 0;
    while (i < n) {
        char c = bytes[i];
        if (c == '\'') {
            saida += '\'';
            ++i;
            // The last character of the text always closes the quoted text.
            while (i < n - 1) {
                // A doubled quote stays doubled here, so that TextoConstante can still tell it
                // from the closing one; 'd''agua' leaves this loop unchanged.
                if (bytes[i] == '\'') {
                    if (bytes[i + 1] != '\'')
                        break;
                    saida += "''";
                    i += 2;
                    continue;
                }
                saida += bytes[i];
                ++i;
            }
            saida += '\'';
            ++i;
            continue;
        }
        ++i;
        // Blanks do not separate anything: VALOR TOTAL reaches the compiler as the single name
        // VALORTOTAL, and "< =" as "<=".
        if (static_cast<uchar>(c) <= 32)
            continue;
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
        if (c == '(')
            ++parenteses;
        else if (c == ')')
            --parenteses;
        saida += c;
    }
    if (parenteses != 0)
        throw EParserError(1);
    // This byte ends the outermost expression and lets the scanning loops stop without testing a
    // length.
    saida += '\0';
    return saida;
}

} // namespace

// ---- EParserError

EParserError::EParserError(int numero, const QString &nome)
    : EKoltErro(TextoErro(numero, nome)), FNumero(numero)
{
}

EParserError::EParserError(const QString &mensagem)
    : EKoltErro(mensagem)
{
}

QString EParserError::TextoErro(int numero, const QString &nome)
{
    switch (numero) {
    case 0: return QStringLiteral("Variavel não existe [%1]").arg(nome);
    case 1: return QStringLiteral("Numero incorreto de parenteses");
    case 2: return QStringLiteral("Aspas direita não encontrada");
    case 3: return QStringLiteral("Esperado \";\"");
    case 4: return QStringLiteral("Esperado \")\"");
    case 5: return QStringLiteral("Esperado \"]\"");
    case 6: return QStringLiteral("Campo não encontrado [%1]").arg(nome);
    case 7: return QStringLiteral("Dataset não existe [%1]").arg(nome);
    case 8: return QStringLiteral("Operador esperado");
    case 9: return QStringLiteral("Nome Illegal [%1]").arg(nome);
    // An unlisted number gives the name itself as the message.
    default: return nome;
    }
}

// ---- TArgumentos

const TValor &TArgumentos::operator[](int indice) const
{
    // The index counts from 0 and the message from 1: reading argumentos[1] in a call with one
    // argument reports "Argumento 2". A function may therefore read a required argument without
    // testing the count first.
    if (indice < 0 || indice >= FQuantidade)
        throw EErroFaixa(QStringLiteral("Argumento %1 não informado").arg(indice + 1));
    return FValores[indice];
}

// ---- The compiler: one expression of a prepared text.

class TMathParser::TCompilador
{
public:
    // Both are kept as references, so the parser and the prepared text must outlive the compiler.
    TCompilador(TMathParser &parser, const QByteArray &texto) : FParser(parser), FTexto(texto) {}

    // Parsing at a level stops before an operator that binds as loosely as
    // the level or looser, leaving it to the caller.
    QByteArray Expressao(int nivel)
    {
        // For A+B*C at level 100, Termo gives A, and "+" (9) is below 100, so Expressao(9) reads
        // B, meets "*" (8), which is below 9, and takes C. The code becomes A B C * +. The right
        // operand is always compiled before its operator is appended.
        QByteArray codigo = Termo();
        for (;;) {
            if (FimDeExpressao(Atual()))
                break;
            int tamanho = 0;
            const int operador = OperadorAqui(tamanho);
            // Two operands side by side end here: 2A is read as the constant 2, and the A after it
            // is no operator.
            if (operador < 0)
                throw EParserError(8);
            // An equal level stops as well, which groups from the left: A-B-C becomes A B - C -,
            // and 2^3^2 is (2^3)^2 = 64.
            if (parser_Operadores[operador].Nivel >= nivel)
                break;
            FPos += tamanho;
            codigo += Expressao(parser_Operadores[operador].Nivel);
            codigo += char(bcOperador);
            codigo += char(operador);
        }
        return codigo;
    }

private:
    char Atual() const { return FTexto[FPos]; }
    char Seguinte(int distancia) const
    {
        // The text ends with a byte 0: never read past it.
        for (int i = 0; i < distancia; ++i) {
            if (FTexto[FPos + i] == '\0')
                return '\0';
        }
        return FTexto[FPos + distancia];
    }
    // Expressao stops at these characters without consuming them; the one who opened the
    // parenthesis, bracket or argument list checks and skips them.
    static bool FimDeExpressao(char c) { return c == '\0' || c == ')' || c == ';' || c == ']'; }

    // Whether the bytes stand at the current position.
    bool Aqui(const QByteArray &bytes) const
    {
        for (int i = 0; i < bytes.size(); ++i) {
            if (FTexto[FPos + i] != bytes[i])
                return false;   // the final byte 0 differs from any name byte
        }
        return true;
    }

    int OperadorAqui(int &tamanho) const
    {
        for (int i = 0; i < QuantidadeOperadores; ++i) {
            const QByteArray texto(parser_Operadores[i].Texto);
            if (Aqui(texto)) {
                tamanho = int(texto.size());
                return i;
            }
        }
        return -1;
    }

    QByteArray Termo()
    {
        if (Atual() == '(') {
            ++FPos;
            // 100 is looser than every level in the table, so the whole content is read up to its
            // end mark.
            QByteArray codigo = Expressao(100);
            Exigir(')', 4);
            return codigo;
        }
        QByteArray codigo;
        // Calls are tried first, since a function name would otherwise be read as a plain name. An
        // attempt that answers false leaves both FPos and codigo as they were, so the next one
        // starts at the same place.
        if (ChamadaFuncao(codigo) || Constante(codigo))
            return codigo;
        const QByteArray nome = LerNome();
        if (!nome.isEmpty() && Atual() == '[')
            return Elemento(nome);
        // Must be tested before returning to Expressao, where the "-" of the arrow would be taken
        // for a subtraction.
        if (!nome.isEmpty() && Atual() == '-' && Seguinte(1) == '>')
            return CampoDeDados(nome);
        return ReferenciaNome(nome);
    }

    void Exigir(char c, int erro)
    {
        if (Atual() != c)
            throw EParserError(erro);
        ++FPos;
    }

    QByteArray LerNome()
    {
        QByteArray nome;
        if (!parser_EhLetraNome(Atual()))
            return nome;
        while (parser_EhCaractereNome(Atual())) {
            nome += Atual();
            ++FPos;
        }
        return nome;
    }

    // ---- Function calls: IF, then the parser's functions, then the
    // built-in ones; a name is a call only when "(" follows it at once.
    bool ChamadaFuncao(QByteArray &codigo)
    {
        if (NomeDeChamadaAqui(QByteArray("IF"))) {
            // Skips the name together with its parenthesis, because Se, like Argumentos, starts at
            // the first character inside.
            FPos += 3;
            codigo = Se();
            return true;
        }
        // Searched before the built-in list, so a parser's own function hides a built-in one of
        // the same name. IF was tested earlier and cannot be replaced this way.
        if (ChamadaDaLista(FParser.FUserFuncList, bcUsuario, codigo))
            return true;
        return ChamadaDaLista(parser_Estado().Funcoes, bcInterna, codigo);
    }

    bool NomeDeChamadaAqui(const QByteArray &nome) const
    {
        // Asking for "(" right after the name keeps it from matching the start of a longer one:
        // MAX does not match MAXIMO(.
        return Aqui(nome) && Seguinte(int(nome.size())) == '(';
    }

    bool ChamadaDaLista(const std::vector<TFuncaoParser> &lista, uchar instrucao, QByteArray &codigo)
    {
        for (size_t i = 0; i < lista.size(); ++i) {
            // Comparing the first character spares the conversion of names that cannot match.
            if (lista[i].Nome.at(0).unicode() != static_cast<uchar>(Atual()))
                continue;
            const QByteArray nome = TextoParaBytesWin1252(lista[i].Nome);
            if (!NomeDeChamadaAqui(nome))
                continue;
            if (i > size_t(parser_LimiteIndice))
                throw EParserError(QStringLiteral("Mais de 256 funções numa lista: [%1] não pode ser chamada")
                                       .arg(lista[i].Nome));
            FPos += int(nome.size()) + 1;
            codigo = Argumentos(instrucao, int(i));
            return true;
        }
        return false;
    }

    // After "NAME(": arguments separated by ";" up to ")". An argument left
    // empty before a ";" passes null.
    QByteArray Argumentos(uchar instrucao, int indice)
    {
        QByteArray codigo;
        int quantidade = 0;
        if (Atual() == ')') {
            ++FPos;
        } else {
            for (;;) {
                // F(;5) passes a null and 5; F(1;;2) passes 1, a null and 2. The null is pushed as
                // global slot 0, so it counts as an argument like the others.
                if (Atual() == ';') {
                    parser_EmitirSlot(codigo, bcGlobal, 0);
                    ++quantidade;
                    ++FPos;
                    continue;
                }
                codigo += Expressao(100);
                ++quantidade;
                if (Atual() == ';') {
                    ++FPos;
                    continue;
                }
                Exigir(')', 4);
                break;
            }
        }
        if (quantidade > parser_LimiteArgumentos)
            throw EParserError(QStringLiteral("Mais de 255 argumentos numa chamada de função"));
        // The instruction follows the code of the arguments, so when it runs they already stand on
        // the stack in the order written, the last on top.
        codigo += char(instrucao);
        codigo += char(indice);
        codigo += char(quantidade);
        return codigo;
    }

    // After "IF(": condition; value if true; value if false).
    QByteArray Se()
    {
        const QByteArray condicao = Expressao(100);
        Exigir(';', 3);
        const QByteArray verdadeiro = Expressao(100);
        Exigir(';', 3);
        const QByteArray falso = Expressao(100);
        Exigir(')', 4);
        // Unlike the arguments of a function, the parts go after the instruction, because only one
        // of the two values may be evaluated: IF(A=0;0;B/A) does not divide when A is 0.
        QByteArray codigo;
        codigo += char(bcSe);
        codigo += char(0);   // "IF", the only entry of the internal list
        parser_EmitirParteSe(codigo, condicao);
        parser_EmitirParteSe(codigo, verdadeiro);
        parser_EmitirParteSe(codigo, falso);
        return codigo;
    }

    // ---- Constants
    bool Constante(QByteArray &codigo)
    {
        const char c = Atual();
        if (c == '\'')
            return TextoConstante(codigo);
        if (c == '$')
            return Hexadecimal(codigo);
        // A sign reaches this point only where an operand is expected; in 5-3 the minus was
        // already taken by OperadorAqui. The sign belongs to the constant, so -2^2 is (-2)^2.
        if (parser_EhDigito(c) || c == '.' || c == FSeparador || c == '+' || c == '-')
            return Decimal(codigo);
        return false;
    }

    bool TextoConstante(QByteArray &codigo)
    {
        ++FPos;
        QByteArray texto;
        for (;;) {
            const char c = Atual();
            if (c == '\0')
                throw EParserError(2);
            ++FPos;
            if (c == '\'') {
                // Two quotes in a row stand for one within the text: 'a''b' gives the three
                // characters a'b.
                if (Atual() != '\'')
                    break;
                ++FPos;
            }
            texto += c;
        }
        parser_EmitirTextoCurto(codigo, bcTexto, texto, "Texto");
        return true;
    }

    // "$" and 1 to 8 hexadecimal digits: a signed 32-bit integer.
    bool Hexadecimal(QByteArray &codigo)
    {
        int digitos = 0;
        // Counts up to nine digits so that a ninth is noticed and the text refused, instead of
        // taking eight and leaving the rest behind.
        while (digitos < 9 && parser_EhHexa(Seguinte(1 + digitos)))
            ++digitos;
        if (digitos < 1 || digitos > 8)
            return false;
        const QByteArray texto = FTexto.mid(FPos + 1, digitos);
        // Read as unsigned and then reinterpreted: $7FFFFFFF is 2147483647, while $FFFFFFFF
        // becomes -1.
        const qint32 valor = qint32(texto.toUInt(nullptr, 16));
        FPos += 1 + digitos;
        parser_EmitirNumero(codigo, valor);
        return true;
    }

    // Digits, points (or the locale's separator) and "E" with an optional
    // sign after it; the text must read as a number as a whole, or it is no
    // constant and the position stays.
    bool Decimal(QByteArray &codigo)
    {
        // The scan moves a local position; FPos follows only once the whole text has been
        // converted.
        int p = FPos;
        QByteArray bruto;
        bruto += FTexto[p++];
        for (;;) {
            const char d = FTexto[p];
            if (parser_EhDigito(d) || d == '.' || d == FSeparador) {
                bruto += d;
                ++p;
            } else if (d == 'E') {
                bruto += d;
                ++p;
                // A sign is part of the number only right after the E: 1E-3 is one constant, while
                // 1-3 ends at the minus and leaves it to Expressao.
                if (FTexto[p] == '+' || FTexto[p] == '-')
                    bruto += FTexto[p++];
            } else {
                break;
            }
        }
        bool ok = false;
        // A text such as 1.2.3 is gathered whole and refused here, as is 1E999, which no finite
        // double can hold.
        const double numero = NormalizarNumero(bruto).toDouble(&ok);
        if (!ok || !std::isfinite(numero))
            return false;
        FPos = p;
        parser_EmitirNumero(codigo, numero);
        return true;
    }

    QByteArray NormalizarNumero(QByteArray texto) const
    {
        // The separator is replaced first because the later steps look for a point. With a comma
        // as separator, ",5" becomes ".5" and then "0.5"; "-.5" becomes "-0.5", "5.E2" becomes
        // "5.0E2" and "7." becomes "7.0".
        if (FSeparador != '.')
            texto.replace(FSeparador, '.');
        if (texto.startsWith('.'))
            texto.prepend('0');
        if (texto.startsWith("+.") || texto.startsWith("-."))
            texto.insert(1, '0');
        texto.replace(".E", ".0E");
        if (texto.endsWith('.'))
            texto += '0';
        return texto;
    }

    // ---- Names
    // NAME[i;j]: the code of the indexes from the last, then the variable,
    // then one element instruction per index.
    QByteArray Elemento(const QByteArray &nome)
    {
        ++FPos;
        QList<QByteArray> indices;
        for (;;) {
            indices.append(Expressao(100));
            if (Atual() == ';') {
                ++FPos;
                continue;
            }
            Exigir(']', 5);
            break;
        }
        // M[1;2] is emitted as 2, 1, M, element, element. The first element instruction takes M
        // and the 1 beneath it and leaves M[1] on top of the 2, which the second instruction then
        // uses. Emitting the indexes in the written order would reverse them.
        QByteArray codigo;
        for (qsizetype i = indices.size() - 1; i >= 0; --i)
            codigo += indices[i];
        codigo += VariavelDeElemento(nome);
        for (qsizetype i = 0; i < indices.size(); ++i)
            codigo += char(bcElemento);
        return codigo;
    }

    QByteArray VariavelDeElemento(const QByteArray &nome)
    {
        QByteArray codigo;
        const QString chave = QString::fromLatin1(nome);
        // With vcNever the name is always left for evaluation, and with vcAlways an unknown one is
        // an error already here. Otherwise a known variable is compiled to its slot and an unknown
        // one to its name.
        const int slot = FParser.FVarCompile == vcNever ? -1 : FParser.FLocalVars.value(chave, -1);
        if (slot >= 0) {
            parser_EmitirSlot(codigo, bcVariavel, slot);
            return codigo;
        }
        if (FParser.FVarCompile == vcAlways)
            throw EParserError(0, chave);
        parser_EmitirTextoCurto(codigo, bcNome, nome, "Nome");
        return codigo;
    }

    // SET->FIELD.
    QByteArray CampoDeDados(const QByteArray &nomeDados)
    {
        FPos += 2;
        const QByteArray nomeCampo = LerNome();
        const QString chave = QString::fromLatin1(nomeDados);
        int indiceDados = -1;
        for (size_t i = 0; i < FParser.FUserDSList.size(); ++i) {
            // An entry without a data set counts as not registered. The position found is what the
            // code stores, so it must not shift before evaluation.
            if (FParser.FUserDSList[i].Nome == chave && FParser.FUserDSList[i].Dados) {
                indiceDados = int(i);
                break;
            }
        }
        if (indiceDados < 0)
            throw EParserError(7, chave);
        if (indiceDados > parser_LimiteIndice)
            throw EParserError(QStringLiteral("Mais de 256 datasets: [%1] não pode ser usado").arg(chave));
        // The field name is resolved now and only its number is kept; the data set must have the
        // same field order when the code is run.
        const int indiceCampo = FParser.FUserDSList[size_t(indiceDados)].Dados->IndiceCampo(QString::fromLatin1(nomeCampo));
        if (indiceCampo < 0)
            throw EParserError(6, QString::fromLatin1(nomeCampo));
        return CodigoCampo(indiceDados, indiceCampo);
    }

    static QByteArray CodigoCampo(int indiceDados, int indiceCampo)
    {
        if (indiceCampo > parser_LimiteSlot)
            throw EParserError(QStringLiteral("Campo além do limite do código compilado"));
        QByteArray codigo;
        codigo += char(bcCampo);
        codigo += char(indiceDados);
        parser_Emitir16(codigo, indiceCampo);
        return codigo;
    }

    // A variable, a global variable, a field of the default data set, or
    // a name looked up at evaluation.
    QByteArray ReferenciaNome(const QByteArray &nome)
    {
        QByteArray codigo;
        const QString chave = QString::fromLatin1(nome);
        // A variable found here hides a global value or a field of the same name. With vcNever it
        // is the other way round: those two are still resolved below, and variables are looked up
        // only at evaluation.
        if (FParser.FVarCompile != vcNever) {
            const int slot = FParser.FLocalVars.value(chave, -1);
            if (slot >= 0) {
                parser_EmitirSlot(codigo, bcVariavel, slot);
                return codigo;
            }
        }
        const int global = parser_SlotGlobal(chave);
        if (global >= 0) {
            parser_EmitirSlot(codigo, bcGlobal, global);
            return codigo;
        }
        // The default data set is the first one registered, which is why the index written is 0.
        // Only its fields can be named without the arrow.
        if (!FParser.FUserDSList.empty() && FParser.FUserDSList.front().Dados && !chave.isEmpty()) {
            const int indiceCampo = FParser.FUserDSList.front().Dados->IndiceCampo(chave);
            if (indiceCampo >= 0)
                return CodigoCampo(0, indiceCampo);
        }
        if (FParser.FVarCompile == vcAlways)
            throw EParserError(0, chave);
        parser_EmitirTextoCurto(codigo, bcNome, nome, "Nome");
        return codigo;
    }

    TMathParser &FParser;
    const QByteArray &FTexto;
    int FPos = 0;
    // Taken once when the compiler is built, so one text is read with the same separator
    // throughout.
    const char FSeparador = char(CodigoWin1252(SeparadorDecimalFormula()));
};

// ---- TMathParser

TMathParser::TMathParser()
{
    // The initialisation of a local static runs once per process, so the first parser registers
    // the built-in functions and later ones find them there.
    static const bool funcoesRegistradas = [] {
        RegisterFunctions();
        return true;
    }();
    Q_UNUSED(funcoesRegistradas);
    // Slot 0 exists from the start but is free, and the first variable takes it. Both vectors are
    // indexed by slot and must keep the same length.
    FLocalVarV.resize(1);
    FNomeDoSlot.resize(1);
}

TMathParser::~TMathParser() = default;

// ---- Variables

void TMathParser::SetVar(const QString &nome, const TValor &valor)
{
    // Tries the remembered slot first, then the name as given, then its upper-case form. An empty
    // value is a request to delete, so it skips the short ways and goes on to ExcluirVariavel.
    if (!valor.EhVazio()) {
        const int lembrado = SlotLembrado(nome);
        if (lembrado >= 0) {
            FLocalVarV[size_t(lembrado)] = valor;
            return;
        }
    }
    // Names already in upper case, as compiled texts and most callers give
    // them, are found without converting them.
    ++FBuscasDeNomes;
    auto it = FLocalVars.constFind(nome);
    if (it != FLocalVars.constEnd() && !valor.EhVazio()) {
        FLocalVarV[size_t(it.value())] = valor;
        Lembrar(nome, it.value());
        return;
    }
    const QString chave = nome.toUpper();
    it = FLocalVars.constFind(chave);
    if (valor.EhVazio()) {
        if (it != FLocalVars.constEnd())
            ExcluirVariavel(it.value());
        return;
    }
    // CriarVariavel only reserves the slot. The value has to be stored right away, because a slot
    // holding an empty value counts as free and would be given to the next variable.
    const int slot = it != FLocalVars.constEnd() ? it.value() : CriarVariavel(chave, nome);
    FLocalVarV[size_t(slot)] = valor;
    Lembrar(nome, slot);
}

// A text without characters of its own (an empty or null one) has no
// identity to be found by.
void TMathParser::Lembrar(const QString &nome, int slot)
{
    if (nome.isEmpty())
        return;
    // The entries form a ring: once all are in use, the newest name overwrites the oldest.
    FNomesLembrados[FProximoLembrado] = TNomeLembrado{nome, slot};
    FProximoLembrado = (FProximoLembrado + 1) % QuantidadeLembrados;
}

void TMathParser::SetVar(const QString &nome, const QVariant &valor)
{
    SetVar(nome, TValor::DeQVariant(valor));
}

TValor TMathParser::GetVar(const QString &nome) const
{
    const int slot = SlotVariavel(nome);
    // An unknown name gives an empty value and no error, whereas evaluating it in a formula throws
    // error 0.
    return slot < 0 ? TValor() : FLocalVarV[size_t(slot)];
}

void TMathParser::ClearVars()
{
    // Each empty value deletes one variable and takes its name off this list, which is what ends
    // the loop. The slots remain in the vector, free for the next variables.
    while (!FNomesVariaveis.isEmpty())
        SetVar(FNomesVariaveis.first(), TValor());
}

QStringList TMathParser::NomesVariaveis() const
{
    return FNomesVariaveis;
}

// The answer is -1 for an unknown name. A slot stays with its variable until that is deleted;
// afterwards another variable may take it, so a caller that keeps slot numbers must ask again.
int TMathParser::SlotVariavel(const QString &nome) const
{
    const auto it = FLocalVars.constFind(nome);
    if (it != FLocalVars.constEnd())
        return it.value();
    return FLocalVars.value(nome.toUpper(), -1);
}

void TMathParser::SetVarSlotGeral(int slot, const TValor &valor)
{
    // An empty value marks a free slot, so this refuses a number out of range as well as the slot
    // of a variable already deleted.
    if (slot < 0 || size_t(slot) >= FLocalVarV.size() || FLocalVarV[size_t(slot)].EhVazio())
        throw EErroFaixa(QStringLiteral("Nenhuma variável ocupa a posição %1").arg(slot));
    if (valor.EhVazio()) {
        ExcluirVariavel(slot);
        return;
    }
    FLocalVarV[size_t(slot)] = valor;
}

// The lowest free slot, or a new one at the end.
int TMathParser::CriarVariavel(const QString &chave, const QString &nome)
{
    // With A, B and C in slots 0, 1 and 2, deleting B and creating D puts D in slot 1. Code
    // compiled while B existed holds that same number, so it has to be compiled again after such a
    // change.
    size_t slot = 0;
    while (slot < FLocalVarV.size() && !FLocalVarV[slot].EhVazio())
        ++slot;
    if (slot == FLocalVarV.size()) {
        FLocalVarV.emplace_back();
        FNomeDoSlot.emplace_back();
    }
    FLocalVars.insert(chave, int(slot));
    FNomeDoSlot[slot] = chave;
    // This list keeps the name as the caller wrote it, in order of creation, while the other two
    // hold it in upper case.
    FNomesVariaveis.append(nome);
    return int(slot);
}

void TMathParser::ExcluirVariavel(int slot)
{
    // All remembered names are dropped, since several texts may lead to the same slot. One left
    // over would let SetVar write straight into a free slot, or into the variable that took it
    // later.
    FNomesLembrados.fill(TNomeLembrado());
    FProximoLembrado = 0;
    // A copy, not a reference: the slot's own name is cleared below while the key is still needed
    // to search the list.
    const QString chave = FNomeDoSlot[size_t(slot)];
    FLocalVars.remove(chave);
    FLocalVarV[size_t(slot)] = TValor();
    FNomeDoSlot[size_t(slot)].clear();
    for (qsizetype i = 0; i < FNomesVariaveis.size(); ++i) {
        if (FNomesVariaveis[i].toUpper() == chave) {
            FNomesVariaveis.removeAt(i);
            break;
        }
    }
}

// ---- Functions and data sets

void TMathParser::RegisterUserFunction(const QString &nome, TRotinaFuncao rotina)
{
    parser_RegistrarFuncao(FUserFuncList, nome, rotina);
}

void TMathParser::UnregisterUserFunction(const QString &nome)
{
    parser_RemoverFuncao(FUserFuncList, nome);
}

void TMathParser::ClearFuncs()
{
    FUserFuncList.clear();
}

bool TMathParser::ExisteFuncao(const QString &nome) const
{
    const QString chave = nome.toUpper();
    // Only the parser's own functions are searched; a built-in name answers false.
    return std::any_of(FUserFuncList.begin(), FUserFuncList.end(),
                       [&](const TFuncaoParser &f) { return f.Nome == chave; });
}

QStringList TMathParser::NomesFuncoes() const
{
    return parser_Nomes(FUserFuncList);
}

// Registers the data set itself and not a copy, so it has to stay alive while registered.
// Replacing it keeps the position that compiled code refers to. A null pointer removes the entry,
// which shifts the later ones and may make another data set the default.
void TMathParser::RegisterUserDataSet(const QString &nome, TConjuntoDados *dados)
{
    parser_ExigirNomeLegal(nome);
    const QString chave = nome.toUpper();
    for (auto it = FUserDSList.begin(); it != FUserDSList.end(); ++it) {
        if (it->Nome != chave)
            continue;
        if (dados)
            it->Dados = dados;
        else
            FUserDSList.erase(it);
        return;
    }
    if (dados)
        FUserDSList.push_back(TDadosRegistrados{chave, dados});
}

void TMathParser::RegisterClassFunction(const QString &nome, TRotinaFuncao rotina)
{
    parser_RegistrarFuncao(parser_Estado().Funcoes, nome, rotina);
}

void TMathParser::UnregisterClassFunction(const QString &nome)
{
    parser_RemoverFuncao(parser_Estado().Funcoes, nome);
}

QStringList TMathParser::NomesFuncoesInternas()
{
    return parser_Nomes(parser_Estado().Funcoes);
}

// ---- Compiling

QByteArray TMathParser::Compile(const QString &texto)
{
    if (texto.isEmpty())
        throw EParserError(QStringLiteral("Expressão vazia"));
    // Labels and comments compile to empty code, which ExecComp evaluates to null. The test is
    // made on the raw text, so the colon must be its very first character.
    if (texto.at(0) == u':') {
        FCompiledStr.clear();
        return FCompiledStr;
    }
    const QByteArray preparado = parser_Preparar(texto);
    TCompilador compilador(*this, preparado);
    // Assigned only when compilation succeeds; after an exception FCompiledStr still holds the
    // previous code.
    FCompiledStr = compilador.Expressao(100);
    return FCompiledStr;
}

TValor TMathParser::Exec(const QString &texto)
{
    return ExecComp(Compile(texto));
}

// ---- Evaluating

TValor TMathParser::ExecComp(const QByteArray &codigo)
{
    // FStackPos is the index of the top value. The null at position 0 is the result of empty code,
    // and the first value pushed goes to position 1. As each run starts the stack anew, a
    // registered routine must not evaluate on the parser that is calling it.
    FStackPos = 0;
    FStack[0] = parser_ValorNulo;
    const uchar *inicio = reinterpret_cast<const uchar *>(codigo.constData());
    Executar(inicio, inicio + codigo.size());
    if (FStackPos < 0)
        FalhaPilha();
    return std::move(FStack[size_t(FStackPos--)]);
}

void TMathParser::Empilhar(const TValor &valor)
{
    if (FStackPos >= TamanhoPilha - 1)
        FalhaPilha();
    FStack[size_t(++FStackPos)] = valor;
}

void TMathParser::Empilhar(TValor &&valor)
{
    if (FStackPos >= TamanhoPilha - 1)
        FalhaPilha();
    FStack[size_t(++FStackPos)] = std::move(valor);
}

void TMathParser::FalhaPilha() const
{
    throw EErroFaixa(QStringLiteral("Pilha de avaliação fora dos limites (100 valores)"));
}

void TMathParser::FalhaCodigo() const
{
    throw EParserError(QStringLiteral("Código compilado inválido para este parser"));
}

// Runs the code from inicio to fim, one instruction after the other.
void TMathParser::Executar(const uchar *p, const uchar *fim)
{
    while (p < fim) {
        // Whatever follows the instruction byte is read only after checking that it lies inside
        // the code, so a truncated code ends in an error and not in a read past its end.
        const qptrdiff resta = fim - p;
        switch (*p) {
        case bcNumero: {
            if (resta < 9)
                FalhaCodigo();
            double numero;
            // Copied byte by byte because a number may start at any address within the code,
            // without the alignment of a double.
            std::memcpy(&numero, p + 1, 8);
            if (FStackPos >= TamanhoPilha - 1)
                FalhaPilha();
            // Writes into the value already standing in that position instead of building one and
            // moving it in.
            FStack[size_t(++FStackPos)].DefinirNumero(numero);
            p += 9;
            break;
        }
        case bcVariavel: {
            if (resta < 3)
                FalhaCodigo();
            const size_t slot = size_t(parser_Ler16(p + 1));
            if (slot >= FLocalVarV.size())
                FalhaCodigo();
            if (FStackPos >= TamanhoPilha - 1)
                FalhaPilha();
            FStack[size_t(++FStackPos)] = FLocalVarV[slot];
            p += 3;
            break;
        }
        case bcOperador: {
            if (resta < 2 || p[1] >= QuantidadeOperadores)
                FalhaCodigo();
            // Two doubles are combined here, without a call.
            if (FStackPos >= 1) {
                TValor &esquerdo = FStack[size_t(FStackPos - 1)];
                const TValor &direito = FStack[size_t(FStackPos)];
                // When this fails, because of another type or one of the operators &, | and ^,
                // nothing has been popped yet and ExecutarOperador finds both operands in place.
                if (esquerdo.Tipo() == TTipoValor::Numero && direito.Tipo() == TTipoValor::Numero
                    && parser_OperarNumeros(p[1], esquerdo, esquerdo.ValorDouble(), direito.ValorDouble())) {
                    --FStackPos;
                    p += 2;
                    break;
                }
            }
            ExecutarOperador(p[1]);
            p += 2;
            break;
        }
        case bcTexto: {
            // The first test must come before the second, which reads the length byte. For a text
            // of 3 characters the instruction takes 2 + 3 = 5 bytes.
            if (resta < 2 || resta < 2 + p[1])
                FalhaCodigo();
            Empilhar(TValor::Texto(BytesWin1252ParaTexto(reinterpret_cast<const char *>(p + 2), p[1])));
            p += 2 + p[1];
            break;
        }
        case bcInterna:
        case bcUsuario:
            if (resta < 3)
                FalhaCodigo();
            ExecutarChamada(*p == bcInterna ? parser_Estado().Funcoes : FUserFuncList, p[1], p[2]);
            p += 3;
            break;
        case bcNome:
            if (resta < 2 || resta < 2 + p[1])
                FalhaCodigo();
            ExecutarNome(p + 2, p[1]);
            p += 2 + p[1];
            break;
        case bcGlobal: {
            if (resta < 3)
                FalhaCodigo();
            const size_t slot = size_t(parser_Ler16(p + 1));
            if (slot >= 3)
                FalhaCodigo();
            Empilhar(parser_Estado().Globais[slot]);
            p += 3;
            break;
        }
        case bcSe:
            // Here p is passed by reference and moved past the three parts by the call itself; the
            // other instructions advance it in their own case.
            ExecutarSe(p, fim);
            break;
        case bcCampo:
            if (resta < 4)
                FalhaCodigo();
            ExecutarCampo(p[1], parser_Ler16(p + 2));
            p += 4;
            break;
        case bcElemento:
            ExecutarElemento();
            p += 1;
            break;
        default:
            FalhaCodigo();
        }
    }
}

void TMathParser::ExecutarOperador(int operador)
{
    if (FStackPos < 1)
        FalhaPilha();
    TValor &esquerdo = FStack[size_t(FStackPos - 1)];
    const TValor &direito = FStack[size_t(FStackPos)];
    // The right operand is popped before it is used, yet its reference stays good: lowering the
    // position does not disturb the value.
    --FStackPos;
    if (esquerdo.Tipo() == TTipoValor::Numero && direito.Tipo() == TTipoValor::Numero
        && parser_OperarNumeros(operador, esquerdo, esquerdo.ValorDouble(), direito.ValorDouble()))
        return;
    Operar(operador, esquerdo, direito);
}

// The arguments are read where they stand on the stack; the result takes
// the place of the first.
void TMathParser::ExecutarChamada(const std::vector<TFuncaoParser> &lista, int indice, int quantidade)
{
    // The index is checked against the list as it stands now, which may be shorter than when the
    // code was compiled.
    if (size_t(indice) >= lista.size())
        FalhaCodigo();
    if (FStackPos + 1 < quantidade)
        FalhaPilha();
    // With the top at 5 and 2 arguments, the first stands at 5 - 2 + 1 = 4. After the call the top
    // falls to 3 and the result is pushed to 4.
    const TArgumentos argumentos(FStack.data() + FStackPos - quantidade + 1, quantidade);
    // Kept apart from the stack, so the routine can still read its arguments after it has begun to
    // set the result. A routine that sets nothing returns an empty value.
    TValor resultado;
    lista[size_t(indice)].Rotina(*this, argumentos, resultado);
    FStackPos -= quantidade;
    Empilhar(std::move(resultado));
}

// IF: the condition, then only the chosen part, each on the same stack.
void TMathParser::ExecutarSe(const uchar *&p, const uchar *fim)
{
    const uchar *partes[3];
    const uchar *fins[3];
    const uchar *q = p + 2;
    if (fim - p < 2 || p[1] != 0)
        FalhaCodigo();
    // Only measures: it notes where each part begins and ends and leaves q at the instruction
    // after the IF. A wrong length is thus found before any part has run.
    for (int i = 0; i < 3; ++i) {
        if (fim - q < 2)
            FalhaCodigo();
        const int tamanho = parser_Ler16(q);
        q += 2;
        if (fim - q < tamanho)
            FalhaCodigo();
        partes[i] = q;
        fins[i] = q + tamanho;
        q += tamanho;
    }
    Executar(partes[0], fins[0]);
    if (FStackPos < 0)
        FalhaPilha();
    // The condition is popped before the chosen part runs, so the result lands where the condition
    // stood and the IF leaves one value like any other operand.
    const bool condicao = FStack[size_t(FStackPos--)].ParaBooleano();
    const int escolhida = condicao ? 1 : 2;
    Executar(partes[escolhida], fins[escolhida]);
    p = q;
}

void TMathParser::ExecutarNome(const uchar *nome, int tamanho)
{
    const QString chave = QString::fromLatin1(reinterpret_cast<const char *>(nome), tamanho);
    // Variables hide the global values here too. Fields of a data set are not tried: they are
    // reached only when they were resolved at compilation.
    const int slot = FLocalVars.value(chave, -1);
    if (slot >= 0) {
        Empilhar(FLocalVarV[size_t(slot)]);
        return;
    }
    const int global = parser_SlotGlobal(chave);
    if (global >= 0) {
        Empilhar(parser_Estado().Globais[size_t(global)]);
        return;
    }
    throw EParserError(0, chave);
}

void TMathParser::ExecutarCampo(int indiceDados, int indiceCampo)
{
    if (size_t(indiceDados) >= FUserDSList.size())
        FalhaCodigo();
    const TDadosRegistrados &registrado = FUserDSList[size_t(indiceDados)];
    // The entry exists but its data set is gone, which is reported by name and not as invalid
    // code.
    if (!registrado.Dados)
        throw EParserError(7, registrado.Nome);
    if (indiceCampo >= registrado.Dados->Campos().size())
        FalhaCodigo();
    const QVariant valor = registrado.Dados->Valor(indiceCampo);
    // A null field enters the calculation as the same null value that the NULL constant gives.
    if (valor.isNull())
        Empilhar(TValor::Nulo());
    else
        Empilhar(TValor::DeQVariant(valor));
}

// Pops the array, then the index; pushes the element.
void TMathParser::ExecutarElemento()
{
    if (FStackPos < 1)
        FalhaPilha();
    const TValor &vetor = FStack[size_t(FStackPos)];
    const TValor &indice = FStack[size_t(FStackPos - 1)];
    if (!vetor.EhVetor())
        throw EErroConversao(QStringLiteral("O valor do tipo %1 não é um vetor").arg(TValor::NomeTipo(vetor.Tipo())));
    // Converted to a whole number and counted from 0: an array of 3 values accepts 0, 1 and 2.
    const qint32 i = indice.ParaInteiro();
    const TListaValores &itens = vetor.ValorVetor();
    if (i < 0 || size_t(i) >= itens.size())
        throw EErroFaixa(QStringLiteral("Índice %1 fora dos limites do vetor").arg(i));
    TValor elemento = itens[size_t(i)];
    // The element takes the place of the index, one below the array. For M[1;2] this leaves the
    // next index right beneath it, where the following instruction expects it.
    --FStackPos;
    FStack[size_t(FStackPos)] = std::move(elemento);
}
