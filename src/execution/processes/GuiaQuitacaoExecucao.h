#pragma once

#include "Banco.h"
#include "ConjuntoDados.h"
#include "FormulaGuia.h"

#include <QDate>
#include <QList>
#include <QString>

// The payoff guide of the open debts of execution processes: each debt's
// tax, fee, fine, interest and correction, the guide formula's accounts
// over their totals, and the guide written through the guide builder.

// One debt of the guide with its amounts.
struct TDividaQuitacaoExec
{
    int Divida = 0;
    TValoresGuiaDivida Valores;
};

// A debt that keeps the guide from being made.
struct TBloqueioQuitacaoExec
{
    int Execucao = 0;
    QString Processo;    // number "/" year
    int Divida = 0;
    QString Log;
};

// What the guide is asked with. The formulas are codes already chosen
// (the window asks the clerk for a parameter left at -1).
struct TPedidoQuitacaoExec
{
    QList<int> Processos;
    QDate Vencimento;
    int Responsavel = 0;
    int FormulaExecucao = -1;
    int FormulaDivida = -1;
};

// How a generation ended: the guide written, or the debts that blocked it.
struct TResultadoQuitacaoExec
{
    int Guia = 0;
    QList<TBloqueioQuitacaoExec> Bloqueios;
};

// The debt's amounts over its active origin instalments: each line counts
// (1 - PORCENTAGEM/100), the amended balance split by whole units of
// currency between tax and fee (none when the line has neither), the five
// sums times (1 - D038), each rounded to cents.
TValoresGuiaDivida ValoresQuitacaoExecucao(int refDivida);

// The open debts (D029 0) of the processes, in debt order.
QList<int> DividasQuitacaoExecucao(const QList<int> &processos);

// The debts of the processes that an open seizure lot blocks for guides.
QList<TBloqueioQuitacaoExec> BloqueiosQuitacaoExecucao(const QList<int> &processos);

// The amounts of every debt and the formula's accounts over their totals:
// the execution formula when the last debt is filed (D016 "S"), the debt
// formula otherwise.
TContasGuia CalcularFormulaGuia(const QList<int> &dividas, const QDate &vencimento, int formulaExecucao,
                                int formulaDivida, QList<TDividaQuitacaoExec> *valores);

// Checks the request (ERecusa: a due date before hoje, no process), lists
// the blocking debts (nothing written), otherwise writes the guide of
// module KOLT with one detail per debt and one movement per account in one
// unit. A formula without accounts is refused and writes nothing.
TResultadoQuitacaoExec GerarGuiaQuitacaoExecucao(const TPedidoQuitacaoExec &pedido, const QDate &hoje);

// The processes of the inscription with open debts (D029 0) filed in some
// way (D016 not "N") and without an agreement carnê, one row per process by
// number and year: ID_EXECUCAO, PR_EXECUCAO, PR_EXECUCAO_ANO, PT_FORUM,
// PT_FORUM_ANO, ID_LOTE, VL_ATUALIZADO (sum of D010), SEQUENCIA,
// SEQUENCIA_ANO.
void CamposProcessosQuitacaoExec(TConjuntoDados &processos);
void AbrirProcessosQuitacaoExec(TConjuntoDados &processos, const QString &inscricao);
// The same over the debts a condition picks (over KOLT_LDIVIDA as "d",
// its values bound, never pasted in).
void AbrirProcessosQuitacaoExec(TConjuntoDados &processos, const QString &condicao, const TValoresSQL &valores);

// The open debts of the processes: D000, D009, D010, D001, D019, TRIBUTO,
// D004, D025, D045.
void CamposDividasQuitacaoExec(TConjuntoDados &dividas);
void AbrirDividasQuitacaoExec(TConjuntoDados &dividas, const QList<int> &processos);
