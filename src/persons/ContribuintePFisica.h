#pragma once

#include "Contribuinte.h"
#include "RojPessoaFisica.h"
#include "dmContribuintePFisica.h"

#include <QString>

// A natural person as a taxpayer: the taxpayer row with nickname,
// profession, birthplace and spouse, saved in one unit with the natural
// person.
class TContribuintePFisica : public TContribuinte
{
public:
    // idPessoaMigracao (1 or more) names the person (a migration person
    // being completed); otherwise the person is the one holding the CPF.
    TContribuintePFisica(const QString &cpf, int idPessoaMigracao);

    QString validate() override;
    QString Save() override;
    QString Delete() override;
    QString validateErroDelete(const QString &erroDelete, bool referenciado) const override;

    // Empty when the CPF may be registered as a new taxpayer.
    QString isCPFContribuinteExistente();
    // Empty when no other person holds the CPF.
    QString isCPFUtilizado();

    TRojPessoaFisica &Fisica() const { return *FFisica; }
    const QString &Apelido() const { return FApelido; }
    const QString &Profissao() const { return FProfissao; }
    int Naturalidade() const { return FNaturalidade; }
    const QString &NomeConjuge() const { return FNomeConjuge; }
    void SetApelido(const QString &valor) { FApelido = valor; }
    void SetProfissao(const QString &valor) { FProfissao = valor; }
    void SetNaturalidade(int valor) { FNaturalidade = valor; }
    void SetNomeConjuge(const QString &valor) { FNomeConjuge = valor; }

private:
    TContribuintePFisica(const QString &cpf, TIdPessoa id);
    // The person the taxpayer is built for, found before the object.
    static int IdPorCPF(const QString &cpf, int idPessoaMigracao);
    void setAtributos();
    QString setMemoria();

    TRojPessoaFisica *FFisica;   // the person object, owned by the base
    TdmContribuintePFisica FdmContribuintePFisica;
    QString FApelido, FProfissao, FNomeConjuge;
    int FNaturalidade = 0;
    QString oldApelido, oldProfissao;
};
