#pragma once

#include "Excecoes.h"
#include "ExecucaoLote.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class IControleProgresso;
struct TFormulaRec;

// The debt updater: brings a list of inscribed debts up to a reference date
// with the module's update formula (kind 2), once per active origin
// instalment of each open debt, and stores the fine, interest, correction,
// guides and fees it returns on the instalments and, summed, on the debt.
// The payment core, the debt register and the agreements all create it;
// the agreements implement it, and the program registers the factory
// (TFabrica<IAtualizaDivida>::Criar()).
//
// The calling protocol: create one; set FormulaPadrao where the caller has
// a module parameter for it, ExibeForm false for batch or background use,
// OnCalc where extra formula variables are collected; then, per update,
// SetConcatenacaoD000 with the debts, CalculoObrigatorio as required,
// Preparar, Calcular, and read FormulaUsada (other than SemFormula: a
// formula ran). Callers catch the errors of Preparar and Calcular and show
// or log their message.

// No update formula exists for the module.
class ESemFormula : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// The update formula has no line for one of the outputs it must give.
class EParametroNaoInicializado : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

class IAtualizaDivida
{
public:
    // Called after each instalment's formula run, with the formula whose
    // parser holds its variables.
    using TAoCalcular = std::function<void(TFormulaRec &formula)>;

    // FormulaUsada when no update formula exists.
    static constexpr int SemFormula = -999;

    virtual ~IAtualizaDivida() = default;

    // The debts to update: their references (D000) separated by ",".
    // Throws EKoltErro, keeping the list it had, when an item is not an
    // integer. Until a list is set every open debt is selected.
    virtual void SetConcatenacaoD000(const QString &dividas) = 0;
    // The list as an SQL condition on D000: IN lists of at most 100
    // references joined by OR, in one pair of parentheses.
    virtual QString ConcatenacaoD000() const = 0;

    // The formula to use without asking; 0 or less lets the updater choose
    // (and the choice becomes the default for later runs).
    virtual void SetFormulaPadrao(int codigo) = 0;
    virtual int FormulaPadrao() const = 0;
    // The choice of formula cannot be cancelled.
    virtual void SetCalculoObrigatorio(bool obrigatorio) = 0;
    virtual bool CalculoObrigatorio() const = 0;
    // Whether the run shows its progress window (true unless told).
    virtual void SetExibeForm(bool exibe) = 0;
    virtual bool ExibeForm() const = 0;
    // The reference date of the run (the server's date and time at
    // creation, then what Preparar sets).
    virtual void SetHoje(const QDateTime &hoje) = 0;
    virtual QDateTime Hoje() const = 0;
    virtual void SetOnCalc(TAoCalcular aoCalcular) = 0;
    // The bar and the stop request of the run, filled by the window layer
    // (the progress window when ExibeForm); none when null.
    virtual void SetProgresso(IControleProgresso *progresso) = 0;
    // False from the start of a run to its successful end.
    virtual bool Calculado() const = 0;

    // Selects the debts and settles the formula: the reference date is
    // dataAtualizacao, or the server's date and time when it is not valid.
    // Asks the clerk to choose when several formulas exist and no default
    // is set; a cancelled choice prepares nothing. Throws ESemFormula
    // (once per object; later calls prepare nothing) or
    // EParametroNaoInicializado.
    virtual void Preparar(const QDateTime &dataAtualizacao = QDateTime()) = 0;
    // Runs the prepared formula over the selected debts in one unit of
    // work (a savepoint inside the caller's transaction); nothing without a
    // successful Preparar. A failure, or a stop the clerk confirmed, undoes
    // the run's writes and reaches the caller. Each Calcular needs a fresh
    // Preparar. A debt that another clerk changed (its total, paid
    // fraction or status) between the run's reading and its writing is
    // left as the other clerk made it and refused (Recusas); the run goes
    // on.
    virtual void Calcular() = 0;
    // The debts the last Calcular refused, by D000, with the reason. The
    // window that ran the update shows them, under TituloRecusas, once its
    // action is done.
    virtual QList<TRecusaLote> Recusas() const { return {}; }
    static QString TituloRecusas() { return QStringLiteral("Atualização de Debito"); }
    // The code of the formula in use; SemFormula when none exists; the
    // default (0 or less) when the clerk cancelled the choice.
    virtual int FormulaUsada() const = 0;
    // Recomputes D010 of the listed debts from their stored instalment
    // values, without a formula; nothing for an empty list.
    virtual void CalcularD010() = 0;
    // The discount of an instalment: its non-reversed discount rows in
    // order, a percentage applying to what the earlier rows left of the
    // instalment's stored amounts. Not rounded; writes nothing.
    virtual double AtualizaDescontoDetalhe(int refDivida, int refParcela) = 0;
};
