#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// The routines every window of the debt register shares: a debt's status
// from its agreement carnê, the payment guides that hold a debt, the open
// debts of a filter, the process asked before a debt action, the end of the
// property revisions' suspensions and the log line of a batch action.
//
// They work on AliasPadrao. A routine that writes opens a nested TTransacao
// (a savepoint when the caller holds one), so it joins the caller's unit of
// work: the caller's rollback undoes it too. Only FinalizarProcessoRevisao
// is a unit of its own. Database errors reach the caller.

// The debt's status (D029) as its agreement carnê (D012) gives it, written
// into every debt of that agreement: no usable carnê (missing, cancelled,
// replaced or in the debt register) 0 "Em Aberto"; carnê open, printed,
// delivered or with payment 1 "Em Acordo"; amnestied 5; settled 3
// "Quitado", or 1 while a complementary carnê of the same debt data (a fee
// carnê) is still printed, delivered or with payment; in fiscal execution
// 2; suspended 6. A debt without agreement, or one that does not exist,
// changes nothing; a carnê status outside the table leaves the debts as
// they are. No change memory, no audit line.
void AtualizarStatusDivida(int AReferencial);

// A guide not yet cancelled nor paid (status below 6) holds the debt as a
// debt detail.
bool ExisteGuiaQuitacao(int Ref_Divida);

// Cancels (status 6) every guide that holds the debt as a debt detail and
// is not cancelled yet. Nothing is written when there is none.
void CancelaGuiaDivida(int Ref_Divida);

// The open debts (D029 0, and 6 as well when the module parameter ATDIVSUS
// is "S") that meet AFiltro, a condition on KOLT_LDIVIDA under the alias
// "d" written by the program (or the filter composer); values in it are
// bound by AParametros (name without the colon → value). AExec "P" keeps
// the debts being filed or in execution (D016 other than "N"), "N" the
// others, anything else all. Their D000 joined by ",", in the order the
// server gives; empty when none matches.
QString ConcatenarDividas(const QString &AFiltro, const QString &AExec, const QVariantMap &AParametros = {});

// The administrative process a window asks for before a debt action, as
// the current module's parameter PROCESSO says: 1 asks nothing and gives
// true with the process and history empty; 0 asks for a compulsory process
// (false when the clerk leaves the dialog without OK); any other value asks
// for an optional one (always true). The dialog (no attachments) fills the
// occurrence type and occurrence, the process (number + "/" + year), its
// date and the history; Assunto is the subject (system code).
bool InformaProcesso(int &IdTpOcorrencia, int &IdOcorrencia, QString &xHistorico, int Assunto, QDateTime &xData,
                     QString &xProcesso);

// Ends the property revisions whose concluded notification is at least the
// current module's parameter REV-FIM (default 30) days old and whose
// revision is still open (0, 3 or 4): the revision goes to 1, each debt it
// suspended that is still suspended (6) gets back the status it had and
// loses D039, and an access audit line (IPTU_GERE_REVIS) names the revision
// and its process. Runs once at start-up, in a transaction of its own: a
// failure undoes it all and throws EKoltErro with
// "Erro: Kolt_Funcoes->FinalizarProcessoRevisao", a carriage return and the
// message of the failure.
void FinalizarProcessoRevisao();

// The log line of a batch action: debt, batch, the server's date, the
// session's user and the operation (KOLT_LOTE_ACOES).
void MontarLote(int IDdivida, int IDlote, int Tipoacao);
