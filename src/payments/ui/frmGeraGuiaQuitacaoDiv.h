#pragma once

#include "F_Padrao.h"
#include "GeraGuiaQuitacaoDiv.h"

#include <memory>

class QDateTimeEdit;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;
class TResponsavelGuia;

// "Gerar Guia de Quitação" of debts: the open debts that go with the debt
// register's current debt; the clerk chooses some (or, with PRACOIND "N",
// all go in), the due date and the responsible person, and generates one
// guide. The register opens it with its current debt (payments stand below
// the register, so the debt is given, not read from the register).
class TfrmGeraGuiaQuitacaoDiv : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmGeraGuiaQuitacaoDiv(QWidget *pai = nullptr);
    ~TfrmGeraGuiaQuitacaoDiv() override;

    TGeraGuiaQuitacaoDiv &Geracao() { return FGeracao; }
    TConjuntoDados &Dividas() { return *FDividas; }

    // Lists the debts that go with the current debt.
    void Abrir(int refDividaAtual, bool alteraExecucao);
    // The selected debts, in the grid's order.
    QList<int> Selecionadas() const;
    // The number of the last guide made; 0 when none.
    int GuiaGerada() const { return FGuia; }

    TGradeKolt *grdDividas = nullptr;
    QDateTimeEdit *dtVencimento = nullptr;
    TResponsavelGuia *pnlResponsavel = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnFechar = nullptr;

    void btnGerarClick();

private:
    TGeraGuiaQuitacaoDiv FGeracao;
    std::unique_ptr<TConjuntoDados> FDividas;
    int FGuia = 0;
};
