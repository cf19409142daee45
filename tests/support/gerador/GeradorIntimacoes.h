#pragma once

#include <QString>
#include <QtGlobal>

// Subpoenas of the court with their history, over the filed electronic
// processes (ELETRONICO 1 with a CNJ number) whose key is above
// primeiraExecucao: about two in five processes get one to three
// subpoenas, made available after the filing. Each is stored as the
// synchronisation stores it (its acknowledgment document and a documents
// archive, the "Sincronizada do Tribunal de Justiça" row) and then, by
// chance, attributed to an active attorney (sometimes passed on to
// another), acknowledged by the attorney or by the court with a deadline
// (sometimes edited), archived with a reason, or answered by one of the
// process's sent intermediate petitions (ST_PETICIONAMENTO 1 or 2) when it
// has one not answering another subpoena yet; each step writes its history
// row, with the texts the desk writes, in date order.
//
// The same seed gives the same rows. Subpoena keys follow the highest one
// present; the history's keys are drawn by its trigger.

struct TResumoIntimacoes
{
    qint64 Intimacoes = 0;
    qint64 Historicos = 0;
    qint64 Respondidas = 0;   // subpoenas linked to an answer petition

    qint64 Linhas() const { return Intimacoes + Historicos; }
};

// Writes the rows with statements prepared once and sent in batches, inside
// the transaction open on the connection. Throws EBancoDados when the
// server refuses a batch.
TResumoIntimacoes GerarIntimacoes(const QString &conexao, quint32 semente, qint64 primeiraExecucao = 0);
