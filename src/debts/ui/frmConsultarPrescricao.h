#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Interrupções de Prescrição": the events that interrupted the
// prescription count of a debt, or of every debt of an execution grouped
// by debt and year; agreement creations painted as disregarded when
// INTPREAC is "N". Printed as the grid.
class TfrmConsultarPrescricao : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmConsultarPrescricao(QWidget *pai = nullptr);
    ~TfrmConsultarPrescricao() override;

    // Show the window modally when there is something to show; otherwise
    // the clerk is told there is none.
    static void Consultar(int AIDDivida, QWidget *pai = nullptr);
    static void ConsultarExecucao(int AIDExecucao, QWidget *pai = nullptr);

    // Fills the grid; answers how many rows.
    int Listar(int identificador, bool execucao);
    TConjuntoDados &Lista() { return *FLista; }
    static const QColor CorDesconsiderada;

    TGradeKolt *grdInterrupcoes = nullptr;
    QLabel *lblLegenda = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    std::unique_ptr<TConjuntoDados> FLista;
    QString FTituloImpressao;
};
