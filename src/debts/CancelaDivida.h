#pragma once

#include "ExecucaoLote.h"

#include <QList>
#include <QString>

#include <memory>

class IControleProgresso;
struct TInfoOcorrencia;


// The kinds of the quick filter of the cancellation by filter.
enum class TFiltroRapidoCancela { Devedor, InscricaoDivida, InscricaoOrigem, PesquisaTotal };

// "Cancelar Débitos": which debts the cancellation by filter offers.
enum class TEstagioCancela { CobrancaAmigavel = 0, EmExecucao = 1, Ambos = 2 };

// A debt of the list to cancel.
struct TDividaCancelar
{
    int Divida = 0;                  // D000
    QString Ano;                     // D004
    double ValorOrigem = 0;          // D009
    double ValorAtualizado = 0;      // D010
    QString Inscricao;               // D019
    QString Ajuizamento;             // D016
    int Execucao = 0;                // ID_EXECUCAO
    int Status = 0;                  // D029
    QString Devedor;                 // D013, the debtor's name as listed

    bool EmExecucao() const { return Ajuizamento == QLatin1String("S"); }
};

// A cancellation batch of earlier runs.
struct TLoteCancelamentoDivida
{
    int Lote = 0;
    int Quantidade = 0;
    // "Lote <n> - <quantidade> Dívidas"
    QString Texto() const;
};

// What a run did.
struct TResultadoCancelaDivida
{
    int Lote = 0;                    // the batch number drawn for the run
    QList<int> Canceladas;
    QList<int> NaoCanceladas;        // refused, in list order
    bool Interrompido = false;
};

// The cancellation of a hand-picked list of debts ("Cancelamento de Dívida
// Ativa"): the conditions of its quick filter and of the filing stage, the
// list of debts to cancel, the run that cancels them under one numbered
// batch, and the batches of earlier runs.
class TCancelaDivida
{
public:
    static constexpr int OperacaoCancelamento = 12;   // ID_OPERACAO of these batches
    static constexpr int MotivoDivida = 120;
    static constexpr int MotivoExecucao = 132;

    // The quick filter's condition on KOLT_LDIVIDA. The inscription of the
    // debt is read as a whole number and the origin inscription as a text
    // of at most 20 characters, written as a literal; an empty text, a text
    // that is not a number, or no person gives ERecusa ("Filtro",
    // "Filtro Inválido").
    static QString FiltroRapido(TFiltroRapidoCancela tipo, const QString &texto, int pessoa);
    // The filing-stage condition, " and (...)" or empty.
    static QString FiltroEstagio(TEstagioCancela estagio);
    // The grid's condition before any filter (debts not settled, cancelled
    // or beyond) and once the clerk filtered (open debts only).
    static QString CondicaoInicial(const QString &filtro, const QString &filtroEstagio);
    static QString CondicaoPesquisa(const QString &filtro, const QString &filtroEstagio);

    // ---- The list
    // The debts as the list shows them, in the order given; a key no debt
    // has is left out.
    static QList<TDividaCancelar> LerDividas(const QList<int> &dividas);
    const QList<TDividaCancelar> &Lista() const { return FLista; }
    // Adds the debts not listed yet; the number added.
    int Adicionar(const QList<TDividaCancelar> &dividas);
    void Retirar(const QList<int> &dividas);
    void Limpar() { FLista.clear(); }
    bool Contem(int divida) const;
    // How many listed debts are at stage 'S', and how many are not.
    int DebitosEmExecucao() const;
    int DebitosCobrancaAmigavel() const;
    // Removes the listed debts at stage 'S' (emExecucao) or the others;
    // the number removed.
    int RemoverPorEstagio(bool emExecucao);

    // ---- The run
    // Cancels every listed debt, each one unit of work: the cancellation
    // (CancelarDivida; a debt of an execution only when
    // cancelarEmExecucao), its batch row and its occurrence (motive 120)
    // when the module parameter PROCESSO is 0, or 2 with a process given.
    // A debt the cancellation leaves as it is, or that fails, is refused
    // whole: no batch row, no occurrence. Afterwards, unless PROCESSO is 1
    // or the stage is friendly collection, the executions of the cancelled
    // debts that ended cancelled (status 4) get the same process (motive
    // 132). The list is emptied. Asks for the process itself as PROCESSO
    // says; a mandatory dialog left gives ERecusa.
    TResultadoCancelaDivida Cancelar(TEstagioCancela estagio, bool cancelarEmExecucao,
                                     IControleProgresso *progresso);
    // The refusals of the last run.
    const QList<TRecusaLote> &Recusas() const;

    // ---- Batches
    static QList<TLoteCancelamentoDivida> Lotes();
    // The debts of a batch with their current values, for the batch tab:
    // D000, D019, NOME_RAZAO, D004, D009, D010, D029, STATUS (execution).
    static QString SqlDividasDoLote();   // :LOTE

private:
    QList<TDividaCancelar> FLista;
    std::unique_ptr<TExecucaoLote> FExecucao;   // the last run
};
