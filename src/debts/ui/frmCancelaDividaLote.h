#pragma once

#include "frmDividasFiltradasLote.h"

// "Cancelar Divida em Lote": cancels every debt the composed filter lists
// under one administrative process (TCancelaDividaLote).
class TfrmCancelaDividaLote : public TfrmDividasFiltradasLote
{
    Q_OBJECT

public:
    explicit TfrmCancelaDividaLote(QWidget *pai = nullptr);

    // Confirms, asks about the agreements when the first debt has one, and
    // runs the cancellation; the public entry of the batch cancellation.
    void Executar() override;
};
