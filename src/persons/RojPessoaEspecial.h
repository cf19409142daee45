#pragma once

#include "RojPessoa.h"
#include "dmRojPessoaEspecial.h"

#include <QString>

// A special person (kind 3), "Identificação Especial (Sem CPF/CNPJ)":
// identified by a code of its own in the person row's CD_ESPECIAL.
class TRojPessoaEspecial : public TRojPessoa
{
public:
    explicit TRojPessoaEspecial(int idPessoa);

    QString Save() override { return SaveTransaction(false); }
    // The whole save as one unit; inside a caller's transaction it is a
    // nested unit of it, whatever the flag.
    QString SaveTransaction(bool inTransaction);

    QString CdEspecialExiste(const QString &cdEspecial)
    {
        return FdmRojPessoaEspecial.CdEspecialExiste(getIDPessoa(), cdEspecial);
    }
    static int GetIdPessoa(const QString &cdEspecial) { return TdmRojPessoaEspecial::GetIdPessoa(cdEspecial); }
    static QString gerarCdEspecial() { return TdmRojPessoaEspecial::getCdEspecial(); }

    const QString &CdEspecial() const { return FCDEspecial; }
    void SetCdEspecial(const QString &valor) { FCDEspecial = valor; }

protected:
    QStringList ItensValidacao() const override;

private:
    QString FCDEspecial;
    mutable TdmRojPessoaEspecial FdmRojPessoaEspecial;
    bool FEdicao = false;   // a stored natural or legal person becoming special
    QString oldCdEspecial;
};
