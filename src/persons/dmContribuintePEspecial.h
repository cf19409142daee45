#pragma once

#include "dmContribuinte.h"

#include <QString>
#include <QVariant>

// What a special taxpayer looks up: its person by special code, another
// person holding the code, and a creditor holding it.
class TdmContribuintePEspecial
{
public:
    void startVwContribuintePEspecial(const QString &cdEspecial);
    QVariant getValueFieldContribuinte(const QString &nomeCampo) const { return FVisao.Campo(nomeCampo); }

    // Another person than idPessoa with the code: its id and name; false
    // when none.
    static bool DonoDoCdEspecial(const QString &cdEspecial, int idPessoa, int &idDono, QString &nome);
    // A special person with the code that is a creditor: its id and name;
    // false when none (also when the creditors' table does not exist).
    static bool getCdEspecialFinanceiro(const QString &cdEspecial, int &idCredor, QString &nome);

private:
    TLinhaLida FVisao;
};
