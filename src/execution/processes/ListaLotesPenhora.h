#pragma once

#include "ConjuntoDados.h"

#include <QDate>
#include <QList>
#include <QString>

// What the seizure lot window lists: the lots under the kind, status and
// source filters, the debts of a lot, and the preview line of a suspended
// lot. Every typed value is bound.

enum class TFiltroPenhoraPor { Todos, Inscricao, Devedor, Processo, ProcessoCnj };

struct TFiltroLotesPenhora
{
    int Tipo = -1;                 // -1 both kinds, 0 seizures, 1 arrests
    QList<int> Status{0};          // the statuses listed
    TFiltroPenhoraPor Por = TFiltroPenhoraPor::Todos;
    QString Texto;                 // inscription, number "/" year or CNJ number
    QString Modulo;                // of the inscription
    int Devedor = 0;               // the person picked
    int Id = 0;                    // above 0: that lot only, whatever else
};

// ERecusa ("Validar Filtro") with every problem of the filter together.
void ConferirFiltroLotesPenhora(const TFiltroLotesPenhora &filtro);

// Opens the lots (id above 0, newest first): ID_PENHORA, NR_PENHORA,
// ANO_PENHORA, DT_PENHORA, DT_ENCERRAMENTO, ST_PENHORA, VL_SOLICITADO,
// VL_PENHORA, TP_PENHORA and GUIA_GERADA ("Sim" when a deposit refers to
// the lot). The fields are the data set's own.
void AbrirLotesPenhora(TConjuntoDados &lotes, const TFiltroLotesPenhora &filtro);
// The fields AbrirLotesPenhora fills.
void CamposLotesPenhora(TConjuntoDados &lotes);

// The debts of a lot with their detail row and their present record:
// LIBERAR_GUIA, LIBERAR_ACORDO, ID_EXECUCAO, PROCESSO, ID_DIVIDA,
// INSCRICAO, MODULO, DEVEDOR, SITUACAO, VL_PENHORA, D009, D034, D035, D036,
// D010. ID_PENHORA is taken from the master's row.
void CamposDividasPenhora(TConjuntoDados &dividas);
QString SqlDividasPenhora();

// "   Suspensão expirou em dd/mm/yyyy" (or "expira") for a suspended lot;
// empty for any other.
QString PreviaLotePenhora(int status, const QDate &fim, const QDate &hoje);

// The statuses' names as the "Situação" choice shows them.
QString DescricaoStatusPenhora(int status);

// The open processes (status 0, not sub-executions) with a debt below
// status 3 of the inscription (D019), or of the debtor (D011), of the debt
// given, for the lot being composed: ID_EXECUCAO, PR_EXECUCAO,
// PR_EXECUCAO_ANO (hidden), PROCESSO, PROTOCOLO, PROCESSO_CNJ, VL_EXECUCAO,
// by number, year and sub-execution.
void AbrirProcessosRelacionadosPenhora(TConjuntoDados &processos, int idDivida, bool porDevedor);
