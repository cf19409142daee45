#pragma once

#include "ExecucaoLote.h"

#include <QDate>
#include <QList>
#include <QString>

class IControleProgresso;
class TConjuntoDados;

// The columns of the debt register's rows that the status actions read.
struct TDividaAcao
{
    int Divida = 0;                            // D000
    QString Modulo;                            // D001
    int Acordo = 0;                            // D012, the agreement carnê
    QString Ajuizamento = QStringLiteral("N"); // D016: "N", "P" filing, "S" in execution
    QString Inscricao;                         // D019, the origin inscription
    int Status = 0;                            // D029
    double FracaoPaga = 0;                     // D038
    int Execucao = 0;                          // ID_EXECUCAO
    QString SituacaoExibida;                   // D077L, the register's display column
};

// The current row of the register's data set, and every row from the first
// (the current row moves).
TDividaAcao DividaDaLinha(const TConjuntoDados &dados);
QList<TDividaAcao> DividasDoConjunto(TConjuntoDados &dados);

// A refused debt and why; a debt may be refused for several reasons.
struct TLinhaLogAcao
{
    int Divida = 0;
    QString Motivo;
};

// The refused debts as the batch refusals the window lists.
QList<TRecusaLote> RecusasDoLog(const QList<TLinhaLogAcao> &log);

// What the window answered before a cancellation: the confirmation and the
// agreement and suspension questions (IDialogos::TResultado; mrNenhum when
// the question was not asked).
struct TRespostasCancelamento
{
    bool Confirmado = false;
    int Acordo = 0;
    int Suspensa = 0;
};

// What the window answered before a suspension: the confirmation and the
// agreement question (IDialogos::TResultado; mrNenhum when not asked).
struct TRespostasSuspensao
{
    bool Confirmado = false;
    int Acordo = 0;
};

// The status actions of the debt register: cancel, suspend, reactivate,
// return to the origin module, settle by administrative process and revert
// such a settlement, recompute the paid fraction. The register window owns
// one and calls it for the debt under the cursor (single mode: a list of
// that one debt) or for every debt of its filter (batch mode).
//
// The window asks the confirmations and choices before the action (for a
// single debt after the action's check, Conferir...) and passes the
// answers in; the action asks for the administrative process itself,
// through the process dialog. Refusals are thrown as ERecusa under the
// action's title; a confirmation answered no as well.
// Each action first checks that the logged-in user holds its key, whoever
// calls it: the menu is not the only guard.
//
// Each debt is one unit of work (its own transaction, or a savepoint inside
// the caller's): a debt that fails is logged and left as it was, and the
// walk goes on (reactivation stops at the first failure). At the end the
// refused debts are shown in the alert window under the action's title and
// the closing message, when the action has one, is shown. An action returns
// true when the window should read its debts again.
class TdmAcoesDivida
{
public:
    // progresso may be null (no window).
    explicit TdmAcoesDivida(IControleProgresso *progresso = nullptr);

    // ---- Cancel
    // The notice of the debts a cancellation passes over.
    static QString AvisoCancelamento(bool ALote);
    // Single mode's first check: refuses a debt not open (ERecusa with the
    // notice).
    static void ConferirCancelamento(const TDividaAcao &ADivida, bool ACancelarDividaEmExecucao);
    bool CancelarDividas(const QList<TDividaAcao> &ADividas, bool ALote, bool ACancelarDividaEmExecucao,
                         const TRespostasCancelamento &ARespostas);

    // ---- Suspend
    static void ConferirSuspensao(const TDividaAcao &ADivida, bool ASuspenderDividaEmExecucao);
    bool SuspenderDividas(const QList<TDividaAcao> &ADividas, bool ALote, const QString &AChaveAuditoria,
                          bool ASuspenderDividaEmExecucao, const TRespostasSuspensao &ARespostas);

    // ---- Reactivate
    // Whether the window offers the reactivation kinds (REATCONF "S").
    static bool EscolheTipoReativacao();
    void ConferirReativacao(const TDividaAcao &ADivida, bool AReativarDividaEmExecucao);
    // ATipo: -1 the plain handling, 0 suspended and cancelled, 1 cancelled
    // only, 2 suspended only (the other debts passed over unlogged).
    bool ReativarDividas(const QList<TDividaAcao> &ADividas, bool ALote, bool AReativarDividaEmExecucao,
                         bool AConfirmado, int ATipo);

    // ---- Return to the origin module
    void ConferirRetorno(const TDividaAcao &ADivida);
    bool VoltarAoModuloOrigem(const QList<TDividaAcao> &ADividas, bool ALote, bool AConfirmado);
    // The run of the batch window "Voltar ao Módulo de Origem em Lote":
    // the batch return of the debts listed, asking the window's own keys
    // (TVoltaOrigemLote::Chaves) in place of the register's entry's.
    bool VoltarAoModuloOrigemEmLote(const QList<TDividaAcao> &ADividas);
    // Puts the debt back into its origin: history row, status 4, details 2,
    // and the origin instalments (or the traffic fine) open again. Joins the
    // caller's unit.
    bool ExcluirDivida(int AIDDivida, const QString &AInscricao, const QString &AModulo);

    // ---- Settlement by process (the current debt only)
    // ADataLeilao: the auction date of the debt's execution; null when none.
    bool QuitarPorProcesso(const QList<TDividaAcao> &ADividas, const QDate &ADataLeilao, bool AConfirmado);
    // The checks before the confirmation (ERecusa).
    void ConferirQuitacao(const QList<TDividaAcao> &ADividas, const QDate &ADataLeilao);
    bool ReverterQuitacaoPorProcesso(const QList<TDividaAcao> &ADividas, bool AConfirmado);
    void ConferirReversao(const QList<TDividaAcao> &ADividas);

    // ---- Paid fraction
    bool RecalcularFracaoPaga(const QList<TDividaAcao> &ADividas, bool ALote);

    // ---- Checks
    static bool PodeCancelarDivida(const TDividaAcao &ADivida, bool ACancelarDividaEmExecucao, bool aCancelaAcordo,
                                   bool aCancelaSuspensa);
    static bool PodeCancelarAcordo(const TDividaAcao &ADivida);
    static bool EmProtesto(const TDividaAcao &ADivida);
    // Agreement history rows of the debt.
    int ConferirAcordo(int AIDDivida);
    // Detail rows of the debt with one of the statuses.
    int ConferirDetalhe(const QList<int> &AStatus, int AIDDivida);
    // Some instalment of the KOLT carnê is paid (4, 5, 6 or 12).
    bool ExistemParcelasPagas(int RefCarne);

    // The refused debts of the last action, and the title the window
    // shows them under (RecusasDoLog).
    const QList<TLinhaLogAcao> &Log() const { return FLog; }
    const QString &TituloLog() const { return FTituloLog; }
    // The notice the window shows once the last action ended (its title
    // and text); empty when it has none.
    const QString &TituloAviso() const { return FTituloAviso; }
    const QString &Aviso() const { return FAviso; }

private:
    bool RetornarAoModuloOrigem(const QList<TDividaAcao> &ADividas, bool ALote, bool AConfirmado);
    void IniciarLog();
    void Registrar(int divida, const QString &motivo);
    void Avisar(const QString &titulo, const QString &texto);
    // Names the refused debts' title; true when the action changed
    // something (the log rows differ from the debts).
    bool FecharLog(const QString &titulo, int quantidade);
    // VOLTMODO "S": a debt whose agreement has nothing paid may return.
    static bool RetornoPermiteAcordo();
    QStringList MotivosRetorno(const TDividaAcao &divida, bool lote, bool permiteAcordo);

    IControleProgresso *FProgresso;
    QList<TLinhaLogAcao> FLog;
    QString FTituloLog;
    QString FTituloAviso;
    QString FAviso;
};
