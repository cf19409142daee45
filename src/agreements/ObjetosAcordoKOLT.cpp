#include "ObjetosAcordoKOLT.h"

#include "ManutCarneKOLT.h"

TObjetosAcordoKOLT::TObjetosAcordoKOLT()
    : FPesquisa(std::make_unique<TPesqCarneKOLT>())
    , FParcela(std::make_unique<TManutParcelaKOLT>())
{
    FPesquisa->DefinirCalcularMultaJuros(true);
    FPesquisa->DefinirExibirCancelados(false);
    FPesquisa->ComContas = true;
    FParcela->AuditoriaForm = QStringLiteral("Cadastro de Dívida Ativa: ");
    FParcela->Processo = QStringLiteral("PROCESSO");
}

TObjetosAcordoKOLT::~TObjetosAcordoKOLT() = default;

TPesqCarne &TObjetosAcordoKOLT::Pesquisa() { return *FPesquisa; }

void TObjetosAcordoKOLT::PesquisarDivida(int divida, int acordo)
{
    FPesquisa->Referencial = divida;
    FPesquisa->ReferencialAcordo = acordo;
    FPesquisa->Pesquisar();
}

TManutParcela &TObjetosAcordoKOLT::ManutParcela() { return *FParcela; }

void RegistrarObjetosAcordoDivida()
{
    TFabrica<IObjetosAcordoDivida>::Registrar([] { return std::make_unique<TObjetosAcordoKOLT>(); });
}
