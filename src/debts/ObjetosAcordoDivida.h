#pragma once

#include "Fabricas.h"

#include <QString>

class TManutCarne;
class TPesqCarne;
class TManutParcela;

// The agreement objects the debt register's agreements tab works with: the
// search of a debt's agreement carnês and the instalment maintenance of
// agreement carnês. They stand in the agreements above the register; the
// program registers their factory (TFabrica<IObjetosAcordoDivida>) at start.
class IObjetosAcordoDivida
{
public:
    virtual ~IObjetosAcordoDivida() = default;

    // The search, with fine and interest on, cancelled agreements hidden
    // and the account composition on.
    virtual TPesqCarne &Pesquisa() = 0;
    // Searches the agreements of the debt (D000) and its agreement (D012).
    virtual void PesquisarDivida(int divida, int acordo) = 0;
    virtual TManutParcela &ManutParcela() = 0;
    // The carnê maintenance of agreement carnês (cancel, reactivate), with
    // the audit caption "Dívida" and the process parameter PROC_ACO.
    virtual TManutCarne &ManutCarne() = 0;
    // Previews the composition report of the agreement carnê.
    virtual void ImprimirComposicao(int carne, const QString &aviso) = 0;
};
