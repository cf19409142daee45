#pragma once

#include <QString>

// The codes every agreement writer stores and every agreement reader
// expects: the kinds of agreement, how an expense is paid, the carnê types
// of an agreement's carnês, the fixed accounts of its movements and the
// account variables of the agreement formula. Agreements are carnês of
// this module (KOLT_CARNES, KOLT_PARCELAS, KOLT_MOVIMENTOS).

// How an expense of an agreement (fees, GARE, GRU, court costs) is paid.
// The columns HONO, GARE, TRAM and GRU of the main carnê and the module's
// *PGTO parameters store it one above the member's value: 1, 2, 3.
enum class TFormaPagamento {
    fpCarne = 0,    // its own complementary carnê, with its own instalments
    fpParcela = 1,  // its whole total added to the first instalment
    fpRateio = 2,   // its total added to the agreement's and spread over every instalment
};

// The stored value of a payment form: 1, 2 or 3.
int FormaPagamentoGravada(TFormaPagamento forma);
// The payment form of a stored value; EErroFaixa for anything but 1, 2, 3.
TFormaPagamento FormaPagamentoDaGravada(int gravada);

// The kind of an agreement.
enum class TTipoCarne {
    tcDivida = 0,        // of debts
    tcExecucao = 1,      // of execution processes: they get the carnê and status 1
    tcDespesas = 2,      // of the expenses of execution processes
    tcExecDespesas = 3,  // both: the processes get the carnê and their expenses are loaded
};

// TIPO_CARNE of the carnês an agreement writes. The main carnê of an
// agreement of a chosen type carries that type's REFERENCIAL of
// KOLT_TIPO_CARNE instead of Inicial; a formula may name other types.
namespace TipoCarneAcordo {
inline constexpr int Inicial = 1;        // main carnê, no agreement type chosen
inline constexpr int Complementar = 2;   // the formula's account list
inline constexpr int Honorarios = 6;
inline constexpr int Tramitacoes = 7;    // court costs
inline constexpr int Gare = 8;
inline constexpr int Gru = 11;
} // namespace TipoCarneAcordo

// The four parts of a debt, in the order of their accounts.
enum class TParteDivida { Principal = 0, Correcao = 1, Multa = 2, Juros = 3 };

// Fixed accounts of this module's chart (ZEQ_PLANO_CONTAS) that agreements
// write without a formula.
namespace ContaAcordo {
inline constexpr int Honorarios = 21;        // fees of execution processes
inline constexpr int Gare = 23;
inline constexpr int Gru = 24;
// The tax part of the debts of the traffic-fines module (26 to 29) and
// the 5 % share of the traffic-safety fund (30), as the new-agreement
// wizard writes them without a formula; elsewhere those debts take the
// accounts of "any other module".
inline constexpr int ImpostoMultasTransito = 26;
inline constexpr int FundoTransito = 30;
} // namespace ContaAcordo

// The account of a part of the tax (imposto) of debts from the origin
// module: 1-4 IPTU, 5-8 PONF, 9-12 BLQ, 13-16 any other.
int ContaImpostoAcordo(const QString &moduloOrigem, TParteDivida parte);
// The account of a part of the fee (taxa), whatever the module: 17-20.
int ContaTaxaAcordo(TParteDivida parte);

// The prefix of the agreement formula's account variables of the origin
// module: "IPTU", "ISS" for PONF, "RUSK" for BLQ, "OUTR" for any other.
QString PrefixoContaAcordo(const QString &moduloOrigem);
// The variable of a part: "C_" + prefix + "PRIN", "CORR", "MUL" or "JUR".
QString VariavelContaAcordo(const QString &moduloOrigem, TParteDivida parte);
