#pragma once

#include "Contribuinte.h"
#include "RojPessoaEspecial.h"
#include "dmContribuintePEspecial.h"

#include <QString>

// A special person (identified by a special code, no CPF or CNPJ) as a
// taxpayer. Its code must not be held by another person nor by a
// creditor of the financial module. Deleting it deletes only the
// taxpayer row.
class TContribuintePEspecial : public TContribuinte
{
public:
    TContribuintePEspecial(const QString &cdEspecial, int idPessoaMigracao);

    QString validate() override;
    QString Save() override;
    QString validateErroDelete(const QString &erroDelete, bool referenciado) const override;

    QString isCdEspecialContribuinteExistente();
    static QString isCdEspecialFinanceiro(const QString &cdEspecial);
    // The next free special code.
    static QString gerarCdEspecial() { return TRojPessoaEspecial::gerarCdEspecial(); }

    TRojPessoaEspecial &Especial() const { return *FEspecial; }

private:
    TContribuintePEspecial(const QString &cdEspecial, TIdPessoa id);
    // The person the taxpayer is built for, found before the object.
    static int IdPorCodigo(const QString &cdEspecial, int idPessoaMigracao);

    TRojPessoaEspecial *FEspecial;   // the person object, owned by the base
    TdmContribuintePEspecial FdmContribuintePEspecial;
};
