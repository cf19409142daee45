#pragma once

#include "ListaDepositosJudiciais.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class TGradeKolt;

// "Depósitos Judiciais": the deposits of one process, of the processes of
// the process window's filter or of a seizure lot's processes, with the
// movements of the current deposit grouped by kind and the debts it paid.
// From it a new deposit is registered and a deposit inactivated; what is
// listed and checked is TListaDepositosJudiciais's.
class TfrmDepositoJudicial : public QDialog
{
    Q_OBJECT

public:
    static void Depositos(int idExecucao, int status, double valor, QWidget *pai = nullptr);
    // With penhora (a seizure lot's processes) nothing can be registered
    // or inactivated.
    static void Depositos(const QList<TProcessoDepositoJudicial> &processos, bool penhora, QWidget *pai = nullptr);

    TfrmDepositoJudicial(const QList<TProcessoDepositoJudicial> &processos, bool penhora, QWidget *pai = nullptr);

    TListaDepositosJudiciais &Lista() { return FLista; }

    TGradeKolt *grdDepositos = nullptr;
    TGradeKolt *grdMovimentos = nullptr;
    TGradeKolt *grdDividas = nullptr;
    QPlainTextEdit *memObservacoes = nullptr;
    QCheckBox *chkInativos = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnInativar = nullptr;
    QPushButton *btnImprimir = nullptr;   // "Depósito" and "Guia"
    QPushButton *btnFechar = nullptr;

    void Novo();
    void Inativar();
    void ImprimirDepositos();
    void ImprimirGuia();

private:
    void Montar();
    void Mostrar();

    TListaDepositosJudiciais FLista;
};
