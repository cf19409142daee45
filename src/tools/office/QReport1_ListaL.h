#pragma once

#include "Q_Padrao.h"

// The printed phone list: one line per entry of the list it is given
// (DataSet, as filtered on the screen), in landscape.
class TQReport1_ListaL : public TQ_Padrao_L
{
public:
    TQReport1_ListaL();

protected:
    double AlturaTitulosColunas() const override;
    void DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area) override;
    double AlturaDetalhe() const override;
    void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area) override;
};
