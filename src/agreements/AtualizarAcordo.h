#pragma once

#include "ExecucaoFormula.h"
#include "ExecucaoLote.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class IControleProgresso;
class TConsulta;

// The update of agreements by a formula of the module's kind 3: for every
// inscription of the listed debts in agreement, once, the formula runs on
// each open instalment of the agreement carnês of that inscription's debts
// (paid and closed ones stay as they are) and the instalment gets the new
// value P_Valor_Parcela, rounded to cents. The value before the first
// recomputation is kept in VL_ORIGINAL and is what later runs start from
// (I_Valor_Parcela), so a run repeated with the same formula gives the same
// values.
//
// Each inscription is one item of a batch (TExecucaoLote): its instalments
// change together or not at all. The inscriptions are confirmed in chunks
// (ConfirmarACada); a formula that fails stops the run with its error, the
// inscriptions before it kept and its own undone. The carnês written are
// locked with their instalments, which must stand as the run read them: an
// inscription whose carnê another station changed meanwhile (a payment,
// another value) is refused, with what changed, and the run goes on.
class TAtualizarAcordo
{
public:
    static constexpr int TipoFormula = 3;

    // One evaluation of the prepared formula for the inputs already set:
    // the run screen's interpreter, or the step mode while the clerk
    // follows the run.
    using TAvaliacao = std::function<void(TFormulaRec &formula, TErroExecucao &erro)>;

    // The module's kind-3 formula that has lines, the lowest code first; 0
    // when there is none.
    static int FormulaAtual();

    // Refuses (EKoltErro) a formula without a line for an obligatory
    // output of the kind.
    static void ConferirSaidas(const TFormulaRec &formula);

    TAtualizarAcordo(TFormulaRec &formula, IControleProgresso *progresso, TAvaliacao avaliacao = CalcularFormulaTela);
    ~TAtualizarAcordo();
    TAtualizarAcordo(const TAtualizarAcordo &) = delete;
    TAtualizarAcordo &operator=(const TAtualizarAcordo &) = delete;

    // Runs over the inscriptions (D019) of the debts in their order,
    // consecutive repeats once. Returns the number of inscriptions
    // processed (Recusas() lists those refused). Throws EKoltErro with the
    // formula's error. A stop asked through the progress ends the run:
    // between inscriptions, or in the middle of one after an evaluation,
    // whose inscription is then undone.
    int Processar(const QStringList &inscricoes);

    // Inscriptions per confirmation (TExecucaoLote::ConfirmarACada). A run
    // the clerk follows confirms each alone: an undone chunk would run its
    // formulas again before the clerk's eyes.
    void ConfirmarACada(int inscricoes) { FPorConfirmacao = inscricoes; }

    // The inscriptions the last run refused, and why.
    const QList<TRecusaLote> &Recusas() const { return FRecusas; }

private:
    void ProcessarInscricao(const QString &inscricao);

    TFormulaRec &FFormula;
    IControleProgresso *FProgresso;
    TAvaliacao FAvaliacao;
    // Few commits: the inscriptions' order (as text) scatters their
    // instalments over the table, and each commit writes again the pages
    // an earlier one wrote.
    int FPorConfirmacao = 5000;
    TExecucaoLote *FLote = nullptr;
    QList<TRecusaLote> FRecusas;
    std::unique_ptr<TConsulta> FParcelas;
    std::unique_ptr<TConsulta> FTravaParcelas;
    std::unique_ptr<TConsulta> FValor;
};
