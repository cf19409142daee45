#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The rules of the agreements tab's instalment maintenance that are not the
// maintenance object's own: the value preset for a posting, the messages of
// a group change, and the shift of due dates of an agreement carnê.

// The value a posting of the instalment starts with on the payment date:
// its value, plus fine and interest when the date is after its due date.
double ValorInicialBaixa(int refParcela, const QDate &dataPagamento);

// The value a posting of several instalments starts with: the lowest of
// their values (0 with none).
double MenorValorParcelas(const QList<int> &refParcelas);

// The message after a group change (baixa: a group posting) of
// `selecionadas` instalments of which `falhas` failed.
QString MensagemGrupo(int selecionadas, int falhas, bool baixa);

// The date an unpaid instalment due on `vencimento` takes when the
// instalment the clerk edits moves from `inicial` to `novo`: it moves by the
// same number of calendar months and takes the day of `novo`, clamped to the
// last day of its month.
QDate VencimentoDeslocado(const QDate &vencimento, const QDate &inicial, const QDate &novo);

// The new due date of instalment `parcela` of an agreement carnê may be
// kept: it differs from the one shown when the edit began and is after the
// previous instalment's due date, or the instalment is the first.
bool VencimentoAceito(int carne, int parcela, const QDate &inicial, const QDate &novo);

// Moves the due date of instalment `parcela` of the agreement carnê from
// `inicial` to `novo`, and with `replicar` every later unpaid instalment
// with it (VencimentoDeslocado). Only unpaid instalments (status 0) other
// than the single payment move. Without `replicar`, a new date on or after
// the next instalment's due date is refused (EKoltErro) and nothing
// changes. One unit of work with its audit line; the carnê row is locked
// first.
void AlterarVencimentos(int carne, int parcela, const QDate &inicial, const QDate &novo, bool replicar,
                        const QString &auditoriaForm = QString());
