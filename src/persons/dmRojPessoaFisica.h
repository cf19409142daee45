#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// The natural detail row as the natural person writes it.
struct TLinhaPessoaFisica
{
    int IDPessoaFisica = -1;   // -1: insert
    int IDMigracao = -1;       // the key of an inserted row when not -1
    int IDTPEstadoCivil = -1;
    int IDTPSexo = -1;
    QDate RGDtExpedicao, DTNascimento;
    QString Mae, PisPasepNit, RGOrgaoExpeditor, CPF, Pai, RGNumero;
};

// The SQL of the natural detail row (ROJ_PESSOA_FISICA) and the CPF
// look-ups. Writes answer a text and never open or end a transaction.
class TdmRojPessoaFisica
{
public:
    static const QStringList &ColunasPessoaFisica();

    bool startVwPessoaFisica(int idPessoaFisica);
    QVariant getValueFieldPessoaFisica(const QString &nomeCampo) const;
    const QVariantList &ValoresPessoaFisica() const { return FValores; }

    QString getDescTpEstadoCivil(int idTpEstadoCivil);
    // Empty when ROJ_VALIDA_CPF accepts the CPF; "CPF inválido", or the
    // missing-procedure text, otherwise.
    QString validateCPF(const QString &cpf);
    // The duplicate text of the first other natural person with this CPF.
    QString ExisteCPF(const QString &cpf, int idPessoaFisica);
    // The same among persons that are taxpayers.
    QString ExisteContribuinteCPF(const QString &cpf, int idPessoaFisica);
    // The person of the CPF, -1 when none.
    static int GetIdPessoa(const QString &cpf);

    QString InsUpdPessoaFisica(const TLinhaPessoaFisica &linha);
    int getNewIdPessoaFisica() const { return FIdPessoaFisicaNew; }
    QString DeletePessoaFisica(int idPessoaFisica, const QString &cpf, const QString &nome);

private:
    QVariantList FValores;
    int FIdPessoaFisicaNew = -1;
};
