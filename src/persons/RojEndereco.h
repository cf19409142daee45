#pragma once

#include "dmRojEndereco.h"

#include <QDateTime>
#include <QString>

// The stored delivery row, read when a separate delivery address is merged
// into the principal one.
struct TEndEntrega
{
    int entIDEndereco = 0;
    int entIDTPLogradouro = 0;
    int entIDMunicipio = 0;
    int entIDLogra = 0;
    int entTPEndEscolha = 0;
    QString entComplemento, entNREndereco, entBairro, entDSLogradouro, entCEP;
};

// One address of a person in one role: principal (flags 1/0), delivery
// (0/1), or both (1/1, and any other pair). A person has no address, one
// row for both roles, or one principal row and at most one delivery row;
// saving keeps it so. Changing the role flags between load and save merges
// the two addresses (principal becomes 1/1) or separates them (principal
// becomes 1/0 and a new delivery object is saved).
class TRojEndereco
{
public:
    TRojEndereco(int idPessoa, bool edicaoPessoa, int principal, int entrega);

    // Each answers a text, empty when all went well.
    QString validate() const;
    QString Save();
    QString Delete();

    int getIdEndereco() const;
    QString getDescPrincipalEntrega() const;
    bool isEnderecoSeparadoToPrincipalEntrega() const;
    bool isNewEnderecoEdicaoPessoa() const { return FIDEndereco == -1 && FEdicaoPessoa; }
    TEndEntrega getOldEndEntrega() const;

    bool isSomentePrincipal() const { return FPrincipal == 1 && FEntrega == 0; }
    bool isSomenteEntrega() const { return FPrincipal == 0 && FEntrega == 1; }
    bool isPrincipalEntrega() const { return !isSomentePrincipal() && !isSomenteEntrega(); }
    bool isOldSomentePrincipal() const { return oldPrincipal == 1 && oldEntrega == 0; }
    bool isOldSomenteEntrega() const { return oldPrincipal == 0 && oldEntrega == 1; }
    bool isOldPrincipalEntrega() const { return !isOldSomentePrincipal() && !isOldSomenteEntrega(); }

    // Locks the row this object will update and checks it still holds what
    // was loaded; empty when it does or when there is none to update.
    QString ConferirGuardado() const;
    // The moment the save's memory rows carry; ServerNow when not given.
    void DefinirMomento(const QDateTime &momento) { FMomento = momento; }

    bool Edicao() const { return FEdicao; }
    int IDEndereco() const { return FIDEndereco; }
    int IDPessoa() const { return FIDPessoa; }
    int IDLogra() const { return FIDLogra; }
    int TPEndEscolha() const { return FTPEndEscolha; }
    int Principal() const { return FPrincipal; }
    int Entrega() const { return FEntrega; }
    int IDTPLogradouro() const { return FIDTPLogradouro; }
    int IDMunicipio() const { return FIDMunicipio; }
    const QString &DSLogradouro() const { return FDSLogradouro; }
    const QString &NREndereco() const { return FNREndereco; }
    const QString &Bairro() const { return FBairro; }
    const QString &Complemento() const { return FComplemento; }
    const QString &CEP() const { return FCEP; }
    QString DsMunicipio() { return FdmRojEndereco.getDsMunicipio(FIDMunicipio); }
    QString UF() { return FdmRojEndereco.getUF(FIDMunicipio); }

    void SetIDPessoa(int valor) { FIDPessoa = valor; }
    void SetIDLogra(int valor) { FIDLogra = valor; }
    void SetTPEndEscolha(int valor) { FTPEndEscolha = valor; }
    void SetPrincipal(int valor) { FPrincipal = valor; }
    void SetEntrega(int valor) { FEntrega = valor; }
    void SetIDTPLogradouro(int valor) { FIDTPLogradouro = valor; }
    void SetIDMunicipio(int valor) { FIDMunicipio = valor; }
    void SetDSLogradouro(const QString &valor) { FDSLogradouro = valor; }
    void SetNREndereco(const QString &valor) { FNREndereco = valor; }
    void SetBairro(const QString &valor) { FBairro = valor; }
    void SetComplemento(const QString &valor) { FComplemento = valor; }
    void SetCEP(const QString &valor) { FCEP = valor; }

private:
    void setAtributos();
    QString SalvarEndereco();
    QString setMemoria();
    QString setMemoriaEntrega();
    QString validateErroDelete(const QString &erroDelete) const;
    QDateTime Momento() const;

    int FIDEndereco = -1;
    int FIDPessoa = -1;
    int FIDTPLogradouro = -1;
    int FIDMunicipio = 0;
    int FIDLogra = 0;
    int FTPEndEscolha = 0;
    int FEntrega = 0;
    int FPrincipal = 0;
    QString FComplemento, FNREndereco, FBairro, FDSLogradouro, FCEP;
    mutable TdmRojEndereco FdmRojEndereco;
    bool FEdicao = false;
    bool FEdicaoPessoa = false;
    QDateTime FMomento;

    int oldIDEndereco = 0;
    int oldIDTPLogradouro = 0;
    int oldIDMunicipio = 0;
    int oldEntrega = 0;
    int oldPrincipal = 0;
    int oldIDLogra = 0;
    int oldTPEndEscolha = 0;
    QString oldComplemento, oldNREndereco, oldBairro, oldDSLogradouro, oldCEP;
    QVariantList FCarregados;   // the row as loaded, for the check at save
};
