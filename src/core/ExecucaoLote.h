#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class IControleProgresso;

// An item of a batch that was not done, and why (the message of the error
// that refused it).
struct TRecusaLote
{
    int Indice = -1;   // its position in the run, from 0
    QString Item;
    QString Motivo;
};

// The notice over a batch's refused items: "1 item não foi processado."
// or "N itens não foram processados.".
QString AvisoRecusas(qsizetype quantidade);

// How a batch ended.
struct TResultadoLote
{
    int Concluidos = 0;          // items whose unit was confirmed
    int Recusados = 0;           // items refused (see TExecucaoLote::Recusas)
    bool Interrompido = false;   // stopped before its last item
};

// The one way to run the items of a batch (notices to issue, instalments
// to update, debts to inscribe): one after another, on one connection, each
// item kept or refused alone.
//
// By default each item is a unit of work of its own: a nested unit with
// its savepoint when the caller holds a transaction, a transaction of its
// own otherwise. Where the volume asks for it (ConfirmarACada), the items
// go in chunks of N, each chunk one unit (a transaction, or a nested unit
// of the caller's), its items joined without savepoints; when an item of a
// chunk fails, the chunk is undone and run again item by item, each with a
// savepoint, so that only the failing item is refused and no item is
// written twice. Items run that way must do nothing outside the database
// but through TTransacao::AposConfirmar (a nested unit without savepoint
// around the item serves), and must ask the clerk nothing: an undone
// chunk's items run again.
//
// An item refused by one of the program's errors is undone alone, written
// to the refusal log with the error's message, and the run goes on with
// the next item, or stops there when asked (PararNaPrimeiraRecusa). A lost
// connection ends the run (no further item could be written) and reaches
// the caller; the chunk under way is lost with it, earlier chunks stay.
//
// The progress bar counts the items with the elapsed and remaining times
// and names the item just done. Between items the run reads the bar's stop
// request; an item that gives up on purpose (EAbortado: the clerk said no
// to a question of the item, or the item saw the stop request in the
// middle) stops the run the same way, itself undone. Either way the items
// done before stay done.
//
// At the end the window shows the refusal log (Dialogos().MostrarRecusas
// with Recusas()) and, only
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

    // Items per confirmation; 0 or 1 (the default): each item its own unit.
    void ConfirmarACada(int itens) { FItensPorConfirmacao = itens; }
    // The run stops at its first refused item, the items before it kept.
    void PararNaPrimeiraRecusa(bool parar) { FPararNaRecusa = parar; }
    // The units the item's helpers open (an occurrence's, a change
    // memory's, a cancellation's) join the item's without savepoints of
    // their own, so that an item sends none per helper: on Firebird each
    // costs more the longer the transaction grows. For items whose helpers
    // let every failure reach the item, which is then undone whole; a helper
    // that catches a failure of its own unit and goes on dooms the item.
    void JuntarUnidadesDosItens(bool juntar) { FJuntarUnidades = juntar; }
    // Items that open their own units (a court call between a claim and
    // the writing of its answer, which must not wait inside a unit): the
    // run opens none around an item and ignores ConfirmarACada. An item
    // refuses itself with RecusarAntesDeEscrever; an error it throws ends
    // the run and reaches the caller (EAbortado stops it quietly), the
    // items before it kept.
    void ItensComUnidadesProprias(bool proprias) { FUnidadesProprias = proprias; }

    // Runs the items 0 .. quantidade - 1; texto heads the bar. Starts a new
    // refusal log. Throws EKoltErro when this run is already under way.
    TResultadoLote Executar(int quantidade, const QString &texto, const TNomeItem &nome,
                            const TTrabalhoItem &trabalho);
    // Between Executar's start and its end.
    bool EmExecucao() const { return FEmExecucao; }

    // For an item refused by a check it made before writing anything: the
    // item logs itself refused with the reason and returns normally, so that
    // a chunk goes on instead of being undone and run again item by item.
    // Counted and logged as a thrown refusal is, once its chunk is
    // confirmed (an undone chunk's items run again and tell it again).
    void RecusarAntesDeEscrever(const QString &motivo) { FRecusaDoItem = motivo; }

    // For an item that may give up in the middle: the clerk asked the run
    // to stop (the item throws EAbortado and is undone). False while the
    // items of an undone chunk run again: they went past that point before.
    bool ParadaSolicitada() const;

    // The refused items of the last run, in order.
    const QList<TRecusaLote> &Recusas() const { return FRecusas; }

    // The same items in a bare loop: no unit per item, no progress, no stop
    // request and no log; the first error ends it. What the work costs
    // without this helper, as the baseline of its benchmark.
    static void ExecutarSemControle(int quantidade, const TTrabalhoItem &trabalho);

private:
    // How an item ended in its own unit.
    enum class TFimItem { Concluido, Recusado, Abandonado };

    // Runs the items [inicio, fim) as one chunk; returns where the run goes on.
    int ExecutarBloco(int inicio, int fim, TResultadoLote &resultado);
    // Runs the items [inicio, fim) each in its own unit; false when the run
    // must stop.
    bool ExecutarUmAUm(int inicio, int fim, TResultadoLote &resultado);
    TFimItem ExecutarItem(int indice);
    // The item's work, its helpers' units joined when asked.
    void Trabalhar(int indice);
    void Recusar(int indice, const QString &motivo);
    // The bar, once per item, the first time it ends.
    void Contar(int indice);

    QString FConexao;
    IControleProgresso *FProgresso;
    int FItensPorConfirmacao = 0;
    bool FPararNaRecusa = false;
    bool FJuntarUnidades = false;
    bool FUnidadesProprias = false;
    QList<TRecusaLote> FRecusas;

    // The run under way.
    bool FEmExecucao = false;
    bool FRepetindo = false;   // the items of an undone chunk run again
    int FContados = 0;         // items told to the bar
    const TNomeItem *FNome = nullptr;
    const TTrabalhoItem *FTrabalho = nullptr;
    std::optional<QString> FRecusaDoItem;   // the item under way refused itself
};

// While one lives on this thread (TExecucaoLote::Executar holds one for its
// run; a batch that loops on its own opens one around its loop), what does
// not change during a batch (a module parameter, the catalogue's answer
// about a procedure or a generator, an occurrence type) is read once:
// LidoNoLote keeps the first answer for each key until the outermost one
// ends, so the next batch reads a clerk's change again. Nested ones share
// the answers of the first.
class TLeiturasDoLote
{
public:
    TLeiturasDoLote();
    ~TLeiturasDoLote();
    TLeiturasDoLote(const TLeiturasDoLote &) = delete;
    TLeiturasDoLote &operator=(const TLeiturasDoLote &) = delete;
};

// ler's answer for chave: inside a batch (a TLeiturasDoLote lives on this
// thread) read once and kept for the rest of the batch, outside one read at
// every call. An error of ler reaches the caller and keeps nothing.
QVariant LidoNoLote(const QString &chave, const std::function<QVariant()> &ler);

// The batch runs of a window, one at a time: the window keeps one and
// starts each run through Executar. A run asked while another is under way
// (a button of the window pressed while the run lets the window's events
// through) is refused with a message, and the run under way goes on.
class TLoteUnico
{
public:
    static inline const QString Aviso = QStringLiteral("Já existe um processamento em andamento nesta janela.");

    // Throws EKoltErro (Aviso) when a run is under way.
    void Executar(const std::function<void()> &execucao);
    bool EmExecucao() const { return FEmExecucao; }

private:
    bool FEmExecucao = false;
};
