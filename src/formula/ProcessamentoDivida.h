#pragma once

#include "ExecucaoFormula.h"
#include "ParcelasDivida.h"
#include "SomasDivida.h"
#include "VetorFormulas.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IControleProgresso;
class TConjuntoDados;
class TConsulta;
class TExecucaoLote;

// The update of debts by a formula: for each selected debt of KOLT_LDIVIDA,
// the formula once per active instalment of KOLT_DETALHE, the instalment's
// amounts written, and the debt's totals after the paid fraction.
//
// Per instalment the inputs are set (I_RefParcela, I_NParcela,
// I_DVencimento, I_Valor_Imposto and I_Valor_Taxa as split by
// TParcelasDivida, I_Multa, I_Juros, I_Correcao, I_Desconto, I_RefDivida;
// I_Hoje, the server's date, once per run), the temporaries set to 0 and
// the kind's outputs reset (ZerarParametros, worked out once per run)
// before every instalment, whatever the kind's TEMCARNE says: an output the
// formula leaves unassigned on an instalment's path is 0 there, never the
// amount of the instalment before. The outputs (null as 0) are rounded to
// 2 decimals.
//
// The debts are the items of a batch (TExecucaoLote) on the main
// connection, confirmed two thousand at a time: a debt's instalments and
// totals are all kept, or none are. A debt whose formula or writes fail is
// left as it was and gets one line in the log ("<caption of D000> : <key>
// Erro: <message>"); the run goes on with the next debt. A lost connection
// ends the run and reaches the caller, the debts confirmed before kept. A
// stop the clerk asks (the progress's stop request) is heard before every
// debt and instalment and after every evaluation: the debt under way is
// left as it was, and the run ends. D025 takes the server's clock of the
// debt's unit of work.
class TProcessamentoDivida
{
public:
    // One evaluation of the prepared formula for the inputs already set:
    // the run screen's interpreter (CalcularFormulaTela), or the step
    // debugger while the clerk follows the run.
    using TAvaliacao = std::function<void(TFormulaRec &formula, TErroExecucao &erro)>;

    // Debts confirmed together unless told otherwise (ConfirmarACada): a
    // commit writes the engine's dirty pages to disk, and on 100,000 debts
    // (bench/bench_processamento_divida.cpp) 500 per commit took a third
    // longer than 2,000; a failing debt costs its chunk's work once more.
    static constexpr int DividasPorConfirmacao = 2000;

    // progresso may be null; legendaChave: the caption of D000, for the log
    // lines. Works out the kind's outputs and prepares its statements on
    // the main connection, once for the run.
    TProcessamentoDivida(TFormulaRec &formula, IControleProgresso *progresso, const QString &legendaChave,
                         TAvaliacao avaliacao = CalcularFormulaTela);
    ~TProcessamentoDivida();

    TProcessamentoDivida(const TProcessamentoDivida &) = delete;
    TProcessamentoDivida &operator=(const TProcessamentoDivida &) = delete;

    // Debts per confirmation (1: each debt alone, as when the clerk follows
    // the run in the debugger: a failing debt's chunk would run again).
    void ConfirmarACada(int dividas) { FDividasPorConfirmacao = dividas; }

    // Walks dados (the selected debts, with their columns D000, D010, D016,
    // D029 and D038, read just before the run; the data set the formula reads
    // under the kind's letter) from its current row to its end, or only
    // the current row when individual. Returns the number of debts
    // processed, failed ones included, the one stopped in the middle not;
    // one line per failed debt is appended to log. What was done is
    // committed when it returns (called inside a unit of work of the main
    // connection, the run's units are nested in it). Throws EBancoDados
    // when the connection is lost.
    int Processar(TConjuntoDados &dados, bool individual, QStringList &log);

private:
    using TTotais = TSomasDivida;

    // One debt, as an item of the batch: throws EKoltErro when it fails,
    // EAbortado when the clerk stopped it.
    void ProcessarDivida(TConjuntoDados &dados);
    void CalcularDivida(int refDivida, const QString &d016, double fracaoPaga);
    void DefinirEntradas(int refDivida, const TParcelaDivida &parcela);
    void LerSaidas(bool execucao, TTotais &saidas) const;
    void GravarParcela(int refDivida, int refParcela, const TTotais &parcela);
    void GravarDivida(int refDivida, const QString &d016, double fracaoPaga, const TTotais &totais);
    // Throws EAbortado when the clerk asked to stop.
    void VerificarParada() const;

    TFormulaRec &FFormula;
    IControleProgresso *FProgresso;
    QString FLegendaChave;
    TAvaliacao FAvaliacao;
    int FDividasPorConfirmacao = DividasPorConfirmacao;
    QStringList FTemporarias;          // the formula's T_ results, set to 0 before every instalment
    QList<TSaidaZerada> FSaidasZeradas;  // the kind's outputs reset before every instalment
    TValor FHoje;                      // I_Hoje: the server's date, once per run
    std::unique_ptr<TParcelasDivida> FParcelas;
    std::unique_ptr<TConsulta> FGravaParcela;
    std::unique_ptr<TConsulta> FGravaDivida;
    const TExecucaoLote *FLote = nullptr;  // the run under way
    // The total and the status (-1: null) of the debt under way as they
    // were read: its write requires them unchanged.
    struct TLida {
        double Total = 0;
        int Status = -1;
    };
    TLida FLida;
};
