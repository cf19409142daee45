#pragma once

#include <QWidget>

class TFrame_Ocorrencias;

// "&Histórico" of the debt register: the occurrences of the current debt,
// with the maintenance buttons. The register calls MostrarDivida when the
// tab is entered, for the debt current then.
class TFrameHistoricoDivida : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameHistoricoDivida(QWidget *pai = nullptr);

    // Shows the occurrences of the debt (D000) on the connection given
    // (empty: the main one). Database errors reach the register.
    void MostrarDivida(const QString &conexao, int codigoDivida);

    TFrame_Ocorrencias *FrameOcorrencias = nullptr;
};
