#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class IControleProgresso;
class TConjuntoDados;
struct TInfoOcorrencia;

// The five status actions the process window offers on one process or on
// every process of its list.
enum TTipoAcaoExecucao {
    taeCancelarProcesso = 0,
    taeSuspenderDebitos = 1,
    taeReativarDebitos = 2,
    taeCancelarDebitos = 3,
    taeReativarProcesso = 4,
};

// The texts of an action, by kind.
enum TTipoMensagemAcao {
    tmaDialog = 0,    // the confirmation
    tmaCaption = 1,   // the action's name
    tmaSucess = 2,
    tmaInvalid = 3,
    tmaAbort = 4,
    tmaStatus = 5,    // the refusal for a status
    tmaAudit = 6,
};

// A process as the window's list gives it.
struct TProcessoAcao
{
    int IdExecucao = 0;      // ID_EXECUCAO
    int Status = 0;          // STATUS
    bool Eletronico = false; // ISELETRONICA 1
    bool SemNumero = false;  // PR_EXECUCAO null: filed without a number
    QString Processo;        // PROCESSO, the number as shown
    int IdCarne = 0;         // ID_CARNE; 0 none
};

// The current row of the list, and every row from the first (the current
// row moves).
TProcessoAcao ProcessoDaLinha(const TConjuntoDados &dados);
QList<TProcessoAcao> ProcessosDoConjunto(TConjuntoDados &dados);

// What the action asks the clerk, answered by the window through its
// dialogs (a test scripts them). Each may be left empty where the action
// never asks it.
struct TPerguntasAcaoExecucao
{
    // The confirmation: the text and the seconds its Yes stays disabled.
    std::function<bool(const QString &texto, int segundos)> Confirmar;
    // A Yes/No question under a title.
    std::function<bool(const QString &titulo, const QString &texto)> Perguntar;
    // Which debts a reactivation takes: 0 suspended and cancelled, 1 only
    // cancelled, 2 only suspended, -1 the dialog was cancelled.
    std::function<int()> EscolherReativacao;
    // The administrative process of the occurrence subject; not Confirmado
    // when the clerk leaves the dialog.
    std::function<TInfoOcorrencia(int assunto)> InformarProcesso;
};

// The administrative process as an action records it: a number and year
// left blank ("/") count as no process, so that nothing is recorded on the
// execution process, and without a date (no dialog was shown) the debts'
// occurrences take the server's.
TInfoOcorrencia ProcessoDaAcao(const TInfoOcorrencia &ocorrencia);

// A process a run over the list could not act on.
struct TLinhaLogAcaoExecucao
{
    int IdExecucao = 0;
    QString Processo;
    QString Status;   // the status's name
};

// The status actions on execution processes: cancel the process, suspend,
// reactivate or cancel its debts, reactivate a cancelled process. Each run,
// over one process or over the list, is one unit of work: a refusal is told
// before anything is written, and a failure anywhere undoes the whole run.
class TdmAcoesExecucao
{
public:
    // Reads the module parameters CANCELET, REACANSU and PARCODCA.
    TdmAcoesExecucao();

    // The texts of the action; lote for a run over the list. The status
    // refusal of actions 0 to 3 ends where the status's name follows.
    QString RetornarMensagem(TTipoMensagemAcao tipo, TTipoAcaoExecucao acao, bool lote) const;
    // The occurrence subject the action asks the process under.
    static int RetornarOcorrencia(TTipoAcaoExecucao acao);
    // The seconds the confirmation's Yes stays disabled (TEMPPERG).
    static int TempoConfirmacao();

    // Runs the action over the first process (single) or all of them
    // (lote), asking through perguntas. Returns the success text, or empty
    // when the single process was left as it was. A refusal or a declined
    // question throws ERecusa titled "Validar Ação" before anything is
    // written; a failure during the run undoes it whole and throws ERecusa
    // "Falha ao concluir a operação, a mesma será desfeita!" titled "Erro";
    // a stop asked through progresso undoes it whole and throws EAbortado
    // with the abort text.
    QString ExecutarAcao(const QList<TProcessoAcao> &processos, TTipoAcaoExecucao acao, bool lote,
                         const TPerguntasAcaoExecucao &perguntas, IControleProgresso *progresso = nullptr);

    // The processes the last run over the list could not act on, and how
    // the window shows them (empty title: not shown for this action).
    const QList<TLinhaLogAcaoExecucao> &Log() const { return FLog; }
    static QString TituloLog(TTipoAcaoExecucao acao);
    static QString AvisoLog(TTipoAcaoExecucao acao);

    // The reactivation check: 0 when the cancelled process may be
    // reactivated, else the number of conditions it fails.
    static int ValidaReativacaoProcesso(int idExecucao);
    // The process has some debt of the reactivation choice (0, 1, 2).
    static bool ValidaReativacao(int idExecucao, int tipo);

    // The history a cancellation prefixes (HISTCNEX), from the clerk's.
    static QString HistoricoPadraoDivida(const QString &processo, const QString &historico);

private:
    void ValidarAcao(const TProcessoAcao &processo, TTipoAcaoExecucao acao, bool temLinhas, bool lote,
                     const TPerguntasAcaoExecucao &perguntas);
    int NovoStatusProcesso(const TProcessoAcao &processo, TTipoAcaoExecucao acao) const;
    bool ExecutarScripts(const TProcessoAcao &processo, TTipoAcaoExecucao acao, bool lote,
                         const TPerguntasAcaoExecucao &perguntas);
    bool AcordoCA(const TProcessoAcao &processo) const;
    // The first run-wide question about processes changed by the system.
    bool AceitaAlteracaoAutomatica(int idExecucao, const QString &titulo, const QString &texto,
                                   const TPerguntasAcaoExecucao &perguntas);

    bool CancelarProcesso(const TProcessoAcao &processo, bool lote);
    void SuspenderOuCancelarDebitos(const TProcessoAcao &processo, bool cancelar);
    bool ReativarDebitos(const TProcessoAcao &processo, const TPerguntasAcaoExecucao &perguntas);
    bool ReativarProcesso(const TProcessoAcao &processo, const TPerguntasAcaoExecucao &perguntas);

    bool FCancelarEletronico = false;
    bool FReativaCancSusp = false;
    bool FParcelaAcordoCA = false;
    int FTipoReativacao = -1;
    bool FCheckEmLote = false;
    bool FCancelarMesmoComAlteracaoAutomatica = false;
    QList<TLinhaLogAcaoExecucao> FLog;
};
