#pragma once

#include "Avisos.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

// The notices worker: runs each notice's query for the user in a thread of
// its own, on a connection of its own ("ThreadAvisosDB") made, used and
// removed inside that thread. Every notice that returns rows is handed to
// the main thread through the queued signal AddPanel; a notice whose query
// is refused or fails is left out and the others still run. The list of
// notices is read, and their macros replaced (TratarSQL), on the main
// thread before the worker starts.
class TThreadDataSet : public QThread
{
    Q_OBJECT

public:
    explicit TThreadDataSet(QList<TAviso> avisos, QObject *pai = nullptr);

    static QString NomeConexao() { return QStringLiteral("ThreadAvisosDB"); }

signals:
    // A notice with rows: its title and one line per row.
    void AddPanel(const QString &titulo, const QStringList &linhas);
    // The worker could not connect; the message is the server's.
    void Falhou(const QString &mensagem);

protected:
    void run() override;

private:
    QList<TAviso> FAvisos;
};
