#pragma once

#include <QString>
#include <QThread>

#include <functional>

// A piece of database work in the background, on a connection of its own
// (a copy of the main connection's settings) while the clerk keeps
// working: started and forgotten. Nothing waits for it and nothing is
// reported back; it frees itself once its run ends. The program's exit asks
// the running ones to stop (ParadaSolicitada turns true) and waits for
// them.
class TThreadQuery : public QThread
{
public:
    // The work, given the name of the thread's connection.
    using TTrabalho = std::function<void(const QString &conexao)>;

    // Creates the thread and starts it at once.
    static void Iniciar(TTrabalho trabalho);
    // True once the program asked the background work to stop.
    static bool ParadaSolicitada();
    // Asks the running threads to stop and waits until they end; later
    // threads run normally again.
    static void Encerrar();
    // Waits until the running threads end.
    static void Aguardar();

protected:
    void run() override;

private:
    explicit TThreadQuery(TTrabalho trabalho);

    TTrabalho FTrabalho;
};
