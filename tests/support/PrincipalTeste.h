#pragma once

#include "F_Principal.h"

#include <QStringList>

#include <memory>

// The main window's seams for tests of the window alone: a work area that
// notes each step it is asked for (no desktop, panels or chat), and a first
// paint that has no revisions to end. Registered while the object lives;
// the menu's wizards stay unregistered.
class TPassosPrincipalTeste
{
public:
    TPassosPrincipalTeste()
    {
        TFabrica<ICriarAreaTrabalho>::RegistrarChamada(
            [this](TF_Principal &) -> std::unique_ptr<IAreaTrabalho> { return std::make_unique<TArea>(passos); });
        TFabrica<IFinalizarProcessoRevisao>::RegistrarChamada([this] { passos.append(QStringLiteral("Revisao")); });
    }
    ~TPassosPrincipalTeste()
    {
        TFabrica<ICriarAreaTrabalho>::Remover();
        TFabrica<IFinalizarProcessoRevisao>::Remover();
    }
    TPassosPrincipalTeste(const TPassosPrincipalTeste &) = delete;
    TPassosPrincipalTeste &operator=(const TPassosPrincipalTeste &) = delete;

    // The steps asked for, in order ("CarregarAtalhos", "SalvarAtalhos"...).
    QStringList passos;

private:
    class TArea final : public IAreaTrabalho
    {
    public:
        explicit TArea(QStringList &passos) : FPassos(passos) {}
        void CarregarAtalhos() override { FPassos.append(QStringLiteral("CarregarAtalhos")); }
        void SalvarAtalhos() override { FPassos.append(QStringLiteral("SalvarAtalhos")); }
        void GerenciarAtalhos() override { FPassos.append(QStringLiteral("GerenciarAtalhos")); }
        void AlinharAtalhos(int horizontal) override
        {
            FPassos.append(QStringLiteral("AlinharAtalhos %1").arg(horizontal));
        }
        void AvisosOn() override { FPassos.append(QStringLiteral("AvisosOn")); }
        void SuporteOn() override { FPassos.append(QStringLiteral("SuporteOn")); }
        void SuporteOnline() override { FPassos.append(QStringLiteral("SuporteOnline")); }

    private:
        QStringList &FPassos;
    };
};
