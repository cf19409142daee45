#pragma once

#include "frmImportacaoDJO.h"

// "DJO 184: Relatório Gerencial de Depósitos Judiciais realizados pelo
// Executado": the balances of the deposits with the redemptions of the
// selected one. The other records of the layout are stored and not shown;
// the page "Saldo Diário" is there and disabled.
class TfrmImportacaoDJO184 : public TfrmImportacaoDJOBase
{
    Q_OBJECT

public:
    explicit TfrmImportacaoDJO184(QWidget *pai = nullptr);
    ~TfrmImportacaoDJO184() override;

    TConjuntoDados &Entradas() { return FEntradas; }
    TConjuntoDados &Resgates() { return FResgates; }

protected:
    std::unique_ptr<TImportacaoDJO> NovaImportacao() const override;
    void AtualizarDepositos() override;

private:
    TConjuntoDados FEntradas;
    TConjuntoDados FResgates;
};
