#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The services-tax module keeps, per business, a statement of credits:
// requests of credit (PONF_EXTRATO_SOLICITACAO) and the movements of the
// business's credit balance (PONF_EXTRATO_MOVIMENTO). A paid loose
// services-tax guide becomes an approved credit request for the value paid;
// the reversal of that payment takes the value back with a negative one.
//
// Every routine works on AliasPadrao inside the caller's unit of work (a
// savepoint in it, or a unit of its own when none is open). A refused
// approval is raised as ERecusa with the problems listed, for the calling
// window to show.

// Request statuses (vt_Status_Solicitacao_Credito).
enum class TStatusSolicitacao { Pendente = 0, Aprovada = 1, Utilizada = 2, Cancelada = 3 };

// What a movement does to the balance (TP_OPERACAO).
enum class TTipoOperacao { toAprovado = 0, toUsoCredito = 1, toCancelado = 2, toIndefinido = 3 };

enum class TAcaoSolicitacao { asIndefinido, asAprovar, asReprovar, asSolicitar };

// Credit requests of loose guides carry this TP_LANCAMENTO.
inline constexpr int TipoLancamentoGuiaAvulsa = 6;

// One row of PONF_EXTRATO_MOVIMENTO.
struct TRecordMovimentoSolicitacao
{
    int IDMovimento = 0;
    int IDSolicitacao = 0;
    int IDParcela = 0;
    TTipoOperacao TipoOperacao = TTipoOperacao::toIndefinido;
    int CodigoUsuario = 0;
    double Valor = 0;
    double SaldoInicial = 0;
    double SaldoFinal = 0;
    QDateTime Data;
};

// The data access of the credit statement.
class TdmCredito
{
public:
    void AtualizaSolicitacao(int idSolicitacao, TStatusSolicitacao status);
    // The sum of the business's approved loose-guide credits for the
    // instalment; 0 when none.
    double GetValorCreditoParcela(int idMobiliario, int idParcela);
    void InsereMovimento(const TRecordMovimentoSolicitacao &movimento);
    int PegarProximoIDMovimento();
    int PegarProximoIDSolicitacaoCredito();
    // The business's last movement (highest id); none when it has none.
    std::optional<TRecordMovimentoSolicitacao> PegarUltimoMovimentoDoMobiliario(int idMobiliario);
    // The same movement, its row locked until the unit of work ends, so
    // that two approvals for one business cannot both start from the same
    // balance. None when the business has no movement.
    std::optional<TRecordMovimentoSolicitacao> TravarUltimoMovimentoDoMobiliario(int idMobiliario);
};

// A movement of a request's business balance.
class TMovimentoSolicitacao
{
public:
    TMovimentoSolicitacao(int AIDSolicitacao, bool AAprovar);

    int FIDMovimentoSolicitacao = 0;
    int FIDSolicitacao = 0;
    int FIDParcela = 0;
    TTipoOperacao FTipoOperacao = TTipoOperacao::toIndefinido;
    int FCodigoUsuario = 0;
    double FValorLancamento = 0;
    double FSaldoInicial = 0;
    double FSaldoFinal = 0;
    QDateTime FDataMovimento;
    bool FAprovar = true;

    // Writes the movement of the operation: an approval adds the value to
    // the balance, a cancellation of an approved request (status 1) takes
    // it away. Raises ERecusa "Inserir Movimento" when CheckPost finds
    // problems.
    bool Inserir(TTipoOperacao ATipoOperacao, TStatusSolicitacao AStatusSolicitacao);
    // The problems that stop the movement; empty when none.
    QStringList CheckPost() const;

private:
    TdmCredito FDmCredito;
};

// A credit request of a business.
class TSolicitacaoCredito
{
public:
    // The request of the business, starting from its last final balance.
    explicit TSolicitacaoCredito(int AIDMobiliario);

    // Records the credit of the paid loose guide for the value posted to
    // its services-tax instalment, approved when AAprovar, unless the
    // business already holds an approved credit for that instalment. None
    // when the guide pays no services-tax instalment.
    static std::unique_ptr<TSolicitacaoCredito> SolicitacaoGuiaAvulsa(int AIdGuiaAvulsa, double AValorCredito,
                                                                      bool AAprovar);
    // Records the reversal of that credit (the detail's value, negative),
    // only when the business holds an approved credit for the instalment.
    static std::unique_ptr<TSolicitacaoCredito> CancelarGuiaAvulsa(int AidGuiaAvulsa, bool AAprovar);

    // Approves the request: a movement adding its value to the balance and
    // status 1. Raises ERecusa "Aprovar Solicitação" listing the problems
    // CheckPost finds.
    bool Aprovar();
    // The problems that stop the current action; empty when none.
    QStringList CheckPost() const;

    int FIDSolicitacaoCredito = 0;
    int FReferencialOrigem = 0;
    int FIDParcela = 0;
    int FIDMobiliario = 0;
    TStatusSolicitacao FStatusSolicitacao = TStatusSolicitacao::Pendente;
    int FCodigoUsuario = 0;
    QDateTime FDataSolicitacao;
    double FValorCredito = 0;
    double FSaldoInicial = 0;
    double FSaldoFinal = 0;
    QString FObservacao;
    std::optional<TRecordMovimentoSolicitacao> FMovimentoOld;
    TAcaoSolicitacao FAcaoSolicitacao = TAcaoSolicitacao::asIndefinido;
    bool FAprovar = true;

private:
    // Inserts the request (status 0) and approves it when AAprovar.
    void Registrar(const QString &AObservacao, bool AAprovar);

    TdmCredito FDmCredito;
};
