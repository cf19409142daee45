#pragma once

#include "Calculo.h"
#include "Valor.h"

#include <QString>

// How the run screen evaluates a prepared formula (TFormulaRec of
// IniciaFormula). The walk over the lines is that of CalcularFormula, with
// what a batch over many records needs instead of dialogs:
//   - a failing line ends the evaluation and leaves its text in a
//     TErroExecucao; nothing is shown and nothing is thrown, so the caller
//     logs the record and goes on with the next;
//   - a jump to a label no line carries gives "Goto para local indefinido"
//     or "Gosub para local indefinido";
//   - an E_ result is stored in the variables register as soon as its line
//     runs (GravarEstatica);
//   - an account result (C_) that is null or unassigned becomes 0 before
//     the account's rounding.

// The outcome of one evaluation; empty when it went through.
struct TErroExecucao {
    QString Mensagem; // the parser's message, or the jump's text
    QString Linha;    // the line's result, " = " and its expression; for a jump, the directive upper-cased

    bool Vazio() const { return Mensagem.isEmpty(); }
    void Limpar()
    {
        Mensagem.clear();
        Linha.clear();
    }
};

// Stores the value of an E_ variable in the variables register of the
// running module and competence, in the main connection (inside the unit
// of work open there, if any); an unassigned or null value is stored as an
// empty text, a logical value as "S" or "N" (as the register keeps it), any
// other as its text. A name longer than the register's column has no row
// and stores nothing. The statement is prepared once per connection and
// reused (SentencasPreparadas.h).
void GravarEstatica(const QString &variavel, const TValor &valor);

// One evaluation of the whole formula, as described above. erro is cleared
// first. A failing line leaves its message and "<result> = <expression>"
// in erro; a jump to a missing label its text and the directive
// upper-cased; a "::RETURN" with no GOSUB pending "Return sem Gosub
// correspondente"; a walk beyond LimiteLinhasExecutadas lines the limit's
// message.
void CalcularFormulaTela(TFormulaRec &formula, TErroExecucao &erro);

// The step debugger: one evaluation of the formula walked line by line,
// with the rules of the run above (E_ results stored at once, a null
// account result 0). It holds its own GOSUB stack; the formula must
// outlive it.
//
// A step whose expression fails assigns nothing, gives the message in
// TPasso::Excecao and moves on to the next line: the clerk watching sees
// it and goes on. A jump that cannot go ends the evaluation: its text goes
// to Erro() and the cursor past the last line.
class TDepuracaoFormula
{
public:
    // What one step did.
    struct TPasso {
        bool Executou = false; // false for a label line
        QString Resultado;     // the line's result name
        QString Expressao;     // its source expression
        TValor Valor;          // the value the expression gave (Retorno)
        QString Excecao;       // the message of an expression that failed; nothing was assigned
    };

    explicit TDepuracaoFormula(TFormulaRec &formula);

    // Index of the next line to run.
    int LinhaNo() const { return FPercurso.Linha(); }
    // Every line has run (or a jump failed): the evaluation is over.
    bool Terminou() const;
    // Runs the line at LinhaNo and moves the cursor; the value of a jump
    // is the text "[Salto para <label>]", of a return "[Retorna]". Erro()
    // is cleared first. Past the end it does nothing.
    TPasso ProximaLinha();
    // Runs the remaining lines without stopping, as CalcularFormulaTela
    // does: nobody watches them, so a failing line ends the evaluation
    // with its text in Erro().
    void ExecutarRestante();
    // The failed jump of the evaluation, if any.
    const TErroExecucao &Erro() const { return FErro; }

private:
    TFormulaRec &FFormula;
    TPercursoFormula FPercurso;
    TErroExecucao FErro;
};
