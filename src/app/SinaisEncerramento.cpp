#include "SinaisEncerramento.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <csignal>
#include <pthread.h>
#include <thread>

namespace {

sigset_t sinais_Conjunto()
{
    sigset_t conjunto;
    sigemptyset(&conjunto);
    sigaddset(&conjunto, SIGTERM);
    sigaddset(&conjunto, SIGINT);
    return conjunto;
}

} // namespace

void TSinaisEncerramento::BloquearEmTodasAsThreads()
{
    const sigset_t conjunto = sinais_Conjunto();
    pthread_sigmask(SIG_BLOCK, &conjunto, nullptr);
}

void TSinaisEncerramento::EncerrarAoReceber()
{
    std::thread([] {
        const sigset_t conjunto = sinais_Conjunto();
        int sinal = 0;
        if (sigwait(&conjunto, &sinal) != 0)
            return;
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    }).detach();
}
