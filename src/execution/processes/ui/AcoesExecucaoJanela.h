#pragma once

#include "AcoesExecucao.h"

class QWidget;
class TConjuntoDados;

// Runs a status action from the process window, inside its error boundary:
// the questions through the program's dialogs (the confirmation counting
// down TEMPPERG seconds, the reactivation choice, the process dialog), the
// run held against closing the window, the refused processes in the alert
// grid and the success text. dados is the window's list, positioned on the
// process to act on; lote acts on every row.
void ExecutarAcaoExecucao(QWidget *janela, TdmAcoesExecucao &acoes, TConjuntoDados &dados, TTipoAcaoExecucao acao,
                          bool lote);
