#pragma once

#include "OcorrenciasProcesso.h"

#include <QString>

// What the court-expenses page of a process shows: the process number and
// its debtor, the list of its procedural occurrences, and four figures of
// due, paid and total (the process's value, the state collection guide, the
// fees, the occurrences' court costs). No widgets here.

// The list of the occurrences of the process :EXECUCAO by date, with the
// motive's description, kind (POSSUI_VALOR) and value (VALOR_MOTIVO), the
// court cost by the one expense rule (VALOR_DESPESA), PAGO 'S' only when
// fully paid, and VALOR_PAGO, the paid part of the court cost. The paid
// part is taken from the court cost, not from the stored value, so an
// occurrence of kind 'A' (stored 0) shows what was paid of it.
QString SQLTramitacoesProcesso();

// Due, paid and total of one figure, each rounded to cents.
struct TQuadroValores {
    double Devido = 0;
    double Pago = 0;
    double Total = 0;
};

// The four figures of a process: its value ("Devido" the current value,
// "Total" the value in execution), the GARE (account 23, open and paid),
// the fees (due; total one tenth of the value in execution) and the court
// costs of its occurrences (motives of kind 'S' left out).
struct TDespesasProcesso {
    TQuadroValores Atual;
    TQuadroValores Gare;
    TQuadroValores Honorarios;
    TQuadroValores Tramitacoes;
};
TDespesasProcesso DespesasProcesso(int idExecucao);
// Only the court costs of the occurrences (after one was added, changed or
// removed).
TQuadroValores TotaisTramitacoes(int idExecucao);

// "Processo Nº:": the court number trimmed, "/", the year, at most 25
// characters; "Contribuinte:": the name of the debtor of the process's
// first debt.
struct TIdentificacaoProcesso {
    QString Numero;
    QString Contribuinte;
};
TIdentificacaoProcesso IdentificacaoProcesso(int idExecucao);

// The stored occurrence as the editor loads it; ERecusa when it is gone.
TOcorrenciaProcesso LerOcorrencia(int idTramitacao);
