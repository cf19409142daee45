#pragma once

#include "RojPessoa.h"
#include "dmContribuinte.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// A person of the shared register as a taxpayer of the municipality: its
// row in NAQ_CONTRIBUINTE (ATIVO 1 active, 0 inactive, 3 absorbed by a
// unification; CD_CONTRIBUINTE the code the clerks know it by), together
// with the person it belongs to. The register window builds one for the
// person it edits, sets the values, validates and saves or deletes it.
//
// Every operation answers a text, empty when all went well, else what the
// clerk reads; none throws. A save or delete is one unit of work on
// AliasPadrao (nested in the caller's transaction when one is open) and
// any answer undoes all it wrote.
class TContribuinte
{
public:
    // -1: a person not stored yet; otherwise the stored person.
    explicit TContribuinte(int idPessoa);
    virtual ~TContribuinte();

    TContribuinte(const TContribuinte &) = delete;
    TContribuinte &operator=(const TContribuinte &) = delete;

    virtual QString validate();
    virtual QString Save();
    virtual QString Delete();
    // The text a failed delete answers: the kind's "está em uso" text when
    // the server refused because other rows point to the taxpayer, else
    // the failure as it came.
    virtual QString validateErroDelete(const QString &erroDelete, bool referenciado) const;

    // No taxpayer row yet, asked of the database now.
    bool isNewContribuinte() const;
    int getIDPessoa() const { return FPessoa->getIDPessoa(); }

    TRojPessoa &Pessoa() const { return *FPessoa; }
    int IDPessoaContribuinte() const { return getIDPessoa(); }
    int Ativo() const { return FAtivo; }
    // -1: no code (written as null).
    int CodContribuinte() const { return FCodContribuinte; }
    void SetAtivo(int valor) { FAtivo = valor; }
    void SetCodContribuinte(int valor) { FCodContribuinte = valor; }
    // The last save failed because another taxpayer holds the code.
    bool CodigoDuplicado() const { return FdmContribuinte.CodigoDuplicado(); }

protected:
    // A person id already resolved (a kind's constructors pass it on).
    struct TIdPessoa
    {
        int Valor;
    };

    // For the kinds: the person object of the kind, already made for the id.
    TContribuinte(int idPessoa, std::unique_ptr<TRojPessoa> pessoa);

    // The validation items of the row itself.
    QStringList ItensValidacao() const;
    // The row and its change memory; runs inside the caller's unit.
    QString SalvarContribuinte();
    // The row's delete; runs inside the caller's unit. referenciado: the
    // server refused because other rows point to it.
    QString ExcluirContribuinte(bool &referenciado);
    // One unit of work around passo: confirmed when it answers nothing,
    // undone otherwise; a failure thrown inside becomes the answer.
    static QString ExecutarUnidade(const std::function<QString()> &passo);
    // A change-memory row of the person at the moment of the save.
    QString insMemoria(const QString &campo, const QString &atual, const QString &anterior);

    TdmContribuinte &dmContribuinte() { return FdmContribuinte; }
    // "Este Contribuinte " + descricao + " - " + name + ") está em uso ...".
    QString TextoEmUso(const QString &descricao) const;
    // The person id a kind is built for: the migration person named, else
    // the one its view found, else -1.
    static int IdDoTipo(int idPessoaMigracao, const QVariant &idDaVisao)
    {
        return idPessoaMigracao >= 1 ? idPessoaMigracao : PessoasInteiroVisao(idDaVisao);
    }

private:
    static int PessoasInteiroVisao(const QVariant &valor);
    void setAtributos(int idPessoa);
    QString setMemoria();

    std::unique_ptr<TRojPessoa> FPessoa;
    TdmContribuinte FdmContribuinte;
    int FAtivo = 1;
    int FCodContribuinte = -1;
    int oldAtivo = 0;
    int oldCodContribuinte = 0;
    QDateTime FMomento;
};
