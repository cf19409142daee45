/*
 * Runs pieces of work on threads of their own, each with its own named connection. Iniciar puts
 * the new thread into a shared set before starting it, run() takes it out at its end, and Encerrar
 * and Aguardar wait for the threads found in that set. The stop request is a flag the work has to
 * poll for itself; nothing interrupts it.
 */
#include "ThreadQuery.h"

#include "ConexaoThread.h"
#include "Excecoes.h"

#include <QCoreApplication>
#include <QDebug>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <atomic>
#include <utility>

namespace {
namespace thread_query {

QMutex mutex;
QSet<TThreadQuery *> emExecucao;
std::atomic<bool> parar{false};
std::atomic<int> conexoes{0};

QList<TThreadQuery *> Correntes()
{
    // The copy lets Aguardar wait without holding the mutex, which run() needs in order to finish;
    // waiting under the lock would deadlock.
    const QMutexLocker trava(&mutex);
    return QList<TThreadQuery *>(emExecucao.cbegin(), emExecucao.cend());
}

} // namespace thread_query
} // namespace

TThreadQuery::TThreadQuery(TTrabalho trabalho)
    : FTrabalho(std::move(trabalho))
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TThreadQuery::Iniciar(TTrabalho trabalho)
{
    static const bool ligado = [] {
        if (QCoreApplication::instance() != nullptr)
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &TThreadQuery::Encerrar);
        return true;
    }();
    Q_UNUSED(ligado);
    auto *thread = new TThreadQuery(std::move(trabalho));
    {
        // Inserted before start(): a quick run() could otherwise remove itself first and leave a
        // pointer to a freed thread in the set.
        const QMutexLocker trava(&thread_query::mutex);
        thread_query::emExecucao.insert(thread);
    }
    thread->start();
}

bool TThreadQuery::ParadaSolicitada()
{
    return thread_query::parar.load();
}

void TThreadQuery::Encerrar()
{
    thread_query::parar = true;
    Aguardar();
    thread_query::parar = false;
}

void TThreadQuery::Aguardar()
{
    // The finished threads free themselves through the event loop of the
    // thread that waits here, so none goes while it is waited for.
    for (TThreadQuery *thread : thread_query::Correntes())
        thread->wait();
}

void TThreadQuery::run()
{
    try {
        const QString nome = QStringLiteral("ThreadSQLDB%1").arg(++thread_query::conexoes);
        const TConexaoThread conexao(nome);
        FTrabalho(nome);
    } catch (const EKoltErro &erro) {
        qWarning().noquote() << QStringLiteral("Trabalho em segundo plano não concluído:") << erro.Mensagem();
    } catch (const std::exception &erro) {
        qWarning().noquote() << QStringLiteral("Trabalho em segundo plano não concluído:") << erro.what();
    }
    const QMutexLocker trava(&thread_query::mutex);
    thread_query::emExecucao.remove(this);
}
