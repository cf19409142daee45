#pragma once

#include "IsolamentoTeste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Acting on a modal dialog that a call under test opens and waits on:
// before the call, QuandoAbrir<TDialog>(acao) watches for the dialog and
// runs acao on it once it is the active modal window (acao then closes it).
// A dialog that never opens is a failure, after thirty seconds; so is one
// that acao left open, which is then closed, so that the case ends instead
// of waiting on it. The watch ends with the case.
// A dialog still open some seconds after the action meant to close it
// (a refused accept, say) fails the case and is closed.
inline void FecharSeFicouAberta(QPointer<QWidget> janela)
{
    QTimer::singleShot(10000, ObjetosDoTeste(), [janela] {
        if (!janela || !janela->isVisible())
            return;
        ADD_FAILURE() << "the dialog stayed open after its action";
        if (auto *dialogo = qobject_cast<QDialog *>(janela.data()))
            dialogo->reject();
        else
            janela->close();
    });
}

template <class TJanela>
void QuandoAbrir(std::function<void(TJanela *)> acao)
{
    auto *relogio = new QTimer(ObjetosDoTeste());
    auto prazo = std::make_shared<QDeadlineTimer>(30000);
    relogio->setInterval(10);
    QObject::connect(relogio, &QTimer::timeout, [relogio, prazo, acao] {
        auto *janela = qobject_cast<TJanela *>(QApplication::activeModalWidget());
        if (!janela && !prazo->hasExpired())
            return;
        relogio->stop();
        relogio->deleteLater();
        if (!janela) {
            ADD_FAILURE() << "the dialog never opened";
            return;
        }
        QPointer<QWidget> aberta(janela);
        acao(janela);
        if (aberta && aberta->isVisible())
            FecharSeFicouAberta(aberta);
    });
    relogio->start();
}

// The window tests need a QApplication (offscreen).
inline bool TemQApplication()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// Types the text into the widget key by key, as the keyboard does.
inline void Digitar(QWidget *alvo, const QString &texto)
{
    for (QChar caractere : texto) {
        QKeyEvent pressionar(QEvent::KeyPress, 0, Qt::NoModifier, QString(caractere));
        QKeyEvent soltar(QEvent::KeyRelease, 0, Qt::NoModifier, QString(caractere));
        QApplication::sendEvent(alvo, &pressionar);
        QApplication::sendEvent(alvo, &soltar);
    }
}
