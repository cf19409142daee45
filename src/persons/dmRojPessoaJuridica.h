#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The legal detail row as the legal person writes it.
struct TLinhaPessoaJuridica
{
    int IDPessoaJuridica = -1;   // -1: insert
    int IDMigracao = -1;         // the key of an inserted row when not -1
    QString IM, IE, Fantasia, CNPJ;
};

// The SQL of the legal detail row (ROJ_PESSOA_JURIDICA) and the CNPJ
// look-ups. Writes answer a text and never open or end a transaction.
class TdmRojPessoaJuridica
{
public:
    static const QStringList &ColunasPessoaJuridica();

    bool startVwPessoaJuridica(int idPessoaJuridica);
    QVariant getValueFieldPessoaJuridica(const QString &nomeCampo) const;
    const QVariantList &ValoresPessoaJuridica() const { return FValores; }

    // Empty when ROJ_VALIDA_CNPJ accepts the CNPJ; "CNPJ inválido", or the
    // missing-procedure text, otherwise.
    QString validateCNPJ(const QString &cnpj);
    // The duplicate text of the first legal person with this CNPJ other
    // than the legal row given (-1: any).
    QString ExisteCNPJ(const QString &cnpj, int idPessoaJuridica);
    QString ExisteContribuinteCNPJ(const QString &cnpj, int idPessoaJuridica);
    static int GetIdPessoa(const QString &cnpj);

    QString InsUpdPessoaJuridica(const TLinhaPessoaJuridica &linha);
    int getNewIdPessoaJuridica() const { return FIdPessoaJuridicaNew; }
    QString DeletePessoaJuridica(int idPessoaJuridica, const QString &cnpj, const QString &nome);

private:
    QVariantList FValores;
    int FIdPessoaJuridicaNew = -1;
};
