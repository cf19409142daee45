#pragma once

#include "frmDividasFiltradasLote.h"

// "Voltar ao Módulo de Origem em Lote": returns every listed debt that
// qualifies (open, no agreement, not filed, nothing paid) to its origin
// module through the status actions in batch mode.
class TfrmVoltaOrigemLote : public TfrmDividasFiltradasLote
{
    Q_OBJECT

public:
    explicit TfrmVoltaOrigemLote(QWidget *pai = nullptr);

    // Asks the confirmation and returns the listed debts; the public entry.
    void Executar() override;
};
