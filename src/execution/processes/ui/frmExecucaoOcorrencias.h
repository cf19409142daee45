#pragma once

#include "OcorrenciasProcesso.h"

#include <QDialog>
#include <QList>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// "Ocorrências do Processo de Execução": enters, edits or deletes one
// procedural occurrence of a process. The chosen motive decides what may be
// typed (complement, observation) and how the value box behaves: disabled
// and empty for "Sem Valor" and "Atual", disabled at the motive's value for
// "Fixo", proposed from the motive's value for "Variável", a quantity
// proposed at 1 for "Quantitativo". The writing and its rules are in
// OcorrenciasProcesso.h; the dialog lives for one call.
class TfrmExecucaoOcorrencias : public QDialog
{
    Q_OBJECT

public:
    // Each creates the dialog, runs it and frees it; true when the row was
    // written. No active motive: "Não há motivos de ocorrências
    // cadastrados." and false.
    static bool Incluir(int idExecucao, QWidget *pai = nullptr);
    static bool Alterar(int idTramitacao, QWidget *pai = nullptr);
    // After "Deseja excluir a ocorrência selecionada?"; refused (thrown)
    // when anything of it is paid.
    static bool Excluir(int idTramitacao, QWidget *pai = nullptr);

    explicit TfrmExecucaoOcorrencias(const QList<TMotivoOcorrencia> &motivos, QWidget *pai = nullptr);

    QDateEdit *edData = nullptr;           // "Data Lançamento:"
    QToolButton *btHoje = nullptr;
    QComboBox *cbMotivo = nullptr;         // "Motivo:"
    QLineEdit *edValor = nullptr;          // "Valor:"
    QLineEdit *edComplemento = nullptr;    // "Complemento:"
    QPlainTextEdit *mmObservacao = nullptr;// "Observação:"
    QCheckBox *chkPorParte = nullptr;      // hidden; the batch of the process list shows it
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;

    // The occurrence as the dialog holds it.
    TOcorrenciaProcesso Ocorrencia() const;
    // Shows a stored occurrence: its motive's rules, then its own value
    // and texts.
    void MostrarOcorrencia(const TOcorrenciaProcesso &ocorrencia);
    // The value rules of the chosen motive.
    void RegrasMotivoTramitacao();

private:
    void Montar();
    void Novo();
    void ValorDigitado(const QString &texto);
    void Confirmar();

    QList<TMotivoOcorrencia> FMotivos;
    // What OK writes; set by the class operations.
    std::function<void()> FGravar;
};
