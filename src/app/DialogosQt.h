/*
 * Declares the Qt version of the IDialogos interface, whose methods block until the user answers,
 * so callers can use the result directly.
 */
#pragma once

#include "Dialogos.h"

// The clerk's answers through Qt's standard dialogs.
class TDialogosQt : public IDialogos
{
public:
    void Mensagem(const QString &titulo, const QString &texto, TIcone icone) override;
    bool Pergunta(const QString &titulo, const QString &texto) override;
    bool EntrarTexto(const QString &titulo, const QString &rotulo, QString &texto) override;
    int Escolher(const QString &titulo, const QString &rotulo, const QStringList &itens) override;
};
