#pragma once

#include "Excecoes.h"
#include "Valor.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <vector>

class TConjuntoDados;
class TMathParser;

// The expression language of every formula, remittance line, document and
// layout expression and dictionary validation. A parser compiles a text
// once into byte code (Compile) and evaluates the code as often as needed
// (ExecComp) against its variables, the fields of the data sets registered
// on it and its functions.
//
// The text: blanks outside quoted texts are dropped and letters upper-cased,
// so the language ignores case and blanks; texts are quoted with ' ('' for
// a quote inside). Operators, from the tightest: ^, then * /, then + -, then
// = <> >= > <= < & | together, all left-associative (2^3^2 is 64, and
// conditions joined by & or | need their own parentheses). Terms: a
// parenthesised expression, a function call NAME(a;b;...), IF(c;x;y), a
// text, a number (1.5, .5, 1E3, $FF), an element V[i;j], a data-set field
// SET->FIELD, a variable, NULL, FALSE, TRUE, or a field of the first
// registered data set.

// How names are bound at compile time.
enum TVarCompileMode {
    vcNever = 0,   // every name is looked up at evaluation
    vcSome = 1,    // variables known now are bound to their slot
    vcAlways = 2,  // a name that is nothing known now is a compile error
};

// Errors of the language, numbered as the message table of the compiler:
//   0 "Variavel não existe [%s]"        5 `Esperado "]"`
//   1 "Numero incorreto de parenteses"  6 "Campo não encontrado [%s]"
//   2 "Aspas direita não encontrada"    7 "Dataset não existe [%s]"
//   3 `Esperado ";"`                    8 "Operador esperado"
//   4 `Esperado ")"`                    9 "Nome Illegal [%s]"
// Limits of the byte code have their own messages and the number -1.
class EParserError : public EKoltErro
{
public:
    EParserError(int numero, const QString &nome = QString());
    explicit EParserError(const QString &mensagem);

    int Numero() const { return FNumero; }

    static QString TextoErro(int numero, const QString &nome);

private:
    int FNumero = -1;
};

// The arguments of a function call: the first at index 0, the highest at
// Alto() (-1 when there is none). Reading an argument that was not given
// throws EErroFaixa, so a function needs no count check of its own for the
// arguments it cannot do without.
class TArgumentos
{
public:
    TArgumentos(const TValor *valores, int quantidade) : FValores(valores), FQuantidade(quantidade) {}

    int Quantidade() const { return FQuantidade; }
    int Alto() const { return FQuantidade - 1; }
    const TValor &operator[](int indice) const;

private:
    const TValor *FValores;
    int FQuantidade;
};

// A function of the language: receives the calling parser, the arguments
// and the slot of its result (Vazio on entry).
using TRotinaFuncao = void (*)(TMathParser &parser, const TArgumentos &argumentos, TValor &resultado);

// A function in one of the function lists.
struct TFuncaoParser {
    QString Nome;            // upper case
    TRotinaFuncao Rotina;
};

class TMathParser
{
public:
    // Capacity of the evaluation stack.
    static constexpr int TamanhoPilha = 100;

    TMathParser();
    ~TMathParser();

    TMathParser(const TMathParser &) = delete;
    TMathParser &operator=(const TMathParser &) = delete;

    TVarCompileMode VarCompile() const { return FVarCompile; }
    void SetVarCompile(TVarCompileMode modo) { FVarCompile = modo; }

    // ---- Variables (names compared without regard to case; any text is a
    // name). A value creates the variable, in the lowest free slot; Vazio
    // deletes it and frees its slot for the next new variable.
    void SetVar(const QString &nome, const TValor &valor);
    // The QVariant as TValor::DeQVariant reads it.
    void SetVar(const QString &nome, const QVariant &valor);
    // Vazio when there is no such variable.
    TValor GetVar(const QString &nome) const;
    void ClearVars();
    // The names of the variables, in the order they were created.
    QStringList NomesVariaveis() const;

    // For loops that set the same variables over and over: the slot of a
    // variable (-1 when there is none) and a write into it. A slot stays
    // the variable's while it exists. SetVarSlot throws EErroFaixa for a
    // free slot; a Vazio value deletes the variable.
    int SlotVariavel(const QString &nome) const;
    // How many times SetVar had to look a name up in the table of variables
    // rather than find it among the names it met last (for the tests).
    qint64 BuscasDeNomes() const { return FBuscasDeNomes; }
    // The value of every slot, Vazio for a free one: what the compiled
    // code reads, for evaluators that read the slots themselves.
    const std::vector<TValor> &ValoresSlots() const { return FLocalVarV; }
    void SetVarSlot(int slot, const TValor &valor)
    {
        if (slot >= 0 && size_t(slot) < FLocalVarV.size() && !FLocalVarV[size_t(slot)].EhVazio() && !valor.EhVazio())
            FLocalVarV[size_t(slot)] = valor;
        else
            SetVarSlotGeral(slot, valor);
    }

    // ---- Functions of this parser and data sets
    // Adds or replaces; a null routine removes. The name must begin with a
    // letter or "_" (else error 9).
    void RegisterUserFunction(const QString &nome, TRotinaFuncao rotina);
    void UnregisterUserFunction(const QString &nome);
    void ClearFuncs();
    bool ExisteFuncao(const QString &nome) const;
    QStringList NomesFuncoes() const;
    // Adds the data set under the name, or points the name at it; a null
    // data set removes the name. The first registered is the default data
    // set, whose fields may be named alone. Not owned.
    void RegisterUserDataSet(const QString &nome, TConjuntoDados *dados);

    // ---- The built-in functions, shared by every parser
    static void RegisterClassFunction(const QString &nome, TRotinaFuncao rotina);
    static void UnregisterClassFunction(const QString &nome);
    static QStringList NomesFuncoesInternas();

    // ---- Compiling and evaluating
    // The byte code of the text; a text beginning with ":" gives an empty
    // code, which evaluates to null. Throws EParserError.
    QByteArray Compile(const QString &texto);
    const QByteArray &CompiledStr() const { return FCompiledStr; }
    // Evaluates code compiled by this parser while its functions and
    // variable slots are unchanged. Throws EParserError for a name bound by
    // name that holds no value, EErroConversao, EErroCalculo and EErroFaixa
    // (a stack of more than 100 values) by the rules of the language, and
    // whatever a function throws.
    TValor ExecComp(const QByteArray &codigo);
    TValor Exec(const QString &texto);

private:
    struct TDadosRegistrados {
        QString Nome;            // upper case
        QPointer<TConjuntoDados> Dados;
    };
    class TCompilador;
    friend class TCompilador;

    void SetVarSlotGeral(int slot, const TValor &valor);
    // The slots of the names SetVar met last, found by the identity of the
    // text (its characters' address and length), never by where that address
    // falls in a table: loops that set the same few variables by name skip
    // the hash lookup whatever the build or the hash seed. The copy of the
    // text held here keeps its characters from changing under the address.
    // The oldest is replaced; all are forgotten whenever a variable is
    // deleted.
    struct TNomeLembrado {
        QString Nome;
        int Slot = -1;
    };
    static constexpr size_t QuantidadeLembrados = 16;
    int SlotLembrado(const QString &nome) const
    {
        const QChar *dados = nome.constData();
        const qsizetype tamanho = nome.size();
        for (const TNomeLembrado &lembrado : FNomesLembrados) {
            if (lembrado.Nome.constData() == dados && lembrado.Nome.size() == tamanho)
                return lembrado.Slot;
        }
        return -1;
    }
    void Lembrar(const QString &nome, int slot);
    std::array<TNomeLembrado, QuantidadeLembrados> FNomesLembrados;
    size_t FProximoLembrado = 0;   // the entry Lembrar replaces next
    qint64 FBuscasDeNomes = 0;
    int CriarVariavel(const QString &chave, const QString &nome);
    void ExcluirVariavel(int slot);

    void Executar(const uchar *inicio, const uchar *fim);
    void Empilhar(const TValor &valor);
    void Empilhar(TValor &&valor);
    void ExecutarOperador(int operador);
    void ExecutarChamada(const std::vector<TFuncaoParser> &lista, int indice, int quantidade);
    void ExecutarSe(const uchar *&p, const uchar *fim);
    void ExecutarNome(const uchar *nome, int tamanho);
    void ExecutarCampo(int indiceDados, int indiceCampo);
    void ExecutarElemento();
    [[noreturn]] void FalhaPilha() const;
    [[noreturn]] void FalhaCodigo() const;

    TVarCompileMode FVarCompile = vcSome;
    QByteArray FCompiledStr;
    std::vector<TFuncaoParser> FUserFuncList;      // sorted by name
    std::vector<TDadosRegistrados> FUserDSList;        // in registration order
    QHash<QString, int> FLocalVars;                    // upper-case name -> slot
    QStringList FNomesVariaveis;                       // names as given, by creation
    std::vector<QString> FNomeDoSlot;                  // upper-case name of each used slot
    std::vector<TValor> FLocalVarV;                    // value of each slot; Vazio = free
    std::array<TValor, TamanhoPilha> FStack;
    int FStackPos = -1;
};
