#pragma once

#include "CadastroDepositoJudicial.h"
#include "ConjuntoDados.h"

#include <QList>
#include <QString>

// What the deposit list window shows and does: the deposits of the
// processes (of seizure lots or not) with their guide, the movements of
// the current deposit by kind and the debts it paid; the checks before a
// new deposit and before an inactivation, and the inactivation itself.
// The processes are kept in ascending order of their keys.
class TListaDepositosJudiciais
{
public:
    TListaDepositosJudiciais(QList<TProcessoDepositoJudicial> processos, bool penhora);

    const QList<TProcessoDepositoJudicial> &Processos() const { return FProcessos; }
    bool Penhora() const { return FPenhora; }

    // The three data sets opened (the movements and debts follow the
    // current deposit); with inativos, inactive deposits too.
    void Abrir(bool inativos);
    bool Inativos() const { return FInativos; }

    // Refuses (ERecusa, "Novo Depósito") a new deposit: a process not open,
    // one without an open debt, a user without the access key, an auction
    // not yet held.
    void ConferirNovo() const;
    // After a new deposit: the list reopened and each process's status and
    // open value read again.
    void Recarregar();

    // Refuses (ERecusa, "Aviso") the inactivation of the current deposit.
    void ConferirInativar() const;
    // The group check: empty, or why the deposit cannot be inactivated.
    QString RecusaGrupo() const;
    // Inactivates the current deposit and its occurrence in one unit, then
    // reopens the list.
    void Inativar();

    // The guide of the current deposit; refused (ERecusa, "Imprimir Guia")
    // when it has none.
    int GuiaAtual() const;
    // The keys of the processes as a comma list, for the report.
    QString ListaProcessos() const;

    TConjuntoDados Depositos{QStringLiteral("quDepositos")};
    TConjuntoDados Movimentos{QStringLiteral("quMovimentos")};
    TConjuntoDados Dividas{QStringLiteral("quDividas")};

private:
    void Preparar();

    QList<TProcessoDepositoJudicial> FProcessos;
    bool FPenhora = false;
    bool FInativos = false;
};

// The status texts of a deposit as the list shows them.
QString TextoSituacaoDeposito(const QVariant &status);
// The kinds of a deposit's movements.
QString TextoTipoMovimento(const QVariant &tipo);
