#pragma once

#include "GeraGuiaQuitacao.h"
#include "ResponsavelAcordo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TConjuntoDados;
class TManutCarne;
class TManutParcela;

// The rules of the execution screen's agreements frame that are not the
// maintenance objects' own: the execution's status brought in line with
// the agreement's base debt after each change, the saving of an
// instalment operation, the due-date shift, and the actions on a whole
// agreement (cancel, reactivate, redo), the payoff-guide rows and the
// responsible person as the page shows it. Each change is one unit of
// work (a savepoint inside the caller's); refusals are the program's errors
// with the clerk's texts.

// Brings the status of the executions of the agreement (KOLT_EXECUCAO with
// ID_CARNE the main carnê) in line with the agreement's base debt: its D029
// when that is 0, 1 or 2; a base debt at 3 or more, or none, changes
// nothing. carne may be a complementary carnê: its main one is used. Each
// execution that changed gets an audit line and a row of its change memory
// naming the moment. True when a status was written.
bool UpdateExecucao(int carne, const QString &momento);

// The status choices of an edit, as the frame numbers them.
namespace EscolhaParcela {
inline constexpr int Nenhuma = -1;
inline constexpr int Restituicao = 0;
inline constexpr int Anular = 1;
inline constexpr int PagamentoCancelado = 2;
inline constexpr int DataPagamento = 3;
inline constexpr int ValorParcela = 4;
} // namespace EscolhaParcela

// What the clerk entered for the instalment operation being saved.
struct TEntradaParcelas
{
    int StatusBaixa = 0;          // 1 posting, 2 editing
    int Escolha = EscolhaParcela::Nenhuma;
    QStringList Selecionadas;     // the instalments of the group (may be empty: the current one)
    int Parcela = 0;              // the current row's instalment, carnê and number
    int Carne = 0;
    int Numero = 0;
    int Execucao = 0;
    double Valor = 0;             // paid value or new instalment value
    QDate DataPagamento;
    QDate Vencimento;
};

// The moment text of an operation (posting: empty), single or by group.
QString MomentoOperacao(int statusBaixa, int escolha, bool grupo);

// Saves the operation through the instalment maintenance: one instalment
// by its kind, several by the group form of the choice (a value change
// has none). After a change that was written, the executions follow
// (UpdateExecucao, when execucao), each in a unit of its own: the
// maintenance asks for its process before it opens its unit, and none of
// the frame's stays open meanwhile. Returns the message the clerk is shown,
// empty for none (a value change that succeeded). A value change that
// failed is refused with "Não foi Possível Alterar o Valor da Parcela!".
QString GravarParcelas(TManutParcela &manut, const TEntradaParcelas &entrada, bool execucao);

// Brings annulled instalments back: one by itself, several by the group
// form (code 2); the executions follow when execucao. Returns the message
// the clerk is shown, empty when nothing was done.
QString ReativarParcelas(TManutParcela &manut, const QStringList &selecionadas, int carne, bool execucao);

// The value a posting of one instalment gets when the payment date is
// left: the single payment its value less the discount; a late date adds
// fine and interest at that date; another date than today the value; else
// the value typed stays (nullopt).
std::optional<double> ValorNaDataPagamento(int refParcela, int numero, double valor, double desconto,
                                           const QDate &vencimento, const QDate &pagamento, const QDate &hoje);

// Moves the instalment's due date from `inicial` to `novo`, with `replicar`
// every later unpaid one with it (the register's rule). Without it a new
// date on or after the next instalment's due date is refused and nothing
// changes.
void AtualizaVencimentos(int carne, int parcela, const QDate &inicial, const QDate &novo, bool replicar,
                         const QString &auditoriaForm);

// The debts of the agreement whose main carnê is `acordo`, joined by ",".
QString DividasDoAcordo(int acordo);

// Cancels the agreement carnê `carne` through the carnê maintenance, in one
// unit. Returns the keys of the debts of `referencialAcordo` (for the host
// to update their values), or nothing when the maintenance refused (a
// process not given): nothing is then written. Once committed the module's
// cancellation formula runs for `referencialAcordo` when FORMCANA is set
// and the database has no PROC_FRACAOPAGA.
std::optional<QString> CancelarAcordoExecucao(int carne, int referencialAcordo, TManutCarne &manut);

// The carnê a reactivation of `carne` brings back: the main carnê its
// history points to (for a complementary carnê), else the carnê itself.
int CarneReativacao(int carne);

// Reactivates the agreement of the selected carnê: refused (ERecusa,
// "Atenção!!!") when a debt of the selected carnê's history is now in
// another execution or not open, or the execution `idExecucao` has a
// judicial deposit waiting for its guide. With `execucao` the executions of
// the reactivated agreement's debts take it as their agreement again.
// False, having written nothing, when the carnê maintenance refused.
bool ReativarAcordoExecucao(int carne, int idExecucao, bool execucao, TManutCarne &manut);

// The executions whose agreement is the carnê.
QList<int> ExecucoesDoCarne(int carne);

// Redoes the agreement: the carnê is cancelled and the execution agreement
// window (assistente, given the executions) runs inside the same unit,
// committed only when it saved a new agreement. Any other ending, and an
// agreement kind other than execution's, leaves the old agreement as it
// was. False when nothing was redone.
bool RefazerAcordoExecucao(int carne, bool execucao, TManutCarne &manut,
                           const std::function<bool(const QList<int> &execucoes)> &assistente);

// The unpaid instalments of every carnê listed (status text "Sem
// Pagamento"), numbered from 1, with their totals.
QList<TParcelaGuiaAcordo> ParcelasGuiaQuitacao(TConjuntoDados &carnes);

