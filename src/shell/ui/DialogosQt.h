#pragma once

#include "Dialogos.h"
#include "Fabricas.h"

#include <memory>

class QDialog;
class QWidget;

// The clerk's answers through the program's Qt dialogs.
class TDialogosQt : public IDialogos
{
public:
    void Mensagem(const QString &titulo, const QString &texto, TIcone icone) override;
    bool Pergunta(const QString &titulo, const QString &texto) override;
    bool PerguntaPadraoNao(const QString &titulo, const QString &texto) override;
    bool EntrarTexto(const QString &titulo, const QString &rotulo, QString &texto) override;
    int Escolher(const QString &titulo, const QString &rotulo, const QStringList &itens) override;
    int EscolherObrigatorio(const QString &titulo, const QString &rotulo, const QStringList &itens) override;

    bool InputMask(const QString &ACaption, const QString &APrompt, const QString &Mask, QString &Value) override;
    bool InputDate(const QString &ACaption, const QString &APrompt, QDate &AValue,
                   TCalendarStyle ACalendarStyle) override;
    bool InputNumber(const QString &ACaption, const QString &APrompt, double &AValue, int AIncrement, int AMaxValue,
                     int AMinValue, TValueType AValueType) override;
    bool InputUserPassword(const QString &ACaption, QString &AUser, QString &APassword) override;
    bool InputPassword(const QString &ACaption, const QString &APrompt, QString &APassword) override;
    QString InputCombo(const QString &ACaption, const QString &APrompt, const QStringList &AList) override;

    int MessageTimer(const QString &AText, const QString &ACaption, TTipoMensagem ADlgType, int AButtons,
                     int ATimer) override;
    int CustomMessage(const QString &AText, const QString &ACaption, TTipoMensagem ADlgType, int AButtons,
                      const QStringList &AButtonCaptions) override;

    bool FormAlertaGrid(TConjuntoDados &ADataSet, const QString &ATitulo, const QString &AAviso,
                        const QString &ACampoChave, const QList<int> &Agrupamento, const QString &ATituloRel,
                        int AAlturaAviso) override;
    // The refused items as a data set of "Item" and "Motivo", through
    // FormAlertaGrid.
    void MostrarRecusas(const QList<TRecusaLote> &recusas, const QString &titulo) override;

    void VisualizarTexto(const QString &titulo, const QStringList &linhas) override;
};

// The report viewer VisualizarTexto opens while one is registered (the raw
// text report viewer, which prints and saves the lines); else the plain
// window below.
class IVisualizadorTextoRelatorio : public IChamada<void(const QString &titulo, const QStringList &linhas)>
{
};

// The plain read-only window of VisualizarTexto: the lines, captioned with
// the title, and a button to close it.
std::unique_ptr<QDialog> CriarVisualizadorTexto(const QString &titulo, const QStringList &linhas, QWidget *pai);
