#pragma once

#include "Banco.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Keeping the debt register and the execution processes consistent when a
// debt is cancelled or reactivated, or a payment settles an agreement. Each
// routine joins the caller's unit of work (a savepoint inside it, or a unit
// of its own when none is open), writes change memory and audit lines for
// what it changes, and raises the program's errors for the calling window
// to show. ATelaAuditoria is the caption of the calling window, written in
// parentheses at the start of every audit line.

// Cancels the debt, first its agreement when ACancelarAcordo (a refusal of
// the agreement's cancellation is raised and leaves the debt as it was).
// Returns false, having written nothing, when the debt does not exist or is
// in an execution and ACancelarDividaEmExecucao is not set. AOutrasColunas
// are written with the cancellation in the same update of the debt's row
// (column names are the program's own, never typed by a user).
bool CancelarDivida(int ARefDivida, const QString &ATelaAuditoria, bool ACancelamentoManual, bool ACancelarAcordo,
                    bool ACancelarComPagto, bool ACancelarDividaEmExecucao, const TValoresSQL &AOutrasColunas = {});

// A debt's row as the cancellation reads it, without the row's lock.
struct TDividaLida
{
    int Acordo = 0;          // D012, 0 for none
    QString Inscricao;       // D019
    int Execucao = 0;        // ID_EXECUCAO, 0 for none
    int Status = 0;          // D029
    QVariant Cancelamento;   // D039
    QString Ajuizamento;     // D016, without blanks
    QVariantList Valores;    // the other columns asked, in their order

    bool Ajuizada() const { return Ajuizamento.toUpper() == QLatin1String("S"); }
};

// The debt's row, with the other columns asked (the program's own names);
// nullopt when the debt does not exist.
std::optional<TDividaLida> LerDividaParaCancelar(int ARefDivida, const QStringList &AColunas = {});

// CancelarDivida of a debt its caller has just read by LerDividaParaCancelar
// in its unit of work, so that the row is not read twice: the same checks
// and writes, from the row as read; a row changed since (another clerk)
// is cancelled under its lock, as it stands.
bool CancelarDividaLida(int ARefDivida, const TDividaLida &ALida, const QString &ATelaAuditoria,
                        bool ACancelamentoManual, bool ACancelarAcordo, bool ACancelarComPagto,
                        bool ACancelarDividaEmExecucao, const TValoresSQL &AOutrasColunas = {});

// CancelarDividaLida for a batch that chose the debt from a list and read
// its row without the lock: the debt is cancelled only while its row is
// still as ALida has it. One changed in between (paid, put in an agreement
// or cancelled by another clerk) is not cancelled as it now stands: the
// call throws ERegistroDesatualizado with MotivoDividaAlterada, so that the
// batch refuses the debt and undoes what its item wrote.
bool CancelarDividaEscolhida(int ARefDivida, const TDividaLida &ALida, const QString &ATelaAuditoria,
                             bool ACancelamentoManual, bool ACancelarAcordo, bool ACancelarComPagto,
                             bool ACancelarDividaEmExecucao);

// Reactivates a cancelled debt (a debt with an excluded detail is left as
// it is).
void ReativarDivida(int ARefDivida, const QString &ATelaAuditoria);

// The status of an execution process derived again from its debts; one
// whose debts match no rule (none at all, say) and one split up (6) keep
// theirs. All its debts cancelled or amnestied cancel it, and with it its
// debts not paid, cancelled or suspended.
void AtualizarSTProcessoExecucao(int AIDExecucao, const QString &ATelaAuditoria, bool ACancelamentoManual);

// No instalment of the agreement of this instalment is still owing.
bool ValidarQuitacaoExecucao(int RefParcela);

// The court costs of the execution, launched up to the carnê's creation,
// marked paid through the carnê's instalment Parcela: by a court-costs carnê
// once settled, by the first instalment of a carnê that pays them with it
// (TRAM 2), or by the execution's own agreement carnê once settled (TRAM 3).
// With idExecucao 0 the execution is the one whose own agreement carnê
// (ID_CARNE) is the carnê's agreement: the carnê, or the one it complements.
void updateExecucaoTramitacao(int ReferencialCarne, int Parcela, int idExecucao);

// A debt locked for a change that depends on its status, as TravarDivida
// found it.
struct TDividaTravada
{
    bool Existe = false;
    int Status = 0;         // D029
    int Acordo = 0;         // D012, 0 for none
    QVariantList Valores;   // the columns asked, in their order
    QString Motivo;         // why the change may not go on; empty when it may
};

// Locks the debt's row until the unit of work open on AliasPadrao ends (call
// it inside a TTransacao, before anything that depends on the debt is read
// or written) and checks that it is still in one of AStatus (D029): a batch
// or a writer that chose it from a list read earlier changes it only while
// it stands as the action expects. A debt another clerk put in an
// agreement, paid, cancelled or suspended since then gets its Motivo
// (MotivoDividaAlterada); so does one that no longer exists.
TDividaTravada TravarDivida(int ARefDivida, const QList<int> &AStatus, const QStringList &AColunas = {});

// Why a debt in that status (D029) and agreement carnê (D012) is refused:
// already in an agreement, or in another status, named. A null
// status is a debt that no longer exists.
QString MotivoDividaAlterada(int ARefDivida, const QVariant &AStatus, const QVariant &AAcordo);
