#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// The person row as the person object writes it.
struct TLinhaPessoa
{
    int IDPessoa = -1;
    int IDTPEntidade = -1;
    int IDPessoaFisica = -1;
    int IDPessoaJuridica = -1;
    int Senha = 0;
    QString NomeRazao, Fone1, Fone2, Fax, Celular, Email, EmailAlternativo, Site, NrRegistroBaixa;
    QDate DtBaixa;
};

// The SQL of the person row (ROJ_PESSOA), its change memory and its name
// history. Every routine that writes answers a text: empty when all went
// well, else the message for the clerk; none opens or ends a transaction
// (the person's save holds one around them all).
class TdmRojPessoa
{
public:
    // The columns loaded with a person and compared again when it is saved.
    static const QStringList &ColunasPessoa();

    // Reads the row of a stored person (ids above 0 only); false when none.
    bool startVwPessoa(int idPessoa);
    // A column of the row read, null when absent.
    QVariant getValueFieldPessoa(const QString &nomeCampo) const;
    // The columns of ColunasPessoa as read, in their order.
    const QVariantList &ValoresPessoa() const { return FValores; }

    QString getDescIDTPEntidade(int idTpEntidade);

    // Inserts (edicao false) or updates the person row. An insert with an
    // id below 1 takes one from ROJ_PESSOA_G01; getNewIdPessoa gives the
    // id used (-1 after an update).
    QString InsUpdPessoa(const TLinhaPessoa &linha, bool edicao);
    int getNewIdPessoa() const { return FIdPessoaNew; }
    static int GenerateNewIdPessoa();

    // One change-memory row by the logged-in user at the save's moment.
    QString insMemoria(int idPessoa, const QString &campoDesc, const QString &valorAtual,
                       const QString &valorAnterior, const QDateTime &momento);
    QString insPessoaNomeHistorico(int idPessoa, const QString &nomeRazao, const QDateTime &momento);
    // The memory rows and the person row; the name history stays.
    QString DeletePessoa(int idPessoa, const QString &nomeRazao);

    // "Sim" or "Não".
    static QString IsCredor(int idPessoa);
    static QString IsPrestador(int idPessoa);

private:
    QVariantList FValores;
    bool FAchou = false;
    int FIdPessoaNew = -1;
};
