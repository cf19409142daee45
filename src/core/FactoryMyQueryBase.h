#pragma once

#include "Auditoria.h"
#include "Banco.h"
#include "Excecoes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TConjuntoDados;

// Base of the data-access objects (users, groups, instalments,
// agreements...). Each owns two queries on the main connection and an
// auditor, and brackets its work in a unit of work: a transaction of its own,
// or, inside a caller's transaction, a nested unit that its Rollback undoes
// alone while the caller's work goes on:
//
//   StartTransaction();
//   try {
//       ... quMyQuery, quMyQueryAux, objAuditoria ...
//       Commit();
//   } catch (const EKoltErro &) {
//       Rollback();
//       throw EMinhaFalha(QStringLiteral("..."));   // derived from EFactoryError
//   }
//
// An object destroyed with its own transaction still open rolls it back.

// Base of the errors of the data-access objects; each object declares one
// descendant per failure, with its Portuguese message.
class EFactoryError : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

class TFactoryMyQueryBase
{
public:
    TFactoryMyQueryBase();
    virtual ~TFactoryMyQueryBase();

    TFactoryMyQueryBase(const TFactoryMyQueryBase &) = delete;
    TFactoryMyQueryBase &operator=(const TFactoryMyQueryBase &) = delete;

    // Starts this object's unit of work on the main connection: a
    // transaction when none is open there, else a nested unit (a savepoint)
    // inside the caller's.
    void StartTransaction();
    // End the unit: a transaction of its own is committed or rolled back; a
    // nested unit is kept for the caller's commit or undone alone. Database
    // errors reach the caller.
    void Commit();
    void Rollback();
    // This object started the open transaction (not a nested unit).
    bool TransactionStarting() const { return FTransacao && FTransacao->Propria(); }

protected:
    TConsulta quMyQuery;
    TConsulta quMyQueryAux;
    TAuditoria objAuditoria;

private:
    QString FConexao;   // the main connection's name when the object was made
    std::unique_ptr<TTransacao> FTransacao;
};

// ---- Statement scripts

// A list of statements run by position, with one set of parameters shared
// by all of them: a parameter of the same name in two statements takes the
// same value. The parameters are the statements' placeholders (":NOME"), in
// the order they first appear.
class TScriptComandos
{
public:
    // On AliasPadrao at the time each statement runs.
    TScriptComandos() = default;
    explicit TScriptComandos(const QString &conexao);

    // Appends a statement; nome says what it does ("InserirDesconto").
    void AdicionarComando(const QString &nome, const QString &sql);
    int QuantidadeComandos() const { return FComandos.size(); }
    QString NomeComando(int indice) const;

    QStringList Parametros() const { return FParametros; }
    // Letter case of the name is ignored. Throws EKoltErro when no
    // statement has that parameter.
    void DefinirParametro(const QString &nome, const QVariant &valor);
    // By position in Parametros(). Throws EErroFaixa outside it.
    void DefinirParametro(int indice, const QVariant &valor);
    QVariant Parametro(const QString &nome) const;

    // Runs one statement (counted from 0) with the parameters it uses.
    // Throws EErroFaixa for a position without a statement, EKoltErro when a
    // parameter it uses has no value and EBancoDados when the server
    // refuses it.
    void ExecutarComando(int indice);
    // Runs every statement in order, in one transaction (joined when one is
    // open on the connection): a failure leaves nothing of the script.
    void Executar();

private:
    struct TComando {
        QString Nome;
        QString SQL;
        QStringList Parametros;
    };

    QString Conexao() const;
    int IndiceParametro(const QString &nome) const;

    QString FConexao;
    QList<TComando> FComandos;
    QStringList FParametros;
    QList<QVariant> FValores;
    QList<bool> FDefinidos;
};

// Runs the statement at that position of the script with the parameter
// values already set on it; errors reach the caller. True when it ran.
bool ExecStatement(TScriptComandos &AScript, int AIndexStatement);

// Sets the parameters and runs the statement at that position, or the
// whole script for -1. With names, names[i] receives values[i]; without
// names, the script's parameter i (in the script's order) receives
// values[i]. True when it ran; any error (an unknown name, a name without
// a value, more values than parameters, a refused statement) gives false,
// and a name the script lacks runs nothing.
bool ExecuteScriptWithParameters(TScriptComandos &AScript, const QStringList &AParamNames,
                                 const QVariantList &AParamValues, int AIndexStatement);

// Empties the in-memory data set when it is open; otherwise creates it
// empty from its field definitions.
void CreateOrEmptyMemTable(TConjuntoDados &AMemTable);
