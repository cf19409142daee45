#pragma once

#include <QList>
#include <QString>

#include <optional>

class IControleProgresso;

// What the clerk typed in the manual filing dialog.
struct TDadosAjuizamento
{
    QString Processo;          // court process number, up to 20 characters
    int Ano = 0;               // its year
    QString NumeroFederal;     // federal execution number, or empty
    QString AnoFederal;        // as typed in "0000-0"; blank or "    - " is none
    QString ProcessoCNJ;       // as typed; only its digits are kept
    int Vara = 0;              // ID_VARA
    int Procurador = 0;        // ID_PROCURADOR; 0 leaves the process's
    bool Status = true;        // set the status from the batch's kind
};

// Why "OK" keeps the dialog open.
struct TRecusaAjuizamento
{
    QString Titulo;
    QString Mensagem;
};

// An attorney linked to a court.
struct TProcuradorDaVara
{
    int Id = 0;
    QString Nome;
};

// The manual filing of execution processes waiting in status 2: the
// court's numbers, court and attorney written by hand; a number that
// already exists at the court makes the processes its next
// sub-executions.
class TAjuizamentoManual
{
public:
    static inline const QString SemProcurador = QStringLiteral("Não há procurador válido vinculado a essa vara");

    // NUMEXFOR: the process number may also hold ",", "-" and ".".
    static bool NumeroComSinais();
    // The typed process number with only the characters it may hold.
    static QString FiltrarNumero(const QString &digitado, bool comSinais);

    // The processes the dialog lists (ids joined into its filter) and the
    // debts of one process (:E).
    static QString SQLProcessos(const QList<int> &processos);
    static QString SQLDividas();

    // The active courts by number (ID_VARA, NR_VARA) and the active
    // attorneys of a court by name.
    static QList<std::pair<int, int>> Varas();
    static QList<TProcuradorDaVara> ProcuradoresDaVara(int vara);

    // The checks of "OK" but the question, in their order: the first that
    // fails, or nothing.
    static std::optional<TRecusaAjuizamento> Conferir(const QList<int> &processos, const TDadosAjuizamento &dados);
    // The highest sub-execution of the number and year at the court; -1
    // when the number is new there.
    static int SubExecInicial(const TDadosAjuizamento &dados);
    // The question "OK" asks before writing.
    static QString Pergunta(const TDadosAjuizamento &dados, int subExecInicial, int selecionados);

    // Writes one process: a nested unit inside the caller's transaction,
    // its own otherwise. With subExecucao the process takes the next
    // sub-execution of the number at the court, read under that court
    // process's lock (held to the end of the transaction). Its pending
    // electronic filings are marked sent in the same unit. The process is
    // locked and refused (ERecusa) when its numbers now differ from those
    // informed, as "OK" checks them: another clerk filed it meanwhile. Returns the
    // sub-execution written, -1 when none. Failures reach the caller.
    static int GravaProcesso(int processo, const TDadosAjuizamento &dados, bool subExecucao);

    // The status a filed process takes by its batch: 0 without one (no
    // batch row) or with a batch of type 1, 5 otherwise.
    static int StatusAjuizado(bool temLote, int tipoLote);
    // Marks the process's electronic initial filings (ST_PETICIONAMENTO 0
    // or null) as sent; returns how many were marked.
    static int MarcarPeticionamentosEnviados(int processo);
    // Sets the batch's status to 3 when it holds at least one initial
    // filing and every one of them is sent.
    static void FecharLoteEnviado(int lote);

    // One process; true when written.
    static bool AjuizaProcesso(int processo, const TDadosAjuizamento &dados, bool subExecucao);
    // In order, each process filed whole or not at all (the processes are
    // confirmed in chunks; a chunk with a failing process runs again one by
    // one); the list keeps the processes written; returns the failed ones as
    // "12, 15." ("." when none).
    static QString AjuizaProcessoLote(QList<int> &processos, const TDadosAjuizamento &dados, bool subExecucao,
                                      IControleProgresso *progresso);
};
