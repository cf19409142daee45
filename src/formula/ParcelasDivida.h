#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class TConsulta;

// The origin instalments of a debt (KOLT_DETALHE) as the debt computations
// read them: the principal of an instalment is its tax and its fee plus
// their balances, and its amended balance (SALDO_ADITADO) split between
// tax and fee in proportion to them. Every computation of a debt's amounts
// splits the same way, so the split lives here alone.

// How the amended balance is split between tax and fee.
enum class TDivisaoSaldoAditado {
    // The tax takes its proportional share x of the amended balance as
    // floor(x + 0.005): whole currency units, not cents (a share of 6.6667
    // is 6); the fee takes the rest. The update of debts by formula uses
    // it, as the other debt computations of the suite do.
    UnidadeInteira,
    // The tax takes x rounded to cents, halves away from zero (a share of
    // 7.505 is 7.51); the fee takes the rest. The payment guides of debts
    // split this way.
    Centavos,
};

// The principal of an instalment, split.
struct TPrincipalParcela {
    double Imposto = 0;
    double Taxa = 0;
};

// Tax and fee plus their balances plus each one's share of the amended
// balance; give null values as 0. With neither tax nor fee above 0 the
// amended balance goes to neither. Throws EKoltErro when tax and fee add up
// to 0 while one of them is above 0 (the share cannot be computed).
TPrincipalParcela DividirSaldoAditado(double valorImposto, double valorTaxa, double saldoImposto, double saldoTaxa,
                                      double saldoAditado, TDivisaoSaldoAditado modo);

// An active instalment of a debt, null numbers read as 0.
struct TParcelaDivida {
    int RefParcela = 0;
    int Parcela = 0;
    QDateTime Vencimento;  // invalid when the row has none
    double ValorImposto = 0;  // principal tax, split
    double ValorTaxa = 0;     // principal fee, split
    double Multa = 0;
    double Juros = 0;
    double Correcao = 0;
    double Desconto = 0;
};

// Reads the active instalments (STATUS 0) of one debt after another, with
// one statement prepared once and reused.
class TParcelasDivida
{
public:
    TParcelasDivida(const QString &conexao, TDivisaoSaldoAditado modo);
    ~TParcelasDivida();

    TParcelasDivida(const TParcelasDivida &) = delete;
    TParcelasDivida &operator=(const TParcelasDivida &) = delete;

    // The debt's active instalments, by instalment key. Throws EBancoDados
    // on database failures and EKoltErro when a split cannot be computed.
    QList<TParcelaDivida> Ler(int refDivida);

private:
    std::unique_ptr<TConsulta> FConsulta;
    TDivisaoSaldoAditado FModo;
};
