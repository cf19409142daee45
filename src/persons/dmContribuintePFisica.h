#pragma once

#include "dmContribuinte.h"

#include <QString>
#include <QVariant>

// What a natural taxpayer adds to the row: nickname, profession,
// birthplace and spouse, read through the person's CPF.
struct TLinhaContribuintePFisica
{
    int IDPessoa = -1;
    QString Apelido, Profissao, NomeConjuge;
    int Naturalidade = 0;   // municipality id; 0 or less: none
};

class TdmContribuintePFisica
{
public:
    void startVwContribuintePFisica(const QString &cpf);
    QVariant getValueFieldContribuinte(const QString &nomeCampo) const { return FVisao.Campo(nomeCampo); }
    QString UpdContribuintePFisica(const TLinhaContribuintePFisica &linha);

private:
    TLinhaLida FVisao;
};
