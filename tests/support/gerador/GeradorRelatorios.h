#pragma once

#include "GeradorDividas.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The debts of one inscription as the debt surveys read them, for
// opcoes.Relatorios: for each origin module of RelatoriosModulos one
// taxpayer with a main address and an e-mail, the module's register row of
// the inscription (InscricaoRelatorioGerada) and 40 register debts of it
// with that debtor (D011):
// - 20 with one origin instalment at "Divida Ativa" in the module's
//   tables; every fourth with an amendment of -10.00, every fifth with a
//   discount of 10 % and one of 5.00; the first settled by process
//   (occurrence 215 of kind "KOCD") and the settlement reverted (216); 18
//   open, the last 2 settled ("Quitado") by one guide paid on its due date
//   (a detail and an account line per debt, its bank movement of module
//   "ZEQ" in the inscription's file);
// - 12 in 2 agreements of 6 debts, each agreement 6 instalments with two
//   account lines (principal and fees, accounts of the agreements'
//   competence): 2 paid through the bank (a movement each, in the
//   inscription's bank file, named and numbered under the run's covenant;
//   the first on its due date, the second ten days late; in the first
//   agreement the late one posted by hand as well, occurrence "KOPA"), 2
//   overdue (in the second agreement the first of them paid and the
//   payment cancelled, its movement restituted), 2 due in 2030;
// - 8 in 2 execution processes of 4 debts; the first process settled by
//   process (139 of kind "KOPR") and the settlement reverted (140).
// The second to the fourth open debts have one stored notice (its document,
// a detail and an item per debt) in the run's closed notice batch, grouped
// by origin inscription. Where the protest tables stand (an upgrade step
// makes them, not the base), the fifth to the seventh are in the run's
// remittance to the notary: one protested, one paid at the notary, one
// awaiting its answer. The sequences of both go on after the rows written.
// Every due date is fixed, so the same rows come on every run; keys follow
// the highest ones present. One unit of work; returns how many rows it
// wrote.
inline const QStringList RelatoriosModulos{QStringLiteral("IPTU"), QStringLiteral("PONF"), QStringLiteral("BLQ"),
                                           QStringLiteral("ZOC")};
inline constexpr int RelatoriosDividasPorInscricao = 40;
qint64 GerarDadosRelatorios(const QString &conexao, const TOpcoesGerador &opcoes);

// The generated inscription of the module ("" when the set has none): its
// register row's identifying column (for ZOC, its reference).
QString InscricaoRelatorioGerada(const QString &conexao, const QString &modulo);
