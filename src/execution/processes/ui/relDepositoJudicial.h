#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QString>

#include <memory>

class TRelatorioAcordo;
class TRelatorioLayout;

// "Depósitos Judiciais", on the portrait report base: the active deposits
// of the processes by process and date. Per process its number, year and
// national number; per deposit its number, date, value and remarks, its
// composition by account, and the debts of the process it paid (with the
// debtor and the inscription once, before them).
class TrelDepositoJudicial
{
public:
    // processos: the keys of the processes.
    explicit TrelDepositoJudicial(const QList<int> &processos);
    ~TrelDepositoJudicial();

    TrelDepositoJudicial(const TrelDepositoJudicial &) = delete;
    TrelDepositoJudicial &operator=(const TrelDepositoJudicial &) = delete;

    TRelatorioLayout &Relatorio();

    // Build the report and show its preview; processos is a comma list of
    // process keys. Errors reach the caller.
    static void ImprimirLote(const QString &processos);
    static void ImprimirIndividual(int idExecucao);

private:
    void AbrirConsultas(const QList<int> &processos);
    void Montar();

    TQ_Padrao FBase;
    TConjuntoDados FDepositos;
    TConjuntoDados FComposicao;
    TConjuntoDados FDevedor;
    TConjuntoDados FDividas;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioAcordo> FRelatorio;
};
