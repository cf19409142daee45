#pragma once

#include "AjuizamentoManual.h"

#include <QDialog>
#include <QList>

#include <memory>

class QComboBox;
class QLineEdit;
class QSpinBox;
class TConjuntoDados;
class TGradeKolt;

// "Ajuizamento Manual": the court's numbers, court and attorney typed by
// hand for the processes shown, all selected at first.
class TfrmAjuizamentoManual : public QDialog
{
    Q_OBJECT

public:
    TfrmAjuizamentoManual(const QList<int> &processos, QWidget *pai = nullptr);
    ~TfrmAjuizamentoManual() override;

    TGradeKolt *grProcessos = nullptr;
    TGradeKolt *grDividas = nullptr;
    QLineEdit *edProcesso = nullptr;
    QSpinBox *spAno = nullptr;
    QComboBox *cbVara = nullptr;
    QComboBox *cbProcurador = nullptr;
    QLineEdit *edFederal = nullptr;
    QLineEdit *edAnoFederal = nullptr;
    QLineEdit *edCNJ = nullptr;

    // What was typed, and the processes selected.
    TDadosAjuizamento Dados() const;
    QList<int> Selecionados() const;
    // "OK": the checks and the question; true when the dialog may close.
    bool Confirmar();
    // Whether the processes take sub-executions (the number exists at the
    // court); known after Confirmar.
    bool SubExecucao() const { return FSubExecucao; }

    // The two ways the process window files by hand. The batch form keeps in
    // the list the processes written and gives the failed ones' ids.
    static bool AjuizaProcesso(QWidget *pai, int processo, bool status);
    static QString AjuizaProcessoLote(QWidget *pai, QList<int> &processos, bool status);

private:
    void MontarJanela();
    void CarregarProcuradores();
    void MostrarDividas();

    std::unique_ptr<TConjuntoDados> FProcessos;
    std::unique_ptr<TConjuntoDados> FDividas;
    bool FComSinais = false;
    bool FSubExecucao = false;
};
