#pragma once

#include "GeradorLembretes.h"

#include <QString>
#include <QtGlobal>

// Court data over the execution processes a generator run just made
// (GeradorExecucoes.h), for the benchmarks of electronic filing: most
// electronic processes get their initial filing sent to the court
// (KOLT_PETICIONAMENTO, ST_PETICIONAMENTO 0, ST_ENVIO 1, dated by the
// process's return from the court), some a filing not sent (open, refused
// or started), a few none; about one sent process in five gets one or two
// intermediate petitions (class or miscellaneous), sent or not. The
// processes get subpoenas (GeradorIntimacoes.h) and deadline reminders
// (GeradorLembretes.h) besides.
//
// The same seed gives the same rows. Keys follow the highest key each
// table already holds.

// How many rows of each kind one run wrote.
struct TResumoTribunal
{
    qint64 AjuizamentosEnviados = 0;
    qint64 AjuizamentosNaoEnviados = 0;
    qint64 PeticoesIntermediarias = 0;
    qint64 Intimacoes = 0;   // the subpoenas and their history
    TResumoLembretes Lembretes;

    qint64 Linhas() const
    {
        return AjuizamentosEnviados + AjuizamentosNaoEnviados + PeticoesIntermediarias + Intimacoes
               + Lembretes.Linhas();
    }
};

// Writes the court data of the processes holding the last dividas debts of
// KOLT_LDIVIDA, inside the transaction open on the connection. Throws
// EBancoDados when the server refuses a batch.
TResumoTribunal GerarDadosTribunal(const QString &conexao, quint32 semente, qint64 dividas);

// One electronic lot waiting for its filing kits, as the pre-filing leaves
// it: up to processos of the processes with parties and debts, in key
// order, put in status 2 in a new lot of status 1 (module KOLT, type 1,
// electronic execution), their debts open (D029 0). Inside the transaction
// open on the connection. The lot's key, 0 when no process qualifies.
int GerarLoteKits(const QString &conexao, int processos);
