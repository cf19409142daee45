#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// The procedural occurrences of one process, for the windows that embed it:
// the list by date with the value of each as its motive's kind shows it,
// the selected occurrence's observation, and the buttons to add, edit and
// delete occurrences (TfrmExecucaoOcorrencias), print the list and close
// the holding window. An occurrence of which anything is paid is never
// edited or deleted.
class TFrameTramitacoes : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameTramitacoes(QWidget *pai = nullptr);

    // Shows the process: Gerencia when the window allows it and the user
    // holds KOLT_GERE_PXOCO, xBotoes when the process's state allows
    // changes. Database errors reach the caller.
    void FrameOn(int AReferencial, bool AGerencia, bool ABotoes);
    // The change buttons by Gerencia, xBotoes and the selected row.
    void Botoes();

    // The actions; each answers whether the list changed. A refusal is
    // thrown (the buttons run them inside the window's error boundary).
    bool btnNovoClick();
    bool btnEditarClick();
    bool btnExcluirClick();
    void btnImprimirClick();
    void btnFecharClick();

    bool Gerencia = false;
    bool xBotoes = false;
    int Referencial = 0;

    TGradeKolt *grdTramitacoes = nullptr;
    QPlainTextEdit *mmObservacao = nullptr;   // "Observação:", read only
    QPushButton *btnNovo = nullptr;           // "&Novo"
    QPushButton *btnEditar = nullptr;         // "&Editar"
    QPushButton *btnExcluir = nullptr;        // "E&xcluir"
    QPushButton *btnFechar = nullptr;         // "&Fechar"
    QPushButton *btnImprimir = nullptr;       // "I&mprimir"
    TConjuntoDados *quTramitacoes = nullptr;

private:
    void Montar();
    void Reabrir();
    void LinhaMudou();
    bool TemLinha() const;
    // Refuses a change of the selected occurrence when anything of it is
    // paid.
    void ExigirNadaPago(const QString &mensagem) const;

    QString FProcesso;   // "number/year" for the printed title
};
