#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <variant>

// The split of a calculated carnê into instalments: its due dates, its
// instalment values, and the rows that replace its old instalments.

// How a carnê's value divides (RatearValor).
struct TRateio
{
    double ValorParcela = 0;   // every instalment but one
    double ValorSobra = 0;     // the one that makes the sum exact
    int QuantidadeParcelas = 0;
};

// The amounts a carnê may hold stay below this: a double keeps their cents
// exact, and the split counts them in ten-thousandths without overflow.
constexpr double ValorMaximoParcelamento = 1e13;

// Divides valor into at most quantidadeParcelasInicial instalments of no
// less than valorMinimo, and never less than a cent: a minimum not below the
// value gives one instalment, otherwise as many as the minimum allows, no
// more than asked. The instalment value is the quotient rounded to cents;
// the remainder instalment takes what makes the total exact. Throws
// EErroFaixa for fewer than one instalment, and for a value that is not a
// finite number below ValorMaximoParcelamento.
TRateio RatearValor(double valor, double valorMinimo, int quantidadeParcelasInicial);

// The due dates of a split: the first due date (the others a calendar month
// apart), the list of due dates, or the name of a due-date schedule of the
// module (UVE_VENCIMENTOS).
using TVencimentosParcelamento = std::variant<QDate, QList<QDate>, QString>;
// Its values: the total to divide, or the value of each instalment.
using TValoresParcelamento = std::variant<double, QList<double>>;

// Replaces the instalments of carnê refCarne of the module (empty:
// Info.Modulo) with a new split, on AliasPadrao, in one unit of work: its
// own transaction, or a savepoint inside the caller's, so that a refusal or
// a failure leaves nothing of the split.
//
// - Dates: one date gives quantidadeParcelas instalments; a list at most as
//   many as it holds; a schedule as many as it has dates (only the dates not
//   past with ignoraVencidas), and none is an error naming the schedule.
// - Values: a total is divided by RatearValor (which may lower the count),
//   the remainder on the first instalment with primeira, else on the last;
//   a list gives each instalment its value, values beyond the last
//   instalment join it, and a list shorter than the instalments is refused.
// - The single payment (instalment 0) is written when valorUnica is above 0,
//   or when the schedule has one (not past, with ignoraVencidas); it is
//   worth valorUnica, or the sum of the list of values, and falls on the
//   first date (the schedule's INICIO).
// - The carnê gets the debtor, the user and the server time of the split;
//   a carnê below status 2 becomes 1. Its instalments are written at status
//   0 with new keys.
//
// Refused (EKoltErro, nothing written): a carnê that does not exist, one
// with a bank reference number on any instalment or with a paid instalment,
// no instalment to write. A failure while writing raises EKoltErro with the
// text "Erro: uZeqFuncoes->Pacelar", two line breaks and the error's text.
void Parcelar(const QString &modulo, int refCarne, int quantidadeParcelas, int refDevedor,
              const TValoresParcelamento &valor, const TVencimentosParcelamento &vencimento, double valorUnica,
              double valorMinimo, bool primeira, bool ignoraVencidas);

// The splits of carnês that a run writes one after another, each carnê
// inserted just before in the caller's unit of work with the fields
// Parcelar sets on it (status 1, debtor, user, creation moment), so that
// no instalment, bank reference number or payment of it can exist yet: the
// same instalments as Parcelar with the same values over a list of due
// dates and no single payment, without Parcelar's lock and checks, with
// the module's tables and counter looked up once per run, the instalment
// keys of a carnê drawn in one step and its instalments written together. A failure
// is raised as Parcelar raises it and undone with the caller's unit.
class TParcelamentoCarneNovo
{
public:
    explicit TParcelamentoCarneNovo(const QString &modulo);
    ~TParcelamentoCarneNovo();

    TParcelamentoCarneNovo(const TParcelamentoCarneNovo &) = delete;
    TParcelamentoCarneNovo &operator=(const TParcelamentoCarneNovo &) = delete;

    void GravarParcelas(int refCarne, int quantidadeParcelas, const TValoresParcelamento &valor,
                        const QList<QDate> &vencimentos, double valorMinimo);
    // The same for a carnê inserted without those fields: they are set
    // first, as Parcelar sets them (criacao: its server time).
    void Parcelar(int refCarne, int quantidadeParcelas, int refDevedor, const TValoresParcelamento &valor,
                  const QList<QDate> &vencimentos, double valorMinimo, const QDateTime &criacao);

private:
    QString FModulo;
    bool FContador = false;   // the module's instalment counter exists
};
