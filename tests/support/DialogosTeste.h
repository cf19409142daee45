#pragma once

#include "ConjuntoDados.h"
#include "DM_Geral.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"

#include <QDate>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

// Dialogs for tests: every message box is recorded; questions, text entries
// and choices are answered from scripts filled by the test (an empty script
// answers "no", cancels and chooses nothing). Installed while it lives.
//
// Strict (Estrito), as the suites of logic that must show nothing set it: a
// dialog the test did not script fails the test (a question or an entry
// with its script empty, a message box beyond mensagensPermitidas, an
// alert or a text window).
class TDialogosTeste : public IDialogos
{
public:
    struct TMensagem {
        QString titulo;
        QString texto;
        TIcone icone;
    };
    // A message dialog with buttons (MessageTimer, CustomMessage).
    struct TMensagemBotoes {
        QString titulo;
        QString texto;
        TTipoMensagem tipo;
        int botoes;
        int segundos;          // MessageTimer's countdown; 0 for CustomMessage
        QStringList legendas;  // CustomMessage's captions
    };
    // An alert window, with the rows its data set held when shown.
    struct TAlerta {
        QString titulo;
        QString aviso;
        QString campoChave;
        QList<int> agrupamento;
        QString tituloRel;
        int alturaAviso;
        QList<QVariantList> linhas;
    };

    QList<TMensagem> mensagens;
    QList<QString> perguntas;          // texts of the questions asked
    QList<QString> perguntasPadraoNao; // those of them asked with "Não" as default
    QQueue<bool> respostas;            // answers to Pergunta
    QQueue<QString> textos;            // answers to EntrarTexto (a null QString cancels)
    QQueue<int> escolhas;              // answers to Escolher and EscolherObrigatorio
    QList<QString> escolhasObrigatorias;   // prompts of the compulsory choices asked
    // Answers to the input dialogs, in call order: a QString for InputMask
    // and InputCombo, a QDate for InputDate, a double for InputNumber, a
    // QStringList {login, password} for InputUserPassword, a QString for
    // InputPassword. An invalid
    // QVariant cancels.
    QQueue<QVariant> entradas;
    QQueue<int> botoes;                // answers to MessageTimer and CustomMessage (TResultado)
    QStringList senhasPedidas;         // prompts of InputPassword
    QList<TMensagemBotoes> mensagensBotoes;
    QList<TAlerta> alertas;
    // Texts shown to be read (VisualizarTexto).
    struct TTextoVisualizado {
        QString titulo;
        QStringList linhas;
    };
    QList<TTextoVisualizado> textosVisualizados;

    bool Estrito = false;
    int mensagensPermitidas = 0;       // message boxes a strict test expects

    TDialogosTeste() { InstalarDialogos(this); }
    ~TDialogosTeste() override { InstalarDialogos(nullptr); }

    TDialogosTeste(const TDialogosTeste &) = delete;
    TDialogosTeste &operator=(const TDialogosTeste &) = delete;

    void Mensagem(const QString &titulo, const QString &texto, TIcone icone) override
    {
        if (Estrito && mensagensPermitidas-- <= 0)
            NaoRoteirizado("Mensagem", titulo + QStringLiteral(": ") + texto);
        mensagens.append({titulo, texto, icone});
    }
    bool Pergunta(const QString &, const QString &texto) override
    {
        if (respostas.isEmpty())
            NaoRoteirizado("Pergunta", texto);
        perguntas.append(texto);
        return !respostas.isEmpty() && respostas.dequeue();
    }
    bool PerguntaPadraoNao(const QString &titulo, const QString &texto) override
    {
        perguntasPadraoNao.append(texto);
        return Pergunta(titulo, texto);
    }
    bool EntrarTexto(const QString &, const QString &rotulo, QString &texto) override
    {
        if (textos.isEmpty()) {
            NaoRoteirizado("EntrarTexto", rotulo);
            return false;
        }
        QString resposta = textos.dequeue();
        if (resposta.isNull())
            return false;
        texto = resposta;
        return true;
    }
    int Escolher(const QString &, const QString &rotulo, const QStringList &) override
    {
        if (escolhas.isEmpty())
            NaoRoteirizado("Escolher", rotulo);
        return escolhas.isEmpty() ? -1 : escolhas.dequeue();
    }
    // An empty script takes the first item, as the dialog offers it.
    int EscolherObrigatorio(const QString &, const QString &rotulo, const QStringList &itens) override
    {
        escolhasObrigatorias.append(rotulo);
        if (itens.isEmpty())
            return -1;
        return escolhas.isEmpty() ? 0 : escolhas.dequeue();
    }

    bool InputMask(const QString &, const QString &, const QString &, QString &Value) override
    {
        const QVariant resposta = ProximaEntrada();
        if (!resposta.isValid())
            return false;
        Value = resposta.toString();
        return true;
    }
    bool InputDate(const QString &, const QString &, QDate &AValue, TCalendarStyle) override
    {
        const QVariant resposta = ProximaEntrada();
        if (!resposta.isValid())
            return false;
        AValue = resposta.toDate();
        return true;
    }
    bool InputNumber(const QString &, const QString &, double &AValue, int, int, int, TValueType) override
    {
        const QVariant resposta = ProximaEntrada();
        if (!resposta.isValid())
            return false;
        AValue = resposta.toDouble();
        return true;
    }
    bool InputUserPassword(const QString &, QString &AUser, QString &APassword) override
    {
        const QStringList resposta = ProximaEntrada().toStringList();
        if (resposta.size() != 2)
            return false;
        AUser = resposta.at(0);
        APassword = resposta.at(1);
        return true;
    }
    // Answered from entradas as a QString; the prompts asked are kept.
    bool InputPassword(const QString &, const QString &APrompt, QString &APassword) override
    {
        senhasPedidas.append(APrompt);
        const QVariant resposta = ProximaEntrada();
        if (!resposta.isValid())
            return false;
        APassword = resposta.toString();
        return true;
    }
    QString InputCombo(const QString &, const QString &, const QStringList &) override
    {
        return ProximaEntrada().toString();
    }

    int MessageTimer(const QString &AText, const QString &ACaption, TTipoMensagem ADlgType, int AButtons,
                     int ATimer) override
    {
        mensagensBotoes.append({ACaption, AText, ADlgType, AButtons, ATimer, {}});
        if (botoes.isEmpty())
            NaoRoteirizado("MessageTimer", AText);
        return ProximoBotao();
    }
    int CustomMessage(const QString &AText, const QString &ACaption, TTipoMensagem ADlgType, int AButtons,
                      const QStringList &AButtonCaptions) override
    {
        mensagensBotoes.append({ACaption, AText, ADlgType, AButtons, 0, AButtonCaptions});
        if (botoes.isEmpty())
            NaoRoteirizado("CustomMessage", AText);
        return ProximoBotao();
    }

    bool FormAlertaGrid(TConjuntoDados &ADataSet, const QString &ATitulo, const QString &AAviso,
                        const QString &ACampoChave, const QList<int> &Agrupamento, const QString &ATituloRel,
                        int AAlturaAviso) override
    {
        NaoRoteirizado("FormAlertaGrid", ATitulo);
        TAlerta alerta{ATitulo, AAviso, ACampoChave, Agrupamento, ATituloRel, AAlturaAviso, {}};
        for (int linha = 0; linha < ADataSet.rowCount(); ++linha) {
            QVariantList valores;
            for (int coluna = 0; coluna < ADataSet.columnCount(); ++coluna)
                valores.append(ADataSet.index(linha, coluna).data(Qt::EditRole));
            alerta.linhas.append(valores);
        }
        alertas.append(alerta);
        return true;
    }

    // Kept as the alert the program's dialogs make of them.
    void MostrarRecusas(const QList<TRecusaLote> &recusas, const QString &titulo) override
    {
        if (recusas.isEmpty())
            return;
        TAlerta alerta{titulo, AvisoRecusas(recusas.size()), QStringLiteral("ITEM"), {}, QString(), 50, {}};
        for (const TRecusaLote &recusa : recusas)
            alerta.linhas.append({recusa.Item, recusa.Motivo});
        alertas.append(alerta);
    }

    void VisualizarTexto(const QString &titulo, const QStringList &linhas) override
    {
        NaoRoteirizado("VisualizarTexto", titulo);
        textosVisualizados.append({titulo, linhas});
    }

private:
    void NaoRoteirizado(const char *dialogo, const QString &texto) const
    {
        if (Estrito)
            ADD_FAILURE() << "Diálogo não roteirizado (" << dialogo << "): " << texto.toStdString();
    }
    QVariant ProximaEntrada()
    {
        if (entradas.isEmpty())
            NaoRoteirizado("Input", QString());
        return entradas.isEmpty() ? QVariant() : entradas.dequeue();
    }
    int ProximoBotao() { return botoes.isEmpty() ? mrCancelar : botoes.dequeue(); }
};

// The message of the program's error (EKoltErro) the action throws; a null
// text when it throws none. Logic refuses by throwing; tests read the refusal
// here as they read a recorded message.
inline QString Recusa(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const EKoltErro &erro) {
        return erro.Mensagem();
    }
    return QString();
}

// Runs an action that must end the program (EEncerrarPrograma) and records
// in dialogos the message the program's start or window then shows, as a
// message box would be recorded. False when the action did not end it.
inline bool Encerrou(TDialogosTeste &dialogos, const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const EEncerrarPrograma &erro) {
        if (erro.Avisar())
            dialogos.mensagens.append({erro.Titulo(), erro.Mensagem(), erro.Icone()});
        return true;
    }
    return false;
}

// The error of kind E the action throws, to read its title or kind; empty
// when it throws none.
template <class E>
std::optional<E> Lancado(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const E &erro) {
        return erro;
    }
    return std::nullopt;
}
