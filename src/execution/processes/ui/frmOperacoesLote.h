#pragma once

#include <QDialog>

#include <memory>

class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Suspensão de Débitos de Processos em Lote": the open and being-filed
// processes of the process window's list, read-only, and the suspension of
// all of them with their debts in one run.
class TfrmOperacoesLote : public QDialog
{
    Q_OBJECT

public:
    TfrmOperacoesLote(TConjuntoDados &processos, const QString &chave, QWidget *pai = nullptr);
    ~TfrmOperacoesLote() override;

    // Shows the window over the qualifying rows of processos, recording
    // under the access key chave; warns "Não há processos para suspender!"
    // without a window when none qualifies. True when a run was started.
    static bool SuspenderDebitos(TConjuntoDados &processos, const QString &chave, QWidget *pai = nullptr);

    TConjuntoDados &Lista() const { return *FLista; }
    TGradeKolt *Grade() const { return grdProcessos; }
    QPushButton *Executar() const { return btnExecutar; }
    bool Processou() const { return FProcessou; }

private:
    void ExecutarClick();

    QString FChave;
    bool FProcessou = false;
    std::unique_ptr<TConjuntoDados> FLista;
    TGradeKolt *grdProcessos = nullptr;
    QPushButton *btnExecutar = nullptr;
    QPushButton *btnFechar = nullptr;
};
