#pragma once

#include "RojPessoa.h"
#include "dmRojPessoaJuridica.h"

#include <QString>

// A legal person (kind 1): the person row plus its ROJ_PESSOA_JURIDICA
// row, saved like the natural person.
class TRojPessoaJuridica : public TRojPessoa
{
public:
    explicit TRojPessoaJuridica(int idPessoa);

    QString Save() override { return SaveTransaction(false); }
    // The whole save as one unit; inside a caller's transaction it is a
    // nested unit of it, whatever the flag.
    QString SaveTransaction(bool inTransaction);
    QString Delete() override;

    // avaliarTodos: the person's own legal row counts as a duplicate too.
    QString CNPJExiste(const QString &cnpj, bool avaliarTodos)
    {
        return FdmRojPessoaJuridica.ExisteCNPJ(cnpj, avaliarTodos ? -1 : IDPessoaJuridica());
    }
    QString CNPJContribuinteExiste(const QString &cnpj, bool avaliarTodos)
    {
        return FdmRojPessoaJuridica.ExisteContribuinteCNPJ(cnpj, avaliarTodos ? -1 : IDPessoaJuridica());
    }
    bool CNPJValido(const QString &cnpj) { return FdmRojPessoaJuridica.validateCNPJ(cnpj).isEmpty(); }
    static int GetIdPessoa(const QString &cnpj) { return TdmRojPessoaJuridica::GetIdPessoa(cnpj); }

    const QString &CNPJ() const { return FCNPJ; }
    const QString &Fantasia() const { return FFantasia; }
    const QString &IE() const { return FIE; }
    const QString &IM() const { return FIM; }
    // Stored in capitals: a small letter of a CNPJ stands for its capital.
    void SetCNPJ(const QString &valor) { FCNPJ = valor.toUpper(); }
    void SetFantasia(const QString &valor) { FFantasia = valor; }
    void SetIE(const QString &valor) { FIE = valor; }
    void SetIM(const QString &valor) { FIM = valor; }

protected:
    QStringList ItensValidacao() const override;
    QString ConferirGuardado() const override;

private:
    void setAtributos();
    QString setMemoria();

    QString FIM, FCNPJ, FFantasia, FIE;
    mutable TdmRojPessoaJuridica FdmRojPessoaJuridica;
    bool FEdicao = false;   // the detail row is updated, not inserted
    QVariantList FCarregados;
    QString OldIM, OldCNPJ, OldFantasia, OldIE;
};
