#pragma once

#include "Banco.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// How close to its auction a process may still take an agreement or a
// payoff. DIASLEIL and QUITLEIL are days before the auction date; "-1"
// (or missing) leaves the action free.

// The auction data of a process.
struct TLeilaoProcesso
{
    bool Arrematado = false;   // ARREMATADO 1
    QDateTime DataLeilao;      // DT_LEILAO; invalid when none
};
TLeilaoProcesso LeilaoDoProcesso(int idExecucao);

// A date as the messages write it: the day, and the time when it has one.
QString TextoDataLeilao(const QDateTime &data);

// Before a new or reactivated agreement: an auctioned process, and with
// DIASLEIL set a day past the auction date minus DIASLEIL days, are
// refused (ERecusa "Atenção!"); the second names the payoff's own limit.
void VerificarDiasLeilao(const TLeilaoProcesso &leilao, const QDate &hoje);
// Before a payoff guide or a settlement by process: with QUITLEIL set a
// day past the auction date minus QUITLEIL days is refused (ERecusa under
// titulo).
void VerificarQuitacaoLeilao(const TLeilaoProcesso &leilao, const QDate &hoje, const QString &titulo);

// The debts a payoff guide of a process may take: the process's
// inscription in its module ("IPTU" and "BLQ" count as one), with the
// inscription and the module bound. Without ACPREAJU only debts in
// execution (D016 "S"); with it, any filed or pre-filed one.
struct TCondicaoGuiaProcesso
{
    QString Condicao;          // over the debt table as "d"
    TValoresSQL Valores;
};
TCondicaoGuiaProcesso CondicaoGuiaProcesso(const QString &inscricao, const QString &modulo);
// The condition's debts to bring to date before the guide: open ones, and
// suspended ones with ATDIVSUS "S", by key.
QList<int> DividasCondicaoGuia(const TCondicaoGuiaProcesso &condicao);
// Brings the condition's debts to date with the process window's debt
// update (ATUADIEX, FORMEXEC); false, doing nothing, when the window does
// not update or no debt matches. The updater's errors reach the caller.
bool AtualizarDividasCondicaoGuia(const TCondicaoGuiaProcesso &condicao);
