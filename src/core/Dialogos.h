#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TConjuntoDados;
struct TRecusaLote;

// How logic asks the clerk something in the middle of an action. The program
// installs an implementation over Qt dialogs; tests install scripted answers.
// Logic never includes a widget: it calls Dialogos().

class IDialogos
{
public:
    enum class TIcone { Informacao, Aviso, Erro, Pergunta };

    // The kind of a message dialog: its icon.
    enum class TTipoMensagem { Aviso, Erro, Informacao, Confirmacao, Personalizado };

    // The buttons of a message dialog, combined with "|". A dialog lays
    // them out in this order.
    enum TBotao : int {
        btnSim = 0x001,
        btnNao = 0x002,
        btnOK = 0x004,
        btnCancelar = 0x008,
        btnAnular = 0x010,
        btnRepetir = 0x020,
        btnIgnorar = 0x040,
        btnTodos = 0x080,
        btnNaoParaTodos = 0x100,
        btnSimParaTodos = 0x200,
        btnAjuda = 0x400,
    };

    // The answer of a message dialog: the button pressed. Closing the dialog
    // without a button answers mrCancelar.
    enum TResultado : int {
        mrNenhum = 0,
        mrOK = 1,
        mrCancelar = 2,
        mrAnular = 3,
        mrRepetir = 4,
        mrIgnorar = 5,
        mrSim = 6,
        mrNao = 7,
        mrTodos = 8,
        mrNaoParaTodos = 9,
        mrSimParaTodos = 10,
    };

    // How InputDate offers its calendar.
    enum TCalendarStyle { csPopup = 0, csDialog = 1 };
    // What InputNumber accepts.
    enum TValueType { vtInt = 0, vtFloat = 1 };

    virtual ~IDialogos() = default;

    virtual void Mensagem(const QString &titulo, const QString &texto, TIcone icone) = 0;
    // True for "Sim".
    virtual bool Pergunta(const QString &titulo, const QString &texto) = 0;
    // The same question with "Não" as the default button, for answers that
    // would lose the clerk's work if Enter gave them by mistake. Unless an
    // implementation shows it, it is asked as Pergunta.
    virtual bool PerguntaPadraoNao(const QString &titulo, const QString &texto);
    // False when the clerk cancels; texto holds the start value and the answer.
    virtual bool EntrarTexto(const QString &titulo, const QString &rotulo, QString &texto) = 0;
    // Index of the chosen item, -1 when cancelled.
    virtual int Escolher(const QString &titulo, const QString &rotulo, const QStringList &itens) = 0;
    // A choice the action cannot go on without: the dialog has no way to
    // cancel (no Cancelar, Esc and the title bar do not close it), and the
    // answer is the index of an item; -1 only for an empty list. Unless an
    // implementation shows it, the first item, which the dialog offers
    // selected.
    virtual int EscolherObrigatorio(const QString &titulo, const QString &rotulo, const QStringList &itens);

    // The dialogs below answer, unless an implementation shows them, as a
    // clerk who cancels: false, an empty text, mrCancelar.

    // ---- Input dialogs: true only when the clerk pressed OK; a cancelled
    // dialog leaves the values as they were.

    // A text typed through an edit mask of the suite's form
    // ("99.999-999;0; ": the mask, whether the literal characters are kept
    // in the answer, the blank character). An empty mask takes any text.
    virtual bool InputMask(const QString &ACaption, const QString &APrompt, const QString &Mask, QString &Value);
    virtual bool InputDate(const QString &ACaption, const QString &APrompt, QDate &AValue,
                           TCalendarStyle ACalendarStyle);
    // The limits apply only when AMinValue < AMaxValue.
    virtual bool InputNumber(const QString &ACaption, const QString &APrompt, double &AValue, int AIncrement,
                             int AMaxValue, int AMinValue, TValueType AValueType);
    // A login and a password, both typed from empty.
    virtual bool InputUserPassword(const QString &ACaption, QString &AUser, QString &APassword);
    // A password alone, typed from empty into a masked edit.
    virtual bool InputPassword(const QString &ACaption, const QString &APrompt, QString &APassword);
    // The chosen item; an empty text when cancelled or when the list is empty.
    virtual QString InputCombo(const QString &ACaption, const QString &APrompt, const QStringList &AList);

    // ---- Message dialogs: the answer is a TResultado.

    // With ATimer > 0 the confirming buttons (Sim, OK, Todos, Sim para
    // todos) stay disabled for ATimer seconds, counting down in their
    // captions; the others may be pressed at once.
    virtual int MessageTimer(const QString &AText, const QString &ACaption, TTipoMensagem ADlgType, int AButtons,
                             int ATimer);
    // The buttons present, in the dialog's order, take the captions of
    // AButtonCaptions one by one; buttons beyond the list keep their own.
    virtual int CustomMessage(const QString &AText, const QString &ACaption, TTipoMensagem ADlgType, int AButtons,
                              const QStringList &AButtonCaptions);

    // ---- The alert window: the rows of an open data set under a notice
    // (those that failed in a batch, and why), to read, print or export.
    // Agrupamento lists the indexes of the columns the rows are grouped by;
    // an empty ATituloRel prints under ATitulo; AAlturaAviso is the height
    // of the notice in pixels. The answer means nothing.
    virtual bool FormAlertaGrid(TConjuntoDados &ADataSet, const QString &ATitulo, const QString &AAviso,
                                const QString &ACampoChave, const QList<int> &Agrupamento,
                                const QString &ATituloRel, int AAlturaAviso);
    // The refused items of a batch (TExecucaoLote::Recusas) in the alert
    // window, one row per item with its reason, under the title; nothing
    // when there are none. Shown by the window that ran the batch, after
    // the batch's unit was confirmed.
    virtual void MostrarRecusas(const QList<TRecusaLote> &recusas, const QString &titulo);

    // ---- A text to read: the lines in a plain modal read-only window
    // captioned with the title (a log of errors, for one). Does nothing
    // unless an implementation shows it.
    virtual void VisualizarTexto(const QString &titulo, const QStringList &linhas);
};

// The installed implementation. Before any is installed, a silent one that
// answers "no" and cancels every question.
IDialogos &Dialogos();
// Installs dialogos (not owned; nullptr restores the silent one).
void InstalarDialogos(IDialogos *dialogos);
