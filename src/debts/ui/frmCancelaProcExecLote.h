#pragma once

#include "frmCancelaExecucaoLote.h"

class QLabel;

// "Cancelar Processo de Execução em Lote": the listed processes are
// cancelled and their debts released from them; under the list, the debts
// of the current process.
class TfrmCancelaProcExecLote : public TfrmCancelaExecucaoLote
{
    Q_OBJECT

public:
    explicit TfrmCancelaProcExecLote(QWidget *pai = nullptr);

    TGradeKolt *grdDividas = nullptr;
    QLabel *lblQuantidade = nullptr;
    TConjuntoDados &Dividas() const { return *FDividas; }

private:
    TConjuntoDados *FDividas = nullptr;
};
