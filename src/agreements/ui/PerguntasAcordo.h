#pragma once

#include <QList>
#include <QString>

class QDate;
class TVencimentosAcordo;
struct TConferenciaAcordo;
struct TRecusaLote;

// What the agreement wizards ask and tell the clerk around their logic,
// before they call it or with what it gave back.

// The due date typed in the schedule; a retroactive first date is
// confirmed first (No: refused as any earlier date is).
void AlterarVencimentoPerguntando(TVencimentosAcordo &vencimentos, int parcela, const QDate &data);
// The value typed in the schedule: true when taken; a value raised to the
// least instalment is told.
bool AlterarValorAvisando(TVencimentosAcordo &vencimentos, int parcela, double valor);
// The save's checks made: their notice shown, then the agreement
// confirmed; true on Yes.
bool ConfirmarGravacao(const TConferenciaAcordo &conferencia);
// What keeps the chosen items out of an agreement, in the alert window
// under "Validação do Acordo" and the list's notice; nothing when the list
// is empty.
void MostrarImpedimentos(const QList<TRecusaLote> &impedimentos, const QString &aviso);
