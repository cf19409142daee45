#pragma once

#include "ExecucaoFormula.h"
#include "ExecucaoLote.h"
#include "ParcelasDivida.h"
#include "SomasDivida.h"
#include "VetorFormulas.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IControleProgresso;
class TConjuntoDados;
class TConsulta;
class TFatiasDivida;

// Which rules of the two formula runs over debts apply.
//  - Tela, the formula run screen's: the temporaries (T_) set to 0 before
//    every instalment; the guides and the fees only for a debt in
//    execution (D016 'S'), whose formula goes to D055 (D054 otherwise);
//    the inscription values taken while all three are null; the total
//    from the rounded sums.
//  - Atualizacao, the debt updater's: I_DIVIDAS the caller's list and
//    _MODULO the debt's D001; the temporaries kept from one instalment to
//    the next; the guides and the fees for every debt, the formula to D055
//    for a debt in an execution (ID_EXECUCAO), to D054 otherwise; the
//    inscription values from the P_*_INSC outputs (0 standing for the
//    output itself), taken while none of the three holds an amount; the
//    total from the sums as computed.
enum class TRegrasProcessamento { Tela, Atualizacao };

struct TOpcoesProcessamento {
    TRegrasProcessamento Regras = TRegrasProcessamento::Tela;
    // The reference date: I_Hoje with its time, and D025. Invalid: I_Hoje
    // the server's date, D025 its clock as each debt is written.
    QDateTime Referencia;
    // I_DIVIDAS (Atualizacao).
    QString ListaDividas;
    // Called after each instalment's evaluation.
    std::function<void(TFormulaRec &formula)> AoCalcular;
    // The discount of an instalment that has discount rows not
    // reversed, in place of its stored DESCONTO (the others count 0).
    std::function<double(int refDivida, int refParcela)> DescontoParcela;
    // The run is one unit of work, nested in the caller's when it holds
    // one: a debt that fails ends the run with its error, and a stop
    // with EAbortado, the unit undone whole (debts another clerk changed
    // are still refused and the run goes on).
    bool UmaUnidade = false;
};

// The update of debts by a formula, the one engine for the run screen and
// the debt updater (IAtualizaDivida): for each selected debt of
// KOLT_LDIVIDA, the formula once per active instalment of KOLT_DETALHE, the
// instalment's amounts written, and the debt's totals after the paid
// fraction.
//
// Per instalment the inputs are set (I_RefParcela, I_NParcela,
// I_DVencimento, I_Valor_Imposto and I_Valor_Taxa as split by
// TParcelasDivida, I_Multa, I_Juros, I_Correcao, I_Desconto, I_RefDivida;
// I_Hoje, the reference date, once per run) and the kind's outputs reset
// (ZerarParametros, worked out once per run) before every instalment: an
// output the formula leaves unassigned on an instalment's path is 0 there,
// never the amount of the instalment before. The outputs (null as 0) are
// rounded to 2 decimals.
//
// The debts are the items of a batch (TExecucaoLote) on the main
// connection, confirmed two thousand at a time: a debt's instalments and
// totals are all kept, or none are. A debt whose formula or writes fail is
// left as it was and refused (Recusas); the run goes on with the next debt.
// A lost connection ends the run and reaches the caller, the debts
// confirmed before kept. A stop the clerk asks (the progress's stop
// request) is heard before every debt and instalment and after every
// evaluation: the debt under way is left as it was, and the run ends.
//
// A debt is written only while it is still as the run read it (its total,
// paid fraction, state of execution and status): one that another clerk
// changed in between keeps that clerk's values, instalments included, and
// is refused.
class TProcessamentoDivida
{
public:
    // One evaluation of the prepared formula for the inputs already set:
    // the run screen's interpreter (CalcularFormulaTela), the step debugger
    // while the clerk follows the run, or the plain interpreter.
    using TAvaliacao = std::function<void(TFormulaRec &formula, TErroExecucao &erro)>;

    using TRegras = TRegrasProcessamento;
    using TOpcoes = TOpcoesProcessamento;

    // Debts confirmed together unless told otherwise (ConfirmarACada): a
    // commit writes the engine's dirty pages to disk, and on 100,000 debts
    // (bench/bench_processamento_divida.cpp) 500 per commit took a third
    // longer than 2,000; a failing debt costs its chunk's work once more.
    static constexpr int DividasPorConfirmacao = 2000;
    // References of a list read together (ProcessarLista), bound to
    // statements prepared once: a list of literals would make a new
    // statement per slice, and a whole list in one text would pass the size
    // a Firebird statement may have.
    static constexpr int DividasPorLeitura = 100;

    // progresso may be null; legendaChave: the caption of D000, for the log
    // lines. Works out the kind's outputs and prepares its statements on
    // the main connection, once for the run.
    TProcessamentoDivida(TFormulaRec &formula, IControleProgresso *progresso, const QString &legendaChave,
                         TAvaliacao avaliacao = CalcularFormulaTela, TOpcoes opcoes = TOpcoes());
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
    // one line per failed debt is appended to log ("<caption of D000> :
    // <key> Erro: <message>"). What was done is committed when it returns
    // (called inside a unit of work of the main connection, the run's units
    // are nested in it). Throws EBancoDados when the connection is lost.
    int Processar(TConjuntoDados &dados, bool individual, QStringList &log);

    // The debts of the list, in its order, read a slice at a time into
    // dados (the data set the formula reads) by sqlFatia, a select of
    // KOLT_LDIVIDA aliased "a" with "%1" where the slice's condition on
    // a.D000 goes; a debt the slice no longer gives is refused as changed.
    // The instalments of a slice are read by one statement. texto heads
    // the bar.
    TResultadoLote ProcessarLista(TConjuntoDados &dados, const QList<int> &dividas, const QString &sqlFatia,
                                  const QString &texto);

    // The debts the last run refused, with the reason.
    const QList<TRecusaLote> &Recusas() const { return FRecusas; }

    // "coluna in (:XREF0, ..., :XREF99)": the condition of a slice of at
    // most DividasPorLeitura references, one text for every slice.
    static QString CondicaoFatia(const QString &coluna);
    // The slice's references to the condition's placeholders; a short
    // slice repeats its last reference.
    static void VincularFatia(TConsulta &consulta, const QList<int> &dividas);
    static void VincularFatia(TConjuntoDados &dados, const QList<int> &dividas);

private:
    using TTotais = TSomasDivida;
    struct TSaidas;
    // The debt under way as it was read.
    struct TLida {
        int Divida = 0;
        QString Modulo;
        QString D016;   // empty for null: a null text would match no row
        double FracaoPaga = 0;
        double Total = 0;
        int Status = -1;   // -1: null
    };

    // Runs the items on the batch: nome names an item, irPara makes it the
    // current debt of dados (false: the debt is no longer there).
    TResultadoLote Executar(int quantidade, const QString &texto, const TExecucaoLote::TNomeItem &nome,
                            const std::function<bool(int indice)> &irPara, TConjuntoDados &dados);
    // One debt, as an item of the batch: throws EKoltErro when it fails,
    // EAbortado when the clerk stopped it.
    void ProcessarDivida(TConjuntoDados &dados);
    void DefinirEntradas(const TLida &lida, const TParcelaDivida &parcela);
    void LerSaidas(bool execucao, TSaidas &saidas) const;
    double Desconto(int refDivida, const TParcelaDivida &parcela) const;
    void GravarParcela(int refDivida, int refParcela, const TSaidas &saidas);
    // False, nothing written, when the debt is no longer as it was read.
    bool GravarDivida(const TLida &lida, const TTotais &totais);
    double Total(double fracaoPaga, const TTotais &totais) const;
    // Throws EAbortado when the clerk asked to stop.
    void VerificarParada() const;
    bool Atualizacao() const { return FOpcoes.Regras == TRegras::Atualizacao; }

    TFormulaRec &FFormula;
    IControleProgresso *FProgresso;
    QString FLegendaChave;
    TAvaliacao FAvaliacao;
    TOpcoes FOpcoes;
    int FDividasPorConfirmacao = DividasPorConfirmacao;
    QStringList FTemporarias;          // the formula's T_ results, set to 0 before every instalment
    QList<TSaidaZerada> FSaidasZeradas;  // the kind's outputs reset before every instalment
    TValor FHoje;                      // I_Hoje, once per run
    std::unique_ptr<TParcelasDivida> FParcelas;
    std::unique_ptr<TConsulta> FGravaParcela;
    std::unique_ptr<TConsulta> FGravaDivida;
    TExecucaoLote *FLote = nullptr;       // the run under way
    TFatiasDivida *FFatias = nullptr;     // the slices of the list under way
    QList<TRecusaLote> FRecusas;
};
