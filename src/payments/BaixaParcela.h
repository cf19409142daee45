#pragma once

#include <QDate>
#include <QString>

// Posting a payment into an instalment of any module or into a payment
// guide (module ZEQ), and reversing it. A posting moves the instalment, its
// siblings and its carnê to their new statuses and reaches further through
// the payment: the debts of an agreement carnê now settled and their
// executions, the origin details of inscribed debts (parameter CANCDIV of
// KOLT), the judicial deposits and the services-tax credits a guide pays.
//
// Each call is one unit of work on AliasPadrao: a savepoint inside the
// caller's transaction, or a transaction of its own. A guide is posted whole
// or not at all: a detail that fails undoes the guide row and every detail
// before it. Instalment and carnê rows are locked before they are read for
// rewriting, so two stations posting one carnê wait for each other.

// Posts instalment Ref_Parcela of Modulo, or for Modulo "ZEQ" the guide
// Ref_Parcela and every detail of it, with the status StParc (4 by hand,
// 12 after the debt register, 5 automatic; MURV 2). The process and the
// occurrence ids go into the occurrences the posting records. A guide
// without details is refused before anything is written.
void BaixarParcela(const QString &Modulo, int Ref_Parcela, const QDate &Data_Pagto, double Valor, int StParc,
                   const QString &Processo, int IDTPOcorrencia, int IDOcorrencia);

// The automatic posting: status 5 (2 in MURV), occurrence ids -1 and no
// process; its own process and occurrence arguments are not passed on.
void BaixarParcela(const QString &Modulo, int Ref_Parcela, const QDate &Data_Pagto, double Valor,
                   const QString &Processo, int IDTPOcorrencia, int IDOcorrencia);

// Reverses the posting of instalment or guide ARefParcela of AModulo,
// leaving out the bank movement ARefMovimento being undone (0 for a manual
// posting). When another bank movement of it is left, the target is posted
// again with the earliest one. For a guide, Zeq_Numero is the bank
// reference number it was found by (0 when the guide reference is given).
// Each guide detail is reversed by its own type. A missing instalment is
// left alone.
void ReverterBaixaMovimento(int ARefMovimento, int ARefParcela, const QString &AModulo, int Zeq_Numero);

// Undoes the payment of one origin of module AModulo by the guide detail
// type ATipo: 0 or 3 an instalment, 1 a debt, 2 a judicial deposit.
void AtualizarParcelas(int ARefParcela, const QString &AModulo, int ATipo);
