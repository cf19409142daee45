#pragma once

#include "DialogosTeste.h"

#include <gtest/gtest.h>

// The dialogs of the agreement suites. The agreement logic talks to the
// clerk only through the questions asked in the middle of an action, and a
// case scripts each one it expects: a question, an entry, a choice or a
// message with buttons that no script answers fails the case (and is
// answered as by a clerk who cancels). With MensagensProibidas a message,
// an alert window or a text to read fails the case too: the logic shows
// nothing, it throws or gives back what the window shows.
class TDialogosEstritos : public TDialogosTeste
{
public:
    explicit TDialogosEstritos(bool mensagensProibidas = true)
        : MensagensProibidas(mensagensProibidas)
    {
    }

    bool MensagensProibidas;

    void Mensagem(const QString &titulo, const QString &texto, TIcone icone) override
    {
        if (MensagensProibidas)
            ADD_FAILURE() << "mensagem mostrada: " << qPrintable(titulo) << ": " << qPrintable(texto);
        TDialogosTeste::Mensagem(titulo, texto, icone);
    }
    bool Pergunta(const QString &titulo, const QString &texto) override
    {
        if (respostas.isEmpty())
            ADD_FAILURE() << "pergunta não roteirizada: " << qPrintable(titulo) << ": " << qPrintable(texto);
        return TDialogosTeste::Pergunta(titulo, texto);
    }
    bool EntrarTexto(const QString &titulo, const QString &rotulo, QString &texto) override
    {
        if (textos.isEmpty())
            ADD_FAILURE() << "texto não roteirizado: " << qPrintable(titulo) << ": " << qPrintable(rotulo);
        return TDialogosTeste::EntrarTexto(titulo, rotulo, texto);
    }
    int Escolher(const QString &titulo, const QString &rotulo, const QStringList &itens) override
    {
        if (escolhas.isEmpty())
            ADD_FAILURE() << "escolha não roteirizada: " << qPrintable(titulo) << ": " << qPrintable(rotulo);
        return TDialogosTeste::Escolher(titulo, rotulo, itens);
    }
    bool InputMask(const QString &titulo, const QString &rotulo, const QString &mascara, QString &valor) override
    {
        Entrada(titulo, rotulo);
        return TDialogosTeste::InputMask(titulo, rotulo, mascara, valor);
    }
    bool InputDate(const QString &titulo, const QString &rotulo, QDate &valor, TCalendarStyle estilo) override
    {
        Entrada(titulo, rotulo);
        return TDialogosTeste::InputDate(titulo, rotulo, valor, estilo);
    }
    bool InputNumber(const QString &titulo, const QString &rotulo, double &valor, int incremento, int maximo,
                     int minimo, TValueType tipo) override
    {
        Entrada(titulo, rotulo);
        return TDialogosTeste::InputNumber(titulo, rotulo, valor, incremento, maximo, minimo, tipo);
    }
    bool InputUserPassword(const QString &titulo, QString &usuario, QString &senha) override
    {
        Entrada(titulo, QString());
        return TDialogosTeste::InputUserPassword(titulo, usuario, senha);
    }
    QString InputCombo(const QString &titulo, const QString &rotulo, const QStringList &itens) override
    {
        Entrada(titulo, rotulo);
        return TDialogosTeste::InputCombo(titulo, rotulo, itens);
    }
    int MessageTimer(const QString &texto, const QString &titulo, TTipoMensagem tipo, int botoes, int segundos) override
    {
        Botao(titulo, texto);
        return TDialogosTeste::MessageTimer(texto, titulo, tipo, botoes, segundos);
    }
    int CustomMessage(const QString &texto, const QString &titulo, TTipoMensagem tipo, int botoes,
                      const QStringList &legendas) override
    {
        Botao(titulo, texto);
        return TDialogosTeste::CustomMessage(texto, titulo, tipo, botoes, legendas);
    }
    bool FormAlertaGrid(TConjuntoDados &dados, const QString &titulo, const QString &aviso, const QString &campoChave,
                        const QList<int> &agrupamento, const QString &tituloRel, int alturaAviso) override
    {
        if (MensagensProibidas)
            ADD_FAILURE() << "janela de alerta mostrada: " << qPrintable(titulo) << ": " << qPrintable(aviso);
        return TDialogosTeste::FormAlertaGrid(dados, titulo, aviso, campoChave, agrupamento, tituloRel, alturaAviso);
    }
    void VisualizarTexto(const QString &titulo, const QStringList &linhas) override
    {
        if (MensagensProibidas)
            ADD_FAILURE() << "texto mostrado: " << qPrintable(titulo);
        TDialogosTeste::VisualizarTexto(titulo, linhas);
    }

private:
    void Entrada(const QString &titulo, const QString &rotulo)
    {
        if (entradas.isEmpty())
            ADD_FAILURE() << "entrada não roteirizada: " << qPrintable(titulo) << ": " << qPrintable(rotulo);
    }
    void Botao(const QString &titulo, const QString &texto)
    {
        if (botoes.isEmpty())
            ADD_FAILURE() << "mensagem sem resposta roteirizada: " << qPrintable(titulo) << ": " << qPrintable(texto);
    }
};

// Installs the strict dialogs at the start of every case of the program
// (a case's own dialogs take their place while they live): a dialog that
// nothing in the case expected fails it. With mensagensProibidas, for the
// logic suites, messages fail too.
void InstalarDialogosEstritosPorCaso(bool mensagensProibidas);
