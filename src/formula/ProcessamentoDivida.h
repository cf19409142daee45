#pragma once

#include "ExecucaoFormula.h"
#include "ParcelasDivida.h"

#include <QString>
#include <QStringList>

#include <memory>

class TConjuntoDados;
class TConsulta;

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
//
// Per instalment the inputs are set (I_RefParcela, I_NParcela,
// I_DVencimento, I_Valor_Imposto and I_Valor_Taxa as split by
// TParcelasDivida, I_Multa, I_Juros, I_Correcao, I_Desconto, I_RefDivida;
// I_Hoje, the server's date, once per run), the temporaries set to 0 and
// the kind's outputs reset (ZerarParametros) before every instalment,
// whatever the kind's TEMCARNE says: an output the formula leaves
// unassigned on an instalment's path is 0 there, never the amount of the
// instalment before. The outputs (null as 0) are rounded to 2 decimals.
//
// Each debt is one unit of work on the main connection: its instalments
// and its totals are written, and all is kept, or nothing is (a savepoint of the run's transaction, which is committed every few
// hundred debts and at the end). A debt whose formula or writes fail is
// left as it was and
// gets one line in the log ("<caption of D000> : <key> Erro: <message>");
// the run goes on with the next debt. A debt the clerk cancels in the
// middle is left as it was too. D025 takes the server's clock of the
// debt's own unit of work.
class TProcessamentoDivida
{
public:
    // legendaChave: the caption of D000, for the log lines. Prepares its
    // statements on the main connection, once for the run.
    TProcessamentoDivida(TFormulaRec &formula, IAcompanhamentoProcesso &acompanhamento, const QString &legendaChave);
    ~TProcessamentoDivida();

    TProcessamentoDivida(const TProcessamentoDivida &) = delete;
    TProcessamentoDivida &operator=(const TProcessamentoDivida &) = delete;

    // Walks dados (the selected debts, with their columns D000, D016 and
    // D038, read just before the run; the data set the formula reads
    // under the kind's letter) from its current row to
    // its end, or only the current row when individual. Returns the number
    // of debts processed, failed ones included, the one cancelled in the
    // middle not; one line per failed debt is appended to log. What was
    // done is committed when it returns (called inside a unit of work of
    // the main connection, the run is a nested unit of it).
    int Processar(TConjuntoDados &dados, bool individual, QStringList &log);

private:
    struct TTotais;

    // One debt in its own unit of work; false when the clerk cancelled it.
    bool ProcessarDivida(TConjuntoDados &dados, QStringList &log);
    // Evaluates and writes the debt's instalments and its totals; false
    // when cancelled, and a failure's text in erro.
    bool CalcularDivida(int refDivida, const QString &d016, double fracaoPaga, TErroExecucao &erro);
    void DefinirEntradas(int refDivida, const TParcelaDivida &parcela);
    void LerSaidas(bool execucao, TTotais &saidas) const;
    void GravarParcela(int refDivida, int refParcela, const TTotais &parcela);
    void GravarDivida(int refDivida, const QString &d016, double fracaoPaga, const TTotais &totais);

    TFormulaRec &FFormula;
    IAcompanhamentoProcesso &FAcompanhamento;
    QString FLegendaChave;
    QStringList FTemporarias;  // the formula's T_ results, set to 0 before every instalment
    TValor FHoje;              // I_Hoje: the server's date, once per run
    std::unique_ptr<TParcelasDivida> FParcelas;
    std::unique_ptr<TConsulta> FGravaParcela;
    std::unique_ptr<TConsulta> FGravaDivida;
    QString FChave;  // the key of the debt being worked, for the progress
    int FPassos = 0;
    int FMaximo = 0;
};
