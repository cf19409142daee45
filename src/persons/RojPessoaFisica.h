#pragma once

#include "RojPessoa.h"
#include "dmRojPessoaFisica.h"

#include <QDate>
#include <QString>

// A natural person (kind 2): the person row plus its ROJ_PESSOA_FISICA row.
// A new natural person takes the id of its detail row as its person id; a
// person carried over without kind gets its detail row under its own id.
class TRojPessoaFisica : public TRojPessoa
{
public:
    explicit TRojPessoaFisica(int idPessoa);

    QString Save() override { return SaveTransaction(false); }
    // The whole save as one unit; inside a caller's transaction (the
    // natural taxpayer row) it is a nested unit of it, whatever the flag.
    QString SaveTransaction(bool inTransaction);
    QString Delete() override;

    QString CPFExiste(const QString &cpf) { return FdmRojPessoaFisica.ExisteCPF(cpf, IDPessoaFisica()); }
    QString CPFContribuinteExiste(const QString &cpf)
    {
        return FdmRojPessoaFisica.ExisteContribuinteCPF(cpf, IDPessoaFisica());
    }
    bool CPFValido(const QString &cpf) { return FdmRojPessoaFisica.validateCPF(cpf).isEmpty(); }
    static int GetIdPessoa(const QString &cpf) { return TdmRojPessoaFisica::GetIdPessoa(cpf); }
    static QString getDataHoraStr(const QDate &data);
    static QString getDescTpSexo(int idTpSexo);

    const QString &CPF() const { return FCPF; }
    const QString &RGNumero() const { return FRGNumero; }
    const QString &RGOrgaoExpeditor() const { return FRGOrgaoExpeditor; }
    const QDate &RGExpedicao() const { return FRGDtExpedicao; }
    int IDTPEstadoCivil() const { return FIDTPEstadoCivil; }
    int IDTPSexo() const { return FIDTPSexo; }
    const QDate &DTNascimento() const { return FDTNascimento; }
    const QString &Pai() const { return FPai; }
    const QString &Mae() const { return FMae; }
    const QString &PisPasepNit() const { return FPisPasepNit; }

    void SetCPF(const QString &valor) { FCPF = valor; }
    void SetRGNumero(const QString &valor) { FRGNumero = valor; }
    void SetRGOrgaoExpeditor(const QString &valor) { FRGOrgaoExpeditor = valor; }
    void SetRGDtExpedicao(const QDate &valor) { FRGDtExpedicao = valor; }
    void SetIDTPEstadoCivil(int valor) { FIDTPEstadoCivil = valor; }
    void SetIDTPSexo(int valor) { FIDTPSexo = valor; }
    void SetDTNascimento(const QDate &valor) { FDTNascimento = valor; }
    void SetPai(const QString &valor) { FPai = valor; }
    void SetMae(const QString &valor) { FMae = valor; }
    void SetPisPasepNit(const QString &valor) { FPisPasepNit = valor; }

protected:
    QStringList ItensValidacao() const override;
    QString ConferirGuardado() const override;

private:
    void setAtributos();
    QString setMemoria();

    int FIDTPEstadoCivil = -1;
    int FIDTPSexo = -1;
    QString FRGNumero, FPai, FCPF, FRGOrgaoExpeditor, FPisPasepNit, FMae;
    QDate FDTNascimento, FRGDtExpedicao;
    mutable TdmRojPessoaFisica FdmRojPessoaFisica;
    bool FEdicao = false;   // the detail row is updated, not inserted
    QVariantList FCarregados;

    int oldIDTPEstadoCivil = -1;
    int oldIDTPSexo = -1;
    QString oldRGNumero, oldPai, oldCPF, oldRGOrgaoExpeditor, oldPisPasepNit, oldMae;
    QDate oldDTNascimento, oldRGDtExpedicao;
};
