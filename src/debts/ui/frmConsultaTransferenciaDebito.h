#pragma once

#include <QDialog>

#include <memory>

class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Transferencia de Debitos": the taxpayer changes recorded for a debt, or
// for the debts of an execution, with the previous and the new owner and
// who made the change; printed as "Relatório de Transferência de Débito".
class TfrmConsultaTransferenciaDebito : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmConsultaTransferenciaDebito(QWidget *pai = nullptr);
    ~TfrmConsultaTransferenciaDebito() override;

    // Lists the changes of the debt (Execucao 0) or of the execution's
    // debts and shows the window modally.
    static void Consultar(int Identificador, int Execucao, QWidget *pai = nullptr);

    void Listar(int Identificador, int Execucao);
    TConjuntoDados &Lista() { return *FLista; }

    TGradeKolt *grdTransferencias = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    std::unique_ptr<TConjuntoDados> FLista;
    QString FFiltro;
};
