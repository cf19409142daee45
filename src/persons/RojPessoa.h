#pragma once

#include "RojEndereco.h"
#include "dmRojPessoa.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// One person of the suite's shared register (ROJ_PESSOA) with its
// principal and delivery addresses. A person of kind 0 (carried over from
// an older register) lives in a plain TRojPessoa; the natural, legal and
// special kinds derive from it.
//
// Every operation answers a text, empty when all went well, else what the
// clerk reads. An operation is one unit of work: it runs in one TTransacao
// on AliasPadrao, a nested one (a savepoint) when the caller already holds
// a transaction, and any answer undoes all it wrote. At save a stored
// person's row is locked and compared with what was loaded, so a second
// clerk's save in between is never overwritten unseen.
class TRojPessoa
{
public:
    // -1: a new person; an id above 0: the stored person, loaded at once.
    explicit TRojPessoa(int idPessoa);
    virtual ~TRojPessoa();

    TRojPessoa(const TRojPessoa &) = delete;
    TRojPessoa &operator=(const TRojPessoa &) = delete;

    virtual QString Save();
    QString validate() const;
    virtual QString Delete();

    void CreateEndereco();
    bool getPossuiEndereco() const { return FEnderecoPrincipal != nullptr; }
    int getIDPessoa() const;
    bool isPessoaMigracao() const;

    QString insMemoria(int idPessoa, const QString &campoDesc, const QString &valorAtual, const QString &valorAnterior);

    static QString isCredor(int idPessoa) { return TdmRojPessoa::IsCredor(idPessoa); }
    static QString isPrestador(int idPessoa) { return TdmRojPessoa::IsPrestador(idPessoa); }

    int IDPessoa() const { return FIDPessoa; }
    int IDTPEntidade() const { return FIDTPEntidade; }
    int IDPessoaFisica() const { return FIDPessoaFisica; }
    int IDPessoaJuridica() const { return FIDPessoaJuridica; }
    const QString &NomeRazao() const { return FNomeRazao; }
    const QString &Fone1() const { return FFone1; }
    const QString &Fone2() const { return FFone2; }
    const QString &Fax() const { return FFax; }
    const QString &Celular() const { return FCelular; }
    const QString &Email() const { return FEmail; }
    const QString &EmailAlternativo() const { return FEmailAlternativo; }
    const QString &Site() const { return FSite; }
    const QDate &DTBaixa() const { return FDtBaixa; }
    const QString &NrRegistroBaixa() const { return FNrRegistroBaixa; }
    bool Edicao() const { return FEdicao; }
    // Both may be the same object (one row for both roles), and both may
    // be absent (a person saved without address).
    const std::shared_ptr<TRojEndereco> &EnderecoPrincipal() const { return FEnderecoPrincipal; }
    const std::shared_ptr<TRojEndereco> &EnderecoEntrega() const { return FEnderecoEntrega; }

    void SetIDTPEntidade(int valor) { FIDTPEntidade = valor; }
    void SetIDPessoaFisica(int valor) { FIDPessoaFisica = valor; }
    void SetIDPessoaJuridica(int valor) { FIDPessoaJuridica = valor; }
    void SetNomeRazao(const QString &valor) { FNomeRazao = valor; }
    void SetFone1(const QString &valor) { FFone1 = valor; }
    void SetFone2(const QString &valor) { FFone2 = valor; }
    void SetFax(const QString &valor) { FFax = valor; }
    void SetCelular(const QString &valor) { FCelular = valor; }
    void SetEmail(const QString &valor) { FEmail = valor.trimmed(); }
    void SetEmailAlternativo(const QString &valor) { FEmailAlternativo = valor; }
    void SetSite(const QString &valor) { FSite = valor; }
    void SetDTBaixa(const QDate &valor) { FDtBaixa = valor; }
    void SetNrRegistroBaixa(const QString &valor) { FNrRegistroBaixa = valor; }
    void SetEnderecoPrincipal(std::shared_ptr<TRojEndereco> valor) { FEnderecoPrincipal = std::move(valor); }
    void SetEnderecoEntrega(std::shared_ptr<TRojEndereco> valor) { FEnderecoEntrega = std::move(valor); }

protected:
    // The items of the validation, in their order; a kind adds its own.
    virtual QStringList ItensValidacao() const;
    // Locks the stored rows this save will change and checks them against
    // what was loaded; a kind adds its detail row.
    virtual QString ConferirGuardado() const;
    // Runs one unit of work: a TTransacao around passo, confirmed when it
    // answers nothing and undone otherwise (the ids of the object then go
    // back to what they were, so the clerk may save again). A failure
    // thrown inside becomes the answer.
    QString ExecutarUnidade(const std::function<QString()> &passo);
    // The base step of every save: the person row, its memory or name
    // history, and its addresses. Runs inside the caller's unit.
    QString SalvarPessoa();
    // The base step of every delete: addresses, memory and person row.
    QString ExcluirPessoa();
    // The moment of the save in progress: every memory and history row of
    // one save carries the same server time.
    const QDateTime &Momento() const { return FMomento; }
    TdmRojPessoa &dmRojPessoa() { return FDMRojPessoa; }
    int oldIDTPEntidadeValor() const { return oldIDTPEntidade; }

private:
    void setAtributos();
    QString setMemoria();

    int FIDPessoa = -1;
    int FIDPessoaJuridica = -1;
    int FIDPessoaFisica = -1;
    int FIDTPEntidade = -1;
    QString FNomeRazao, FFax, FFone2, FEmail, FEmailAlternativo, FCelular, FFone1, FSite;
    QDate FDtBaixa;
    QString FNrRegistroBaixa;
    int FSenha = 0;
    TdmRojPessoa FDMRojPessoa;
    std::shared_ptr<TRojEndereco> FEnderecoPrincipal;
    std::shared_ptr<TRojEndereco> FEnderecoEntrega;
    bool FEdicao = false;
    QDateTime FMomento;
    QVariantList FCarregados;   // the row as loaded, for the check at save

    int oldIDTPEntidade = -1;
    int oldIDPessoaJuridica = 0;
    int oldIDPessoaFisica = 0;
    QString oldNomeRazao, oldFax, oldFone2, oldEmail, oldEmailAlternativo, oldCelular, oldFone1, oldSite;
    QDate oldDtBaixa;
    QString oldNrRegistroBaixa;
    int oldSenha = 0;
};
