#pragma once

#include "dmContribuinte.h"

#include <QDate>
#include <QString>
#include <QVariant>

// What a legal taxpayer adds to the row: the date its CNPJ was created,
// read through the person's CNPJ.
class TdmContribuintePJuridica
{
public:
    void startVwContribuintePJuridica(const QString &cnpj);
    QVariant getValueFieldContribuinte(const QString &nomeCampo) const { return FVisao.Campo(nomeCampo); }
    // An invalid date writes null.
    QString UpdContribuintePJuridica(int idPessoa, const QDate &dtCriacaoCNPJ);

private:
    TLinhaLida FVisao;
};
