#pragma once

#include <QString>

// The tables a module keeps its carnês, instalments and movements in, and
// the column linking an instalment to its carnê. The modules of the suite's
// dictionary name them there; MURV, which the dictionary does not know,
// names them by its code followed by "_CARNES", "_PARCELAS" and
// "_MOVIMENTOS", and links instalments by REF_CARNE. The property
// revisions (IPTU_REVISOES) keep theirs in IPTU_REVISOES_CARNES and
// IPTU_REVISOES_PARCELAS, with no movements. Every name is checked
// (NomeSQL) before it is returned, so callers may write it into SQL.
struct TTabelasCarne
{
    QString Modulo;
    QString Carnes;
    QString Parcelas;
    QString Movimentos;   // empty when the module keeps no movements
    QString LigacaoCarne; // REFERENCIAL_CARNE, or REF_CARNE for MURV

    bool Murv() const;
    // The module whose due-date schedules the carnês are split on: IPTU for
    // the property revisions, else the module itself.
    QString ModuloVencimentos() const;
    // The instalment's paid value: VLR_PAGO, or VALOR_PAGTO for MURV.
    QString ColunaValorPago() const;
};

// The tables of the module (empty: Info.Modulo). A module without carnê
// tables raises EKoltErro with a message naming it.
TTabelasCarne TabelasCarne(const QString &modulo = QString());
