#pragma once

#include <QString>
#include <QStringList>

// How logic asks the clerk something in the middle of an action. The program
// installs an implementation over Qt dialogs; tests install scripted answers.
// Logic never includes a widget: it calls Dialogos().

class IDialogos
{
public:
    enum class TIcone { Informacao, Aviso, Erro, Pergunta };

    virtual ~IDialogos() = default;

    virtual void Mensagem(const QString &titulo, const QString &texto, TIcone icone) = 0;
    // True for "Sim".
    virtual bool Pergunta(const QString &titulo, const QString &texto) = 0;
    // False when the clerk cancels; texto holds the start value and the answer.
    virtual bool EntrarTexto(const QString &titulo, const QString &rotulo, QString &texto) = 0;
    // Index of the chosen item, -1 when cancelled.
    virtual int Escolher(const QString &titulo, const QString &rotulo, const QStringList &itens) = 0;
};

// The installed implementation. Before any is installed, a silent one that
// answers "no" and cancels every question.
IDialogos &Dialogos();
// Installs dialogos (not owned; nullptr restores the silent one).
void InstalarDialogos(IDialogos *dialogos);
