#pragma once

#include "CodigoRapido.h"
#include "MathParser.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TConjuntoDados;
class TConsulta;

// Stored calculation formulas and the protocol every calculation follows.
//
// A formula is an ordered list of lines (UVE_FORMULA), each a result and an
// expression of the formula language:
//   - a label line: the result begins with ":" (":FIM"); it marks a target;
//   - an assignment line: the value of the expression goes to the variable
//     named by the result (upper-cased); an "C_" account result is rounded
//     to the account's decimals;
//   - a line with an empty expression does not exist for the interpreter;
//   - when an expression gives a text beginning with "::", it is a
//     directive and nothing is assigned: "::GOTO=label" continues at the
//     label, "::GOSUB=label" also remembers the line, "::RETURN" goes back
//     to the line after the last GOSUB; labels are matched without regard
//     to case; any other "::" text does nothing.
// In expressions, the kind's letter followed by "_" names a field of the
// record data set: with the letter "DA", DA_D010 is the field D010.
//
// The protocol, in order:
//   CalculoInicia();                          once per batch of work
//   TFormulaRec f = IniciaFormula(code, dataSet);
//   per record: f.Parser->SetVar("I_...", ...); ZerarParametros(f.Tipo,
//     *f.Parser) when fresh outputs are needed (in a long loop, with the
//     list SaidasZeradas(f.Tipo) worked out once); move the data set;
//     CalcularFormula(f); read f.Parser->GetVar("P_...");
//   FinalizaFormula(f);
//   CalculoFinaliza();
// Main thread only.

// Lines a run may execute before it is taken for an endless loop.
inline constexpr int LimiteLinhasExecutadas = 1000000;

// A prepared formula. Move-only; its objects belong to whoever holds it
// until FinalizaFormula (the record data set is the caller's).
struct TFormulaRec {
    std::unique_ptr<TMathParser> Parser;
    QStringList Lista_Re;        // per line: its result, upper-cased
    QList<QByteArray> Lista_Ex;  // per line: its byte code (a label line: its expression text)
    QStringList Lista_St;        // per line: its expression as stored
    // Per line: the faster way to run its code, made when the line first
    // runs (and again when Lista_Ex or the parser changed since).
    std::vector<std::unique_ptr<TCodigoRapido>> Lista_Rapida;
    QStringList Funcoes;         // what the functions library wrote about its functions
    int Codigo = 0;
    int Tipo = 0;
    int Flags = 0;
    QString Campo_Chave;
    QString LetTab;
    QString Tabela;
    QString Campo_Critica;
    bool TemConta = false;
    TConjuntoDados *Dataset = nullptr;
    // The accounts the formula uses: Variavel, Conta, Valor (0), Tipo.
    std::unique_ptr<TConjuntoDados> TM_Contas;
    // The account-decimals statement, prepared once per formula.
    std::shared_ptr<TConsulta> ConsultaDecimais;

    TFormulaRec();
    ~TFormulaRec();
    TFormulaRec(TFormulaRec &&) noexcept;
    TFormulaRec &operator=(TFormulaRec &&) noexcept;
};

// Opens the formula-functions library and takes the kind catalogue, filled
// for the running module. Pairs with CalculoFinaliza; may nest.
void CalculoInicia();
void CalculoFinaliza();
// Users of CalculoInicia not yet given back.
int CalculoUsuarios();

// Prepares the formula of that code: its kind's rules, the library's
// functions, the S_, A_, E_, I_, T_, P_, C_ and engine ("__") variables,
// the record data set under the kind's letter, and the compiled lines.
// A missing formula is told to the clerk ("Fórmula de cálculo
// inexistente!...") and gives a formula without lines. Throws
// EParserError when a line does not compile, or when a data set is given
// for a kind without a letter; EBancoDados on database failures.
TFormulaRec IniciaFormula(int codigo, TConjuntoDados *dados);

// ---- The walk over the lines
//
// CalcularFormula, the run screen's CalcularFormulaTela and its step
// debugger (ExecucaoFormula.h) all walk the prepared lines with
// TPercursoFormula: a cursor, the GOSUB stack of the walk and the count of
// lines run. They differ only in what they do when a line fails and in
// the few rules of TModoPercurso.

// A jump that cannot go where it says: "::GOTO=" or "::GOSUB=" to a label
// no line carries, or "::RETURN" with no GOSUB pending.
class EDesvioIndefinido : public EKoltErro
{
public:
    enum class TDiretiva { Goto, Gosub, Return };

    EDesvioIndefinido(TDiretiva diretiva, const QString &texto, const QString &mensagem);

    TDiretiva Diretiva() const { return FDiretiva; }
    // The directive as the line gave it ("::goto=fim").
    const QString &Texto() const { return FTexto; }

private:
    TDiretiva FDiretiva;
    QString FTexto;
};

// A walk that ran more than LimiteLinhasExecutadas lines: a jump that
// repeats without end.
class ELimiteLinhasExecutadas : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// How a walk assigns the value of a line.
struct TModoPercurso {
    // An account result (C_) that is null becomes 0 before the account's
    // rounding; otherwise a null fails the line, as the reference
    // interpreter does.
    bool ContaNulaZero = false;
    // Called after every assignment with the result name and the value
    // assigned; what it throws fails the line.
    void (*AoAtribuir)(const QString &resultado, const TValor &valor) = nullptr;
};

// What one step of a walk did.
struct TPassoFormula {
    enum class TTipo {
        Rotulo,            // a label line: nothing ran
        Atribuicao,        // the value went to the line's result
        Salto,             // "::GOTO=" to Rotulo
        Subrotina,         // "::GOSUB=" to Rotulo
        Retorno,           // "::RETURN"
        DiretivaSemEfeito  // any other "::" text
    };
    TTipo Tipo = TTipo::Rotulo;
    TValor Valor;    // the value the expression gave
    QString Rotulo;  // the label of a jump, as the directive wrote it
};

// One walk over the lines of a prepared formula, from its first line.
// The formula must outlive it.
class TPercursoFormula
{
public:
    explicit TPercursoFormula(TFormulaRec &formula, TModoPercurso modo = TModoPercurso());

    // Index of the line the next step runs.
    int Linha() const { return FLinha; }
    // The cursor is past the last line: the walk is over.
    bool Terminou() const { return FLinha >= int(FFormula.Lista_Re.size()); }
    // Runs the line at the cursor and moves the cursor (a jump lands on
    // the label line, which the next step passes). When the line fails the
    // cursor stays on it and the failure is thrown: what the expression or
    // the assignment threw, EDesvioIndefinido for a jump that cannot go,
    // and ELimiteLinhasExecutadas beyond LimiteLinhasExecutadas lines run.
    TPassoFormula Passo();
    // Moves the cursor past the line without running it.
    void Avancar() { ++FLinha; }
    // Moves the cursor past the last line.
    void Encerrar() { FLinha = int(FFormula.Lista_Re.size()); }

private:
    int PosicaoRotulo(EDesvioIndefinido::TDiretiva diretiva, const QString &texto, const QString &rotulo) const;
    void Diretiva(TPassoFormula &passo, const QString &texto);
    void Atribuir(const QString &resultado, const TValor &valor);

    TFormulaRec &FFormula;
    TModoPercurso FModo;
    int FLinha = 0;
    int FExecutadas = 0;
    std::vector<int> FRetornos;  // the lines of the pending GOSUBs
};

// Runs the lines once. A failing line is told to the clerk ("Erro na Linha
// '<expression>'") and its error thrown again; a jump to a label no line
// carries, a RETURN without GOSUB and a run beyond LimiteLinhasExecutadas
// lines fail the same way with an EKoltErro of their own.
void CalcularFormula(TFormulaRec &formula);

// Frees the parser, the lists and the accounts table.
void FinalizaFormula(TFormulaRec &formula);
