#pragma once

#include "F_Padrao.h"

#include <memory>

class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Detalhamento da Baixa": every bank movement that posted an instalment
// of one agreement carnê, directly or through a payment guide, with its
// file, bank, covenant, discrepancy and the clerk who posted it. Opened by
// the register's agreements tab for the carnê of its current row.
class TF_DetalhesBaixa : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_DetalhesBaixa(QWidget *pai = nullptr);
    ~TF_DetalhesBaixa() override;

    TGradeKolt *grdBaixas = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

    // Reads the postings of the carnê (instalment statuses 1, 3 to 7 and 12).
    void Abrir(int carne);
    TConjuntoDados &Baixas() const { return *FBaixas; }

private:
    std::unique_ptr<TConjuntoDados> FBaixas;
};
