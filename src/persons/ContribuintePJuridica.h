#pragma once

#include "Contribuinte.h"
#include "RojPessoaJuridica.h"
#include "dmContribuintePJuridica.h"

#include <QDate>
#include <QString>

// A legal person as a taxpayer: the taxpayer row with the date the CNPJ
// was created, saved in one unit with the legal person. Deleting it
// deletes only the taxpayer row; the person stays.
class TContribuintePJuridica : public TContribuinte
{
public:
    TContribuintePJuridica(const QString &cnpj, int idPessoaMigracao);

    QString validate() override;
    QString Save() override;
    QString validateErroDelete(const QString &erroDelete, bool referenciado) const override;

    QString isCNPJContribuinteExistente();
    QString isCNPJUtilizado();

    TRojPessoaJuridica &Juridica() const { return *FJuridica; }
    // Invalid: none.
    const QDate &DtCriacaoCNPJ() const { return FDtCriacaoCNPJ; }
    void SetDtCriacaoCNPJ(const QDate &valor) { FDtCriacaoCNPJ = valor; }

private:
    TContribuintePJuridica(const QString &cnpj, TIdPessoa id);
    // The person the taxpayer is built for, found before the object.
    static int IdPorCNPJ(const QString &cnpj, int idPessoaMigracao);

    TRojPessoaJuridica *FJuridica;   // the person object, owned by the base
    TdmContribuintePJuridica FdmContribuintePJuridica;
    QDate FDtCriacaoCNPJ;
};
