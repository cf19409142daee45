#pragma once

#include <QString>

// The small data set every debt and agreement test starts from, written
// with TDadosTeste on the connection given (a new database):
// - persons whose names carry "'", "%", "_" and "ção €", with addresses in
//   municipalities of the reference list;
// - a property with owner and IPTU carnê 2019 (single payment 300.00 and
//   3 instalments of 100.00 at mixed statuses, movements tax 200 / fee 100),
//   a property without owner but with a promissory buyer, a BLQ carnê on
//   the first property's inscription; PONF businesses 80 → 90 → 100 → 110;
//   a WEXL fine of 100.00 (the fines table made as its module makes it);
//   a MURV carnê;
// - debts in every status D029 (0–6) and filing state D016 ("N", "P", "S"),
//   one with D038 0.5, a detail with SALDO_ADITADO 150.37 over tax 60 /
//   fee 40, three 10 % discounts on a detail of 1000.00;
// - debts of 2019, 2019 and 2021 in one active agreement with a fee carnê
//   and history; a cancelled agreement with VALOR_QUITADO 0.25;
// - an execution with court costs of kinds "Q", "A" and "S"; a debt guide
//   and an agreement guide; an instalment paid by two bank movements;
// - tribute "00" with fine ranges 1–30 and 31+ days; fiscal-unit rates of
//   1 % and 2 %; a book model of 60 lines a page, 4 a record; formulas of
//   kinds 1–4; a covenant with a number sequence.
void MontarConjuntoCanonico(const QString &conexao);

// Names of the set's persons that a round trip must keep as written.
namespace ConjuntoCanonico {
inline const QString NomeApostrofo = QStringLiteral("Joana D'Arc Pereira");
inline const QString NomePorcento = QStringLiteral("Comércio 100% Ltda");
inline const QString NomeSublinhado = QStringLiteral("Loja_Sublinhada ME");
inline const QString NomeAcentos = QStringLiteral("Associação € Cultural");
inline const QString NomeCompromissario = QStringLiteral("Pedro Compromissário");

// The detail whose undivided amendment balance the split tests read.
constexpr double SaldoAditado = 150.37;
} // namespace ConjuntoCanonico
