#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

// A connection of its own to the main database (a copy of AliasPadrao's
// settings, or of the connection named origem) under the given name, for a
// worker thread: made in the thread that creates the object, used there,
// closed and removed with the object.
// Throws EBancoDados when it cannot connect.
class TConexaoThread
{
public:
    explicit TConexaoThread(const QString &nome, const QString &origem = QString());
    ~TConexaoThread();

    TConexaoThread(const TConexaoThread &) = delete;
    TConexaoThread &operator=(const TConexaoThread &) = delete;

    QSqlDatabase Conexao() const;

private:
    QString FNome;
};

// Runs DDL steps (passo, given the name of the connection to run them on)
// so that the caller's open transaction on conexao can use what they make
// at once. On conexao itself when no transaction is open there or its
// server runs DDL inside a transaction (PostgreSQL: what they make then
// goes with the caller's unit if it is undone). Otherwise (Firebird, which
// uses a new object only once it is committed) on a connection of its own,
// nomeConexaoPropria, where each step commits.
void ExecutarDefinicao(const QString &conexao, const QString &nomeConexaoPropria,
                       const std::function<void(const QString &conexao)> &passo);
