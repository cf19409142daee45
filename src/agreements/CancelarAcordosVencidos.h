#pragma once

#include "Banco.h"
#include "ExecucaoLote.h"
#include "ProcessoOcorrencia.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class IControleProgresso;
class TConjuntoDados;

// The cancellation of the active agreements whose unpaid instalments due in
// a period reach a chosen count: the options of the window, the overdue
// test, and the run that lists (simulation) or cancels them one by one.

// The comparisons of the condition lists, by index: "=", ">", ">=", "<", "<=".
enum TCondicaoParcelas { cpIgual = 0, cpMaior = 1, cpMaiorIgual = 2, cpMenor = 3, cpMenorIgual = 4 };

// Whether valor stands in the comparison with numero.
bool CompararParcelas(int valor, int condicao, int numero);

// The overdue test of one agreement, over the numbers of its unpaid
// instalments due in the window: some instalment starts a count that
// satisfies the condition (only "=", ">" and ">=" are offered) with total.
// Counted are all of them, or, when consecutivas, those numbered from that
// instalment's number to that number + total - 1.
bool PodeCancelar(const QList<int> &parcelasVencidas, int total, bool consecutivas, int condicao);

struct TFiltroAcordosVencidos
{
    // The carnês' creation: up to Criacao, or between Criacao and CriacaoFim.
    bool CriadosAte = true;
    QDate Criacao;
    QDate CriacaoFim;
    QList<int> TiposCarne;            // none: every type
    bool SemPagamento = false;        // "Somente acordos sem pagamento"
    // The due window of the instalments counted as overdue.
    bool VencidosAte = true;
    QDate Vencimento;
    QDate VencimentoFim;
    int Condicao = cpIgual;
    int NumeroParcelas = 4;
    bool Consecutivas = false;
    // "Situação para Cancelamento".
    bool CobrancaAmigavel = false;
    bool DividaAtiva = false;
    bool ExecucaoFiscal = false;
    bool EmAjuizamento = false;
    QString AnoDebito;                // empty: every year
    QStringList SemDiscrepancias;     // codes ("01") of discrepancies that exclude an agreement
    // "Parcelas do acordo".
    bool FiltrarTotalParcelas = false;
    int CondicaoTotal = cpIgual;
    int TotalParcelas = 1;
    // The composer's condition over the debt register (alias A), or empty.
    QString FiltroDicionario;
};

// The counters of the panel "Demonstrativo".
struct TContadoresCancelamento
{
    int Encontrados = 0;
    int Processados = 0;
    int Cancelados = 0;
    int Ignorados = 0;
    int Erros = 0;
};

class TCancelamentoAcordosVencidos
{
public:
    static inline const QString Titulo = QStringLiteral("Cancelamento de Acordos");
    static inline const QString TelaAuditoria = QStringLiteral("Lote Vencida");

    // progresso may be null (a run without a window).
    explicit TCancelamentoAcordosVencidos(IControleProgresso *progresso = nullptr);
    ~TCancelamentoAcordosVencidos();

    // The refusals before a run, in the window's order (ERecusa): a real
    // run over a grid that holds a filter of its own; LOTCANAC "S" without
    // a batch (lote -1).
    static void Conferir(bool simulacao, bool gradeFiltrada, int lote);

    // The main query with its bound values (for the run and its benchmark).
    static QString SQLAcordos(const TFiltroAcordosVencidos &filtro, TValoresSQL &valores);

    // Reads the agreements of the filter and, per agreement, tests, lists
    // and (without simulacao) cancels it in a unit of its own with the batch
    // (-1 none) and the process. A failing agreement is undone alone and
    // logged; a stop asked between agreements ends the run there.
    TResultadoLote Processar(const TFiltroAcordosVencidos &filtro, bool simulacao, int lote,
                             const TInfoOcorrencia &processo);

    // The agreements listed by the last run ("tbmAcordos").
    TConjuntoDados &Acordos() const { return *FAcordos; }
    const TContadoresCancelamento &Contadores() const { return FContadores; }
    // "Não foi possível cancelar o acordo: N", one line per failure.
    const QStringList &LogErros() const { return FLog; }

    // The texts of the grid print.
    static QString TituloImpressao(const TFiltroAcordosVencidos &filtro, bool simulacao);
    QString ResumoImpressao() const;

private:
    struct TAcordo;
    QList<TAcordo> LerAcordos(const TFiltroAcordosVencidos &filtro);
    // The open overdue instalments of each listed carnê; of one carnê alone
    // when carne is given.
    QHash<int, QList<int>> LerParcelasVencidas(const TFiltroAcordosVencidos &filtro, int carne = 0);
    // Why a listed agreement may no longer be cancelled, read under its
    // carnê's lock: no longer active, its overdue instalments paid since,
    // or a payment received when the run wants agreements without one.
    // Empty while it still stands as listed.
    QString MotivoAlterado(int carne, const TFiltroAcordosVencidos &filtro);
    void Acrescentar(const TAcordo &acordo);

    IControleProgresso *FProgresso;
    std::unique_ptr<TConjuntoDados> FAcordos;
    TContadoresCancelamento FContadores;
    QStringList FLog;
};
