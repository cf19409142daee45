#pragma once

#include "ObjetosAcordoDivida.h"

#include <memory>

class TPesqCarneKOLT;
class TManutParcelaKOLT;
class TManutCarneKOLT;

// The register's agreement objects: the search and the instalment
// maintenance of this module's agreement carnês.
class TObjetosAcordoKOLT : public IObjetosAcordoDivida
{
public:
    TObjetosAcordoKOLT();
    ~TObjetosAcordoKOLT() override;

    TPesqCarne &Pesquisa() override;
    void PesquisarDivida(int divida, int acordo) override;
    TManutParcela &ManutParcela() override;
    TManutCarne &ManutCarne() override;
    void ImprimirComposicao(int carne, const QString &aviso) override;

private:
    std::unique_ptr<TPesqCarneKOLT> FPesquisa;
    std::unique_ptr<TManutParcelaKOLT> FParcela;
    std::unique_ptr<TManutCarneKOLT> FCarne;
};

// Registers TObjetosAcordoKOLT as the factory of IObjetosAcordoDivida.
void RegistrarObjetosAcordoDivida();
