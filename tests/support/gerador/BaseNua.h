#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The bare baseline a batch of the program is measured against: the same
// rows read with bare prepared queries, and the same columns written with
// execBatch in one transaction, with nothing of the program in between.

// What the bare read of every debt with its details saw.
struct TLeituraNua
{
    qint64 Dividas = 0;
    qint64 Detalhes = 0;
    double Total = 0;            // the sum of D009
    double TotalDetalhes = 0;    // the sum of the active details' tax + fee
};

// Reads every debt's register columns and its details' amounts, in debt
// order, forward only.
TLeituraNua LerDividasNuas(const QString &conexao);

// The values of the bare update of every debt, computed beforehand: D010,
// D025, D034, D035, D036 by column, and D000 last.
struct TAtualizacaoNua
{
    QList<QVariantList> Colunas;
    int Dividas() const { return Colunas.isEmpty() ? 0 : Colunas.last().size(); }
};

// Reads the debts and computes their new values (an updated total of D009
// with a fine, interest and correction), outside any measured time.
TAtualizacaoNua PrepararAtualizacaoNua(const QString &conexao);

// Writes D010, D025, D034–D036 of every debt with execBatch in one
// transaction. Throws EBancoDados when the server refuses.
void AtualizarDividasNuas(const QString &conexao, const TAtualizacaoNua &atualizacao);
