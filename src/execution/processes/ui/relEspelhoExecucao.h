#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QString>

#include <memory>

class TRelatorioAcordo;
class TRelatorioLayout;

// "Espelho da Execução Fiscal", on the portrait report base: one page with
// the data of the process the list stands on, its court and attorney, the
// payments made outside the system, its filed values and its values
// brought to date with the court costs. Amounts as "R$ ,0.00".
class TRelEspelhoExecucao
{
public:
    // linha: the process list at the process to print (its columns as the
    // window's list has them); dividaAtual: the debt current in the debt
    // list, whose agreement gives the costs of a process in agreement.
    TRelEspelhoExecucao(const TConjuntoDados &linha, int dividaAtual);
    ~TRelEspelhoExecucao();

    TRelEspelhoExecucao(const TRelEspelhoExecucao &) = delete;
    TRelEspelhoExecucao &operator=(const TRelEspelhoExecucao &) = delete;

    // The report ready to print, headed "Cadastro de Execução Fiscal".
    TRelatorioLayout &Relatorio();

    // Builds the mirror and shows it in the modal preview. Errors reach the
    // caller.
    static void Imprimir(const TConjuntoDados &linha, int dividaAtual);

private:
    void Carregar(const TConjuntoDados &linha, int dividaAtual);
    void Montar();

    TQ_Padrao FBase;
    TConjuntoDados FDados;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioAcordo> FRelatorio;
};
