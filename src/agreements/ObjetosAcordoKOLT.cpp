/*
 * Groups one search, one instalment maintenance and one carnê maintenance object behind
 * IObjetosAcordoDivida, configured for the debt register, and registers a factory that builds a
 * new set at each call. The set owns the three objects, so the references it hands out must not
 * outlive it.
 */
#include "ObjetosAcordoKOLT.h"

#include "ManutCarneKOLT.h"
#include "relComposicaoCarne.h"

TObjetosAcordoKOLT::TObjetosAcordoKOLT()
    : FPesquisa(std::make_unique<TPesqCarneKOLT>())
    , FParcela(std::make_unique<TManutParcelaKOLT>())
    , FCarne(std::make_unique<TManutCarneKOLT>())
{
    FPesquisa->DefinirCalcularMultaJuros(true);
    FPesquisa->DefinirExibirCancelados(false);
    FPesquisa->ComContas = true;
    FParcela->AuditoriaForm = QStringLiteral("Cadastro de Dívida Ativa: ");
    FParcela->Processo = QStringLiteral("PROCESSO");
    FCarne->AuditoriaForm = QStringLiteral("Dívida");
    FCarne->Processo = QStringLiteral("PROC_ACO");
}

// Defaulted here because the header only forward-declares the three classes, and unique_ptr needs
// them complete to delete them.
TObjetosAcordoKOLT::~TObjetosAcordoKOLT() = default;

TPesqCarne &TObjetosAcordoKOLT::Pesquisa() { return *FPesquisa; }

void TObjetosAcordoKOLT::PesquisarDivida(int divida, int acordo)
{
    // Both keys are set before every search, since a search replaces ReferencialAcordo with the
    // current row's agreement.
    FPesquisa->Referencial = divida;
    FPesquisa->ReferencialAcordo = acordo;
    FPesquisa->Pesquisar();
}

TManutParcela &TObjetosAcordoKOLT::ManutParcela() { return *FParcela; }

TManutCarne &TObjetosAcordoKOLT::ManutCarne() { return *FCarne; }

void TObjetosAcordoKOLT::ImprimirComposicao(int carne, const QString &aviso)
{
    TrelComposicaoCarne::ImprimeComposicaoCarne(carne, aviso);
}

void RegistrarObjetosAcordoDivida()
{
    TFabrica<IObjetosAcordoDivida>::Registrar([] { return std::make_unique<TObjetosAcordoKOLT>(); });
}
