#pragma once

#include "Dialogos.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

// Dialogs for tests: every message box is recorded; questions, text entries
// and choices are answered from scripts filled by the test (an empty script
// answers "no", cancels and chooses nothing). Installed while it lives.
class TDialogosTeste : public IDialogos
{
public:
    struct TMensagem {
        QString titulo;
        QString texto;
        TIcone icone;
    };

    QList<TMensagem> mensagens;
    QList<QString> perguntas;          // texts of the questions asked
    QQueue<bool> respostas;            // answers to Pergunta
    QQueue<QString> textos;            // answers to EntrarTexto (a null QString cancels)
    QQueue<int> escolhas;              // answers to Escolher

    TDialogosTeste() { InstalarDialogos(this); }
    ~TDialogosTeste() override { InstalarDialogos(nullptr); }

    TDialogosTeste(const TDialogosTeste &) = delete;
    TDialogosTeste &operator=(const TDialogosTeste &) = delete;

    void Mensagem(const QString &titulo, const QString &texto, TIcone icone) override
    {
        mensagens.append({titulo, texto, icone});
    }
    bool Pergunta(const QString &, const QString &texto) override
    {
        perguntas.append(texto);
        return !respostas.isEmpty() && respostas.dequeue();
    }
    bool EntrarTexto(const QString &, const QString &, QString &texto) override
    {
        if (textos.isEmpty())
            return false;
        QString resposta = textos.dequeue();
        if (resposta.isNull())
            return false;
        texto = resposta;
        return true;
    }
    int Escolher(const QString &, const QString &, const QStringList &) override
    {
        return escolhas.isEmpty() ? -1 : escolhas.dequeue();
    }
};
