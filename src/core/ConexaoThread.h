#pragma once

#include <QSqlDatabase>
#include <QString>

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
