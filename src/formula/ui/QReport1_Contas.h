#pragma once

#include "Q_Padrao.h"

// The printed chart of accounts: one line per account the window lists,
// in its order, in landscape.
class TQReport1_Contas : public TQ_Padrao_L
{
public:
    TQReport1_Contas();

    // "Sim" for "S", "Não" for "N" (any case), nothing for anything else.
    static QString SimNao(const QVariant &valor);

protected:
    double AlturaTitulosColunas() const override;
    void DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area) override;
    double AlturaDetalhe() const override;
    void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area) override;
};
