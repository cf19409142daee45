#pragma once

#include <QString>
#include <QtGlobal>

// Fiscal execution over the debts a generator run just wrote, for the
// benchmarks of the execution side: about one process per ten debts.
//
// The run's debts are walked in key order. A debt already in a process
// (one per process, as the debt generator files them) and, now and then,
// an open debt start a process; the open debts that follow join it, up to
// three. Each process gets its court number and CNJ number, a court and an
// attorney among the ones the run registers, its debtor as principal party
// (a person of its own) and sometimes a second party, 0 to 4 procedural
// occurrences with court costs of every value kind, and, for some, GARE
// and GRU amounts on its debts, discounts on their instalments, judicial
// deposits, a master process it is attached to, or its debts in a seizure
// lot. Its debts take the debtor, D016 "S" and the filed fraction.
//
// Petition lots over the processes: four petition models (one of them
// inactive), and lots of up to 250 petitions, mostly active, some closed
// or inactive, holding about a quarter of the processes; a few processes
// are in two lots. Most petitions have a model, those of a closed lot the
// model of their process's status.
//
// The same seed gives the same rows. Keys follow the highest key each
// table already holds.

// How many rows of each kind one run wrote.
struct TResumoExecucoes
{
    qint64 Processos = 0;          // processes the run made
    qint64 ProcessosCompletados = 0;   // processes of the debt generator given their data
    qint64 DividasAjuizadas = 0;   // debts in a process
    qint64 Pessoas = 0;
    qint64 Partes = 0;
    qint64 Varas = 0;
    qint64 Procuradores = 0;
    qint64 Motivos = 0;
    qint64 Tramitacoes = 0;
    qint64 Descontos = 0;
    qint64 Depositos = 0;
    qint64 Penhoras = 0;
    qint64 DividasPenhoradas = 0;
    qint64 ModelosPeticao = 0;
    qint64 LotesPeticao = 0;
    qint64 Peticoes = 0;

    qint64 Linhas() const
    {
        return Processos + DividasAjuizadas + Pessoas + Partes + Varas + Procuradores + Motivos + Tramitacoes
               + Descontos + Depositos + Penhoras + DividasPenhoradas + ModelosPeticao + LotesPeticao + Peticoes;
    }
};

// Writes the execution data over the last dividas debts of KOLT_LDIVIDA
// (the ones the run wrote), inside the transaction open on the connection.
// Throws EBancoDados when the server refuses a batch.
TResumoExecucoes GerarDadosExecucao(const QString &conexao, quint32 semente, qint64 dividas);

// A unified national process number of a state court, digits only:
// NNNNNNN DD AAAA 8 TR OOOO, its check digits DD by ISO 7064 mod 97-10 over
// the other eighteen; São Paulo's court (26) unless another is given.
QString NumeroCNJGerado(qint64 sequencial, int ano, int origem, int tribunal = 26);

// Moves the sequences that hand out deposit, seizure-lot and court keys
// past the generated keys. Outside the unit of work (Firebird DDL).
void AcertarContadoresExecucao(const QString &conexao);
