#pragma once

#include "Banco.h"

#include <QDate>
#include <QString>

// The agreement maintenance screen's rules: finding agreement carnês
// through the debts they were made from, posting an instalment by hand,
// changing an instalment's status or due date, and the carnê's status and
// paid totals that follow. It works on this module's carnê tables directly.

// The quick filter's fields as the clerk typed them.
struct TFiltroRapidoAcordos
{
    QString Devedor;      // person code, digits only
    QString Inscricao;    // origin inscription
    QString Acordo;       // agreement carnê, digits only
    bool Aberto = true;   // carnê statuses 2 and 3
    bool ComPagto = true; // 4 and 5
    bool Cancelado = true;// 6
    bool Quitado = true;  // 10
    // The filter composer's condition, written over the list's aliases by
    // the composer's own field expressions; empty, "0=0" and "(0=0)" add
    // nothing.
    QString Composta;
};

// The list's condition (over the aliases div, car, pes) with its values to
// bind. No status box checked gives "(0=1)", an empty list. A debtor or
// agreement number that is not all digits is refused (EKoltErro).
QString CondicaoFiltroRapido(const TFiltroRapidoAcordos &filtro, TValoresSQL &valores);

// The list's condition at opening, from the filter composer's condition
// alone: empty, "0=0" and "(0=0)" list everything ("(0=0)").
QString CondicaoComposicaoAcordos(const QString &composta);

// The list's statement for a condition: one row per debt that is the base
// debt of a carnê, ordered by D000.
QString SQLListaAcordos(const QString &condicao);

// The paid value a posting takes when the clerk leaves the payment date:
// the single payment (instalment 0) paid after its due date takes its full
// value; anything else keeps what was typed.
double ValorPagoAposData(int numeroParcela, double valor, double digitado, const QDate &vencimento, const QDate &pagamento);

// The occurrences of the module's kind for an agreement carnê (parcela -1:
// kind "..CA", origin the carnê) or an instalment ("..PA", origin the
// instalment): the statement and its values, "Processo", "Data" and the
// history text, in date order.
QString SQLProcessosAcordo(int carne, int parcela, TValoresSQL &valores);

// The competence text of an agreement: the distinct D004 of its debts
// joined by "/".
QString CompetenciaAcordo(int acordo);

// The agreement kind's text for a carnê type.
QString TipoAcordoTexto(int tipoCarne);

// The status change the clerk chose.
enum class TAlteracaoStatusAcordo { Nenhuma, Restituicao, Anulada, PagamentoCancelado };

// Refuses (EKoltErro, the screen's texts) a manual posting of the
// instalment by its carnê's and its own status.
void VerificarBaixaAcordo(int refParcela);
// Refuses a status change of the instalment.
void VerificarAlteracaoAcordo(int refParcela);

// Posts the instalment by hand (status 4) with the value and date, writes
// the access audit line and the carnê totals: one unit of work. A value not
// above 0 or an invalid date is refused. With the module's PROCESSO 0 the
// process of motive 100 is asked first; false when it was not given.
bool BaixaManualAcordo(int refParcela, double valorPago, const QDate &dataPagamento);

// Changes the instalment's status by the choice (and its due date when
// novoVencimento is valid and differs), then derives the carnê's status,
// its totals and the agreement's debts: one unit of work, the instalment
// and carnê rows locked first. Nothing chosen, or a restitution above the
// paid value, is refused. With PROCESSO 0 the process of the choice's
// motive is asked first; false when it was not given.
bool AlterarStatusParcelaAcordo(int refParcela, TAlteracaoStatusAcordo alteracao, double valor, const QDate &novoVencimento,
                                const QString &tela);

// The carnê's status derived from its instalments after a status change.
void RecalcularStatusCarneAcordo(int carne);
// The carnê's paid totals from its instalments.
void AtualizarTotaisCarneAcordo(int carne);
