#pragma once

#include <QStringList>

class TConjuntoDados;

// The stored judicial-deposit records as the import windows browse them:
// each data set with its statement, its columns and their titles, and the
// master whose current row it follows. Amounts show as "R$ ,0.00", dates
// as "dd/mm/yyyy".

// Layouts 191, 192 and 190.
// Every deposit (KOLT_DJO191_LANCAMENTOS).
void PrepararEntradasDJO(TConjuntoDados &dados);
// The redemptions of the deposit number and instalment of the current
// deposit.
void PrepararResgatesDJO(TConjuntoDados &dados, TConjuntoDados *entradas);
// The movement dates of the process given as NRPROCESSO, newest first.
void PrepararDatasDJO(TConjuntoDados &dados);
// The process headers of the current date's process and date.
void PrepararCabecalhosDJO(TConjuntoDados &dados, TConjuntoDados *datas);
// The instalments of the current process header.
void PrepararParcelasDJO(TConjuntoDados &dados, TConjuntoDados *cabecalhos);

// Layout 184.
// Every balance (record 1).
void PrepararSaldosDJO184(TConjuntoDados &dados);
// The redemptions (record 3) of the current balance's account and
// instalment.
void PrepararResgatesDJO184(TConjuntoDados &dados, TConjuntoDados *saldos);

// The amount columns of a data set prepared here, whose sums the grids
// show in their footers.
QStringList ColunasValorDJO(const TConjuntoDados &dados);
