#pragma once

#include <QString>

class IControleProgresso;

// The boxes "Quitado", "Cancelado" and "Em Acordo" of the court file
// window: the debts of the ticked statuses leave the batch before it is
// sent.
struct TSelecaoMover
{
    bool Quitado = false;     // D029 3
    bool Cancelado = false;   // D029 4
    bool EmAcordo = false;    // D029 1

    bool Alguma() const { return Quitado || Cancelado || EmAcordo; }
    // The statuses ticked, as "3, 4, 1" (in that order).
    QString Status() const;
    // " 'Quitado'  e 'Cancelado' e 'Em Acordo'" as the message names them.
    QString Texto() const;
};

struct TResultadoMover
{
    int NovoLote = 0;   // 0: nothing was selected, nothing written
    QString Mensagem;   // what the window tells
};

// Moves the batch's debts of the ticked statuses into a new batch
// ("REMOVIDO DO LOTE " + the batch): an execution whose debts all move goes
// with them; one that keeps other debts is split, a copy with its numbers
// negated receiving the moved debts; both are recomputed. Then the forum
// protocols are handed out again: on a first send those of the batch and
// of the new batch, on a re-send only those of the new batch's copies.
//
// One unit of work with the new batch row: a failure undoes it all and
// reaches the caller. Joins the caller's unit when one is open.
class TMoveDividasLote
{
public:
    static TResultadoMover MoveDividaQuitadaCancelada(int lote, const TSelecaoMover &selecao, bool reenvio,
                                                      IControleProgresso *progresso);

    // The helpers, on AliasPadrao inside the unit of the move.
    static int CriaNovoLote(int loteOriginal);
    // The execution has debts outside the selection: it must be split.
    static bool ChecaTransfereExecucao(int lote, int execucao, const QString &status);
    static int ClonarExecucao(int execucao);
    static void TransfereDividaExecucao(int divida, int execucao);
    static void RecalculaExecucao(int execucao);
    static void NegativaProtocoloForum(int lote);
    static void RenumeraProtocoloForum(int lote);
};
