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
        // exit() ends every running event loop, a modal dialog's too;
        // quit() may be refused by an open window.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }).detach();
}
