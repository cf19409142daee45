#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TManutCarne;

// What the register's agreements tab does to an agreement as a whole:
// whether this window may change it, its cancellation with the debts and
// executions that follow it, its reactivation, the redo held in one unit
// around the agreement wizard, and the change of its responsible person.
// Each is one unit of work (a savepoint inside the caller's); refusals are
// thrown as the program's errors with the clerk's texts.

// The register may change the agreement's status: the debt's execution
// was filed after the agreement was made, or the debt left its execution
// before it; a debt with no such history always may.
bool ValidaAcordoDivida(int divida, int acordo);

// A debt of the agreement that has details, with its debt book (-1: none).
struct TDividaDoAcordo
{
    int Divida = 0;
    int Livro = -1;
};
QList<TDividaDoAcordo> DividasComDetalhes(int acordo);

// The question asked before the cancellation, worded by the first debt's
// book: active debt, or friendly collection to be inscribed afterwards.
QString PerguntaCancelamentoAcordo(const QList<TDividaDoAcordo> &dividas);

// Cancels the agreement: every debt of it whose details were all
// deactivated is cancelled, each execution in agreement with no open debt
// and one in agreement goes back open, then the carnê is cancelled through
// the carnê maintenance (its process, history and statuses). All or
// nothing: a refusal of the carnê maintenance (false) or an error undoes
// the debts and executions too. Once committed, the module's cancellation
// formula runs for the carnê when FORMCANA is set and the database has no
// PROC_FRACAOPAGA.
bool CancelarAcordoDivida(int acordo, TManutCarne &manut);

// The debts of the agreement's history that can no longer come back to it
// (cancelled, in another execution or another agreement): at most 25.
QList<int> DividasImpedemReativacao(int acordo);

// Reactivates the agreement through the carnê maintenance and then puts its
// executions back in agreement. Refused (ERecusa, "Atenção!!!") listing the
// debts that cannot come back. False, having written nothing, when the
// carnê maintenance refused: the executions stay as they were.
bool ReativarAcordoDivida(int acordo, TManutCarne &manut);

// The update mode the redo gives the wizard: ATUAREFA (3 by default), and
// 3 for an agreement with an open instalment overdue when it is 1 ("do
// not update agreements up to date").
int ModoAtualizacaoRefazer(int acordo);

// Redoes the agreement of the debt: the carnê is cancelled and the wizard
// (assistente, given the update mode) runs inside the same unit; the unit
// is committed only when the wizard saved a new agreement (true), else
// undone with the old agreement back untouched. A traffic-fine debt is
// refused. False when the carnê maintenance refused the cancellation.
bool RefazerAcordoDivida(int divida, int acordo, TManutCarne &manut, const std::function<bool(int modo)> &assistente);

// The carnê's responsible person, and that of every carnê that replaced
// it, becomes pessoa; with an audit line.
void TrocarResponsavelAcordo(int carne, int pessoa);
