#pragma once

#include "GeradorDividas.h"

#include <QtGlobal>

// What the period reports read that the debt surveys' set lacks, for
// opcoes.Relatorios, scaled to opcoes.Dividas (one unit of work with the
// caller's; returns how many rows it wrote):
// - the debts' tribute "01" in ZEQ_TRIBUTOS when missing;
// - cancelled debts (D029 4), one per RelatoriosPeriodoDividasPorCancelada
//   generated and at least 8, of the origin modules in turn, cancelled at
//   15:00 on a day of 2024 (D039), every fourth with a quarter paid (D038),
//   each with one origin instalment and a "KOCD" occurrence of reason 120
//   or 125 (every third of both, and of reason 214 besides);
// - execution processes in agreement (STATUS 1), one per
//   RelatoriosPeriodoDividasPorProcesso generated and at least 6, of two
//   debts each, from batches of execution kinds 0, 1 and 2 in turn (every
//   fourth without a batch), filed in 2024, each with its agreement carnê
//   (ID_CARNE) created in 2024: six instalments of 100, two paid, and its
//   fees movement (account 21); and two "KOPR" occurrences of kinds 301
//   and 302 a few days after the filing.
inline constexpr int RelatoriosPeriodoDividasPorCancelada = 50;
inline constexpr int RelatoriosPeriodoDividasPorProcesso = 100;
qint64 GerarDadosRelatoriosPeriodo(const QString &conexao, const TOpcoesGerador &opcoes);
