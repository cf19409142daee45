#pragma once

#include "Dialogos.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class QLabel;
class QPushButton;

// The message dialogs with a set of buttons: the timed confirmation
// (MessageTimer) and the one with the caller's button captions
// (CustomMessage). The buttons stand in the fixed order Sim, Não, OK,
// Cancelar, Anular, Repetir, Ignorar, Todos, Não para todos, Sim para todos,
// Ajuda; the dialog answers the TResultado of the button pressed, and
// mrCancelar when it is closed without one. "Aj&uda" answers nothing and
// leaves the dialog open.

// The countdown of a timed confirmation: every second the confirming
// buttons show the seconds left; at zero they get their captions back and
// are enabled. Parented to its dialog, it stops with it.
class TTimerDialog : public QTimer
{
    Q_OBJECT

public:
    explicit TTimerDialog(QObject *AOwner);

    // The confirming buttons (each may be absent) get "caption -> N" and
    // are disabled; the timer fires every 1,000 ms.
    void Iniciar(int segundos);
    // One tick: while seconds are left the captions show them and the count
    // goes down; the tick that finds none left restores the captions,
    // enables the buttons and stops the timer.
    void DialogTimer();

    QPointer<QPushButton> FYes;
    QPointer<QPushButton> FAll;
    QPointer<QPushButton> FYesToAll;
    QPointer<QPushButton> FOK;
    int FSeconds = 0;

private:
    void Legendas(const QString &sufixo);
};

class TDialogoMensagem : public QDialog
{
    Q_OBJECT

public:
    TDialogoMensagem(const QString &AText, const QString &ACaption, IDialogos::TTipoMensagem ADlgType,
                     int AButtons, QWidget *pai = nullptr);

    // The button of that kind; null when the dialog has none.
    QPushButton *Botao(IDialogos::TBotao botao) const;
    // The buttons present, in order.
    QList<QPushButton *> Botoes() const;
    int Resultado() const { return FResultado; }

    QLabel *Icone = nullptr;
    QLabel *Texto = nullptr;
    // The countdown of MessageTimer; null without one.
    TTimerDialog *Timer = nullptr;

    // The captions of the buttons present, one by one, each button at least
    // 75 pixels wide and 10 wider than its text, laid side by side 1 pixel
    // apart; the dialog 50 pixels wider than the row.
    void TrocarLegendas(const QStringList &legendas);

    void reject() override;
    // Stops the countdown before the dialog goes.
    void done(int resultado) override;

private:
    struct TBotaoDialogo {
        IDialogos::TBotao Botao;
        QPushButton *Widget;
    };

    void Responder(IDialogos::TBotao botao);

    QList<TBotaoDialogo> FBotoes;
    QWidget *FLinhaBotoes = nullptr;
    int FResultado = IDialogos::mrCancelar;
};

// MessageTimer's dialog, ready for exec(); with ATimer > 0 its countdown
// has started.
std::unique_ptr<TDialogoMensagem> CriarMessageTimer(const QString &AText, const QString &ACaption,
                                                    IDialogos::TTipoMensagem ADlgType, int AButtons, int ATimer,
                                                    QWidget *pai = nullptr);
// CustomMessage's dialog, ready for exec().
std::unique_ptr<TDialogoMensagem> CriarCustomMessage(const QString &AText, const QString &ACaption,
                                                     IDialogos::TTipoMensagem ADlgType, int AButtons,
                                                     const QStringList &AButtonCaptions, QWidget *pai = nullptr);
