#pragma once

#include "ExecucaoFormula.h"

#include <QString>
#include <QStringList>

class TConjuntoDados;

// What the run screen lends to a processing run: the cancel flag and the
// progress of its progress window, and the evaluation itself (the screen's
// interpreter, or the step debugger while the clerk follows the run).
class IAcompanhamentoProcesso
{
public:
    virtual ~IAcompanhamentoProcesso() = default;
    // The clerk cancelled the run; read before every debt and instalment.
    virtual bool Cancelado() = 0;
    // The bar (position of maximo) and the key of the record being worked.
    virtual void Progresso(int posicao, int maximo, const QString &chave) = 0;
    // One evaluation of the prepared formula for the inputs already set.
    virtual void Avaliar(TFormulaRec &formula, TErroExecucao &erro) = 0;
};

// The update of debts by a formula: for each selected debt of KOLT_LDIVIDA,
// the formula once per active instalment of KOLT_DETALHE, the instalment's
// amounts written, and the debt's totals after the paid fraction.
class TProcessamentoDivida
{
public:
    // legendaChave: the caption of D000, for the log lines.
    TProcessamentoDivida(TFormulaRec &formula, IAcompanhamentoProcesso &acompanhamento, const QString &legendaChave);
    ~TProcessamentoDivida();

    // Walks dados (the selected debts) from its current row to its end, or
    // only the current row when individual. Returns the number of debts
    // processed; one line per failed debt is appended to log.
    int Processar(TConjuntoDados &dados, bool individual, QStringList &log);

private:
    TFormulaRec &FFormula;
    IAcompanhamentoProcesso &FAcompanhamento;
    QString FLegendaChave;
};
