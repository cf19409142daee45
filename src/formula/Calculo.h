#pragma once

#include "MathParser.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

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
//     *f.Parser) when fresh outputs are needed; move the data set;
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

// Runs the lines once. A failing line is told to the clerk ("Erro na Linha
// '<expression>'") and its error thrown again; a jump to a label no line
// carries, a RETURN without GOSUB and a run beyond LimiteLinhasExecutadas
// lines fail the same way with an EKoltErro of their own.
void CalcularFormula(TFormulaRec &formula);

// Frees the parser, the lists and the accounts table.
void FinalizaFormula(TFormulaRec &formula);
