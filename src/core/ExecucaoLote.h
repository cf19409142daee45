#pragma once

#include <QList>
#include <QString>

#include <functional>

class IControleProgresso;

// An item of a batch that was not done, and why (the message of the error
// that refused it).
struct TRecusaLote
{
    QString Item;
    QString Motivo;
};

// How a batch ended.
struct TResultadoLote
{
    int Concluidos = 0;          // items whose unit was confirmed
    int Recusados = 0;           // items refused (see TExecucaoLote::Recusas)
    bool Interrompido = false;   // stopped before its last item
};

// Runs the items of a batch (notices to issue, instalments to update, debts
// to inscribe) one after another, each in its own unit of work on the
// connection: a nested unit with its savepoint when the caller holds a
// transaction, a transaction of its own otherwise. An item refused by one
// of the program's errors is undone alone, written to the refusal log with
// the error's message, and the run goes on with the next item; a lost
// connection ends the run (no further item could be written) and reaches
// the caller.
//
// The progress bar counts the items with the elapsed and remaining times
// and names the item just done. Between items the run reads the bar's stop
// request; an item that gives up on purpose (EAbortado: the clerk said no
// to a question of the item) stops the run the same way. Either way the
// items done so far stay done.
//
// At the end the window shows the refusal log (MostrarRecusas) and, only
// after the caller's own transaction was confirmed, says the process ended.
class TExecucaoLote
{
public:
    // The work of the item at that position (from 0). Throws one of the
    // program's errors to refuse the item.
    using TTrabalhoItem = std::function<void(int indice)>;
    // How the item at that position is named in the bar and in the log.
    using TNomeItem = std::function<QString(int indice)>;

    // progresso may be null (a batch run by code, without a window).
    TExecucaoLote(const QString &conexao, IControleProgresso *progresso);

    // Runs the items 0 .. quantidade - 1; texto heads the bar. Starts a new
    // refusal log.
    TResultadoLote Executar(int quantidade, const QString &texto, const TNomeItem &nome,
                            const TTrabalhoItem &trabalho);

    // The refused items of the last run, in order.
    const QList<TRecusaLote> &Recusas() const { return FRecusas; }

    // Shows the refused items of the last run in the alert window, under
    // the title; nothing when none was refused.
    void MostrarRecusas(const QString &titulo) const;

    // The same items in a bare loop: no unit per item, no progress, no stop
    // request and no log; the first error ends it. What the work costs
    // without this helper, as the baseline of its benchmark.
    static void ExecutarSemControle(int quantidade, const TTrabalhoItem &trabalho);

private:
    bool ExecutarItem(int indice, const TNomeItem &nome, const TTrabalhoItem &trabalho, TResultadoLote &resultado);

    QString FConexao;
    IControleProgresso *FProgresso;
    QList<TRecusaLote> FRecusas;
};
