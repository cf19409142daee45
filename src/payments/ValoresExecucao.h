#pragma once

#include <QChar>
#include <QString>

#include <memory>

// The values of one or more execution processes: the amount in execution,
// the fees still due and the expenses by account (fees 21, GARE 23, GRU 24,
// the court costs on their motives' accounts). The execution processes
// stand above the payment core: the program registers the implementation
// (TFabrica<IValoresExecucao>) and the agreements reach it through
// ValoresExecucao().
class IValoresExecucao
{
public:
    // Every account but the fixed ones of fees, GARE and GRU.
    static constexpr int TodasAsContas = -1;
    // Every process loaded.
    static constexpr int TodasAsExecucoes = 0;

    virtual ~IValoresExecucao() = default;

    // Loads the processes whose ids the text lists, separated by
    // delimitador. An item that is not a whole number is refused
    // (EKoltErro) and nothing is loaded.
    virtual void Carregar(QChar delimitador, const QString &execucoes) = 0;

    // The discounted debt values times the unpaid fraction, summed.
    virtual double ValorTotalEmExecucao() const = 0;
    // One tenth of the amount in execution less the paid fee fraction,
    // summed.
    virtual double ValorTotalHono() const = 0;
    // The fees still due of that process (TodasAsExecucoes: of all); 0 for
    // a process not loaded.
    virtual double ValorHonorarios(int idExecucao) const = 0;
    // The expenses on an account (TodasAsContas: all but 21, 23 and 24) of
    // that process (TodasAsExecucoes: of all); their paid part when
    // despesaPaga.
    virtual double ValorDespesaConta(int idExecucao, int conta, bool despesaPaga) const = 0;
};

// The court cost of one procedural event, as an SQL expression over the
// event's row (alias tramitacao, KOLT_EXECUCAO_TRAMITACAO) and its motive's
// (alias motivo, KOLT_MOTIVO_TRAMITACOES): the motive's value times the
// event's quantity for 'Q', the motive's current value for 'A', the event's
// own value otherwise; 0 when no amount results. Every sum of court costs
// uses it and leaves out the motives of kind 'S' (SqlMotivoComDespesa).
QString SqlValorDespesa(const QString &motivo = QStringLiteral("M"), const QString &tramitacao = QStringLiteral("T"));
// The condition that a motive's events are court costs (its kind is not 'S').
QString SqlMotivoComDespesa(const QString &motivo = QStringLiteral("M"));

// A new object of the registered implementation, with the listed
// processes loaded.
std::unique_ptr<IValoresExecucao> ValoresExecucao(QChar delimitador, const QString &execucoes);
