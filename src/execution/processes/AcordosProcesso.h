#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// What the agreements page of the process window searches with: the debt
// the agreements are read from, the process's agreement carnê, its filing
// date and status, and the debtor, module and inscription a new agreement
// is made for.
struct TAcordoProcesso
{
    int IdExecucao = 0;
    int Status = 0;          // STATUS
    int Carne = 0;           // ID_CARNE; 0 none
    QDate DataEnvio;         // DT_ENVIO_FORUM; null when not sent
    // Cancelled and left without debts: its debts are those its history
    // keeps.
    bool Removido = false;
    int Divida = 0;          // its first debt (D000), or its first history debt; 0 none
    int Devedor = 0;         // D011 of that debt
    QString Modulo;          // D001 of that debt
    QString Inscricao;       // D019 of its first open debt (D029 0); empty when none
};

// Reads the process; throws ERecusa when it is gone.
TAcordoProcesso LerAcordoProcesso(int idExecucao);

// The agreement grid's columns of fine, interest, correction, expected and
// difference when MULTJURO is "N"; none otherwise.
QStringList ColunasMultaJurosOcultas();
