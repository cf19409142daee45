#pragma once

#include <QString>

// The manual correction of an execution whose electronic filing could not
// be confirmed: after looking the process up on the court's portal the
// clerk either re-enables the sending or records the number the court
// gave. The questions belong to the window; each correction is one unit
// of work.
class TCorrecaoSituacaoESAJ
{
public:
    static inline const QString TituloCorrigir = QStringLiteral("Corrigir Situação");
    static inline const QString TituloReabilitar = QStringLiteral("Reabilitar Processo");

    static QString PerguntaReabilitar();
    static QString PerguntaAjuizar(const QString &processo);

    // The process number as the edit gives it (mask literals left out):
    // its digits when its trimmed text has 20 characters; ERecusa
    // (TituloCorrigir) otherwise.
    static QString ConferirNumero(const QString &texto);

    // Option 0: the execution's initial filings (ST_PETICIONAMENTO 0 or
    // null) go back to "not sent"; intermediate petitions keep theirs.
    static void Reabilitar(int execucao);

    // Option 1: the execution's initial filings are sent, the execution
    // takes the number (PR_EXECUCAO its first 9 digits, PR_EXECUCAO_ANO
    // digits 10 to 13) and the status of a filed process by its batch,
    // its debts are marked filed, and its batch is closed (status 3) when
    // every initial filing of the batch is now sent. The filing rows are
    // locked first; all or nothing, audited in the same unit. Execution 0
    // (the lookup of a number) changes nothing.
    static void Ajuizar(int execucao, const QString &processoCNJ);
};
