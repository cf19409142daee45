#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class IControleProgresso;

// A person to be absorbed by a unification.
struct TPessoaUnificada
{
    int IDPessoa = 0;
    QString NomeRazao;
};

// Unifies duplicate persons: everything the absorbed persons own in the
// modules of the suite (carnês, debts, properties, businesses, notices,
// protocol entries...) is moved onto the principal person, in one
// transaction on AliasPadrao. Each module table of a fixed list is
// rewritten only where the table and its person column exist, so one list
// serves municipalities that use only some of the modules. Moves in tables
// with a change memory leave a memory row; each absorbed person leaves a
// row in NAQ_CONTRIBUINTE_UNIFICACAO and its taxpayer row is marked
// absorbed (ATIVO 3).
//
// Errors of single passes are collected in Log and all passes still run;
// the run is committed only when Log is empty. Otherwise it is rolled
// back, Log is left for the window to show and the occurrence recorded for
// the unification is deleted.
class TUnificacaoPessoa
{
public:
    TUnificacaoPessoa(int idPessoaPrincipal, const QDateTime &dataUnificacao);

    // The persons to absorb, in order.
    void LoadFromDataSet(const QList<TPessoaUnificada> &pessoas);
    // "\r\nPessoas Unificadas: \r\n" and one line per absorbed person, for
    // the occurrence's history.
    QString GetTextoOcorrencia() const;

    void SetRefOcorrencia(int valor) { FRefOcorrencia = valor; }
    void SetIDPessoaPrincipal(int valor) { FIDPessoaPrincipal = valor; }
    // The progress bar the run advances (48 steps); none by default.
    void SetProgresso(IControleProgresso *progresso) { FProgresso = progresso; }
    int RefOcorrencia() const { return FRefOcorrencia; }
    int IDPessoaPrincipal() const { return FIDPessoaPrincipal; }
    const QStringList &Log() const { return FLog; }
    const QStringList &TextoOcorrencia() const { return FTextoOcorrencia; }

    // Empty when the principal is not among the persons to absorb, else
    // the refusal naming it: a person is never absorbed into itself.
    static QString RecusaPrincipalAbsorvido(int idPessoaPrincipal, const QList<TPessoaUnificada> &pessoas);

    // True when committed. Throws EAbortado, before touching anything,
    // when a transaction is already open on AliasPadrao, no occurrence was
    // set or the principal is among the persons to absorb.
    bool Unificar();

private:
    void Progresso(const QString &tabela);
    void InsereContribuintePessoaPrincipal();
    void UnificaDAV();
    void UnificaBLQ();
    void UnificaYOTZ();
    void UnificaKOLT();
    void UnificaWEXL();
    void UnificaVASK();
    void UnificaIPTU();
    void UnificaPONF();
    void UnificaZOC();
    void UnficaPONFPessoaMobiliario();
    void InsereContribuinteUnificacao();
    void ExcluirOcorrencia();

    // Memory pass then rewrite pass of one person column.
    void Mover(const QString &tabela, const QString &coluna, const QString &tabelaMemoria = QString(),
               const QString &chave = QString(), bool somenteZOC = false);
    void AtualizaIDPessoa(const QString &tabela, const QString &coluna, bool progresso, bool somenteZOC);
    void GeraMemoriaTrocaPessoa(const QString &tabela, const QString &tabelaMemoria, const QString &coluna,
                                const QString &chave, bool somenteZOC);
    bool TemColuna(const QString &tabela, const QString &coluna) const;
    // The absorbed ids as a list of SQL text literals ('12','15'): made
    // only of numbers this object formatted, and matching a person column
    // whether it is a number or a text.
    QString ListaPessoas() const;

    int FIDPessoaPrincipal;
    QList<int> FIDsOrigem;
    QDateTime FDataUnificacao;
    int FRefOcorrencia = 0;
    QStringList FLog;
    QStringList FTextoOcorrencia;
    IControleProgresso *FProgresso = nullptr;
};
