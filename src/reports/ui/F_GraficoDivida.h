#pragma once

#include "F_Padrao.h"

#include <QString>

class QChart;
class QChartView;
class QPushButton;
class TConjuntoDados;
struct TImpressaoGrade;

// "Gráfico da Dívida": four bar series of the annual summary's months
// (launched, paid by instalment, open, received) at the month numbers 1 to
// 12, drawn from the months as they stand when the window opens.
// "&Imprimir" prints the chart on the standard frame.
class TF_GraficoDivida : public TF_Padrao
{
    Q_OBJECT

public:
    TF_GraficoDivida(TConjuntoDados &meses, const QString &ano, QWidget *pai = nullptr);

    // The printout "&Imprimir" shows: the chart on the standard frame.
    TImpressaoGrade Impressao() const;

    QChartView *Grafico = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    QString FAno;
};
