#pragma once

#include "GeradorExecucoes.h"
#include "GeradorTribunal.h"

#include <QString>
#include <QtGlobal>

// Volume of debts for benchmarks and for the tests that need many rows.
//
// Each debt has 1 to 4 details, each detail the instalment of an origin
// carnê (IPTU or PONF) it was inscribed from, at status 11 ("Divida Ativa");
// the debt's D009 is the tax + fee of its active details. About a fifth of
// the debts are in an agreement (a KOLT carnê with its instalments and its
// tax and fee movements, named by D012), about one in twenty in an execution
// (ID_EXECUCAO, D016 "S"), the rest open. On request, as many origin carnês
// again with overdue open instalments that no debt holds yet, for the
// inscription.
//
// With Execucoes, fiscal execution over the debts as well
// (GeradorExecucoes.h); with DadosTribunal besides, the court data of the
// electronic processes (GeradorTribunal.h), and with ProcessosLoteKits
// besides, a lot of them waiting for their filing kits.
//
// The same options give the same rows: every choice comes from a generator
// of numbers seeded with Semente. Keys follow the highest key each table
// already holds, so the rows can join a database that has others.
struct TOpcoesGerador
{
    int Dividas = 1000;
    quint32 Semente = 1;
    bool CarnesAInscrever = false;
    bool Execucoes = false;
    int Multas = 0;                   // open traffic fines with owners (GeradorMultas.h)
    bool Certidao = false;            // one person's debts for the certificate search (GeradorCertidao.h)
    bool DadosTribunal = false;       // with Execucoes: filings, petitions, subpoenas, reminders (GeradorTribunal.h)
    bool Relatorios = false;          // one inscription per origin module for the debt surveys (GeradorRelatorios.h)
    int ProcessosLoteKits = 0;        // with DadosTribunal: a lot of that many processes waiting for kits (GeradorTribunal.h)
};

// How many rows of each kind one run wrote.
struct TResumoGerador
{
    qint64 Dividas = 0;
    qint64 Detalhes = 0;
    qint64 CarnesOrigem = 0;
    qint64 ParcelasOrigem = 0;
    qint64 Acordos = 0;
    qint64 ParcelasAcordo = 0;
    qint64 MovimentosAcordo = 0;
    qint64 Execucoes = 0;
    TResumoExecucoes DadosExecucao;   // with the option
    TResumoTribunal DadosTribunal;    // with the option
    int LoteKits = 0;                 // the lot waiting for kits, with its option

    qint64 Linhas() const
    {
        return Dividas + Detalhes + CarnesOrigem + ParcelasOrigem + Acordos + ParcelasAcordo + MovimentosAcordo
               + Execucoes + DadosExecucao.Linhas() + DadosTribunal.Linhas();
    }
};

// Writes the rows on the connection named, with statements prepared once and
// run in batches (execBatch), in one unit of work: on any failure nothing is
// left. Then moves the carnê and instalment counters past the new keys.
// Throws EBancoDados when the server refuses a batch.
TResumoGerador GerarDividas(const QString &conexao, const TOpcoesGerador &opcoes);

// Restarts the sequence past the greatest key of the table's column, so
// that a row the program adds later takes a free key.
void AcertarSequencia(const QString &conexao, const QString &sequencia, const QString &tabela, const QString &coluna);

// Moves every sequence named after its table (TABLE_G01, ...) past the
// greatest key of the table's one integer key column; one already past it
// stays.
void AcertarSequenciasDasTabelas(const QString &conexao);
